#include "app/cloud/ServiceReply.h"

#include "app/cloud/EventLineSplitter.h"
#include "app/cloud/OpenAIClient.h"
#include "app/cloud/WireRecords.h"

namespace quillory {

ServiceError failedStatusError(const HttpResponse& response, AIProvider provider) {
  if (response.status == 0) return ServiceError::invalidResponse();
  return ServiceError::server(OpenAIClient::errorMessage(response.status, response.body, provider));
}

Outcome<QByteArray> checkedBody(const Outcome<HttpResponse>& response, AIProvider provider) {
  if (!response) return response.error();
  const auto& r = response.value();
  if (r.status < 200 || r.status > 299) return failedStatusError(r, provider);
  return r.body;
}

std::function<bool(std::string_view)> chatStreamLines(std::shared_ptr<std::string> text,
                                                      std::function<void(const std::string&)> onDelta,
                                                      std::function<void()> complete,
                                                      std::shared_ptr<bool> alive) {
  return [text, onDelta, complete, alive](std::string_view line) -> bool {
    const auto payload = eventData(line);
    if (!payload) return true;
    if (*payload == "[DONE]") {
      complete();
      return false;
    }
    const auto delta = wire::ChatStreamEvent::deltaText(*payload);
    if (!delta) return true;
    *text += *delta;
    onDelta(*delta);
    return *alive;
  };
}

}  // namespace quillory
