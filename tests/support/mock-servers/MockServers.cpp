/*
 * Registers speech and chat routes on the HTTP mock, both directly under /v1 and behind a bearer
 * token under /api/ai/v1, with routes for status, sign-in, plan and models beside them. A request
 * passes the field checks first and is then answered from the object's members, whole or as an
 * event stream. Both sets of routes end in the same transcription and chatCompletion methods, so a
 * changed reply shows on either. The members are read when a request arrives and can be changed
 * between requests. The helpers ensureQtApplication and runUntil supply the application and event
 * processing this depends on.
 */
#include "tests/support/mock-servers/MockServers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <optional>
#include <utility>

#include "tests/support/mock-servers/TestCertificates.h"

namespace quillory::testing {
namespace {

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// Has the shape of the service's own error object; `param` names the refused field and `code` is
// null.
MockReply invalidRequest(const QString& message, const QString& param) {
  return MockReply::json(400, compact({{"error", QJsonObject{{"message", message},
                                                             {"type", "invalid_request_error"},
                                                             {"param", param},
                                                             {"code", QJsonValue()}}}}));
}

// Both ends count. Text that is no number fails through `ok`, and "nan" fails the comparisons.
bool isUnitNumber(const QByteArray& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && value >= 0 && value <= 1;
}

// The first field of a transcription form that the service would refuse, and why.
std::optional<std::pair<QString, QString>> formProblem(const MockRequest& request, bool relay) {
  // Fields are checked in the order they were sent, then the model and last the file, so a form
  // with several problems reports the earliest in that order.
  static const QSet<QByteArray> names{"model",   "language",        "languages[]",      "keywords[]",
                                      "prompt",  "response_format", "temperature",      "include[]",
                                      "stream",  "chunking_strategy", "timestamp_granularities[]",
                                      "known_speaker_names[]", "known_speaker_references[]"};
  static const QSet<QByteArray> formats{"json", "text", "srt", "verbose_json", "vtt", "diarized_json"};
  static const QSet<QByteArray> chunking{"chunking_strategy[type]", "chunking_strategy[threshold]",
                                         "chunking_strategy[prefix_padding_ms]",
                                         "chunking_strategy[silence_duration_ms]"};
  static const QSet<QString> extensions{"flac", "mp3", "mp4", "mpeg", "mpga", "m4a", "ogg", "wav", "webm"};
  const auto bad = [](const QByteArray& name, const QString& why) {
    return std::pair{QString::fromUtf8(name), why};
  };
  bool hasModel = false;
  for (const auto& [name, value] : request.formFields()) {
    // An empty model counts as missing. Whether one was sent is known only after the loop, since
    // it may come last.
    if (name == "model") hasModel = !value.isEmpty();
    // The relay route accepts this extra field with any value; on the direct route it is refused
    // as unrecognized.
    if (name == "purpose" && relay) continue;
    if (!names.contains(name) && !chunking.contains(name)) {
      return bad(name, "Unrecognized request argument supplied: " + QString::fromUtf8(name));
    }
    // The first matching rule decides. Fields without a rule, such as "prompt" or "language", pass
    // with any value.
    const bool valid = [&] {
      if (name == "response_format") return formats.contains(value);
      if (name == "stream") return value == "true" || value == "false";
      if (name == "temperature" || name == "chunking_strategy[threshold]") return isUnitNumber(value);
      if (name == "include[]") return value == "logprobs";
      if (name == "timestamp_granularities[]") return value == "word" || value == "segment";
      if (name == "chunking_strategy") return value == "auto";
      if (name == "chunking_strategy[type]") return value == "server_vad";
      // Covers the padding and silence durations of the chunking strategy.
      if (name.endsWith("_ms]")) {
        bool ok = false;
        // toInt sets `ok` before it is read on the right: "-5" fails on its sign, while "1.5"
        // reads as 0 and fails on `ok`.
        return value.toInt(&ok) >= 0 && ok;
      }
      return true;
    }();
    if (!valid) return bad(name, "Invalid value for '" + QString::fromUtf8(name) + "': " + QString::fromUtf8(value));
  }
  if (!hasModel) return bad("model", "you must provide a model parameter");
  const auto file = request.filePart();
  if (!file) return bad("file", "No file was sent.");
  // Takes what follows the last dot, so "a.b.WAV" gives "wav". A name without a dot comes back
  // whole, and "wav" alone would pass if the next line did not ask for a dot.
  const QString extension = QString::fromUtf8(file->fileName).section('.', -1).toLower();
  if (!file->fileName.contains('.') || !extensions.contains(extension) || file->contentType.isEmpty()) {
    return bad("file", "Invalid file format. Supported formats: ['flac', 'm4a', 'mp3', 'mp4', 'mpeg', 'mpga', "
                       "'oga', 'ogg', 'wav', 'webm']");
  }
  return std::nullopt;
}

// The first member of a chat completion request that the service would refuse, and why.
std::optional<std::pair<QString, QString>> chatProblem(const QJsonObject& body) {
  // Members outside this list are refused before any value is looked at.
  static const QSet<QString> members{"model",  "messages", "temperature", "response_format", "stream",
                                     "stream_options", "max_tokens", "max_completion_tokens",
                                     "reasoning_effort", "provider", "top_p", "seed", "stop", "user"};
  for (auto it = body.begin(); it != body.end(); ++it) {
    if (!members.contains(it.key())) {
      return std::pair{it.key(), "Unrecognized request argument supplied: " + it.key()};
    }
  }
  // Has to be a string; which model it names does not matter here.
  if (!body.value("model").isString()) return std::pair{QString("model"), QString("you must provide a model parameter")};
  const auto messages = body.value("messages").toArray();
  if (messages.isEmpty()) return std::pair{QString("messages"), QString("[] is too short - 'messages'")};
  if (body.contains("temperature")) {
    const auto t = body.value("temperature");
    // Both 0 and 2 are accepted, but a number sent as a string is not.
    if (!t.isDouble() || t.toDouble() < 0 || t.toDouble() > 2) {
      return std::pair{QString("temperature"), QString("Invalid value for 'temperature'")};
    }
  }
  if (body.contains("stream") && !body.value("stream").isBool()) {
    return std::pair{QString("stream"), QString("Invalid value for 'stream'")};
  }
  if (body.contains("response_format")) {
    // A format without a type, or one that is not an object, reads as an empty type and is
    // refused.
    const QString type = body.value("response_format").toObject().value("type").toString();
    if (type != "text" && type != "json_object" && type != "json_schema") {
      return std::pair{QString("response_format.type"), QString("Invalid value for 'response_format.type'")};
    }
  }
  for (const auto& message : messages) {
    const auto object = message.toObject();
    if (!object.value("role").isString()) return std::pair{QString("messages.role"), QString("Missing role")};
    const auto content = object.value("content");
    // Plain text needs no further check; otherwise the content is read as a list of parts.
    if (content.isString()) continue;
    for (const auto& value : content.toArray()) {
      const auto part = value.toObject();
      const QString type = part.value("type").toString();
      // A text part whose text is not a string falls through to the error at the end of the loop.
      if (type == "text" && part.value("text").isString()) continue;
      if (type == "input_audio") {
        const auto audio = part.value("input_audio").toObject();
        const QString format = audio.value("format").toString();
        if (!audio.value("data").isString()) {
          return std::pair{QString("messages.content.input_audio.data"), QString("Missing 'data'")};
        }
        // Only the name of the format is checked; the data is not decoded or compared with it.
        if (format != "wav" && format != "mp3") {
          return std::pair{QString("messages.content.input_audio.format"),
                           "Invalid value: '" + format + "'. Supported values are: 'wav' and 'mp3'."};
        }
        continue;
      }
      return std::pair{QString("messages.content.type"), "Invalid content part: '" + type + "'"};
    }
  }
  return std::nullopt;
}

// One audio part in any message is enough. Content that is plain text reads as an empty array and
// is passed over.
bool sendsAudio(const QJsonObject& body) {
  for (const auto& message : body.value("messages").toArray()) {
    for (const auto& part : message.toObject().value("content").toArray()) {
      if (part.toObject().value("type").toString() == "input_audio") return true;
    }
  }
  return false;
}

}  // namespace

void ensureQtApplication() {
  if (QCoreApplication::instance() == nullptr) {
    // QCoreApplication keeps referring to argc and argv, so both are static; the application
    // itself is never deleted.
    static int argc = 1;
    static char name[] = "quillory-tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
  }
  // Runs on every call, also when the application was already there.
  trustTestAuthority();
}

// Tests the condition before each round and once more at the end, so one that becomes true in the
// last round still counts. With a limit of 0 no events are processed.
bool runUntil(const std::function<bool()>& done, int limitMs) {
  QDeadlineTimer deadline(limitMs);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents leaves deleteLater requests alone when no event loop is running, so closed
    // sockets would pile up without this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return done();
}

// The handlers hold `this`, so the object has to stay at its address while requests can arrive.
MockServers::MockServers() {
  auto transcriptionHandler = [this](const MockRequest& request) { return transcription(request); };
  auto chatHandler = [this](const MockRequest& request) { return chatCompletion(request); };
  http.on("POST", "/v1/audio/transcriptions", transcriptionHandler);
  http.on("POST", "/v1/chat/completions", chatHandler);

  http.on("GET", "/api/ai/status", [this](const MockRequest&) {
    return MockReply::json(200, compact({{"cloud", cloudAvailable}}));
  });
  http.on("POST", "/api/auth/sign-in/anonymous", [this](const MockRequest&) {
    // Each sign-in gets a new token, "session-1", then "session-2"; earlier ones stay accepted as
    // long as they are in cloudTokens.
    const QByteArray token = "session-" + QByteArray::number(++signIns_);
    cloudTokens.insert(token);
    return MockReply::json(200, compact({{"token", QString::fromLatin1(token)}}));
  });
  http.on("GET", "/api/plans/me", [this](const MockRequest& request) {
    if (!authorizedForCloud(request)) return MockReply::json(401, R"({"error":"Session ended"})");
    // Sent as it stands, so a test can supply any body.
    return MockReply::json(200, cloudUsage);
  });
  http.on("POST", "/api/ai/v1/audio/transcriptions", [this](const MockRequest& request) {
    // The token is checked before the form, so a bad form without a token gets 401, not 400.
    if (!authorizedForCloud(request)) return MockReply::json(401, R"({"error":"Session ended"})");
    return transcription(request, true);
  });
  http.on("POST", "/api/ai/v1/chat/completions", [this](const MockRequest& request) {
    if (!authorizedForCloud(request)) return MockReply::json(401, R"({"error":"Session ended"})");
    return chatCompletion(request);
  });
  http.on("GET", "/api/v1/models", [this](const MockRequest&) {
    return MockReply::json(200, compact({{"data", openRouterModels}}));
  });
}

bool MockServers::authorizedForCloud(const MockRequest& request) const {
  const QByteArray header = request.header("authorization");
  // The prefix is 7 characters long and case matters. A missing header reads as empty and is
  // refused.
  return header.startsWith("Bearer ") && cloudTokens.contains(header.mid(7));
}

MockReply MockServers::transcription(const MockRequest& request, bool relay) const {
  // The pair holds the field first and the message second, the reverse of what invalidRequest
  // takes.
  if (auto problem = formProblem(request, relay)) return invalidRequest(problem->second, problem->first);
  // Only the exact value "true" streams; without the field the value is empty and the answer comes
  // whole.
  if (request.formValue("stream") != "true") {
    return MockReply::json(200, compact({{"text", transcript}}));
  }
  QList<QByteArray> events;
  const QStringList words = transcript.split(' ');
  for (int i = 0; i < words.size(); ++i) {
    // Every word but the first brings its space in front, so the joined deltas equal the
    // transcript: "hello", then " from".
    events.append(compact({{"type", "transcript.text.delta"}, {"delta", (i > 0 ? " " : "") + words[i]}}));
  }
  events.append(compact({{"type", "transcript.text.done"}, {"text", transcript}}));
  return MockReply::events(events);
}

MockReply MockServers::chatCompletion(const MockRequest& request) const {
  // A body that is not a JSON object becomes an empty one and is refused for its missing model.
  const QJsonObject body = QJsonDocument::fromJson(request.body).object();
  if (auto problem = chatProblem(body)) return invalidRequest(problem->second, problem->first);
  // Applies whenever the member is present, whatever its value; leaving it out avoids this error.
  if (body.contains("temperature") && modelsWithoutTemperature.contains(body.value("model").toString())) {
    return MockReply::json(
        400, R"({"error":{"message":"Unsupported value: 'temperature' does not support 0.2 with this model. )"
             R"(Only the default (1) value is supported.","type":"invalid_request_error","param":"temperature",)"
             R"("code":"unsupported_value"}})");
  }
  // Refuses every response_format, also the type "text" that passed the check above.
  if (body.contains("response_format") && rejectJsonMode) {
    return MockReply::json(400, R"({"error":{"message":"JSON mode is not supported."}})");
  }
  // A chat request with audio is treated as a transcription and answered with the same text as the
  // speech routes.
  const QString reply = sendsAudio(body) ? transcript : chatReply;
  if (!body.value("stream").toBool()) {
    return MockReply::json(
        200, compact({{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", reply}}}}}}}));
  }
  QList<QByteArray> events;
  const QStringList words = reply.split(' ');
  for (int i = 0; i < words.size(); ++i) {
    const QString piece = (i > 0 ? " " : "") + words[i];
    events.append(compact({{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", piece}}}}}}}));
  }
  // Not JSON, unlike the events before it: a client has to recognize this end marker before
  // parsing.
  events.append("[DONE]");
  return MockReply::events(events);
}

}  // namespace quillory::testing
