#pragma once
// The errors of the bucketed (v3) Kokoro pipeline: what was wrong with an input or a model's
// result, which output a stage did not produce, or which model is missing ("Static buckets" for
// a folder without bucketed models). Callers read the kind and its text.
#include <stdexcept>
#include <string>

namespace sonwick {

class KokoroAneV3Error : public std::runtime_error {
 public:
  enum class Kind { invalidInput, missingOutput, missingModel };

  static KokoroAneV3Error invalidInput(std::string text) { return {Kind::invalidInput, std::move(text)}; }
  static KokoroAneV3Error missingOutput(std::string name) { return {Kind::missingOutput, std::move(name)}; }
  static KokoroAneV3Error missingModel(std::string name) { return {Kind::missingModel, std::move(name)}; }

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }

 private:
  KokoroAneV3Error(Kind kind, std::string text) : std::runtime_error(text), kind_(kind), text_(std::move(text)) {}
  Kind kind_;
  std::string text_;
};

}  // namespace sonwick
