/*
 * Turns the lines of a streamed chat reply into text, and a failed HTTP response into a
 * ServiceError. The line handler appends each delta to the shared text before passing it to
 * onDelta, and its return value says whether to go on.
 */
#include "app/cloud/ChatStream.h"

#include "app/cloud/EventLineSplitter.h"
#include "app/cloud/OpenAIClient.h"
#include "app/cloud/WireRecords.h"

namespace quillory {

ServiceError failedStatusError(const HttpResponse& response, AIProvider provider) {
  // Zero is no HTTP status, so there is no server message to build.
  if (response.status == 0) return ServiceError::invalidResponse();
  return ServiceError::server(OpenAIClient::errorMessage(response.status, response.body, provider));
}

std::function<bool(std::string_view)> chatStreamLines(std::shared_ptr<std::string> text,
                                                      std::function<void(const std::string&)> onDelta,
                                                      std::function<void()> complete,
                                                      std::shared_ptr<bool> alive) {
  return [text, onDelta, complete, alive](std::string_view line) -> bool {
    const auto payload = eventData(line);
    // Lines without event data are skipped, and the stream goes on.
    if (!payload) return true;
    if (*payload == "[DONE]") {
      complete();
      return false;
    }
    const auto delta = wire::ChatStreamEvent::deltaText(*payload);
    if (!delta) return true;
    *text += *delta;
    onDelta(*delta);
    // Read after onDelta, so a callback that clears the flag stops the stream at this line.
    return *alive;
  };
}

}  // namespace quillory
