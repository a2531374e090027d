#pragma once
// Reads the files of one PocketTTS language pack's "constants_bin" folder: the flow model's BOS
// embedding, the text embedding table, the SentencePiece tokenizer, the optional row placed
// before a cloned voice's conditioning, and shipped voices stored as safetensors files of
// per-layer key/value caches. The safetensors reader is shared with the small variant.
//
// Every operation reads whole files and is safe to call from any thread; errors of the file
// system are thrown as std::filesystem::filesystem_error.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick {

struct PocketTtsConstantsBundle {
  std::vector<float> bosEmbedding;                 // 32 values
  std::vector<float> textEmbedTable;               // rows of 1024
  SentencePieceTokenizer tokenizer;
  std::optional<std::vector<float>> bosBeforeVoice;  // 1024 values when the pack has them
};

namespace PocketTtsConstantsLoader {

class LoadError : public std::runtime_error {
 public:
  enum class Kind { fileNotFound, invalidSize, malformed, tokenizerLoadFailed };

  static LoadError fileNotFound(std::string message) { return {Kind::fileNotFound, std::move(message), {}, {}}; }
  static LoadError invalidSize(std::string message, std::int64_t expected, std::int64_t actual) {
    return {Kind::invalidSize, std::move(message), expected, actual};
  }
  static LoadError malformed(std::string message) { return {Kind::malformed, std::move(message), {}, {}}; }
  static LoadError tokenizerLoadFailed(std::string message) {
    return {Kind::tokenizerLoadFailed, std::move(message), {}, {}};
  }

  Kind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  // Set for invalidSize only.
  std::int64_t expected() const { return expected_; }
  std::int64_t actual() const { return actual_; }

 private:
  LoadError(Kind kind, std::string message, std::int64_t expected, std::int64_t actual);
  Kind kind_;
  std::string message_;
  std::int64_t expected_;
  std::int64_t actual_;
};

struct SafetensorsTensor {
  std::string dtype;  // as written; not checked here
  std::vector<std::int64_t> shape;
  std::int64_t byteOffset{};  // from the start of the file
  std::int64_t byteCount{};
};

// The tensors a safetensors file declares, each span checked to lie inside the file's data
// region. `label` (the file's stem) starts every message.
std::map<std::string, SafetensorsTensor> parseSafetensors(std::span<const std::uint8_t> bytes,
                                                          const std::string& label);

// The per-layer caches and counters of a voice file's bytes.
PocketTtsVoiceCacheSnapshot parseVoiceCacheSnapshot(std::span<const std::uint8_t> bytes, const std::string& label);
PocketTtsVoiceCacheSnapshot readVoiceCacheSnapshot(const std::filesystem::path& file, const std::string& label);
// Exactly `count` float32 values (one to three trailing bytes ignored).
std::vector<float> readFloatArray(const std::filesystem::path& file, std::int64_t count, const std::string& name);
// A whole, non-zero number of rows of `rowWidth` float32 values.
std::vector<float> readFloatRows(const std::filesystem::path& file, std::int64_t rowWidth, const std::string& name);
std::optional<std::vector<float>> readBosBeforeVoice(const std::filesystem::path& constantsFolder);

PocketTtsConstantsBundle load(const std::filesystem::path& packFolder);

// The whole file; std::filesystem::filesystem_error when it cannot be read.
std::string readFileBytes(const std::filesystem::path& file);
// `count` little-endian float32 values from `offset`, which the caller has checked lie in `bytes`.
std::vector<float> floatsAt(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count);
// The signed 64-bit little-endian integer at `offset`.
std::int64_t int64At(std::span<const std::uint8_t> bytes, std::int64_t offset);
// The voice name's letters, digits and "_", in order: the stem of its file.
std::string voiceFileStem(const std::string& voice);
// A shipped voice; the name keeps only its letters, digits and "_".
PocketTtsVoiceData loadVoice(const std::string& voice, const std::filesystem::path& packFolder);

}  // namespace PocketTtsConstantsLoader
}  // namespace sonwick
