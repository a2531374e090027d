#pragma once
// What the calls to the OpenAI-compatible services share in reading a reply: the error of a
// failing status, the check of a whole reply, and the event lines of a streamed chat completion.
#include <QByteArray>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/Outcome.h"
#include "app/cloud/ServiceError.h"
#include "app/notes-model/SettingsEnums.h"

namespace quillory {

// A reply without a status is unreadable; any other failing status is the service's message.
ServiceError failedStatusError(const HttpResponse& response, AIProvider provider);

// The body of a whole reply with a successful status, else its failure.
Outcome<QByteArray> checkedBody(const Outcome<HttpResponse>& response, AIProvider provider);

// Why a successful reply could not be used: the service's message when the body is an error
// (some services answer 200 with one), else an unreadable response.
ServiceError unusableReply(const QByteArray& body);

// The line handler of a streamed chat completion: adds each new piece of text to `text` and
// tells it, completes at "[DONE]", fails at an error event with the service's message, and stops
// reading once `alive` is false.
std::function<bool(std::string_view)> chatStreamLines(std::shared_ptr<std::string> text,
                                                      std::function<void(const std::string&)> onDelta,
                                                      std::function<void()> complete,
                                                      std::function<void(ServiceError)> fail,
                                                      std::shared_ptr<bool> alive);

}  // namespace quillory
