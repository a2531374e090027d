/*
 * Locates model files, turns a models folder into the key that SharedInstances looks instances up
 * by, and picks the best-scoring token from the last row of a model's logits.
 */
#include "speech/tts/frontend/g2p/NeuralG2P.h"

#include <limits>

#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick::neuralG2P {

std::filesystem::path kokoroFolder(const std::optional<std::filesystem::path>& modelsDirectory) {
  const auto models = modelsDirectory ? *modelsDirectory : TtsCacheDirectory::ensure() / "Models";
  return models / "kokoro";
}

std::string sharedInstanceKey(const std::optional<std::filesystem::path>& directory) {
  std::filesystem::path folder;
  try {
    folder = directory ? *directory : TtsCacheDirectory::ensure() / "Models";
  } catch (const std::exception&) {
    return "";
  }
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
  // Without link resolution `a/../b` and `b` still share a key, but a link and its target do not.
  if (error) return std::filesystem::absolute(folder).lexically_normal().string();
  return resolved.string();
}

std::optional<int> greedyToken(const quillory::ml::MultiArray& logits) {
  if (!logits.valid() || logits.rank() == 0) return std::nullopt;
  const std::int64_t width = logits.shape().back();
  const std::int64_t count = logits.count();
  if (width == 0) return 0;
  if (count < width || width > std::numeric_limits<int>::max()) return std::nullopt;
  // Shape {2, 3} holds 6 values, so the scan starts at 3, the second row.
  const std::int64_t rowStart = count - width;
  double best = -std::numeric_limits<double>::infinity();
  int winner = 0;
  for (std::int64_t v = 0; v < width; ++v) {
    const double score = logits.value(rowStart + v);
    // The strict comparison keeps the first of equal scores; NaN or minus infinity never wins,
    // leaving 0.
    if (score > best) {
      best = score;
      winner = static_cast<int>(v);
    }
  }
  return winner;
}

quillory::ml::ModelConfiguration cpuOnly() {
  quillory::ml::ModelConfiguration config;
  config.computeUnits = quillory::ml::ComputeUnits::cpuOnly;
  return config;
}

}  // namespace sonwick::neuralG2P
