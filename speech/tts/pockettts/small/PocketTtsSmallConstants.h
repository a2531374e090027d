#pragma once
// The tables a small PocketTTS pack carries beside its models, loaded once from the pack folder:
// its arch.json and pocket_state.json records, the BOS embedding, the text-embedding table, the
// optional row placed before a voice, the optional speaker projection and the SentencePiece
// tokenizer. It lists the pack's voices and loads them in either form: a key/value cache snapshot
// ("constants_bin/<voice>.safetensors") or conditioning rows ("voices/<voice>.safetensors").
//
// Immutable and safe to share between threads; voice loads read their files on every call.
// Errors are PocketTtsConstantsLoader::LoadError and those of the two records, the file reader,
// the safetensors reader and the tokenizer, thrown as they are.
#include <filesystem>
#include <string>
#include <vector>

#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"
#include "speech/tts/pockettts/small/PocketTtsSmallArch.h"
#include "speech/tts/pockettts/small/PocketTtsSmallStateInfo.h"

namespace sonwick {

struct PocketTtsSmallVoice {
  std::string name;  // without "/"
  // Per layer, n × numKvHeads × headDim values ordered [position][head][dimension].
  std::vector<std::vector<float>> kLayers;
  std::vector<std::vector<float>> vLayers;
  std::int64_t promptLength{};  // n, the positions the prompt fills
};

struct PocketTtsSmallVoiceConditioning {
  std::vector<float> rows;  // dModel-wide, row-major
  std::int64_t count{};
};

class PocketTtsSmallConstants {
 public:
  // The most values of one layer's key (or value) buffer: kv_cache_len x num_kv_heads x head_dim.
  static constexpr std::int64_t maxBufferValues = std::int64_t{1} << 26;

  // LoadError malformed for a record that does not decode or holds a value out of range (the
  // message names the file and the member), or sizes a KV buffer past maxBufferValues;
  // PocketTTSError for a missing record or inconsistent ring-buffer counts.
  static PocketTtsSmallConstants load(const std::filesystem::path& packFolder);

  const PocketTtsSmallArch& arch() const { return arch_; }
  const PocketTtsSmallStateInfo& state() const { return state_; }
  const std::vector<float>& bosEmbedding() const { return bosEmbedding_; }
  const std::vector<float>& textEmbedTable() const { return textEmbedTable_; }
  const SentencePieceTokenizer& tokenizer() const { return tokenizer_; }
  const std::vector<float>& bosBeforeVoice() const { return bosBeforeVoice_; }  // empty when absent
  const std::vector<float>& speakerProjWeight() const { return speakerProjWeight_; }  // empty when absent
  const std::filesystem::path& constantsBinDirectory() const { return constantsBin_; }
  const std::filesystem::path& voicesDirectory() const { return voices_; }

  // The rows of the ids, each clamped into the table.
  std::vector<float> embed(const std::vector<int>& ids) const;
  // The voices of both folders, sorted, each once.
  std::vector<std::string> voiceNames() const;
  bool hasKVSnapshot(const std::string& voice) const;
  PocketTtsSmallVoice loadVoice(const std::string& voice) const;
  PocketTtsSmallVoiceConditioning loadVoiceConditioning(const std::string& voice) const;

 private:
  PocketTtsSmallConstants(PocketTtsSmallArch arch, PocketTtsSmallStateInfo state, std::vector<float> bosEmbedding,
                          std::vector<float> textEmbedTable, SentencePieceTokenizer tokenizer,
                          std::vector<float> bosBeforeVoice, std::vector<float> speakerProjWeight,
                          const std::filesystem::path& packFolder);

  PocketTtsSmallArch arch_;
  PocketTtsSmallStateInfo state_;
  std::vector<float> bosEmbedding_;
  std::vector<float> textEmbedTable_;
  SentencePieceTokenizer tokenizer_;
  std::vector<float> bosBeforeVoice_;
  std::vector<float> speakerProjWeight_;
  std::filesystem::path constantsBin_;
  std::filesystem::path voices_;
};

}  // namespace sonwick
