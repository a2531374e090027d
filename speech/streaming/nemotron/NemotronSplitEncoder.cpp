/*
 * Runs the streaming encoder either as one model or as three in a row, behind the same feature
 * names. In the split case the layer caches are cut in two, each half goes to its own model, and
 * the returned halves are joined again in layer order, so that a caller can feed them back with
 * the next chunk. NemotronMultilingualEncoder picks the path by which alternative its variant
 * holds; model state exists only on the single-model path.
 */
#include "speech/streaming/nemotron/NemotronSplitEncoder.h"

#include <cstring>

#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;

// An absent feature and one without a valid array are the same failure, and the message names the
// feature. It serves caller inputs and the outputs of the inner models alike.
ml::MultiArray requireMultiArray(const ml::FeatureProvider& provider, const std::string& name) {
  auto value = provider.featureValue(name);
  if (!value || !value->valid()) throw ASRError::processingFailed("Split encoder: missing " + name);
  return *value;
}

std::string shapeText(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

// Callers test this first, because it is what makes indexing dimensions 0 to 3 of the shape valid.
bool isFloatCache(const ml::MultiArray& cache) {
  return cache.rank() == 4 && cache.elementType() == ml::ElementType::float32;
}

}  // namespace

NemotronSplitEncoder::NemotronSplitEncoder(std::shared_ptr<ml::Model> frontend, std::shared_ptr<ml::Model> lowerLayers,
                                           std::shared_ptr<ml::Model> upperLayers)
    : frontend_(std::move(frontend)), lowerLayers_(std::move(lowerLayers)), upperLayers_(std::move(upperLayers)) {}

// The caches, the cache length and the prompt are fetched before the front end runs, so a missing
// one costs no model call.
ml::DictionaryFeatureProvider NemotronSplitEncoder::prediction(const ml::FeatureProvider& input) const {
  const auto channel = requireMultiArray(input, "cache_channel");
  const auto time = requireMultiArray(input, "cache_time");
  const auto length = requireMultiArray(input, "cache_len");
  const auto prompt = requireMultiArray(input, "prompt_id");
  if (channel.rank() < 2) throw ASRError::processingFailed("Split encoder: unexpected cache layout " + shapeText(channel.shape()));
  // Integer division: 24 layers give 12 and 12, while 5 give 2, so the halves cover [0, 2) and [2,
  // 4). The time cache is cut at the same index, and the slicing refuses it if it has fewer layers
  // than that needs.
  const std::int64_t half = channel.shape()[1] / 2;

  const auto front = frontend_->predict(ml::DictionaryFeatureProvider(
      {{"mel", requireMultiArray(input, "mel")}, {"mel_length", requireMultiArray(input, "mel_length")}}));
  const auto preEncoded = requireMultiArray(front, "pre_encoded");
  const auto preEncodedLength = requireMultiArray(front, "pre_encoded_length");

  // The lower half gets no prompt; only the upper half is conditioned on it.
  const auto lower = lowerLayers_->predict(ml::DictionaryFeatureProvider({{"pre_encoded", preEncoded},
                                                                          {"pre_encoded_length", preEncodedLength},
                                                                          {"cache_channel", sliceCacheLayers(channel, 0, half)},
                                                                          {"cache_time", sliceCacheLayers(time, 0, half)},
                                                                          {"cache_len", length}}));
  // Both halves receive the same incoming cache length. The new length is taken from the upper
  // half alone, so the lower half need not return one.
  const auto upper = upperLayers_->predict(
      ml::DictionaryFeatureProvider({{"hidden", requireMultiArray(lower, "hidden")},
                                     {"pre_encoded_length", preEncodedLength},
                                     {"cache_channel", sliceCacheLayers(channel, half, 2 * half)},
                                     {"cache_time", sliceCacheLayers(time, half, 2 * half)},
                                     {"cache_len", length},
                                     {"prompt_id", prompt}}));
  // The lower half goes first, which restores the layer order that the next call will cut again.
  auto channelOut =
      stackCacheLayers(requireMultiArray(lower, "cache_channel_out"), requireMultiArray(upper, "cache_channel_out"));
  auto timeOut = stackCacheLayers(requireMultiArray(lower, "cache_time_out"), requireMultiArray(upper, "cache_time_out"));
  return ml::DictionaryFeatureProvider({{"encoded", requireMultiArray(upper, "encoded")},
                                        {"encoded_length", requireMultiArray(upper, "encoded_length")},
                                        {"cache_channel_out", std::move(channelOut)},
                                        {"cache_time_out", std::move(timeOut)},
                                        {"cache_len_out", requireMultiArray(upper, "cache_len_out")}});
}

ml::MultiArray NemotronSplitEncoder::sliceCacheLayers(const ml::MultiArray& cache, std::int64_t start, std::int64_t end) {
  // The layout test comes first so that `shape()[1]` is only read on a rank 4 array. An `end`
  // equal to the layer count is allowed, as the range is half open.
  if (!isFloatCache(cache) || cache.shape()[1] < end || start < 0 || start > end) {
    throw ASRError::processingFailed("Split encoder: unexpected cache layout " + shapeText(cache.shape()));
  }
  const std::int64_t d2 = cache.shape()[2], d3 = cache.shape()[3];
  ml::MultiArray out({1, end - start, d2, d3}, ml::ElementType::float32);
  const auto& strides = cache.strides();
  const float* source = cache.dataAs<const float>();
  float* target = out.dataAs<float>();
  // Strides count elements, not bytes, since they are added to a float pointer. The source is read
  // through them because its rows may have gaps; the target is written as densely packed rows.
  for (std::int64_t layer = start; layer < end; ++layer) {
    for (std::int64_t i = 0; i < d2; ++i) {
      const float* row = source + layer * strides[1] + i * strides[2];
      // With `start` 12, d2 = 3 and d3 = 4, row 2 of layer 13 becomes row 1 * 3 + 2 = 5 and starts
      // at element 20.
      float* to = target + ((layer - start) * d2 + i) * d3;
      // A block copy is right only when neighbouring values lie next to each other; otherwise each
      // value is fetched by its stride.
      if (strides[3] == 1) {
        std::memcpy(to, row, static_cast<std::size_t>(d3) * sizeof(float));
      } else {
        for (std::int64_t k = 0; k < d3; ++k) to[k] = row[k * strides[3]];
      }
    }
  }
  return out;
}

ml::MultiArray NemotronSplitEncoder::stackCacheLayers(const ml::MultiArray& lower, const ml::MultiArray& upper) {
  const auto& a = lower.shape();
  const auto& b = upper.shape();
  // The layer counts may differ; every other dimension must agree, or the blocks would not line
  // up.
  if (!isFloatCache(lower) || !isFloatCache(upper) || a[0] != b[0] || a[2] != b[2] || a[3] != b[3]) {
    throw ASRError::processingFailed("Split encoder: cannot stack caches " + shapeText(a) + " and " + shapeText(b));
  }
  ml::MultiArray out({a[0], a[1] + b[1], a[2], a[3]}, ml::ElementType::float32);
  // Copied out as flat lists in index order, so the block arithmetic below need not deal with the
  // strides of the model outputs.
  const auto lowerValues = lower.toFloats(), upperValues = upper.toFloats();
  const std::size_t lowerBlock = static_cast<std::size_t>(a[1] * a[2] * a[3]), upperBlock =
                                                                                    static_cast<std::size_t>(b[1] * b[2] * b[3]);
  float* target = out.dataAs<float>();
  // Layers are the second dimension, so joining alternates per first index: with a[0] = 2 the
  // order is lower 0, upper 0, lower 1, upper 1.
  for (std::int64_t n = 0; n < a[0]; ++n) {
    std::memcpy(target, lowerValues.data() + n * lowerBlock, lowerBlock * sizeof(float));
    std::memcpy(target + lowerBlock, upperValues.data() + n * upperBlock, upperBlock * sizeof(float));
    target += lowerBlock + upperBlock;
  }
  return out;
}

ml::DictionaryFeatureProvider NemotronMultilingualEncoder::prediction(const ml::FeatureProvider& input) const {
  if (const auto* split = std::get_if<std::shared_ptr<const NemotronSplitEncoder>>(&encoder_)) {
    return (*split)->prediction(input);
  }
  return std::get<std::shared_ptr<ml::Model>>(encoder_)->predict(input);
}

// Returns nothing for the split encoder, whose caches travel as ordinary inputs and outputs, and
// nothing for a single model that declares no state.
std::optional<ml::ModelState> NemotronMultilingualEncoder::makeModelStateIfStateful() const {
  const auto* single = std::get_if<std::shared_ptr<ml::Model>>(&encoder_);
  if (!single) return std::nullopt;
  if (ml::ModelState::declaredStates((*single)->description()).empty()) return std::nullopt;
  return ml::ModelState(*single);
}

// The pointer is borrowed: it stays valid only while this encoder or another owner holds the split
// encoder. Null means a single model is in use.
const NemotronSplitEncoder* NemotronMultilingualEncoder::split() const {
  const auto* split = std::get_if<std::shared_ptr<const NemotronSplitEncoder>>(&encoder_);
  return split ? split->get() : nullptr;
}

}  // namespace sonwick
