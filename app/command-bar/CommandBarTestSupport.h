/*
 * Stands in for the surroundings of a CommandBarSession: the host records what the session asks of
 * it in public vectors, and its public fields set how it answers. Chat streams, transcriptions
 * and, on request, finished takes stay open until the test completes them, while application
 * switches and writes call their callbacks before returning. open() builds a session whose
 * recorder factory reads the microphone fields at each call, so a test can change them between
 * takes. The factory, the recorders and the cancel functions point back into the host, so it has
 * to outlive them.
 */
#pragma once
// Doubles for command-bar tests: a host whose chat streams, writers and transcriptions the test
// answers by hand, in virtual time, and a microphone recorder that writes a small file.
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/command-bar/CommandBarHost.h"
#include "app/command-bar/CommandBarSession.h"
#include "platform/clock/VirtualScheduler.h"

namespace quillory::testing {

// A chat stream the test feeds.
class FakeTextStream final : public TextStream {
 public:
  // Keeps the two callbacks for the test to fire later. It has to run before send or finish,
  // because calling an empty std::function throws std::bad_function_call.
  void start(OnText text, OnEnd end) override {
    onText = std::move(text);
    onEnd = std::move(end);
    started = true;
  }
  void cancel() override { cancelled = true; }
  // Like the cloud call, a cancelled stream answers nothing more.
  void send(const std::string& reply) {
    if (!cancelled) onText(reply);
  }
  // Ends the stream, without an error by default or with the given text as the error. After cancel
  // neither callback fires, so a test can call it to check that a late answer changes nothing.
  void finish(std::optional<std::string> error = std::nullopt) {
    if (!cancelled) onEnd(std::move(error));
  }

  OnText onText;
  OnEnd onEnd;
  bool started = false;
  bool cancelled = false;
};

class FakeTakeRecorder final : public audio::TakeRecorder {
 public:
  // `later`, when given, receives the completion of the file instead of it running at the stop.
  // `powerDb` is read at each metering, so a test can change the level while recording.
  FakeTakeRecorder(std::filesystem::path file, FinishHandler finished, bool starts, const float& powerDb,
                   std::function<void(std::function<void()>)> later = {})
      : file_(std::move(file)), finished_(std::move(finished)), starts_(starts), powerDb_(powerDb),
        later_(std::move(later)) {
    // The temporary stream writes and closes the file within this statement, so the file exists
    // from construction on, even when record() then returns false.
    std::ofstream(file_) << "take";
  }
  bool record() override { return starts_; }
  void pause() override {}
  void stop() override {
    // The handler is handed over at most once. The first stop empties finished_ before anything
    // runs, so a second stop, or one made from inside the handler, returns here.
    if (!finished_) return;
    // The closure owns the handler and does not capture the recorder, so it can still run after
    // the recorder has been destroyed.
    auto finish = [finished = std::exchange(finished_, nullptr)] { finished(true, ""); };
    if (later_) return later_(std::move(finish));
    finish();
  }
  float averagePowerDb() override { return powerDb_; }
  // A file that is already gone is no error: std::filesystem::remove just returns false.
  void deleteRecording() override { std::filesystem::remove(file_); }
  const std::filesystem::path& url() const override { return file_; }

 private:
  std::filesystem::path file_;
  FinishHandler finished_;
  bool starts_;
  // Refers to the caller's variable instead of copying it, so that variable has to live as long as
  // the recorder. In open() it is the host's microphoneDb.
  const float& powerDb_;
  std::function<void(std::function<void()>)> later_;
};

class FakeCommandBarHost final : public CommandBarHost {
 public:
  // One request to the model. The stream is the same object the session received, so the test
  // answers through it and can read `cancelled` even after the session has let go of it.
  struct Chat {
    APITarget target;
    std::string system;
    std::string user;
    std::shared_ptr<FakeTextStream> stream;
  };
  struct Write {
    std::string how;  // "replaceSelection", "writeBelow", "pasteAtCaret", "replaceInsertion"
    std::string text;
    bool pasteOnly = false;
  };

  // Fills in just the model name; the other fields of the target keep their defaults.
  APITarget commandTarget(bool stronger) const override {
    APITarget target;
    target.model = stronger ? strongerModel : model;
    return target;
  }
  bool processesOnDeviceOnly() const override { return onDeviceOnly; }
  std::shared_ptr<TextStream> streamChat(const APITarget& target, const std::string& system,
                                         const std::string& user) override {
    auto stream = std::make_shared<FakeTextStream>();
    chats.push_back({target, system, user, stream});
    return stream;
  }
  void recordActionUse(const std::string& id, const std::optional<std::string>&) override { actionUses.push_back(id); }
  void recordCommandRequest(const std::string& request) override { recentRequests.push_back(request); }

  // Answers at once, with success only if a bundle was given and it equals `frontmost`. Nothing is
  // brought forward: a test sets `frontmost` to another identifier, or to none, to make the switch
  // fail. A missing bundle is logged as an empty string.
  void activateTargetApp(const std::optional<std::string>& bundle, std::function<void(bool)> done) override {
    activations.push_back(bundle.value_or(""));
    done(bundle && frontmost == bundle);
  }
  bool canPasteIntoOtherApps() const override { return trusted; }
  bool restoreClipboard() const override { return true; }
  std::optional<std::string> frontmostIdentifier() override { return frontmost; }
  void copyToClipboard(const std::string& text) override { clipboard = text; }
  std::optional<std::string> clipboardText() override { return clipboard; }
  std::set<std::string> pasteOnlyApps() const override { return pasteOnly; }
  void setPasteOnlyApps(const std::set<std::string>& apps) override { pasteOnly = apps; }
  void replaceSelection(const std::string& text, bool pasteOnlyApp, bool,
                        std::function<void(DeliveryOutcome, bool)> done) override {
    writes.push_back({"replaceSelection", text, pasteOnlyApp});
    // A paste-only application reports a paste and a false flag, whatever accessibilityFails says.
    // Otherwise the test's writeOutcome goes back, with accessibilityFails as the flag.
    done(pasteOnlyApp ? DeliveryOutcome::pasted(true) : writeOutcome, !pasteOnlyApp && accessibilityFails);
  }
  void writeBelowSelection(const std::string& text, bool, std::function<void(DeliveryOutcome)> done) override {
    writes.push_back({"writeBelow", text});
    done(writeOutcome);
  }
  void pasteAtCaret(const std::string& text, bool, std::function<void(DeliveryOutcome)> done) override {
    writes.push_back({"pasteAtCaret", text});
    done(writeOutcome);
  }
  void replaceInsertion(const Insertion&, const std::string& text, std::function<void(DeliveryOutcome)> done) override {
    writes.push_back({"replaceInsertion", text});
    done(writeOutcome);
  }
  void addNote(const Transcript& note) override { notes.push_back(note); }

  // Holds the callback until the test calls pendingTranscription. There is one slot, so a second
  // request replaces the callback of the first, though both stay in `transcriptions`. Cancelling
  // just sets a flag and leaves the callback in place, so a test can still deliver a late result.
  std::function<void()> transcribeInstruction(const std::filesystem::path& file, double duration,
                                              std::function<void(Transcribed)> done) override {
    transcriptions.push_back({file, duration});
    pendingTranscription = std::move(done);
    return [this] { transcriptionCancelled = true; };
  }
  Scheduler& scheduler() override { return clock; }

  // A session over this host; its microphone writes a small file.
  std::shared_ptr<CommandBarSession> open(CommandBarSession::Opening opening) {
    auto factory = [this](const std::filesystem::path& file, audio::TakeRecorder::FinishHandler finished) {
      // Two separate failures can be played: microphoneOpens false throws before a recorder
      // exists, while microphoneStarts false yields a recorder whose record() returns false.
      if (!microphoneOpens) throw std::runtime_error("No microphone");
      std::function<void(std::function<void()>)> later;
      // Without takesFinishLater `later` stays empty and the recorder completes its file inside
      // stop(). With it, the completion waits in finishTake, where a later take's completion
      // overwrites it.
      if (takesFinishLater) later = [this](std::function<void()> finish) { finishTake = std::move(finish); };
      return std::make_unique<FakeTakeRecorder>(file, std::move(finished), microphoneStarts, microphoneDb,
                                                std::move(later));
    };
    // The last argument runs the work it is given immediately on the calling thread, so its
    // effects are in place when the call returns.
    return CommandBarSession::create(*this, std::move(opening), factory, [](std::function<void()> work) { work(); });
  }

  std::string model = "gpt-4.1-mini";
  std::string strongerModel = "gpt-4.1";
  bool onDeviceOnly = false;
  bool trusted = true;
  std::optional<std::string> frontmost = "org.example.Editor";
  bool accessibilityFails = false;
  bool microphoneOpens = true;
  bool microphoneStarts = true;
  float microphoneDb = -25;
  bool takesFinishLater = false;  // a stopped take's file completes when the test calls finishTake
  std::function<void()> finishTake;
  DeliveryOutcome writeOutcome = DeliveryOutcome::replaced();
  std::set<std::string> pasteOnly;
  std::optional<std::string> clipboard;

  std::vector<Chat> chats;
  std::vector<std::string> actionUses;
  std::vector<std::string> recentRequests;
  std::vector<std::string> activations;
  std::vector<Write> writes;
  std::vector<Transcript> notes;
  std::vector<std::pair<std::filesystem::path, double>> transcriptions;
  std::function<void(Transcribed)> pendingTranscription;
  bool transcriptionCancelled = false;

  VirtualScheduler clock;
};

}  // namespace quillory::testing
