#pragma once
// A streamed chat completion of the cloud client as a text stream: each text is the whole reply
// so far; a failure ends it with the error's description; a cancelled call ends it silently.
#include <functional>
#include <memory>

#include "app/cloud/OpenAIClient.h"
#include "app/shell/RewriteEngine.h"

namespace quillory {

class CloudChatStream final : public TextStream {
 public:
  // Starts the call with the handlers given; destroying what it returns stops the call.
  using Start = std::function<std::unique_ptr<CloudOperation>(OpenAIClient::ChatStreamHandlers)>;
  explicit CloudChatStream(Start start) : start_(std::move(start)) {}
  ~CloudChatStream() override { cancel(); }

  void start(OnText onText, OnEnd onEnd) override;
  void cancel() override;

 private:
  Start start_;
  std::unique_ptr<CloudOperation> operation_;
};

}  // namespace quillory
