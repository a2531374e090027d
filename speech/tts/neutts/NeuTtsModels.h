#pragma once
// The loaded NeuTTS engine: the prefill language model (one call over the whole prompt, returning
// the key/value cache), the stateful decode model (one token per call, the cache in its state),
// the codec decoder, the BPE tokenizer and the repository folder that holds the speaker
// references. Missing files are fetched (the repository through the hub download, then the
// speaker references one by one); the existence of each file is the only cache check. The models
// are checked against the geometry at load. Immutable once loaded; copies share everything.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/neutts/NeuTtsBpeTokenizer.h"
#include "speech/tts/neutts/NeuTtsConstants.h"

namespace sonwick {

struct NeuTtsModels {
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  ModelPtr prefill;
  ModelPtr decode;
  ModelPtr codec;
  std::shared_ptr<const NeuTtsBpeTokenizer> tokenizer;
  std::filesystem::path repoDir;
  NeuTtsGeometry geometry;

  // `directory` is the base folder of the repository folder "neutts-2e", used as given; absent:
  // the default one (created). Throws the file-system, hub, fetch, model or tokenizer error; a
  // model whose features do not fit the geometry is a ModelError naming the file and feature.
  static NeuTtsModels load(const std::optional<std::filesystem::path>& directory,
                           const ProgressHandler& progressHandler = {},
                           const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                           const NeuTtsGeometry& geometry = NeuTtsGeometry::neuTts2e());
  // "Models" in the synthesis cache folder, created when missing.
  static std::filesystem::path defaultDirectory();
  // Fetches each missing "samples/<speaker>.json" of the repository, in speaker order; the files
  // fetched before a failure stay.
  static void ensureSpeakerSamples(const std::filesystem::path& repoDir);
};

}  // namespace sonwick
