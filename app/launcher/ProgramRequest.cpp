/*
 * Carries a verb to the running program as one blocking call on the user's session bus. Each
 * public function passes a method name and the signature its answer must have to `call`, which
 * turns a missing library into a result, while `callOnBus` connects, checks that the name is
 * owned, sends and reads. Failures come back as an outcome with a reason, which the command uses
 * to choose between reporting and starting the program.
 */
#include "app/launcher/ProgramRequest.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "app/launcher/SdBusLibrary.h"

namespace quillory {
namespace {

constexpr const char* kServiceName = "com.brindle.Quillory";
constexpr const char* kObjectPath = "/com/brindle/Quillory";
constexpr const char* kInterface = "com.brindle.Quillory.Shortcuts";

struct BusUnref {
  void operator()(sd_bus* bus) const { lib::sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
  void operator()(sd_bus_message* message) const { lib::sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// Whether the program's name has an owner: a failed question counts as none running.
bool programRunning(sd_bus* bus) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* raw = nullptr;
  const int called = lib::sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "NameHasOwner", &error, &raw, "s", kServiceName);
  lib::sd_bus_error_free(&error);
  const Message reply(raw);
  int owned = 0;
  // The order matters: `reply` is null after a failed call, so it is read only once `called` is
  // known to be good.
  return called >= 0 && lib::sd_bus_message_read(reply.get(), "b", &owned) > 0 && owned != 0;
}

ProgramRequest unexpected(const char* signature) {
  return {ProgramRequest::Outcome::noAnswer,
          std::string("it answered with an unexpected value (\"") + (signature ? signature : "") + "\")"};
}

// Calls `method` with no arguments and reads an answer of the given signature ("" or "s").
ProgramRequest callOnBus(const char* method, const char* expected) {
  sd_bus* raw = nullptr;
  // An empty result means `notRunning`, the default outcome, on which "start-dictation" starts the
  // full program.
  if (lib::sd_bus_open_user(&raw) < 0) return {};
  // Declared before the messages, so it is destroyed after them.
  const Bus bus(raw);
  if (!programRunning(bus.get())) return {};

  sd_bus_message* request = nullptr;
  if (int made = lib::sd_bus_message_new_method_call(bus.get(), &request, kServiceName, kObjectPath, kInterface, method);
      made < 0) {
    return {ProgramRequest::Outcome::noAnswer, std::strerror(-made)};
  }
  const Message call(request);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* answer = nullptr;
  // The bus counts in microseconds: 10000 ms * 1000 = 10,000,000, ten seconds.
  const int called = lib::sd_bus_call(bus.get(), call.get(), std::uint64_t{ProgramRequest::kTimeoutMs} * 1000, &error, &answer);
  const Message reply(answer);
  if (called < 0) {
    // The text is copied into the result before the error that owns it is freed.
    ProgramRequest failed{ProgramRequest::Outcome::noAnswer,
                          error.message != nullptr ? error.message : std::strerror(-called)};
    lib::sd_bus_error_free(&error);
    return failed;
  }
  const char* signature = lib::sd_bus_message_get_signature(reply.get(), 1);
  // Compares the whole signature, so an answer with extra values is refused too.
  if (signature == nullptr || std::strcmp(signature, expected) != 0) return unexpected(signature);
  ProgramRequest answered{ProgramRequest::Outcome::answered, {}};
  if (*expected != '\0') {
    const char* text = nullptr;
    if (lib::sd_bus_message_read(reply.get(), "s", &text) <= 0) return unexpected(signature);
    // `text` points into the reply, so it is copied before `reply` releases the message.
    answered.text = text;
  }
  return answered;
}

// Without libsystemd the program cannot be asked: said in the loader's words.
ProgramRequest call(const char* method, const char* expected) {
  try {
    return callOnBus(method, expected);
  } catch (const LibraryUnavailable& error) {
    return {ProgramRequest::Outcome::noAnswer, error.what()};
  }
}

}  // namespace

ProgramRequest ProgramRequest::startDictation() { return call("StartDictation", ""); }
ProgramRequest ProgramRequest::latestNote() { return call("GetLatestNote", "s"); }
ProgramRequest ProgramRequest::openCommandBar() { return call("OpenCommandBar", ""); }

}  // namespace quillory
