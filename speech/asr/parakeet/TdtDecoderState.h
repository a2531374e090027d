#pragma once
// The running state of the TDT decoder between decode calls: the LSTM hidden and cell states
// ([layers, 1, 640] float32), the last token fed, a cached decoder projection and how far the
// previous call ran past the end of its window. The caller owns it and lends it to one decode
// at a time; copies of the value share the arrays, `copy` makes independent ones.
#include <optional>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/MultiArray.h"

namespace sonwick {

struct TdtDecoderState {
  quillory::ml::MultiArray hiddenState;
  quillory::ml::MultiArray cellState;
  std::optional<int> lastToken;
  std::optional<quillory::ml::MultiArray> predictorOutput;
  std::optional<int> timeJump;

  // Zero-filled aligned arrays; throws what the allocation throws.
  explicit TdtDecoderState(int decoderLayers);
  // As the constructor; a failed allocation stops the process ("Failed to allocate decoder state: ").
  static TdtDecoderState make(int decoderLayers);
  // Independent arrays with the same values; the last token and time jump carried, no projection.
  static TdtDecoderState copy(const TdtDecoderState& state);
  // Takes "h_out" and "c_out" from a decoder prediction when present.
  void update(const quillory::ml::FeatureProvider& output);

 private:
  TdtDecoderState() = default;
};

}  // namespace sonwick
