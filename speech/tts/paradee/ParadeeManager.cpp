/*
 * Turns text into samples in stages: sentences, phonemes per sentence, phoneme chunks, then one
 * run of the store's text and acoustic models per chunk. The synthesis and phoneme calls,
 * initialize and cleanup take mutex_ once and hand over to private helpers that expect it held;
 * the mutex is not recursive, so a helper must not call one of them back. initialize has to come
 * before speaking, because the store hands out models only after loading. English takes its own
 * path through a lexicon phonemizer with two fallbacks, while other languages go straight to the
 * converter.
 */
#include "speech/tts/paradee/ParadeeManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/tts/frontend/text/EnglishTextNormalizer.h"
#include "speech/tts/kokoro/KokoroAneResourceDownloader.h"
#include "speech/tts/paradee/ParadeeError.h"
#include "speech/tts/paradee/ParadeeSynthesisCore.h"
#include "textnorm/api/Nemo.h"

namespace sonwick {
namespace {

namespace text = quillory::text;

bool isLineBreak(char32_t c) {
  return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The emptiness test is needed because all_of is true for no scalars at all.
bool isWhite(const std::string& character) {
  const auto scalars = text::scalars(character);
  return !scalars.empty() && std::all_of(scalars.begin(), scalars.end(), text::isWhiteSpace);
}

// The search resumes behind each match, so inserted text is not searched again. `from` must not be
// empty, or the position would never advance.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (auto found = s.find(from); found != std::string::npos; found = s.find(from, at)) {
    out.append(s, at, found - at);
    out.append(to);
    at = found + from.size();
  }
  out.append(s, at);
  return out;
}

}  // namespace

void ParadeeManagerConfig::validate() const {
  if (!loader) throw std::invalid_argument("Paradee manager needs a model loader");
}

// The comma expression validates before the move, and so before store_ dereferences the loader.
// Members initialise in declaration order, so config_ must stay declared ahead of textNormalizer_,
// store_ and englishG2P_.
ParadeeManager::ParadeeManager(ParadeeManagerConfig config)
    : config_((config.validate(), std::move(config))),
      textNormalizer_(config_.textNormalizer ? config_.textNormalizer
                                             : NemoTextNormalizer::libraryCall(nemo_tn_fst, nemo_free_string)),
      store_(config_.version, config_.variant, config_.directory, config_.computeUnits, *config_.loader),
      englishG2P_(G2PModel::shared(config_.directory)) {}

void ParadeeManager::validateVoice(ParadeeVoice voice) const {
  const auto known = voices();
  if (std::find(known.begin(), known.end(), voice) == known.end()) {
    throw ParadeeError::unsupportedVoice(std::string(Paradee::rawValue(voice)),
                                         std::string(Paradee::rawValue(config_.version)));
  }
}

void ParadeeManager::initialize(const std::optional<std::set<ParadeeVoice>>& asked) {
  std::lock_guard lock(mutex_);
  const auto all = voices();
  // An absent set stands for all voices of the version. An empty one still loads the models but
  // skips the English assets, since any_of over nothing is false.
  const std::set<ParadeeVoice> set = asked ? *asked : std::set<ParadeeVoice>(all.begin(), all.end());
  for (const auto voice : set) validateVoice(voice);
  store_.loadIfNeeded();
  // Runs after the models are loaded, so a converter that fails here leaves them in place and
  // isAvailable still answers true.
  if (config_.version == ParadeeVersion::v13) store_.loadG2PIfNeeded();
  // Indices 0 to 3 are the English voices; bm_fable, for example, is 3.
  if (std::any_of(set.begin(), set.end(), [](ParadeeVoice v) { return Paradee::voiceIndex(v) < 4; })) {
    prepareEnglishFrontend();
  }
}

bool ParadeeManager::isAvailable() const {
  try {
    store_.models();
    return true;
  } catch (const ParadeeError&) {
    return false;
  }
}

// Walks the text by grapheme, with `previous` as a look-behind of one character. In "One. Two" the
// space after the stop closes "One." and is dropped, while "Wow!Yes" stays whole because no white
// space follows the mark.
std::vector<std::string> ParadeeManager::splitSentences(const std::string& input) {
  std::vector<std::string> sentences;
  std::string current;
  std::u32string previous;  // the last character of the current sentence, as scalars
  bool skipping = false;
  const auto end = [&] {
    std::string trimmed = text::trimmed(current);
    if (!trimmed.empty()) sentences.push_back(std::move(trimmed));
    current.clear();
    previous.clear();
    skipping = true;
  };
  for (const auto& character : text::graphemes(input)) {
    const auto scalars = text::scalars(character);
    // Tested before the line break, so blanks and further breaks after a finished sentence are
    // swallowed.
    if (skipping && isWhite(character)) continue;
    skipping = false;
    // CR LF is a single grapheme, so looking at its first scalar ends the sentence once for the
    // pair.
    if (!scalars.empty() && isLineBreak(scalars.front())) {
      end();
      continue;
    }
    const bool afterStop = previous == U"." || previous == U"!" || previous == U"?" || previous == U"\u2026" ||
                           previous == U"\u0964" || previous == U"\u0965";
    const bool afterDanda = previous == U"\u0964" || previous == U"\u0965";
    if (afterStop && isWhite(character)) {
      end();
      continue;
    }
    // This character already belongs to the next sentence. Since it is kept, skipping must go off
    // again; otherwise the space in "a b" after a danda would be lost and give "ab".
    if (afterDanda) {
      end();
      skipping = false;
    }
    current += character;
    previous = scalars;
  }
  end();
  return sentences;
}

std::string ParadeeManager::phonemes(const std::string& input, ParadeeVoice voice) {
  std::lock_guard lock(mutex_);
  return phonemesLocked(input, voice);
}

std::string ParadeeManager::phonemesLocked(const std::string& input, ParadeeVoice voice) {
  validateVoice(voice);
  // The result is dropped; the call lets the store's error surface before any phonemizing starts.
  store_.vocabulary();
  std::shared_ptr<const ParadeeG2P> g2p;
  if (config_.version == ParadeeVersion::v13) {
    g2p = store_.g2p();
    // Applies to English voices too: a 1.3 manager whose converter failed to load phonemizes
    // nothing.
    if (!g2p) throw ParadeeError::notInitialized();
  }
  const auto language = Paradee::language(voice);
  if (Paradee::isEnglish(language)) return englishPhonemes(input, Paradee::isBritish(voice), g2p);
  if (!g2p) {
    throw ParadeeError::unsupportedVoice(std::string(Paradee::rawValue(voice)),
                                         std::string(Paradee::rawValue(config_.version)));
  }
  return g2p->phonemize(input, language);
}

// All sentences are phonemized before the first chunk is spoken, and their chunks share one list,
// so seeds count on across sentences but no chunk spans two of them. A stop request is first
// looked at in synthesizeChunks.
std::vector<float> ParadeeManager::synthesize(const std::string& input, ParadeeVoice voice, float speed,
                                              std::uint64_t noiseSeed, std::stop_token stop) {
  std::lock_guard lock(mutex_);
  validateVoice(voice);
  std::vector<std::string> chunks;
  for (const auto& sentence : splitSentences(input)) {
    for (auto& chunk : ParadeeSynthesisCore::phonemeChunks(phonemesLocked(sentence, voice))) {
      chunks.push_back(std::move(chunk));
    }
  }
  return synthesizeChunks(chunks, voice, noiseSeed, speed, stop);
}

std::vector<float> ParadeeManager::synthesizePhonemes(const std::string& phonemeText, ParadeeVoice voice, float speed,
                                                      std::uint64_t noiseSeed, std::stop_token stop) {
  std::lock_guard lock(mutex_);
  validateVoice(voice);
  return synthesizeChunks(ParadeeSynthesisCore::phonemeChunks(phonemeText), voice, noiseSeed, speed, stop);
}

std::vector<float> ParadeeManager::synthesizeChunks(const std::vector<std::string>& chunks, ParadeeVoice voice,
                                                    std::uint64_t noiseSeed, float speed, std::stop_token stop) {
  // Fetched ahead of the speed check and the loop, so an unloaded manager reports notInitialized
  // even for blank text or a speed of -1.
  const auto models = store_.models();
  const auto vocab = store_.vocabulary();
  ParadeeSynthesisCore::checkSpeed(speed);
  // The models of version 1.0 have no voice input, so they get no index.
  const std::optional<int> voiceIndex =
      config_.version == ParadeeVersion::v10 ? std::nullopt : std::optional<int>(Paradee::voiceIndex(voice));
  std::vector<float> samples;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (stop.stop_requested()) throw quillory::CancelledError();
    // A chunk of white space and symbols the vocabulary lacks (emoji) has nothing to speak.
    const auto scalars = text::scalars(chunks[i]);
    if (std::none_of(scalars.begin(), scalars.end(),
                     [&](char32_t c) { return !text::isWhiteSpace(c) && vocab->contains(c); })) {
      // The index still advances, so a silent chunk uses up its seed: with seed 7 and chunk 1
      // skipped, chunk 2 is spoken with 9.
      continue;
    }
    const auto ids = vocab->encode(chunks[i]);
    const auto chunk = ParadeeSynthesisCore::synthesizeChunk(ids, voiceIndex, noiseSeed + i, *models.text,
                                                             *models.acoustic, speed);
    samples.insert(samples.end(), chunk.begin(), chunk.end());
  }
  // Reached both when there were no chunks and when each one was skipped.
  if (samples.empty()) throw ParadeeError::inputProcessingFailed("no speakable phonemes in input");
  return samples;
}

// The phonemizers go with the store because their punctuation set was built from its vocabulary.
void ParadeeManager::cleanup() {
  std::lock_guard lock(mutex_);
  store_.unload();
  americanPhonemizer_.reset();
  britishPhonemizer_.reset();
}

// The flag is set last, so if a step throws, the next call runs them all again. Only the American
// lexicon is fetched here; the British one waits for englishPhonemizer.
void ParadeeManager::prepareEnglishFrontend() {
  if (englishFrontendReady_) return;
  KokoroAneResourceDownloader::ensureG2PAssets(store_.directory());
  englishG2P_->ensureModelsAvailable();
  KokoroAneResourceDownloader::ensureEnglishLexicon(store_.directory(), false);
  englishFrontendReady_ = true;
}

// Returns a copy and keeps only a phonemizer built with its lexicon. The reduced ones, made when
// the vocabulary or lexicon is unavailable, are not stored, so the next English sentence tries
// again.
KokoroAneEnglishPhonemizer ParadeeManager::englishPhonemizer(bool british) {
  auto& kept = british ? britishPhonemizer_ : americanPhonemizer_;
  if (kept) return *kept;
  const std::string accent = british ? "British" : "American";
  std::shared_ptr<const KokoroAneVocab> vocab;
  try {
    vocab = store_.vocabulary();
  } catch (const ParadeeError& e) {
    logger_.warning(accent + " English lexicon unavailable (" + e.what() + "); using BART G2P only");
    return KokoroAneEnglishPhonemizer({}, {}, {}, {}, british);
  }
  std::set<std::string> punctuation;
  std::unordered_set<std::string> symbols;
  for (const auto& [symbol, id] : vocab->map()) {
    const auto scalars = text::scalars(symbol);
    if (scalars.size() != 1) continue;
    symbols.insert(symbol);
    const char32_t c = scalars[0];
    // A full stop lands in both sets, while a letter or the space lands only in `symbols`.
    if (!text::isLetter(c) && !text::isNumber(c) && !text::isWhiteSpace(c)) punctuation.insert(symbol);
  }
  const auto folder = KokoroAneResourceDownloader::ensureEnglishLexicon(store_.directory(), british);
  if (!folder) return KokoroAneEnglishPhonemizer({}, {}, {}, punctuation, british);
  auto& cache = british ? britishLexiconCache_ : americanLexiconCache_;
  try {
    // Any failure here costs the lexicon but not the request: the catch logs it and the fallbacks
    // take over the words.
    cache.ensureLoaded(*folder, symbols, LexiconAssetCache::englishFileName(british));
  } catch (...) {
    logger_.warning(accent + " English lexicon unavailable (" + quillory::describe(std::current_exception()) +
                    "); using BART G2P only");
    return KokoroAneEnglishPhonemizer({}, {}, {}, punctuation, british);
  }
  const auto tables = cache.lexicons();
  kept.emplace(tables->word, tables->caseSensitive, std::unordered_map<std::string, std::string>{}, punctuation, british);
  return *kept;
}

std::string ParadeeManager::englishPhonemes(const std::string& input, bool british,
                                            const std::shared_ptr<const ParadeeG2P>& g2p) {
  // The manager may have been initialised for other voices only, so the assets are made ready here
  // as well; later calls return at once.
  prepareEnglishFrontend();
  const auto phonemizer = englishPhonemizer(british);
  const std::string normalized = EnglishTextNormalizer::normalize(input, textNormalizer_);
  const KokoroAneEnglishPhonemizer::Fallback fallback =
      [&](const std::string& word, std::stop_token) -> std::optional<std::vector<std::string>> {
    if (g2p) {
      // The accent is passed along, so a hit needs no British conversion. A null converter or a
      // word it cannot answer falls through to the neural model.
      if (auto found = g2p->englishWord(word, british)) return std::vector<std::string>{*found};
    }
    auto tokens = englishG2P_->phonemize(word);
    // convertToBritish works on one string, so the tokens are joined and the word comes back as a
    // single token.
    if (tokens && british) {
      std::string joined;
      for (const auto& t : *tokens) joined += t;
      return std::vector<std::string>{KokoroAneEnglishPhonemizer::convertToBritish(joined)};
    }
    return tokens;
  };
  std::string result = phonemizer.phonemize(normalized, fallback);
  result = replaceAll(std::move(result), "\u027E", "T");
  return replaceAll(std::move(result), "\u0294", "t");
}

}  // namespace sonwick
