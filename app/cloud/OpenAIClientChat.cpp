// Chat completions: whole, streamed with a fall-back to one request without streaming, and from a
// prepared message list with an optional JSON mode.
#include <algorithm>

#include "app/cloud/ServiceReply.h"
#include "app/cloud/OpenAIClient.h"
#include "app/cloud/WireRecords.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

class ChatOperation final : public CloudOperation {
 public:
  using CloudOperation::alive_;
  using CloudOperation::call_;
  using CloudOperation::later;
  // The second request, made when the first did not serve. It is owned here because the caller
  // holds only the outer handle; destroying that one then stops this one too.
  std::unique_ptr<CloudOperation> fallback;
};

// The reply text of a whole chat response, untrimmed; invalidResponse when there is none.
Outcome<std::string> replyContent(const Outcome<HttpResponse>& response, AIProvider provider) {
  const auto body = checkedBody(response, provider);
  if (!body) return body.error();
  const auto reply = wire::ChatResponse::decode(std::string_view(body.value().constData(), body.value().size()));
  // Only the first choice is read. Its text may be missing, and a reply of nothing but white space
  // counts as no reply.
  if (!reply || reply->choices.empty() || !reply->choices.front() ||
      text::trimmed(*reply->choices.front()).empty()) {
    return unusableReply(body.value());
  }
  return *reply->choices.front();
}

wire::ChatRequest twoMessages(const APITarget& target, const std::string& systemPrompt,
                              const std::string& userText, double temperature) {
  wire::ChatRequest body;
  body.model = target.model;
  body.messages.push_back({"system", systemPrompt});
  body.messages.push_back({"user", userText});
  body.temperature = temperature;
  return body;
}

// The address is part of the key, so a model refused on one server keeps its temperature on
// another server that uses the same name.
std::string modelKey(const APITarget& target) {
  return text::trimmed(target.baseURL) + " " + target.model;
}

}  // namespace

Outcome<HttpRequest> OpenAIClient::chatRequest(const APITarget& target, wire::ChatRequest& body,
                                               bool stream) const {
  auto request = makeRequest("/chat/completions", target);
  if (!request) return request;
  // Changes the caller's `body`, which both senders read afterwards to learn whether a temperature
  // went out. It must come before the body is encoded below.
  if (noTemperature_->count(modelKey(target)) > 0) body.temperature.reset();
  request.value().headers.emplace_back("Content-Type", "application/json");
  if (stream) request.value().headers.emplace_back("Accept", "text/event-stream");
  request.value().body = QByteArray::fromStdString(body.encode());
  return request;
}

void OpenAIClient::sendChat(CloudOperation& op, const APITarget& target, wire::ChatRequest body,
                            std::function<void(Outcome<HttpResponse>)> done, double minimumTimeoutSeconds) const {
  auto request = chatRequest(target, body, false);
  if (!request) {
    // Reported on a later turn of the event loop, so that `done` never runs before the caller has
    // received its handle.
    op.later([done, error = request.error()] { done(error); });
    return;
  }
  // Raises the time limit but never lowers it: a minimum of 120 turns 45 into 120, and the default
  // of 0 leaves 45 as it is.
  request.value().timeoutSeconds = std::max(minimumTimeoutSeconds, request.value().timeoutSeconds);
  const bool withTemperature = body.temperature.has_value();
  // The handler keeps a copy of the client, so the client object itself may go away first; the
  // network session is only pointed to and must outlive the call. `op` may be held by reference
  // because it owns the call.
  op.call_ = session_->fetch(request.value(), [client = *this, &op, target, body, done, withTemperature,
                                               minimumTimeoutSeconds](Outcome<HttpResponse> response) mutable {
    // Cannot loop: once the model is in the set, the next pass sends no temperature,
    // `withTemperature` is false, and a further 400 goes to `done`. The set is shared, so the
    // original client learns of the refusal through this copy.
    if (withTemperature && response && refusesTemperature(response.value())) {
      client.noTemperature_->insert(modelKey(target));
      return client.sendChat(op, target, std::move(body), std::move(done), minimumTimeoutSeconds);
    }
    done(std::move(response));
  });
}

void OpenAIClient::sendChatStream(CloudOperation& op, const APITarget& target, wire::ChatRequest body,
                                  NetworkSession::StreamHandlers handlers) const {
  auto request = chatRequest(target, body, true);
  if (!request) {
    op.later([failed = handlers.failed, error = request.error()] { failed(error); });
    return;
  }
  auto stream = handlers;
  // Only the status handler is wrapped, since a refusal arrives as a status. With no temperature
  // in the body the caller's handler stays in place, which also limits the retry to one. The retry
  // is given the unwrapped `handlers`, so wrappers do not pile up.
  if (body.temperature) {
    stream.failedStatus = [client = *this, &op, target, body, handlers](HttpResponse response) mutable {
      if (!refusesTemperature(response)) return handlers.failedStatus(std::move(response));
      client.noTemperature_->insert(modelKey(target));
      client.sendChatStream(op, target, std::move(body), std::move(handlers));
    };
  }
  op.call_ = session_->stream(std::move(request.value()), std::move(stream));
}

std::unique_ptr<CloudOperation> OpenAIClient::chat(std::string userText, std::string systemPrompt,
                                                   APITarget target, TextDone done) const {
  auto op = std::make_unique<ChatOperation>();
  sendChat(*op, target, twoMessages(target, systemPrompt, userText, 0.2),
           [done, provider = target.provider](Outcome<HttpResponse> response) {
             auto content = replyContent(response, provider);
             if (!content) return done(content.error());
             // Trimmed here, whereas chatWithoutStreaming passes the reply on with its outer white
             // space.
             done(text::trimmed(content.value()));
           });
  return op;
}

std::unique_ptr<CloudOperation> OpenAIClient::chatWithoutStreaming(std::string systemPrompt,
                                                                   std::string userText,
                                                                   APITarget target,
                                                                   TextDone done) const {
  auto op = std::make_unique<ChatOperation>();
  sendChat(*op, target, twoMessages(target, systemPrompt, userText, 0.3),
           [done, provider = target.provider](Outcome<HttpResponse> response) {
             done(replyContent(response, provider));
           });
  return op;
}

std::unique_ptr<CloudOperation> OpenAIClient::streamChat(APITarget target, std::string systemPrompt,
                                                         std::string userText,
                                                         ChatStreamHandlers handlers) const {
  auto op = std::make_unique<ChatOperation>();
  // A plain pointer, because the operation owns the call and the fallback that hold these
  // handlers; an owning pointer would keep it alive through itself.
  auto* raw = op.get();
  auto alive = op->alive_;
  // Shared because the handlers below are copied, and every copy must see the same text.
  auto accumulated = std::make_shared<std::string>();
  // The handlers use this copy and never `this`. A later setHosts does not reach it, so the
  // fallback goes to the same hosts as the stream.
  auto client = *this;

  // A failure before any text falls back to one request without streaming, after the
  // wait the service asked for; after text it ends the stream. Cancellation never gets here: a
  // dropped operation calls nothing.
  auto fallBack = [=] {
    // The failed stream is not recorded by itself; the outcome of this request is what counts, so
    // a reply rescued here is reported as one success.
    raw->fallback = client.chatWithoutStreaming(
        systemPrompt, userText, target, [=](Outcome<std::string> reply) {
          if (!reply) {
            client.recordUsage(target, false, false);
            return handlers.finished(reply.error());
          }
          client.recordUsage(target, true, false);
          handlers.snapshot(reply.value());
          if (*alive) handlers.finished(Done{});
        });
  };
  auto fail = [=](ServiceError error) {
    // With no text yet, a requested wait of 10 seconds delays the fallback, while one of 45 is
    // over the limit of 30 and ends the call with the error.
    if (accumulated->empty() && !error.asksToWaitLongerThan(kMaxRetryWaitSeconds)) {
      // Waits that are too long were ruled out above, so false here means that none was asked for
      // and the fallback can start at once.
      if (!client.afterRequestedWait(*raw, error, fallBack)) fallBack();
      return;
    }
    client.recordUsage(target, false, false);
    handlers.finished(std::move(error));
  };
  auto complete = [=] {
    // A stream can end normally without a usable reply. If nothing at all arrived, `fail` tries
    // the fallback; if only a line break did, the text is no longer empty and the call ends with
    // invalidResponse.
    if (text::trimmed(*accumulated).empty()) return fail(ServiceError::invalidResponse());
    client.recordUsage(target, true, false);
    handlers.finished(Done{});
  };

  auto body = twoMessages(target, systemPrompt, userText, 0.3);
  body.stream = true;
  NetworkSession::StreamHandlers stream;
  // A bad status becomes an error on the same path as a lost connection, so it can lead to the
  // fallback as well.
  stream.failedStatus = [fail, provider = target.provider](HttpResponse r) { fail(failedStatusError(r, provider)); };
  stream.failed = fail;
  stream.end = complete;
  // The piece passed to the callback is ignored, since a snapshot is the whole reply so far.
  stream.line = chatStreamLines(
      accumulated, [handlers, accumulated](const std::string&) { handlers.snapshot(*accumulated); }, complete,
      fail, alive);
  sendChatStream(*op, target, std::move(body), std::move(stream));
  return op;
}

std::unique_ptr<CloudOperation> OpenAIClient::chatMessages(Messages messages, APITarget target,
                                                           bool jsonMode, TextDone done) const {
  auto op = std::make_unique<ChatOperation>();
  wire::ChatRequest body;
  body.model = target.model;
  // Copied and not moved, because `messages` is captured below for a possible second request.
  for (auto& [role, content] : messages) body.messages.push_back({role, content});
  body.temperature = 0.2;
  if (jsonMode) body.responseFormat = "json_object";
  auto* raw = op.get();
  sendChat(*op, target, std::move(body),
           [raw, client = *this, messages, target, jsonMode, done](Outcome<HttpResponse> response) {
             // Refusals of the temperature are dealt with in sendChat before this runs. The second
             // call passes false for JSON mode, so it cannot come back here. At worst three
             // requests go out: with both options, without the temperature, then without JSON mode
             // too.
             if (jsonMode && response && response.value().status == 400) {
               // The service does not take JSON mode: ask once more without it.
               raw->fallback = client.chatMessages(messages, target, false, done);
               return;
             }
             done(replyContent(response, target.provider));
           },
           120);
  return op;
}

}  // namespace quillory
