#pragma once
// The dimensions of the cache-aware Nemotron streaming models: audio rate, mel front end, chunk
// geometry, vocabulary, encoder and decoder widths and the encoder's cache shapes, for the English
// model and, with its language prompts, for the multilingual one. Both can be read from a model
// folder's metadata.json; a key that is absent or of another type takes its fallback.
// Plain values: copies are independent and may cross threads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sonwick {

struct NemotronStreamingConfig {
  std::int64_t sampleRate = 16000;
  std::int64_t melFeatures = 128;
  std::int64_t chunkMelFrames = 224;  // feature frames (10 ms each) of new audio per chunk
  std::int64_t chunkMs = 2240;
  std::int64_t preEncodeCache = 9;    // frames of earlier audio in front of a chunk's frames
  std::int64_t totalMelFrames = 233;  // frames of one encoder input
  std::int64_t vocabSize = 1024;
  std::int64_t blankIdx = 1024;
  std::int64_t encoderDim = 1024;
  std::int64_t decoderHidden = 640;
  std::int64_t decoderLayers = 2;
  std::vector<std::int64_t> cacheChannelShape{1, 24, 70, 1024};
  std::vector<std::int64_t> cacheTimeShape{1, 24, 1024, 8};

  // Samples per chunk (one feature frame is 160 samples at 16 kHz).
  std::int64_t chunkSamples() const { return chunkMelFrames * 160; }

  // Reads a metadata.json. Missing keys fall back to the 1120 ms geometry. A read failure is a
  // std::system_error, malformed JSON a quillory::json::DecodeError, a top level that is not an
  // object ASRError processingFailed "Invalid metadata.json format"; a chunk length whose sample
  // count does not fit 64 bits is refused the same way.
  static NemotronStreamingConfig from(const std::filesystem::path& metadataFile);

  bool operator==(const NemotronStreamingConfig&) const = default;
};

struct NemotronMultilingualStreamingConfig {
  std::int64_t sampleRate = 16000;
  std::int64_t melFeatures = 128;
  std::int64_t chunkMelFrames = 112;
  std::int64_t chunkMs = 1120;
  std::int64_t preEncodeCache = 9;
  std::int64_t totalMelFrames = 121;
  std::int64_t vocabSize = 13087;
  std::int64_t blankIdx = 13087;
  std::int64_t encoderDim = 1024;
  std::int64_t decoderHidden = 640;
  std::int64_t decoderLayers = 2;
  std::vector<std::int64_t> cacheChannelShape{1, 24, 56, 1024};
  std::vector<std::int64_t> cacheTimeShape{1, 24, 1024, 8};
  std::int64_t numPrompts = 128;
  std::int64_t defaultPromptId = 101;
  std::map<std::string, std::int64_t> promptDictionary{{"auto", 101}};
  std::set<std::int64_t> langTagTokenIds;

  std::int64_t chunkSamples() const { return chunkMelFrames * 160; }

  // As NemotronStreamingConfig::from; chunk length and encoder frames fall back to values derived
  // from "chunk_mel_frames", the blank id to the vocabulary size. The format error says
  // "Invalid multilingual metadata.json format".
  static NemotronMultilingualStreamingConfig from(const std::filesystem::path& metadataFile);

  // The prompt of a language code: the code as given, with "_" read as "-", as language-REGION
  // (lower-case language, upper-case rest), then the language alone; else the default prompt.
  std::int64_t promptId(const std::optional<std::string>& languageCode) const;

  bool operator==(const NemotronMultilingualStreamingConfig&) const = default;
};

}  // namespace sonwick
