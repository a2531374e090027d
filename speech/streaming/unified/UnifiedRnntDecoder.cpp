/*
 * Greedy transducer decoding over two models. Each decode call first feeds the last token and
 * stored state to the prediction network, then joins its output with one encoder frame at a time,
 * feeding every emitted token back before asking again. A blank or a spent symbol budget moves on
 * to the next frame. Working copies carry the state through the loop and reach the members at the
 * end, so consecutive calls continue one hypothesis until the state is reset.
 */
#include "speech/streaming/unified/UnifiedRnntDecoder.h"

#include <cstring>
#include <stdexcept>

#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {

namespace ml = quillory::ml;

std::string unifiedTokenText(std::string piece) {
  static const std::string mark = "\u2581";
  // The mark is three bytes in UTF-8 and shrinks to one space, so the search resumes one byte on,
  // right behind that space. Two marks in a row therefore become two spaces.
  for (std::size_t at = piece.find(mark); at != std::string::npos; at = piece.find(mark, at + 1)) {
    piece.replace(at, mark.size(), " ");
  }
  return piece;
}

UnifiedRnntDecoder::UnifiedRnntDecoder(std::shared_ptr<ml::Model> decoderModel,
                                       std::shared_ptr<ml::Model> jointDecisionModel, UnifiedConfig config)
    : decoderModel_(std::move(decoderModel)), jointModel_(std::move(jointDecisionModel)), config_(std::move(config)) {
  if (!decoderModel_ || !jointModel_) throw std::invalid_argument("the unified decoder needs both models");
  // Validation comes before the reset, which sizes the state arrays from the configuration.
  config_.validate();
  resetState();
}

void UnifiedRnntDecoder::resetState() {
  const ml::Shape shape{config_.decoderLayers, 1, config_.decoderHidden};
  hState_ = ml::MultiArray(shape, ml::ElementType::float32);
  cState_ = ml::MultiArray(shape, ml::ElementType::float32);
  lastToken_ = static_cast<std::int32_t>(config_.blankIdx);
}

UnifiedRnntDecoder::Prediction UnifiedRnntDecoder::runDecoder(std::int32_t token, const ml::MultiArray& h,
                                                              const ml::MultiArray& c) {
  const std::int32_t one = 1;
  ml::DictionaryFeatureProvider inputs({{"targets", ml::MultiArray::fromInts({1, 1}, std::span(&token, 1))},
                                        {"target_length", ml::MultiArray::fromInts({1}, std::span(&one, 1))},
                                        {"h_in", h},
                                        {"c_in", c}});
  const auto out = decoderModel_->predict(inputs);
  auto decoderOut = out.featureValue("decoder");
  auto hOut = out.featureValue("h_out");
  auto cOut = out.featureValue("c_out");
  if (!decoderOut || !hOut || !cOut) throw ASRError::processingFailed("Unified decoder failed");
  return {*decoderOut, *hOut, *cOut};
}

std::vector<UnifiedRnntDecoder::Emission> UnifiedRnntDecoder::decode(const ml::MultiArray& encoderOutput,
                                                                     std::int64_t fromFrame, std::int64_t toFrame,
                                                                     std::int64_t frameOffset) {
  if (encoderOutput.rank() != 3) throw std::invalid_argument("the encoder output must be [1, D, T]");
  // The loop reads through a raw float pointer, so other element types are converted first. This
  // local must outlive that pointer.
  const ml::MultiArray encoder = encoderOutput.elementType() == ml::ElementType::float32
                                     ? encoderOutput
                                     : encoderOutput.converted(ml::ElementType::float32);
  const std::int64_t d = encoder.shape()[1];
  const std::int64_t frames = encoder.shape()[2];
  if (fromFrame < 0 || toFrame > frames) throw std::invalid_argument("frames outside the encoder output");

  std::vector<Emission> emissions;
  // Runs even for an empty frame range, since the stored state predates the last token.
  Prediction current = runDecoder(lastToken_, hState_, cState_);
  // hPrev, cPrev and token together are the inputs that produced `current`, and they must change
  // in step with it.
  ml::MultiArray hPrev = hState_;
  ml::MultiArray cPrev = cState_;
  std::int32_t token = lastToken_;
  const auto& strides = encoder.strides();
  const auto* base = encoder.dataAs<const float>();
  for (std::int64_t t = fromFrame; t < toFrame; ++t) {
    std::int64_t budget = config_.maxSymbolsPerFrame;
    // Without this skip a zero budget would drop to -1 at the decrement below and miss the test
    // for 0, so a joint that never gives a blank would loop on.
    if (budget <= 0) continue;
    ml::MultiArray step({1, d, 1}, ml::ElementType::float32);
    float* stepData = step.dataAs<float>();
    // Strides count elements here. For a contiguous [1, 2, 3] output they are 6, 3, 1, so t = 2, i
    // = 1 reads element 2 * 1 + 1 * 3 = 5.
    for (std::int64_t i = 0; i < d; ++i) stepData[i] = base[t * strides[2] + i * strides[1]];
    while (true) {
      const auto joint = jointModel_->predict(
          ml::DictionaryFeatureProvider({{"encoder_step", step}, {"decoder_step", current.decoderOut}}));
      const auto tokenId = joint.featureValue("token_id");
      if (!tokenId || tokenId->count() < 1) {
        throw ASRError::processingFailed("Unified joint decision missing token_id");
      }
      const auto k = static_cast<std::int64_t>(tokenId->value(0));
      if (k == config_.blankIdx) break;
      const auto prob = joint.featureValue("token_prob");
      emissions.push_back({k, t + frameOffset, prob && prob->count() > 0 ? static_cast<float>(prob->value(0)) : 0.0f});
      // Saved before the decoder runs again: after emitting A then B, the kept state is the one
      // that follows A, with B as the token still to feed.
      hPrev = current.h;
      cPrev = current.c;
      token = static_cast<std::int32_t>(k);
      current = runDecoder(token, current.h, current.c);
      // Checked after the token was fed, so the next frame joins with an up-to-date prediction
      // even when the budget ends this one.
      if (--budget == 0) break;
    }
  }
  // The state that produced the current prediction output; kept only now the call completed.
  lastToken_ = token;
  hState_ = hPrev;
  cState_ = cPrev;
  return emissions;
}

}  // namespace sonwick
