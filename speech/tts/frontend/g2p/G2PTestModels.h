/*
 * Puts a fake encoder and decoder behind a fake loader, so a test can run a whole encode and
 * greedy decode with scripted tokens. The encoder hands its token ids back as the hidden state;
 * the decoder ignores that state and looks just at the number of tokens it was given. The returned
 * pair holds the same two objects the loader gives out, so a test can read their recorded inputs
 * afterwards.
 */
#pragma once
// Fake encoder-decoder pairs for the grapheme-to-phoneme tests: the decoder answers step L (L
// tokens in its input) with what `answer` says, as one-hot logits of width `vocabulary`.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/ml/FakeModel.h"

namespace sonwick::g2pTest {

namespace ml = quillory::ml;

inline ml::FeatureDescription intFeature(std::string name, ml::Shape shape) {
  ml::FeatureDescription d = ml::floatFeature(std::move(name), std::move(shape));
  d.elementType = ml::ElementType::int32;
  return d;
}

struct FakePair {
  std::shared_ptr<ml::FakeModel> encoder;
  std::shared_ptr<ml::FakeModel> decoder;
};

// `answer(L)`: the winning token id at step L.
inline FakePair installPair(ml::FakeModelLoader& loader, const std::filesystem::path& encoderPath,
                            const std::filesystem::path& decoderPath, std::vector<ml::FeatureDescription> encoderInputs,
                            std::string hiddenName, std::vector<ml::FeatureDescription> decoderInputs,
                            std::int64_t vocabulary, std::function<int(std::int64_t)> answer) {
  FakePair pair;
  ml::ModelDescription encoderDescription{std::move(encoderInputs), {ml::floatFeature(hiddenName, {1, -1})}, {}};
  pair.encoder = std::make_shared<ml::FakeModel>(encoderDescription, [hiddenName](const ml::FakeModel::Features& in) {
    return ml::FakeModel::Features{{hiddenName, in.at("input_ids").converted(ml::ElementType::float32)}};
  });
  ml::ModelDescription decoderDescription{std::move(decoderInputs), {ml::floatFeature("logits", {1, -1, vocabulary})}, {}};
  pair.decoder = std::make_shared<ml::FakeModel>(decoderDescription, [vocabulary, answer](const ml::FakeModel::Features& in) {
    const auto length = in.at("decoder_input_ids").shape()[1];
    ml::MultiArray logits({1, length, vocabulary}, ml::ElementType::float32);
    const int winner = answer(length);
    // The winner is set at the last position alone, by its flat index: with length 3, vocabulary
    // 259 and winner 100 that is 2 * 259 + 100 = 618. An answer outside the vocabulary sets
    // nothing.
    if (winner >= 0 && winner < vocabulary) logits.setValue((length - 1) * vocabulary + winner, 1.0);
    return ml::FakeModel::Features{{"logits", logits}};
  });
  loader.add(encoderPath, [model = pair.encoder](const ml::ModelConfiguration&) { return model; });
  loader.add(decoderPath, [model = pair.decoder](const ml::ModelConfiguration&) { return model; });
  // A .mlmodelc model is a directory, so an empty one at each path satisfies a check that it
  // exists.
  std::filesystem::create_directories(encoderPath);
  std::filesystem::create_directories(decoderPath);
  return pair;
}

}  // namespace sonwick::g2pTest
