/*
 * Turns encoder frames into tokens by a greedy search. Each frame is cut out as a [1, D, 1] array
 * and run through one step, either the fused network or the prediction network followed by the
 * joint network. Both kinds of step return the token with the LSTM state that follows it, and the
 * frame loop decides whether that state is taken over. The last token and the state pass from call
 * to call until `resetState`.
 */
#include "speech/streaming/eou/RnntDecoder.h"

namespace sonwick {

using quillory::ml::DictionaryFeatureProvider;
using quillory::ml::ElementType;
using quillory::ml::MultiArray;

namespace {

// Nothing is written into the array, so a reset relies on new arrays starting out as zeros.
MultiArray zeroState() { return MultiArray({RnntDecoder::layers, 1, RnntDecoder::hiddenSize}, ElementType::float32); }

MultiArray requireOutput(const DictionaryFeatureProvider& output, const std::string& name) {
  auto value = output.featureValue(name);
  if (!value || !value->valid()) throw RnntDecoderError::missingOutput(name);
  return *value;
}

// Element (d, column) of batch 0 of a [1, D, N] array, for every d, as a new [1, D, 1] array.
MultiArray column(const MultiArray& source, std::int64_t index) {
  const std::int64_t depth = source.shape()[1];
  MultiArray out({1, depth, 1}, ElementType::float32);
  float* target = out.dataAs<float>();
  // The offsets come from the strides, so a transposed or padded encoder output is read correctly
  // without first being made dense.
  const std::int64_t base = index * source.strides()[2];
  for (std::int64_t d = 0; d < depth; ++d) {
    target[d] = source.dataAs<const float>()[base + d * source.strides()[1]];
  }
  return out;
}

std::int32_t tokenOf(const MultiArray& tokenId) {
  // An empty array has no element to read and is reported like an absent output.
  if (tokenId.count() < 1) throw RnntDecoderError::missingOutput("token_id");
  return static_cast<std::int32_t>(tokenId.value(0));
}

MultiArray targets(std::int32_t lastToken) {
  const std::int32_t value[] = {lastToken};
  return MultiArray::fromInts({1, 1}, value);
}

}  // namespace

RnntDecoder::RnntDecoder(std::shared_ptr<quillory::ml::Model> decoderModel,
                         std::shared_ptr<quillory::ml::Model> jointModel,
                         std::shared_ptr<quillory::ml::Model> fusedModel)
    : decoderModel_(std::move(decoderModel)), jointModel_(std::move(jointModel)), fusedModel_(std::move(fusedModel)) {
  resetState();
}

void RnntDecoder::resetState() {
  hState_ = zeroState();
  cState_ = zeroState();
  // Blank stands in for the previous token when there is none yet.
  lastToken_ = blankId;
}

DecodeResult RnntDecoder::decodeWithEOU(const MultiArray& encoderOutput, std::int64_t skipFrames,
                                        std::optional<std::int64_t> validOutLen) {
  if (encoderOutput.rank() != 3 || encoderOutput.elementType() != ElementType::float32) {
    throw std::invalid_argument("The decoder needs a float32 [1, D, T] encoder output");
  }
  const std::int64_t frames = encoderOutput.shape()[2];
  // A `validOutLen` beyond T is cut to T. With a `skipFrames` at or past the end the loop does not
  // run, and the state stays as it was.
  const std::int64_t end = validOutLen ? std::min(frames, *validOutLen) : frames;

  // The state advances on local copies and is kept only when the call completes.
  MultiArray h = hState_;
  MultiArray c = cState_;
  std::int32_t last = lastToken_;
  DecodeResult result;
  for (std::int64_t t = std::max<std::int64_t>(skipFrames, 0); t < end && !result.eouDetected; ++t) {
    const MultiArray frame = column(encoderOutput, t);
    // The cap ends a frame even without a blank. With the script 5, 6, 7, blank over two frames, 5
    // and 6 fall on frame 0 and 7 on frame 1.
    for (int symbol = 0; symbol < maxSymbolsPerStep; ++symbol) {
      Step step = fusedModel_ ? fusedStep(frame, last, h, c) : twoModelStep(frame, last, h, c);
      // The end-of-utterance token is not added to the result and does not become `last`; the
      // state that came with it is dropped.
      if (step.token == eouId) {
        result.eouDetected = true;
        break;
      }
      // Blank moves on to the next frame and discards the step's state, because the prediction
      // network may advance only on emitted tokens.
      if (step.token == blankId) break;
      result.tokenIds.push_back(step.token);
      // Counted from the start of the given output, so skipped frames are included.
      result.tokenFrames.push_back(static_cast<int>(t));
      last = step.token;
      h = std::move(step.h);
      c = std::move(step.c);
    }
  }
  hState_ = std::move(h);
  cState_ = std::move(c);
  lastToken_ = last;
  return result;
}

RnntDecoder::Step RnntDecoder::fusedStep(const MultiArray& frame, std::int32_t lastToken, const MultiArray& h,
                                         const MultiArray& c) {
  DictionaryFeatureProvider inputs({{"targets", targets(lastToken)}, {"h_in", h}, {"c_in", c}, {"encoder_step", frame}});
  const auto output = fusedModel_->predict(inputs);
  const MultiArray token = requireOutput(output, "token_id");
  MultiArray hOut = requireOutput(output, "h_out");
  MultiArray cOut = requireOutput(output, "c_out");
  return {tokenOf(token), std::move(hOut), std::move(cOut)};
}

RnntDecoder::Step RnntDecoder::twoModelStep(const MultiArray& frame, std::int32_t lastToken, const MultiArray& h,
                                            const MultiArray& c) {
  const std::int32_t one[] = {1};
  DictionaryFeatureProvider inputs(
      {{"targets", targets(lastToken)}, {"target_length", MultiArray::fromInts({1}, one)}, {"h_in", h}, {"c_in", c}});
  const auto prediction = decoderModel_->predict(inputs);
  MultiArray vector = requireOutput(prediction, "decoder");
  // The joint network is given one decoder step. If the prediction network returns several, the
  // newest is the last column; a vector with a single step goes through unchanged.
  if (vector.rank() == 3 && vector.shape()[2] >= 2) {
    if (vector.elementType() != ElementType::float32) {
      throw std::invalid_argument("The prediction network must give a float32 vector");
    }
    vector = column(vector, vector.shape()[2] - 1);
  }
  const auto joint = jointModel_->predict(DictionaryFeatureProvider({{"encoder_step", frame}, {"decoder_step", vector}}));
  const MultiArray token = requireOutput(joint, "token_id");
  // The state comes from the prediction network, as the joint network supplies only the token.
  MultiArray hOut = requireOutput(prediction, "h_out");
  MultiArray cOut = requireOutput(prediction, "c_out");
  return {tokenOf(token), std::move(hOut), std::move(cOut)};
}

}  // namespace sonwick
