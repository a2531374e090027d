/*
 * Creates, duplicates and refreshes the LSTM arrays that one decode call hands to the next.
 * Construction gives zeroed arrays, update swaps in those of a decoder prediction, and copy writes
 * existing values into newly allocated ones.
 */
#include "speech/asr/parakeet/TdtDecoderState.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace ml = quillory::ml;

TdtDecoderState::TdtDecoderState(int decoderLayers) {
  const ml::Shape shape{decoderLayers, 1, ASRConstants::decoderHiddenSize};
  hiddenState = ANEMemoryUtils::createAlignedArray(shape, ml::ElementType::float32, true);
  cellState = ANEMemoryUtils::createAlignedArray(shape, ml::ElementType::float32, true);
  fill(hiddenState, 0);
  fill(cellState, 0);
}

TdtDecoderState TdtDecoderState::make(int decoderLayers) {
  try {
    return TdtDecoderState(decoderLayers);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Failed to allocate decoder state: %s\n", error.what());
    std::abort();
  }
}

TdtDecoderState TdtDecoderState::copy(const TdtDecoderState& state) {
  TdtDecoderState result;
  // The new array takes its shape from the source, so the layer count carries over without being
  // passed in.
  result.hiddenState = ml::MultiArray(state.hiddenState.shape(), ml::ElementType::float32);
  copyContents(result.hiddenState, state.hiddenState);
  result.cellState = ml::MultiArray(state.cellState.shape(), ml::ElementType::float32);
  copyContents(result.cellState, state.cellState);
  result.lastToken = state.lastToken;
  result.timeJump = state.timeJump;
  return result;
}

void TdtDecoderState::update(const ml::FeatureProvider& output) {
  // An absent or invalid output leaves the old array in place. The array is replaced, not written
  // into, so another state value sharing the old one keeps its numbers.
  if (auto h = output.featureValue("h_out"); h && h->valid()) hiddenState = *h;
  if (auto c = output.featureValue("c_out"); c && c->valid()) cellState = *c;
}

}  // namespace sonwick
