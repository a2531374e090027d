#pragma once
// Carries a language-model rewrite to the user: replaces the text just dictated with the
// rewrite, and turns a stream of growing replies into a stream of cleaned texts.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/SelectionWriter.h"

namespace quillory {

class ShellModel;

// A stream of texts, each the whole reply so far. It ends once, with or without an error.
class TextStream {
 public:
  using OnText = std::function<void(const std::string&)>;
  using OnEnd = std::function<void(std::optional<std::string> error)>;
  virtual ~TextStream() = default;
  virtual void start(OnText onText, OnEnd onEnd) = 0;
  // The consumer stops listening; the work behind the stream stops.
  virtual void cancel() = 0;
};

// Cleans a model reply of its envelope (white space, code fence, wrapper tags, quotes the input
// did not have); supplied by the command bar.
using StripEnvelope = std::function<std::string(const std::string& reply, const std::string& input)>;

class RewriteEngine {
 public:
  RewriteEngine(AccessibilityAccess& access, TextInserter& inserter, SelectionWriter& writer)
      : access_(access), inserter_(inserter), writer_(writer) {}

  // Puts `text` in place of the last insertion and keeps the model's last insertion up to date.
  void deliver(ShellModel& model, const Insertion& insertion, const std::string& text,
               std::function<void(DeliveryOutcome)> done);

  static std::shared_ptr<TextStream> rewriteStream(std::shared_ptr<TextStream> source, std::string input,
                                                   StripEnvelope stripEnvelope);

 private:
  AccessibilityAccess& access_;
  TextInserter& inserter_;
  SelectionWriter& writer_;
};

}  // namespace quillory
