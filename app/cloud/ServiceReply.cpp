/*
 * Turns HTTP replies into a body or a ServiceError, and stream lines into callbacks. A whole reply
 * goes through checkedBody(), which hands a failing status to failedStatusError(); unusableReply()
 * serves the later case where the status was fine but the body could not be used. A streamed reply
 * is fed line by line to the handler from chatStreamLines(), whose result says whether to go on
 * reading.
 */
#include "app/cloud/ServiceReply.h"

#include "app/cloud/EventLineSplitter.h"
#include "app/cloud/OpenAIClient.h"
#include "app/cloud/WireRecords.h"

namespace quillory {

ServiceError failedStatusError(const HttpResponse& response, AIProvider provider) {
  if (response.status == 0) return ServiceError::invalidResponse();
  auto error = ServiceError::server(OpenAIClient::errorMessage(response.status, response.body, provider));
  // Too many requests (429) and server failures (5xx) can pass with time, so these errors carry a
  // waiting time; a 401 or 404 does not.
  if (response.status == 429 || response.status >= 500) return error.withRetryAfter(retryAfterSeconds(response));
  return error;
}

Outcome<QByteArray> checkedBody(const Outcome<HttpResponse>& response, AIProvider provider) {
  // A request that failed before giving a response keeps its own error.
  if (!response) return response.error();
  const auto& r = response.value();
  if (r.status < 200 || r.status > 299) return failedStatusError(r, provider);
  return r.body;
}

ServiceError unusableReply(const QByteArray& body) {
  if (auto error = wire::APIError::decode(std::string_view(body.constData(), body.size()))) {
    return ServiceError::server(error->message);
  }
  return ServiceError::invalidResponse();
}

std::function<bool(std::string_view)> chatStreamLines(std::shared_ptr<std::string> text,
                                                      std::function<void(const std::string&)> onDelta,
                                                      std::function<void()> complete,
                                                      std::function<void(ServiceError)> fail,
                                                      std::shared_ptr<bool> alive) {
  // The handler owns copies of the shared pointers, so the text and the flag live as long as the
  // handler does.
  return [text, onDelta, complete, fail, alive](std::string_view line) -> bool {
    const auto payload = eventData(line);
    // Lines without event data are skipped, and reading goes on.
    if (!payload) return true;
    // The end mark is tested before decoding because it is plain text and not a JSON event.
    if (*payload == "[DONE]") {
      complete();
      return false;
    }
    const auto event = wire::ChatStreamEvent::decode(*payload);
    // An event that can't be decoded is passed over and does not end the stream.
    if (!event) return true;
    if (event->failed) {
      // An absent or empty message would tell the user nothing, so both become the
      // invalid-response error.
      fail(event->errorMessage && !event->errorMessage->empty() ? ServiceError::server(*event->errorMessage)
                                                                : ServiceError::invalidResponse());
      return false;
    }
    const auto delta = event->deltaText();
    if (!delta) return true;
    *text += *delta;
    // `text` already holds the new piece when the callback runs, and `alive` is read after it, so
    // a callback that clears the flag stops the reading at this line.
    onDelta(*delta);
    return *alive;
  };
}

}  // namespace quillory
