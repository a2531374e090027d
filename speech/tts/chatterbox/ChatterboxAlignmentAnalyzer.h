#pragma once
// Watches how the multilingual decoder's alignment attention moves over the text while speech
// tokens are generated, and edits the next token's logits: the end of speech is forbidden while
// the alignment has not reached the last text tokens, and forced when the speech lingers on the
// end of the text, returns to earlier text, or repeats a token twice in a row. One analyzer per
// synthesis; not shared between threads.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace sonwick {

class ChatterboxAlignmentAnalyzer {
 public:
  // Text keys are textStart ..< textEnd of the model's sequence; `eosIndex` is the end-of-speech
  // logit.
  ChatterboxAlignmentAnalyzer(int textStart, int textEnd, int eosIndex);

  // Once before every sampled token: `attention` holds the new rows (each over key positions
  // 0, 1, ..., at least textStart long), oldest first; `lastToken` the token fed to the model.
  void step(std::span<float> logits, const std::vector<std::vector<float>>& attention,
            std::optional<int> lastToken);

  // The rows `step` takes, each the mean of the three alignment heads over the first `length`
  // keys: the prefill's two query rows from its output of [3 heads][2 rows][context] values, and
  // a decode step's one row from its [3 heads][context] values. The outputs hold at least that.
  static std::vector<std::vector<float>> prefillRows(std::span<const float> attention, std::size_t context,
                                                     std::size_t length);
  static std::vector<float> decodeRow(std::span<const float> attention, std::size_t context, std::size_t length);

  int textPosition() const { return textPosition_; }
  bool complete() const { return complete_; }

 private:
  int textStart_;
  int textEnd_;
  int eosIndex_;
  int columns_;                                // S, the number of text columns
  // Over the rows after the step that reached the end: the sums of the last three columns and of
  // each row's largest value among the first S - 5.
  std::array<float, 3> tail_{0, 0, 0};
  float repetition_ = 0;
  int currFramePos_ = 0;
  int textPosition_ = 0;
  bool complete_ = false;
  std::vector<int> generatedTokens_;
};

}  // namespace sonwick
