/*
 * Builds the chat request body and decodes the service replies into records. Each decoder runs
 * through decodeWith, which parses the text, demands an object at the top and turns a thrown
 * mismatch into an empty result. The helpers throw at the first wrong member, so a half-filled
 * record is not returned. They hand out references into the parsed document, which lives only
 * until decodeWith returns, so the records copy what they keep.
 */
#include "app/cloud/WireRecords.h"

#include "app/cloud/WireReader.h"

namespace quillory::wire {
namespace {

using json::Json;
using namespace wire_reader;

// Needed before member(), because a lookup in a list or number just finds nothing and the wrong
// shape would pass as an absent member.
const Json& requireObject(const Json& value, const char* what) {
  if (!value.is_object()) throw WireMismatch{std::string(what) + " is not an object"};
  return value;
}

// A missing or null member fails with the same reason text as a mistyped one.
std::string requireString(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (v == nullptr || !v->is_string()) throw WireMismatch{std::string("\"") + key + "\" is not a string"};
  return v->get<std::string>();
}

const Json& requireArray(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (v == nullptr || !v->is_array()) throw WireMismatch{std::string("\"") + key + "\" is not a list"};
  return *v;
}

std::optional<TokenConfidences> optionalLogprobs(const Json& object) {
  const Json* v = member(object, "logprobs");
  if (v == nullptr) return std::nullopt;
  if (!v->is_array()) throw WireMismatch{"\"logprobs\" is not a list"};
  TokenConfidences values;
  for (const auto& entry : *v) {
    requireObject(entry, "a log-probability");
    const Json* p = member(entry, "logprob");
    if (p != nullptr && !p->is_number()) throw WireMismatch{"\"logprob\" is not a number"};
    // An entry without a value still takes its place: [{"logprob":-0.5},{}] gives two entries, the
    // second empty.
    values.push_back(p ? std::optional<double>(p->get<double>()) : std::nullopt);
  }
  return values;
}

// The delta contents of a "choices" list.
std::vector<std::optional<std::string>> deltaContents(const Json& choices) {
  std::vector<std::optional<std::string>> contents;
  for (const auto& choice : choices) {
    requireObject(choice, "a choice");
    const Json* delta = member(choice, "delta");
    // The delta itself is required, its content is not: {"delta":{}} adds an empty entry, while a
    // choice without a delta fails the whole event.
    if (delta == nullptr) throw WireMismatch{"a choice has no delta"};
    requireObject(*delta, "a delta");
    contents.push_back(optionalString(*delta, "content"));
  }
  return contents;
}

// The message of an "error" member: an object with a message, or the text itself.
std::optional<std::string> errorText(const Json& error) {
  if (error.is_string()) return error.get<std::string>();
  if (error.is_object()) return optionalString(error, "message");
  // A number or list gives no text but does not throw, so the event can still be reported as
  // failed. An object whose message is not a string does throw.
  return std::nullopt;
}

// The result type follows from what the reader returns. The reason is written only on failure, so
// after a success the caller's string keeps its former content.
template <typename F>
auto decodeWith(std::string_view text, F&& read, std::string* reason = nullptr)
    -> std::optional<decltype(read(std::declval<const Json&>()))> {
  const auto parsed = json::parse(text);
  if (!parsed) {
    if (reason) *reason = "not JSON";
    return std::nullopt;
  }
  try {
    requireObject(*parsed, "the reply");
    return read(*parsed);
  } catch (const WireMismatch& m) {
    if (reason) *reason = m.reason;
  } catch (const Json::exception& e) {
    // Errors raised by the JSON library itself also end as an empty result.
    if (reason) *reason = e.what();
  }
  return std::nullopt;
}

Json encodePart(const ChatPart& part) {
  if (part.kind == ChatPart::Kind::text) return Json{{"type", "text"}, {"text", part.text}};
  return Json{{"type", "input_audio"},
              {"input_audio", Json{{"data", part.data}, {"format", part.format}}}};
}

}  // namespace

std::string ChatRequest::encode() const {
  Json list = Json::array();
  for (const auto& message : messages) {
    Json content;
    if (const auto* text = std::get_if<std::string>(&message.content)) {
      // A plain text stays a JSON string; only a list of parts becomes an array.
      content = *text;
    } else {
      content = Json::array();
      for (const auto& part : std::get<std::vector<ChatPart>>(message.content)) {
        content.push_back(encodePart(part));
      }
    }
    list.push_back(Json{{"role", message.role}, {"content", std::move(content)}});
  }
  Json body{{"model", model}, {"messages", std::move(list)}};
  // The tests ask whether a value is set, not whether it is true, so a temperature of 0 and a
  // stream of false are still sent.
  if (temperature) body["temperature"] = *temperature;
  if (stream) body["stream"] = *stream;
  if (responseFormat) body["response_format"] = Json{{"type", *responseFormat}};
  // Written without line breaks or indentation. Invalid UTF-8 in a message is replaced by the
  // replacement character, where the default handler would throw out of encode().
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ChatResponse> ChatResponse::decode(std::string_view body) {
  return decodeWith(body, [](const Json& o) {
    ChatResponse response;
    for (const auto& choice : requireArray(o, "choices")) {
      requireObject(choice, "a choice");
      const Json* message = member(choice, "message");
      if (message == nullptr) throw WireMismatch{"a choice has no message"};
      requireObject(*message, "a message");
      // A message without content keeps its slot, so positions match the choices of the reply.
      response.choices.push_back(optionalString(*message, "content"));
    }
    return response;
  });
}

std::optional<ChatStreamEvent> ChatStreamEvent::decode(std::string_view payload) {
  return decodeWith(payload, [](const Json& o) {
    ChatStreamEvent event;
    if (const Json* error = member(o, "error")) {
      event.failed = true;
      event.errorMessage = errorText(*error);
    }
    const Json* choices = member(o, "choices");
    // An event that carries only an error ends here, before "choices" becomes required. Without an
    // error, a missing list goes on to requireArray, which throws, so the loop below never meets a
    // null pointer.
    if (choices == nullptr && event.failed) return event;
    event.choices = deltaContents(requireArray(o, "choices"));
    for (const auto& choice : *choices) {
      // An absent finish reason compares unequal to the text, so only an explicit "error" counts,
      // in whichever choice it stands.
      if (optionalString(choice, "finish_reason") == "error") event.failed = true;
    }
    return event;
  });
}

std::optional<std::string> ChatStreamEvent::deltaText() const {
  // No choices, a first choice without content and an empty content all mean that nothing was
  // added.
  if (choices.empty() || !choices.front() || choices.front()->empty()) return std::nullopt;
  return *choices.front();
}

std::optional<APIError> APIError::decode(std::string_view body) {
  return decodeWith(body, [](const Json& o) {
    // The "error" member is looked at first; the flat form with "object" counts only when that
    // member is missing or null.
    if (const Json* error = member(o, "error")) {
      if (error->is_string()) return APIError{error->get<std::string>(), std::nullopt};
      requireObject(*error, "the error");
      return APIError{requireString(*error, "message"), optionalString(*error, "param")};
    }
    if (optionalString(o, "object") == "error") {
      return APIError{requireString(o, "message"), optionalString(o, "param")};
    }
    // Valid JSON that describes no error must give an empty result, and throwing is the way to get
    // one from decodeWith.
    throw WireMismatch{"no error"};
  });
}

std::optional<TranscriptionResponse> TranscriptionResponse::decode(std::string_view body) {
  return decodeWith(body, [](const Json& o) {
    return TranscriptionResponse{requireString(o, "text"), optionalLogprobs(o)};
  });
}

std::optional<StreamEvent> StreamEvent::decode(std::string_view payload, std::string* reason) {
  return decodeWith(
      payload,
      [](const Json& o) {
        StreamEvent event;
        event.type = optionalString(o, "type");
        event.delta = optionalString(o, "delta");
        event.text = optionalString(o, "text");
        if (const Json* error = member(o, "error")) {
          // Stricter than the chat stream: the error must be an object with a message, so
          // {"error":"m"} fails this record.
          requireObject(*error, "the error");
          event.errorMessage = requireString(*error, "message");
        }
        event.message = optionalString(o, "message");
        event.logprobs = optionalLogprobs(o);
        if (const Json* choices = member(o, "choices")) {
          // The list may be missing here, unlike in a chat event without an error, but another
          // type in its place fails the event.
          if (!choices->is_array()) throw WireMismatch{"\"choices\" is not a list"};
          event.choices = deltaContents(*choices);
        }
        return event;
      },
      reason);
}

}  // namespace quillory::wire
