#pragma once
// The Transcribe Lite model set: the windowed encoder, the CTC head, the vocabulary and the two
// tables of the mel front end, from the repository folder "nemotron-3.5-transcribe-lite" of
// Sonwick's model cache:
//
//     coreml/lite_encoder_w48.mlmodelc     (or a package of the same name, ".mlpackage")
//     coreml/lite_ctc_head_w48.mlmodelc    (likewise)
//     assets/vocab.json                    a JSON array of the 23,862 pieces, index = token id
//     assets/mel_window.bin                400 float32 values, little-endian, no header
//     assets/mel_filterbank.bin            128 x 257 float32 values, row after row
//
// A loaded set is immutable and may be shared between threads; loading runs on the caller's
// thread and downloads whatever is missing.
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct NemotronTranscribeLiteModels {
  std::shared_ptr<quillory::ml::Model> encoder;
  std::shared_ptr<quillory::ml::Model> ctcHead;
  std::vector<std::string> vocabulary;  // exactly 23,862 pieces
  std::vector<float> melWindow;         // exactly 400 values
  std::vector<float> melFilterbank;     // exactly 32,896 values

  using Loader = quillory::ml::ModelLoader;

  // <data home>/Sonwick/Models.
  static std::filesystem::path defaultCacheDirectory();
  static std::filesystem::path repositoryFolder(const std::filesystem::path& cacheRoot);

  // Downloads what is missing under `cacheRoot` (default: defaultCacheDirectory) and loads, with
  // one fresh download after a failed load.
  static NemotronTranscribeLiteModels downloadAndLoad(
      quillory::ml::ComputeUnits computeUnits, const ProgressHandler& progress = {},
      const std::optional<std::filesystem::path>& cacheRoot = std::nullopt, std::stop_token stop = {},
      const Loader& loader = quillory::ml::onnxLoader());
  // From the repository folder itself, without the network. Every file problem is an
  // ASRError::processingFailed with its own message; read, compile and load errors of the
  // runtime pass through.
  static NemotronTranscribeLiteModels load(const std::filesystem::path& folder,
                                           quillory::ml::ComputeUnits computeUnits,
                                           const Loader& loader = quillory::ml::onnxLoader());

  // A JSON array of strings, element i the piece of id i. An unreadable file throws
  // std::system_error; anything but an array of strings ASRError::processingFailed with "Failed
  // to parse <file name> (expected a JSON array)".
  static std::vector<std::string> loadVocabularyArray(const std::filesystem::path& file);
  // Raw float32 values in little-endian order. An unreadable file throws std::system_error; a
  // size that is not a multiple of 4 ASRError::processingFailed with "<file name> is not a
  // float32 table".
  static std::vector<float> loadFloat32Table(const std::filesystem::path& file);
};

}  // namespace sonwick
