#include "app/shell/RewriteEngine.h"

#include <QPointer>

#include "app/shell/ShellModel.h"

namespace quillory {
namespace {

class CleanedStream final : public TextStream {
 public:
  CleanedStream(std::shared_ptr<TextStream> source, std::string input, StripEnvelope strip)
      : source_(std::move(source)), input_(std::move(input)), strip_(std::move(strip)) {}
  ~CleanedStream() override { cancel(); }

  void start(OnText onText, OnEnd onEnd) override {
    running_ = true;
    source_->start(
        [this, onText = std::move(onText)](const std::string& reply) {
          if (running_ && onText) onText(strip_ ? strip_(reply, input_) : reply);
        },
        [this, onEnd = std::move(onEnd)](std::optional<std::string> error) {
          if (!running_) return;
          running_ = false;
          if (onEnd) onEnd(std::move(error));
        });
  }
  void cancel() override {
    if (!running_) return;
    running_ = false;
    source_->cancel();
  }

 private:
  std::shared_ptr<TextStream> source_;
  std::string input_;
  StripEnvelope strip_;
  bool running_ = false;
};

}  // namespace

void RewriteEngine::deliver(ShellModel& model, const Insertion& insertion, const std::string& text,
                            std::function<void(DeliveryOutcome)> done) {
  const auto snapshot = access_.fieldSnapshot();
  const bool restore = model.restoreClipboard();
  QPointer<ShellModel> weak(&model);
  inserter_.replaceInsertion(insertion, text, restore, [this, weak, snapshot, text,
                                                       done = std::move(done)](std::optional<Insertion> result) {
    if (!result) {
      if (weak) weak->setLastInsertion(std::nullopt);
      done(DeliveryOutcome::copied());
      return;
    }
    if (weak) weak->setLastInsertion(result);
    if (!snapshot || !snapshot->value) {
      done(DeliveryOutcome::pasted(false));
      return;
    }
    writer_.readBack(text, snapshot, [this, weak, text, steps = result->undoSteps, done](FieldChange change) {
      const DeliveryOutcome outcome = writer_.settle(change, text, DeliveryOutcome::replaced(steps));
      if (outcome.kind == DeliveryOutcome::Kind::Copied && weak) weak->setLastInsertion(std::nullopt);
      done(outcome);
    });
  });
}

std::shared_ptr<TextStream> RewriteEngine::rewriteStream(std::shared_ptr<TextStream> source, std::string input,
                                                         StripEnvelope stripEnvelope) {
  return std::make_shared<CleanedStream>(std::move(source), std::move(input), std::move(stripEnvelope));
}

}  // namespace quillory
