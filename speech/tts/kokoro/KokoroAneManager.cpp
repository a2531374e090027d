/*
 * Turns text into speech by running the variant's front end, cutting the phoneme string into
 * chunks, sending each chunk to the staged models and joining the audio. A text request goes from
 * synthesize through synthesizeDetailed, prepareInput, chunkPhonemes and synthesizeSegment, then
 * to wav for the bytes; a phoneme request enters at synthesizeSegment directly. One mutex guards
 * the default voice, the pause table, the English overrides, the cached English phonemizer and its
 * ready flag. It is held only to copy or swap those values, not during downloads, model loads or
 * synthesis. Models, voices and the other languages' converters belong to the shared store, which
 * loads on demand.
 */
#include "speech/tts/kokoro/KokoroAneManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/audio/AudioWAV.h"
#include "speech/runtime/ArgumentRange.h"
#include "speech/runtime/StringUtils.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/japanese/JapaneseCutlet.h"
#include "speech/tts/frontend/spanish/SpanishG2P.h"
#include "speech/tts/frontend/text/EnglishTextNormalizer.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"
#include "speech/tts/kokoro/KokoroAneResourceDownloader.h"
#include "speech/tts/kokoro/KokoroAneSynthesizer.h"
#include "speech/tts/shared/KokoroAneError.h"
#include "speech/tts/shared/TextChunks.h"
#include "textnorm/api/Nemo.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace text = quillory::text;
namespace D = KokoroAneResourceDownloader;

namespace {

// Cancellation is cooperative: work stops only where the token is polled. A default-constructed
// token has no stop state and reports no request, so callers that pass none run to the end.
void checkCancelled(const std::stop_token& stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
}

// Fills in what the config leaves out: compute units from the system version, and the ONNX Runtime
// loader when no loader is given. The loader is passed on by reference, so the caller keeps
// ownership of it.
std::shared_ptr<KokoroAneModelStore> makeStore(KokoroAneVariant variant, const KokoroAneManagerConfig& config) {
  return std::make_shared<KokoroAneModelStore>(
      config.directory, config.computeUnits.value_or(KokoroAneComputeUnits::defaultUnits(config.systemVersion)), variant,
      config.version, config.vocoderPrecision, config.loader ? *config.loader : quillory::ml::onnxLoader(),
      quillory::SystemClock::instance(), config.systemVersion);
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again: "a" to "aa" in "aba" gives "aabaa". The pattern must not be empty, because an
// empty one matches at every position and the loop would not end.
std::string replaceAll(std::string value, const std::string& from, const std::string& to) {
  for (std::size_t at = value.find(from); at != std::string::npos; at = value.find(from, at + to.size())) {
    value.replace(at, from.size(), to);
  }
  return value;
}

// ASCII digits are left out on purpose of the test: "123" has to be read out by the converter, not
// spoken as symbols. Plain Latin letters and the space are in, so Japanese input written only with
// them counts as phonemes. Controls such as tab lie below 0x20 and are outside.
bool inPhonemeSet(char32_t c) {
  return (c >= 0x20 && c <= 0x7E && !(c >= U'0' && c <= U'9')) || c == 0xAB || c == 0xBB || (c >= 0xC0 && c <= 0x3FF) ||
         (c >= 0x1D00 && c <= 0x1DBF) || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2039 && c <= 0x203A);
}

}  // namespace

// Members are initialised in declaration order, and englishG2P_ reads the directory from store_,
// so store_ has to stay declared before it. A given store also decides that directory. Nothing
// here asks the store to load.
KokoroAneManager::KokoroAneManager(KokoroAneVariant variant, KokoroAneManagerConfig config,
                                   std::shared_ptr<KokoroAneModelStore> modelStore)
    : variant_(variant),
      systemVersion_(config.systemVersion),
      textNormalizer_(config.textNormalizer ? config.textNormalizer
                                            : NemoTextNormalizer::libraryCall(nemo_tn_fst, nemo_free_string)),
      store_(modelStore ? std::move(modelStore) : makeStore(variant, config)),
      englishG2P_(G2PModel::shared(store_->directory())),
      defaultVoice_(config.defaultVoice.value_or(std::string(kokoroAneVariant::defaultVoice(variant)))) {}

void KokoroAneManager::initialize(const std::optional<std::set<std::string>>& preloadVoices) {
  // The warning changes nothing in the run; it is logged before the load so that it is in the log
  // even when loading fails.
  if (systemVersion_.major == 26 && (systemVersion_.minor == 4 || systemVersion_.minor == 5)) {
    logger_.warning(
        "This OS build has a known Apple BNNS bug that can intermittently crash Kokoro synthesis (EXC_BAD_ACCESS in "
        "libBNNS) regardless of compute-unit routing. macOS 26.6 fixes it; on iOS the 26.6 line still crashes.");
  }
  // Has to come before the voices are preloaded: a voice pack asked of a store that is not loaded
  // is an error.
  store_->loadIfNeeded();
  switch (variant_) {
    case KokoroAneVariant::english: prepareEnglishFrontend(); break;
    // Called for its loading effect; the returned lexicon is dropped here and asked for again by
    // prepareInput.
    case KokoroAneVariant::spanish: (void)store_->spanishLexicon(); break;
    case KokoroAneVariant::french:
      (void)store_->frenchG2PPipeline();
      D::ensureMultilingualG2PAssets(store_->directory());
      break;
    case KokoroAneVariant::mandarin:
    case KokoroAneVariant::japanese: break;  // built on first use
  }
  if (preloadVoices) {
    // An absent set and an empty one both preload nothing. An unknown voice throws, which ends the
    // loop with the voices before it already requested.
    for (const auto& voice : *preloadVoices) (void)store_->voicePack(voice);
  }
}

bool KokoroAneManager::isAvailable() const { return store_->isLoaded(); }

// A wrong name is not noticed until a segment that names no voice asks the store for the pack.
void KokoroAneManager::setDefaultVoice(std::string voice) {
  std::lock_guard lock(mutex_);
  defaultVoice_ = std::move(voice);
}

// Returns a copy, since a reference would be read after the lock is gone.
std::string KokoroAneManager::defaultVoice() const {
  std::lock_guard lock(mutex_);
  return defaultVoice_;
}

void KokoroAneManager::setMandarinCustomLexicon(MandarinCustomLexicon lexicon) {
  store_->setMandarinCustomLexicon(std::move(lexicon));
}

// The new table is built aside and moved in only after each entry has passed, so one bad duration
// leaves the old table whole and no reader sees a half-filled one.
void KokoroAneManager::setPunctuationPauses(const std::map<std::string, std::chrono::duration<double>>& pauses) {
  KokoroAnePauseTable table;
  for (const auto& [mark, duration] : pauses) {
    // isfinite turns away NaN and both infinities; zero passes and later becomes one frame.
    if (!(std::isfinite(duration.count()) && duration.count() >= 0)) {
      throw KokoroAneError::inputProcessingFailed("the pause at \"" + mark + "\" is " +
                                                  StringUtils::shortestDecimal(duration.count()) +
                                                  " s, not a finite duration of 0 s or more");
    }
    const double frames = std::round(duration.count() * 1000.0 / 25.0);  // halves away from zero
    // Clamped while still a double: a huge duration, even one that overflows to infinity in the
    // multiplication, becomes 2000 instead of reaching an integer cast it does not fit. At the low
    // end 12.4 ms is 0.496 frames, rounds to 0 and is raised to 1.
    table[mark] = static_cast<std::int32_t>(std::clamp(frames, 1.0, 2000.0));
  }
  std::lock_guard lock(mutex_);
  punctuationPauses_ = std::move(table);
}

KokoroAnePauseTable KokoroAneManager::punctuationPauses() const {
  std::lock_guard lock(mutex_);
  return punctuationPauses_;
}

// The phonemizer is built with a copy of the overrides, so the cached one has to go when they
// change. A request that already holds it keeps it alive through its shared pointer and finishes
// with the old words.
void KokoroAneManager::setEnglishCustomLexicon(std::map<std::string, std::string> lexicon) {
  std::lock_guard lock(mutex_);
  englishCustomLexicon_ = std::move(lexicon);
  englishPhonemizer_.reset();
}

// The lock is dropped while assets are fetched so that settings can still be read meanwhile; two
// first callers may therefore both do the preparation. The flag is set only at the end, so a
// failure leaves it clear and the next call tries again.
void KokoroAneManager::prepareEnglishFrontend() {
  {
    std::lock_guard lock(mutex_);
    if (englishFrontendReady_) return;
  }
  D::ensureG2PAssets(store_->directory());
  englishG2P_->ensureModelsAvailable();
  (void)D::ensureEnglishLexicon(store_->directory(), false);
  std::lock_guard lock(mutex_);
  englishFrontendReady_ = true;
}

// Settings such as the default voice, the pauses and the overrides survive; only what can be
// rebuilt is dropped. The next synthesis loads the store again.
void KokoroAneManager::cleanup() {
  store_->cleanup();
  std::lock_guard lock(mutex_);
  englishPhonemizer_.reset();
}

// Returns the cached phonemizer or builds one. The degraded forms, used when the vocabulary or the
// lexicon cannot be had, are returned without being cached, so the next request looks for the
// lexicon again. The build runs outside the lock, and two threads may each build one; the last
// stored stays.
std::shared_ptr<const KokoroAneEnglishPhonemizer> KokoroAneManager::englishPhonemizerInstance() {
  std::unordered_map<std::string, std::string> custom;
  {
    std::lock_guard lock(mutex_);
    if (englishPhonemizer_) return englishPhonemizer_;
    custom.insert(englishCustomLexicon_.begin(), englishCustomLexicon_.end());
  }
  // Both word tables are empty here, which leaves the overrides and the neural model to supply the
  // phonemes.
  const auto fallbackOnly = [&](std::set<std::string> punctuation) {
    return std::make_shared<const KokoroAneEnglishPhonemizer>(KokoroAneEnglishPhonemizer::Table{},
                                                              KokoroAneEnglishPhonemizer::Table{}, custom,
                                                              std::move(punctuation), false);
  };
  const auto warn = [&](const std::exception& error) {
    logger_.warning(std::string("English lexicon unavailable (") + error.what() + "); using BART G2P only");
  };
  std::shared_ptr<const KokoroAneVocab> vocab;
  // A store that cannot load does not fail the front end: the error is logged and the phonemizer
  // runs without a known punctuation set.
  try {
    store_->loadIfNeeded();
    vocab = store_->vocabulary();
  } catch (const std::exception& error) {
    warn(error);
    return fallbackOnly({});
  }
  std::set<std::string> punctuation;
  std::unordered_set<std::string> tokens;
  // Sorts the vocabulary by the first scalar of each symbol: "," counts as punctuation, while "a"
  // and the space do not. A symbol has to hold at least one scalar for this.
  for (const auto& [symbol, id] : vocab->map()) {
    tokens.insert(symbol);
    const char32_t c = text::scalars(symbol).front();
    if (!text::isLetter(c) && !text::isNumber(c) && !text::isWhiteSpace(c)) punctuation.insert(symbol);
  }
  const auto folder = D::ensureEnglishLexicon(store_->directory(), false);
  if (!folder) return fallbackOnly(punctuation);
  try {
    englishLexiconCache_.ensureLoaded(*folder, tokens, "us_lexicon_cache.json");
  } catch (const std::exception& error) {
    // Unlike the vocabulary failure above, the punctuation is known by now and is kept for the
    // fallback.
    warn(error);
    return fallbackOnly(punctuation);
  }
  const auto tables = englishLexiconCache_.lexicons();
  auto phonemizer = std::make_shared<const KokoroAneEnglishPhonemizer>(tables->word, tables->caseSensitive, custom,
                                                                       punctuation, false);
  std::lock_guard lock(mutex_);
  englishPhonemizer_ = phonemizer;
  return phonemizer;
}

// Normalisation comes first, so the overrides and the lexicon are looked up with normalised words.
// The text goes back through the reference parameter because prepareInput reports it next to the
// phonemes.
std::string KokoroAneManager::englishRoute(const std::string& input, std::stop_token stop, std::string& normalized) {
  normalized = EnglishTextNormalizer::normalize(input, textNormalizer_);
  const auto phonemizer = englishPhonemizerInstance();
  return replaceAll(phonemizer->phonemize(normalized, *englishG2P_, stop), "\u027E", "T");
}

// The route itself does not fetch the neural assets, hence the preparation first; an error there
// ends the call.
std::string KokoroAneManager::englishPhonemes(const std::string& input, std::stop_token stop) {
  prepareEnglishFrontend();
  std::string normalized;
  return englishRoute(input, stop, normalized);
}

std::string KokoroAneManager::normalizeFor(const std::string& input, const char* language) const {
  return NemoTextNormalizer::normalize(input, language, textNormalizer_);
}

// Punctuation can be in the vocabulary, so a result made of marks alone could pass the check in
// synthesizeSegment. It is refused here instead, with the caller's own text in the message.
std::string KokoroAneManager::requireLetters(const std::string& phonemes, const std::string& source) {
  for (const char32_t c : text::scalars(phonemes)) {
    if (text::isLetter(c)) return phonemes;
  }
  throw KokoroAneError::inputProcessingFailed("G2P produced no phonemes for '" + source + "'.");
}

// An empty input gives false, which is why prepareInput tests for emptiness separately before
// taking Japanese input as phonemes.
bool KokoroAneManager::containsNonPhonemeCharacters(const std::string& input) {
  for (const char32_t c : text::scalars(input)) {
    if (!inPhonemeSet(c)) return true;
  }
  return false;
}

// The Japanese front end's own pre-pass: the engine follows its rule rather than a copy of it.
std::string KokoroAneManager::foldJapaneseText(const std::string& input) {
  return JapaneseCutlet::normalizeHalfwidthKana(input);
}

// The normalised text is absent exactly when the input itself was taken as phonemes. English
// leaves the switch and is handled below it.
KokoroAnePreparedInput KokoroAneManager::prepareInput(const std::string& input, std::stop_token stop) {
  switch (variant_) {
    case KokoroAneVariant::mandarin: {
      // The Mandarin converter can only be had from a store whose repository is loaded.
      store_->loadIfNeeded();
      const std::string normalized = normalizeFor(input, "zh");
      // Tested after normalisation, so characters the normaliser writes count as well. Without any
      // Chinese character the normalised string is itself used as phonemes.
      if (!MandarinG2P::looksLikeHanzi(normalized)) return {std::nullopt, normalized, std::nullopt};
      const auto converter = store_->mandarinG2PPipeline();
      const auto result = converter->phonemizeWithPunctuation(normalized);
      KokoroAnePunctuationMap map;
      // The keys are scalar offsets into the phoneme string, the unit in which chunkPhonemes
      // counts.
      for (const auto& [offset, mark] : result.punctuationSources) map[static_cast<int>(offset)] = mark;
      return {normalized, result.phonemes, std::move(map)};
    }
    case KokoroAneVariant::japanese: {
      if (!input.empty() && !containsNonPhonemeCharacters(input)) return {std::nullopt, input, std::nullopt};
      // Folding goes first so that the normaliser already sees full-width kana and wave dashes
      // between numbers.
      const std::string normalized = normalizeFor(foldJapaneseText(input), "ja");
      const auto converter = store_->japaneseG2PPipeline();
      return {normalized, converter->phonemize(normalized), std::nullopt};
    }
    case KokoroAneVariant::spanish: {
      const std::string normalized = normalizeFor(input, "es");
      const KokoroAneLexicon lexicon = store_->spanishLexicon();
      return {normalized, requireLetters(SpanishG2P::phonemize(normalized, lexicon), input), std::nullopt};
    }
    case KokoroAneVariant::french: {
      const std::string normalized = normalizeFor(input, "fr");
      const auto converter = store_->frenchG2PPipeline();
      return {normalized, requireLetters(converter->phonemize(normalized, stop), input), std::nullopt};
    }
    case KokoroAneVariant::english: break;
  }
  std::string normalized;
  std::string phonemes = englishRoute(input, stop, normalized);
  return {normalized, std::move(phonemes), std::nullopt};
}

std::string KokoroAneManager::phonemes(const std::string& input, std::stop_token stop) {
  return prepareInput(input, stop).phonemes;
}

// Cuts by half-open scalar ranges and moves each mark's offset to its chunk: offset 511 in a chunk
// that starts at 510 becomes 1. An offset in white space trimmed between two chunks falls in
// neither range and is dropped.
std::vector<KokoroAneManager::Chunk> KokoroAneManager::chunkPhonemes(
    const std::string& phonemes, const std::optional<KokoroAnePunctuationMap>& punctuation) {
  // One element per scalar (a combining mark is an element of its own), so that indices are
  // scalar offsets.
  std::vector<std::string> elements;
  for (const char32_t c : text::scalars(phonemes)) {
    std::string element;
    text::appendUtf8(element, c);
    elements.push_back(std::move(element));
  }
  std::vector<Chunk> chunks;
  for (const auto& [from, to] :
       splitTextIntoChunks(elements, KokoroAneConstants::maxPhonemeLength, chunkBreakCharacters())) {
    Chunk chunk;
    for (std::size_t i = from; i < to; ++i) chunk.phonemes += elements[i];
    if (punctuation) {
      // The map is created even if no mark falls in this chunk, so a chunk of a mapped text has an
      // empty map and not an absent one.
      chunk.punctuation.emplace();
      for (const auto& [offset, mark] : *punctuation) {
        if (offset >= static_cast<int>(from) && offset < static_cast<int>(to)) {
          (*chunk.punctuation)[offset - static_cast<int>(from)] = mark;
        }
      }
    }
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

KokoroAneSynthesisResult KokoroAneManager::synthesizeDetailed(const std::string& input,
                                                              const std::optional<std::string>& voice, float speed,
                                                              std::stop_token stop) {
  // Checked before the front end, so a bad speed is refused without loading or converting
  // anything, and wins over an empty text.
  checkSpeed(speed);
  const KokoroAnePreparedInput prepared = prepareInput(input, stop);
  const std::vector<Chunk> chunks = chunkPhonemes(prepared.phonemes, prepared.punctuation);
  if (chunks.size() < 2) {
    // One chunk is run as the chunker trimmed it (a long string of spaces around short phonemes
    // still fits the model); without any chunk the prepared string goes as it is.
    KokoroAneSynthesisResult result =
        chunks.empty()
            ? synthesizeSegment(prepared.phonemes, prepared.normalizedText, voice, prepared.punctuation, speed, stop)
            : synthesizeSegment(chunks.front().phonemes, prepared.normalizedText, voice, chunks.front().punctuation,
                                speed, stop);
    // The segment reported its trimmed chunk; the caller gets the full phoneme string of the
    // request.
    result.normalizedText = prepared.normalizedText;
    result.phonemes = prepared.phonemes;
    return result;
  }
  // Each chunk gives at most the frame cap's samples (a chunk split at its middle pause, rarely
  // more), so the whole is reserved at that bound and nothing is moved as the chunks arrive.
  KokoroAneResultJoin join(chunks.size() * static_cast<std::size_t>(KokoroAneConstants::maxAcousticFrames) *
                           KokoroAneConstants::samplesPerFrame);
  for (const auto& chunk : chunks) {
    checkCancelled(stop);
    // The audio is appended straight to the join's buffer and the returned part carries none, so
    // no chunk's samples are held twice. Chunks run one after another, which keeps the audio in
    // text order.
    join.append(synthesizeSegment(chunk.phonemes, std::nullopt, voice, chunk.punctuation, speed, stop, &join.samples()));
  }
  KokoroAneSynthesisResult result = std::move(join).take();
  result.normalizedText = prepared.normalizedText;
  result.phonemes = prepared.phonemes;
  return result;
}

// Both bounds are accepted. NaN is refused too, along with zero, negative values and the
// infinities.
void KokoroAneManager::checkSpeed(float speed) {
  if (const auto refusal =
          ArgumentRange::between(KokoroAneConstants::minSpeed, KokoroAneConstants::maxSpeed).outside("speed", speed)) {
    throw KokoroAneError::inputProcessingFailed(*refusal);
  }
}

// Runs one phoneme string through the models and, when its audio would be too long, calls itself
// on the two parts around a pause. It does not check the speed; its callers here do that first.
KokoroAneSynthesisResult KokoroAneManager::synthesizeSegment(const std::string& phonemes,
                                                             const std::optional<std::string>& normalizedText,
                                                             const std::optional<std::string>& voice,
                                                             const std::optional<KokoroAnePunctuationMap>& punctuation,
                                                             float speed, std::stop_token stop,
                                                             std::vector<float>* samplesInto) {
  // Repeated for each segment, so a cleanup between two chunks is followed by a new load.
  store_->loadIfNeeded();
  const auto vocab = store_->vocabulary();
  std::string name;
  KokoroAnePauseTable pauses;
  {
    // Voice and pauses are copied together under one lock, so a segment works with one consistent
    // pair even if they are changed while it runs.
    std::lock_guard lock(mutex_);
    name = voice.value_or(defaultVoice_);
    pauses = punctuationPauses_;
  }
  const auto scalars = text::scalars(phonemes);
  // White space is in the vocabulary but does not count as speech. An empty string is refused as
  // well, because none_of is true for an empty range.
  if (std::none_of(scalars.begin(), scalars.end(),
                   [&](char32_t c) { return !text::isWhiteSpace(c) && vocab->contains(c); })) {
    throw KokoroAneError::inputProcessingFailed("nothing to speak: no phoneme of the vocabulary in the text");
  }
  const auto pack = store_->voicePack(name);
  const std::vector<std::int32_t> ids = vocab->encode(phonemes);
  // The row is chosen by the phoneme count and not by the number of ids, which also includes a
  // boundary id at each end.
  const auto style = pack->slice(static_cast<long long>(KokoroAneVocab::phonemeLength(phonemes)));
  const auto spans = KokoroAnePauses::spans(phonemes, *vocab, punctuation, pauses);
  KokoroAneSynthesisResult result;
  try {
    if (store_->version() == KokoroAneVersion::v3) {
      result = store_->synthesizeV3(ids, style.styleS, style.styleTimbre, spans, speed, stop);
      // This path returns its own samples, so they are moved over here to keep the promise that
      // with a target buffer the result holds none.
      if (samplesInto) {
        samplesInto->insert(samplesInto->end(), result.samples.begin(), result.samples.end());
        result.samples = {};
      }
    } else {
      result = KokoroAneSynthesizer::synthesize(ids, style.styleS, style.styleTimbre, speed, spans, *store_, stop,
                                                samplesInto);
    }
  } catch (const KokoroAneError& error) {
    // Only the frame cap can be cured by splitting; any other error, such as a string that is too
    // long, goes on to the caller.
    if (error.kind() != KokoroAneError::Kind::acousticFramesExceedCap) throw;
    const auto pieces = KokoroAnePauses::splitNearMiddle(phonemes, spans, punctuation);
    // Without a pause to split at, the original error is rethrown with its frame count.
    if (!pieces) throw;
    // Nothing of this segment was written yet (the cap is checked before any audio is made).
    KokoroAneResultJoin halves;
    for (const auto* piece : {&pieces->first, &pieces->second}) {
      checkCancelled(stop);
      // A part still over the cap is split again by the same route, until it fits or has no pause
      // left. Without a target from the caller, the parts collect in the join's own buffer.
      halves.append(synthesizeSegment(piece->phonemes, std::nullopt, voice, piece->punctuation, speed, stop,
                                      samplesInto ? samplesInto : &halves.samples()));
    }
    result = std::move(halves).take();
  }
  // Set last so that a split segment also reports the whole string and not one of its parts.
  result.normalizedText = normalizedText;
  result.phonemes = phonemes;
  return result;
}

// The flag false keeps the level as synthesised. Any standard exception of the encoder is turned
// into audioConversionFailed, so callers have one error type to handle.
std::vector<std::uint8_t> KokoroAneManager::wav(const KokoroAneSynthesisResult& result) {
  try {
    return AudioWAV::data(result.samples, static_cast<double>(result.sampleRate), false);
  } catch (const std::exception& error) {
    throw KokoroAneError::audioConversionFailed(error.what());
  }
}

std::vector<std::uint8_t> KokoroAneManager::synthesize(const std::string& input, const std::optional<std::string>& voice,
                                                       float speed, std::stop_token stop) {
  return wav(synthesizeDetailed(input, voice, speed, stop));
}

// No punctuation map is given, so pauses come from the marks in the phoneme string itself.
KokoroAneSynthesisResult KokoroAneManager::synthesizeFromPhonemesDetailed(const std::string& phonemes,
                                                                          const std::optional<std::string>& voice,
                                                                          float speed, std::stop_token stop) {
  checkSpeed(speed);
  return synthesizeSegment(phonemes, std::nullopt, voice, std::nullopt, speed, stop);
}

std::vector<std::uint8_t> KokoroAneManager::synthesizeFromPhonemes(const std::string& phonemes,
                                                                   const std::optional<std::string>& voice, float speed,
                                                                   std::stop_token stop) {
  return wav(synthesizeFromPhonemesDetailed(phonemes, voice, speed, stop));
}

}  // namespace sonwick
