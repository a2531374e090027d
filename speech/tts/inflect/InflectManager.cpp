/*
 * Turns English text or IPA into samples. Text is phonemized and handed on to synthesizeIpa(),
 * which cuts it into chunks, maps their scalars to ids, weaves blanks between the ids, runs the
 * synthesizer and joins the audio with silence. initialize() has to come first; it publishes the
 * store and synthesizer before it prepares the front end, so IPA works even when the front end
 * does not. Requests copy the shared pointers under mutex_ and then work without the lock, which
 * keeps a long synthesis from blocking the others.
 */
#include "speech/tts/inflect/InflectManager.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/ml/ComputeUnitsName.h"
#include "platform/text/Unicode.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"
#include "speech/tts/inflect/InflectError.h"
#include "speech/tts/shared/TextChunks.h"
#include "speech/tts/styletts2/StyleTTS2ResourceDownloader.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace text = quillory::text;

// The reverse of phonemeSymbols(), built on the first call and only read afterwards, so threads
// can share it without a lock.
const std::unordered_map<char32_t, std::int32_t>& symbolIds() {
  static const auto map = [] {
    std::unordered_map<char32_t, std::int32_t> ids;
    const auto& symbols = InflectManager::phonemeSymbols();
    // A scalar listed twice keeps its last position.
    for (std::size_t i = 0; i < symbols.size(); ++i) ids[symbols[i]] = static_cast<std::int32_t>(i);
    return ids;
  }();
  return map;
}

// The chunks of a phoneme text: up to maxPhonemeChunkChars characters at natural breaks, and a
// chunk whose known symbols are more than the encoder takes (a character of a letter and combining
// marks is one id per scalar) cut again by scalars, where every scalar is at most one id.
std::vector<std::string> phonemeChunks(const std::string& ipa) {
  // Splits by element count and glues the elements of each range together again. The caller
  // chooses what an element is: a whole character in the first pass, a single scalar in the
  // second.
  const auto pieces = [](const std::vector<std::string>& elements, std::size_t limit) {
    std::vector<std::string> out;
    for (const auto& [first, last] : splitTextIntoChunks(elements, limit, chunkBreakCharacters())) {
      std::string chunk;
      for (std::size_t i = first; i < last; ++i) chunk += elements[i];
      out.push_back(std::move(chunk));
    }
    return out;
  };
  std::vector<std::string> chunks;
  for (auto& chunk : pieces(text::graphemes(ipa), InflectConstants::maxPhonemeChunkChars)) {
    // The limit counts ids before the blanks go in. With 255 ids the encoder gets 2 * 255 + 1 =
    // 511 tokens.
    if (InflectManager::tokenIds(chunk).size() <= static_cast<std::size_t>(InflectConstants::maxChunkIds)) {
      chunks.push_back(std::move(chunk));
      continue;
    }
    std::vector<std::string> scalars;
    // One string per scalar allows a cut between a letter and its combining mark, which a split by
    // characters cannot make.
    for (const char32_t c : text::scalars(chunk)) text::appendUtf8(scalars.emplace_back(), c);
    for (auto& piece : pieces(scalars, InflectConstants::maxChunkIds)) chunks.push_back(std::move(piece));
  }
  return chunks;
}

}  // namespace

// Only stores its arguments: nothing is loaded, and a noise scale or speed out of range is not
// refused until a request is made.
InflectManager::InflectManager(InflectVariant variant, std::optional<fs::path> directory, ml::ComputeUnits computeUnits,
                               float noiseScale, float speed, const ml::ModelLoader& loader,
                               NemoTextNormalizer::LibraryCall normalizer)
    : variant_(variant),
      directory_(std::move(directory)),
      computeUnits_(computeUnits),
      noiseScale_(noiseScale),
      speed_(speed),
      loader_(loader),
      normalizer_(std::move(normalizer)) {}

std::unique_ptr<InflectManager> InflectManager::downloadAndCreate(InflectVariant variant, std::optional<fs::path> directory,
                                                                  ml::ComputeUnits computeUnits) {
  auto manager = std::make_unique<InflectManager>(variant, std::move(directory), computeUnits);
  // A throw here destroys the manager, so the caller gets one with its models loaded or none. A
  // front end that fails does not throw.
  manager->initialize();
  return manager;
}

// The position in this string is the id, so adding, removing or moving a scalar shifts the ids
// after it away from those the models expect. The blank is 0, the 16 punctuation marks are 1 to
// 16, "A" is 17, "a" is 43 and the IPA run starts at 69.
const std::vector<char32_t>& InflectManager::phonemeSymbols() {
  static const std::vector<char32_t> symbols = [] {
    const std::string all = std::string("_") + ";:,.!?\u00A1\u00BF\u2014\u2026\"\u00AB\u00BB\u201C\u201D " +
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" +
                            "\u0251\u0250\u0252\u00E6\u0253\u0299\u03B2\u0254\u0255\u00E7\u0257\u0256\u00F0\u02A4\u0259"
                            "\u0258\u025A\u025B\u025C\u025D\u025E\u025F\u0284\u0261\u0260\u0262\u029B\u0266\u0267\u0127"
                            "\u0265\u029C\u0268\u026A\u029D\u026D\u026C\u026B\u026E\u029F\u0271\u026F\u0270\u014B\u0273"
                            "\u0272\u0274\u00F8\u0275\u0278\u03B8\u0153\u0276\u0298\u0279\u027A\u027E\u027B\u0280\u0281"
                            "\u027D\u0282\u0283\u0288\u02A7\u0289\u028A\u028B\u2C71\u028C\u0263\u0264\u028D\u03C7\u028E"
                            "\u028F\u0291\u0290\u0292\u0294\u02A1\u0295\u02A2\u01C0\u01C1\u01C2\u01C3\u02C8\u02CC\u02D0"
                            "\u02D1\u02BC\u02B4\u02B0\u02B1\u02B2\u02B7\u02E0\u02E4\u02DE\u2193\u2191\u2192\u2197\u2198"
                            "'\u0329'\u1D7B";
    const auto scalars = text::scalars(all);
    return std::vector<char32_t>(scalars.begin(), scalars.end());
  }();
  return symbols;
}

// Works by scalar, not by character: "n" with the syllabic mark U+0329 gives 56 and 175. Unknown
// scalars are dropped without an error, so the result can be shorter than the text or empty.
std::vector<std::int32_t> InflectManager::tokenIds(const std::string& phonemes) {
  const auto& map = symbolIds();
  std::vector<std::int32_t> ids;
  for (const char32_t c : text::scalars(phonemes)) {
    if (const auto found = map.find(c); found != map.end()) ids.push_back(found->second);
  }
  return ids;
}

// n ids become 2n + 1: {50, 83} gives {0, 50, 0, 83, 0}. No ids give {0}, which synthesizeIpa()
// recognizes by its length as a chunk to skip.
std::vector<std::int32_t> InflectManager::intersperseBlank(const std::vector<std::int32_t>& ids) {
  std::vector<std::int32_t> out;
  out.reserve(2 * ids.size() + 1);
  out.push_back(0);
  for (const auto id : ids) {
    out.push_back(id);
    out.push_back(0);
  }
  return out;
}

// The counts are samples at 24 kHz: 6720 is 280 ms after a question mark, and the default 1920 is
// 80 ms.
int InflectManager::pauseSamples(const std::string& chunk) {
  const std::string trimmed =
      text::trimmedWhere(chunk, [](char32_t c) { return c == U'\t' || text::isSpaceSeparator(c); });
  // Must come before back(), which needs at least one character. A line break is not trimmed, so
  // "a.\n" ends in the break and gets the default, not the pause of the full stop.
  if (trimmed.empty()) return 1920;
  const auto characters = text::graphemes(trimmed);
  const std::string& last = characters.back();
  if (last == "?") return 6720;
  if (last == "!") return 5760;
  if (last == ".") return 5280;
  if (last == ";") return 3840;
  if (last == ":") return 3120;
  if (last == ",") return 2160;
  return 1920;
}

// Looks at the synthesizer alone, so it is true while the front end is still being prepared and
// also after that has failed.
bool InflectManager::isAvailable() const {
  std::lock_guard lock(mutex_);
  return synthesizer_ != nullptr;
}

void InflectManager::initialize() {
  std::lock_guard operation(operationMutex_);
  // Checked under operationMutex_, so a second caller waits for the first and then returns here
  // instead of loading again.
  if (isAvailable()) return;
  auto store = std::make_shared<InflectModelStore>(variant_, directory_, computeUnits_, loader_);
  // Runs before any member is set, so an error leaves the manager unchanged and a later call can
  // try again.
  store->loadIfNeeded();
  auto synthesizer = std::make_shared<InflectSynthesizer>(store, variant_);
  {
    // From here IPA requests are served, while text requests still get notInitialized until
    // phonemizer_ is set at the end.
    std::lock_guard lock(mutex_);
    store_ = store;
    synthesizer_ = synthesizer;
  }
  const std::string variant(InflectVariants::rawValue(variant_));
  std::shared_ptr<StyleTTS2Phonemizer> phonemizer;
  // A failure in these steps is logged and not passed on, because the parts published above can
  // already speak IPA.
  try {
    StyleTTS2ResourceDownloader::ensureG2PAssets(directory_);
    const fs::path kokoro = StyleTTS2ResourceDownloader::ensureLexiconCache(directory_);
    auto g2p = G2PModel::shared(directory_);
    g2p->ensureModelsAvailable();
    // The lexicon is loaded with the engine's own symbols, one UTF-8 string for each scalar.
    std::unordered_set<std::string> allowed;
    for (const char32_t c : phonemeSymbols()) {
      std::string symbol;
      text::appendUtf8(symbol, c);
      allowed.insert(std::move(symbol));
    }
    LexiconAssetCache cache;
    cache.ensureLoaded(kokoro, allowed, "us_lexicon_cache.json");
    const auto tables = cache.lexicons();
    phonemizer = std::make_shared<StyleTTS2Phonemizer>(tables->word, tables->caseSensitive, g2p, normalizer_);
    logger_.info("Inflect " + variant + " ready \u2014 lexicon " + std::to_string(tables->word.size()) + " entries, " +
                 "compute " + ml::computeUnitsName(computeUnits_));
  } catch (const std::exception& error) {
    logger_.warning(std::string("English frontend load failed (") + error.what() +
                    "); text synthesis unavailable, use synthesize(ipa:). Detail: " + error.what());
    // Empty tables still give a phonemizer that is not null, so text requests get past the
    // notInitialized check. It stays until cleanup(), since initialize() returns early while the
    // synthesizer is set.
    phonemizer = std::make_shared<StyleTTS2Phonemizer>(StyleTTS2Phonemizer::Table{}, StyleTTS2Phonemizer::Table{},
                                                       G2PModel::shared(), normalizer_);
  }
  std::lock_guard lock(mutex_);
  phonemizer_ = std::move(phonemizer);
}

std::vector<float> InflectManager::synthesize(const std::string& input, std::uint64_t noiseSeed) {
  std::shared_ptr<StyleTTS2Phonemizer> phonemizer;
  {
    std::lock_guard lock(mutex_);
    phonemizer = phonemizer_;
  }
  if (!phonemizer) throw InflectError::notInitialized();
  // synthesizeIpa() checks again, but doing it here reports a bad noise scale or speed ahead of
  // any phonemization error.
  InflectSynthesizer::checkArguments(noiseScale_, speed_);
  std::string ipa;
  try {
    ipa = phonemizer->phonemize(input);
  } catch (const std::exception& error) {
    throw InflectError::phonemizationFailed(error.what());
  }
  // Outside the try block, so errors from synthesis keep their own kind.
  return synthesizeIpa(ipa, noiseSeed);
}

std::vector<float> InflectManager::synthesizeIpa(const std::string& ipa, std::uint64_t noiseSeed) {
  std::shared_ptr<InflectSynthesizer> synthesizer;
  {
    std::lock_guard lock(mutex_);
    // The copy keeps the synthesizer alive for this request even if cleanup() drops the member
    // meanwhile.
    synthesizer = synthesizer_;
  }
  if (!synthesizer) throw InflectError::notInitialized();
  InflectSynthesizer::checkArguments(noiseScale_, speed_);
  const auto chunks = phonemeChunks(ipa);
  // Known symbols that are all white space (emoji between spaces) leave nothing to speak.
  const bool speakable = std::any_of(chunks.begin(), chunks.end(), [](const std::string& chunk) {
    const auto scalars = text::scalars(chunk);
    return std::any_of(scalars.begin(), scalars.end(),
                       [](char32_t c) { return !text::isWhiteSpace(c) && symbolIds().contains(c); });
  });
  if (!speakable) throw InflectError::inputProcessingFailed("no speakable phonemes in input");
  std::vector<float> output;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const auto ids = intersperseBlank(tokenIds(chunks[i]));
    // Only the lone blank of a chunk without known symbols is this short. Skipping comes before
    // the pause, so the silence that would precede this chunk is left out, while the next chunk
    // still adds the one that follows it.
    if (ids.size() < 2) continue;
    if (i > 0) output.insert(output.end(), static_cast<std::size_t>(pauseSamples(chunks[i - 1])), 0.0F);
    // The seed follows the chunk's index, so skipped chunks count too. The unsigned sum wraps: the
    // largest seed plus 1 is 0.
    const auto audio = synthesizer->synthesize(ids, noiseSeed + i, noiseScale_, speed_);
    output.insert(output.end(), audio.begin(), audio.end());
  }
  if (output.empty()) throw InflectError::inputProcessingFailed("synthesis produced no audio");
  return output;
}

void InflectManager::cleanup() {
  // Takes operationMutex_ before mutex_, the same order as initialize(); the reverse order could
  // deadlock.
  std::lock_guard operation(operationMutex_);
  std::shared_ptr<InflectModelStore> store;
  {
    std::lock_guard lock(mutex_);
    // Moved out so that unload(), which waits for the store's own lock, runs after mutex_ is
    // released and does not hold up isAvailable() or new requests.
    store = std::move(store_);
    store_.reset();
    synthesizer_.reset();
    phonemizer_.reset();
  }
  // Null when cleanup() comes before initialize() or is called twice.
  if (store) store->unload();
}

}  // namespace sonwick
