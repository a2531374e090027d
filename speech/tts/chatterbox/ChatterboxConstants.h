#pragma once
// The multilingual Chatterbox model's fixed numbers: geometry, token ids, sampling defaults and
// language lists. The geometry is one value (`ChatterboxGeometry::multilingual()`) that the model
// set checks against the loaded models; tests run the same code over a smaller one.
#include <cstdint>
#include <set>
#include <string>

namespace sonwick {

struct ChatterboxGeometry {
  int hiddenSize = 1024;       // model width; cols of every table
  int textVocabSize = 2454;    // minimum rows of "text_emb"
  int outputVocabSize = 8194;  // speech logits per guidance row; minimum rows of "speech_emb"
  int speechVocabSize = 6561;  // ordinary speech tokens 0 ..< this; start and stop follow it
  int prefillLength = 256;     // prefill window; minimum rows of "text_pos_emb"
  int maxContext = 1024;       // key/value positions; minimum rows of "speech_pos_emb"
  int layerCount = 30;
  int kvHeads = 16;
  int headDim = 64;
  int maxNewTokens = 1000;
  int flowTokenBucket = 500;
  int melFrameBucket = 1000;  // two mel frames per flow token

  static ChatterboxGeometry multilingual() { return {}; }

  int startSpeechToken() const { return speechVocabSize; }
  int stopSpeechToken() const { return speechVocabSize + 1; }
  // Values of one layer's key (or value) cache: 2 batch entries x heads x context x head width.
  std::int64_t layerCacheCount() const {
    return std::int64_t{2} * kvHeads * maxContext * headDim;
  }
  bool operator==(const ChatterboxGeometry&) const = default;
};

namespace ChatterboxConstants {

inline constexpr int hiddenSize = 1024;
inline constexpr int textVocabSize = 2454;
inline constexpr int outputVocabSize = 8194;
inline constexpr int speechVocabSize = 6561;
inline constexpr int startSpeechToken = 6561;
inline constexpr int stopSpeechToken = 6562;
inline constexpr int startTextToken = 255;
inline constexpr int stopTextToken = 0;
inline constexpr int prefillLength = 256;
inline constexpr int maxContext = 1024;
inline constexpr int condLength = 34;
inline constexpr int layerCount = 30;
inline constexpr int kvHeads = 16;
inline constexpr int headDim = 64;
inline constexpr int maxNewTokens = 1000;
inline constexpr int flowTokenBucket = 500;
inline constexpr int melFrameBucket = 1000;
inline constexpr int hiftHarmonics = 9;
inline constexpr int sampleRate = 24000;
inline constexpr int samplesPerMelFrame = 480;
inline constexpr int melBins = 80;
inline constexpr int speakerEmbeddingSize = 192;
inline constexpr int alignmentHeads = 3;
inline constexpr float cfgWeight = 0.5F;
inline constexpr float temperature = 0.8F;
inline constexpr float repetitionPenalty = 2.0F;
inline constexpr float minP = 0.05F;
inline constexpr float topP = 1.0F;
inline constexpr const char* defaultLanguage = "en";
inline constexpr const char* defaultVoice = "default";

// The 18 codes the text front end handles, and the 5 the model knows but the front end does not.
const std::set<std::string>& supportedLanguages();
const std::set<std::string>& unsupportedLanguages();

}  // namespace ChatterboxConstants

}  // namespace sonwick
