/*
 * Adapts the cloud client's handlers to a text stream's two callbacks, and keeps the running
 * operation so that it can be cancelled.
 */
#include "app/command-bar/CloudChatStream.h"

namespace quillory {

void CloudChatStream::start(OnText onText, OnEnd onEnd) {
  OpenAIClient::ChatStreamHandlers handlers;
  handlers.snapshot = std::move(onText);
  handlers.finished = [onEnd = std::move(onEnd)](Outcome<Done> outcome) {
    if (outcome) return onEnd(std::nullopt);
    if (!outcome.error().isCancellation()) onEnd(outcome.error().description());
  };
  operation_ = start_(std::move(handlers));
}

void CloudChatStream::cancel() {
  // Moving the pointer out empties operation_, so a second cancel, such as the destructor's, does
  // nothing.
  if (auto operation = std::move(operation_)) operation->cancel();
}

}  // namespace quillory
