/*
 * Turns text, IPA or token ids into audio by wiring a phonemizer, a mel extractor and a
 * synthesizer together. Initialization builds the three and publishes them as one set; cleanup
 * takes them away again. Text goes through phonemes, chunks and token ids, while the reference
 * file is resampled and analysed into a spectrogram, and both meet in the synthesizer. One mutex
 * lets a single state change run at a time, and a second, held only briefly, guards the published
 * pointers, so requests never wait for a download.
 */
#include "speech/tts/styletts2/StyleTTS2Manager.h"

#include <unordered_set>

#include "platform/ml/ComputeUnitsName.h"
#include "platform/text/Unicode.h"
#include "speech/audio/AudioConverter.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"
#include "speech/tts/shared/TextChunks.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"
#include "speech/tts/styletts2/StyleTTS2ResourceDownloader.h"
#include "speech/tts/styletts2/StyleTTS2TextCleaner.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace c = StyleTTS2Constants;

}  // namespace

StyleTTS2Manager::StyleTTS2Manager(std::optional<fs::path> directory, ml::ComputeUnits computeUnits,
                                   const ml::ModelLoader& loader, NemoTextNormalizer::LibraryCall normalizer)
    : directory_(std::move(directory)), computeUnits_(computeUnits), loader_(loader), normalizer_(std::move(normalizer)) {}

std::unique_ptr<StyleTTS2Manager> StyleTTS2Manager::downloadAndCreate(std::optional<fs::path> cacheDirectory,
                                                                      ml::ComputeUnits computeUnits) {
  // If initialize() throws, the half-made manager is destroyed here and the caller gets only the
  // error.
  auto manager = std::make_unique<StyleTTS2Manager>(std::move(cacheDirectory), computeUnits);
  manager->initialize();
  return manager;
}

bool StyleTTS2Manager::isAvailable() const {
  std::lock_guard lock(mutex_);
  // The synthesizer stands for all three parts, because they are set and cleared together under
  // this lock.
  return parts_.synthesizer != nullptr;
}

void StyleTTS2Manager::initialize() {
  // Held through all the downloads and loading. A second caller waits here, then finds the manager
  // ready and returns without loading again.
  std::lock_guard operation(initializeMutex_);
  if (isAvailable()) return;
  logger_.info(
      "StyleTTS2 phonemizer mirrors Kokoro: Misaki lexicon-cache lookup first, BART G2P CoreML for OOV. Pass IPA "
      "directly via synthesize(ipa:...) when you have a higher-quality phonemizer.");
  auto store = std::make_shared<StyleTTS2ModelStore>(directory_, computeUnits_, loader_);
  store->loadIfNeeded();
  {
    // The store is kept before the remaining steps run, so cleanup() can still unload the models
    // if one of those steps throws. isAvailable() stays false until the parts are published, so a
    // retry builds a new store in place of this one.
    std::lock_guard lock(mutex_);
    store_ = store;
  }
  StyleTTS2ResourceDownloader::ensureG2PAssets(directory_);
  // Outside the try block below: a failed download passes on to the caller, while a file that
  // arrives but does not load is only logged.
  const fs::path kokoro = StyleTTS2ResourceDownloader::ensureLexiconCache(directory_);
  auto g2p = G2PModel::shared(directory_);
  g2p->ensureModelsAvailable();

  std::unordered_set<std::string> allowed;
  // The symbols that have a token id, handed to the lexicon loader; the ids themselves are not
  // needed here.
  for (const auto& [symbol, id] : StyleTTS2TextCleaner::dictionary()) allowed.insert(symbol);
  StyleTTS2Phonemizer::Table word;
  StyleTTS2Phonemizer::Table caseSensitive;
  // When loading throws, both tables are still empty, and the phonemizer is built with them all
  // the same.
  try {
    LexiconAssetCache cache;
    cache.ensureLoaded(kokoro, allowed, "us_lexicon_cache.json");
    const auto tables = cache.lexicons();
    word = tables->word;
    caseSensitive = tables->caseSensitive;
    logger_.info("Loaded Misaki lexicon cache: " + std::to_string(word.size()) + " lower entries, " +
                 std::to_string(caseSensitive.size()) + " case-sensitive entries");
  } catch (const std::exception& error) {
    logger_.warning(std::string("Lexicon cache load failed (") + error.what() + "); falling back to G2P-only path");
  }

  // Built aside and moved in under one short lock, so a concurrent request sees either no parts or
  // the full set, and an exception here publishes nothing.
  Parts ready;
  ready.phonemizer = std::make_shared<StyleTTS2Phonemizer>(std::move(word), std::move(caseSensitive), g2p, normalizer_);
  ready.melExtractor = std::make_shared<StyleTTS2MelExtractor>();
  ready.synthesizer = std::make_shared<StyleTTS2Synthesizer>(store);
  {
    std::lock_guard lock(mutex_);
    parts_ = std::move(ready);
  }
  logger_.info("StyleTTS2 ready (compute units: " + ml::computeUnitsName(computeUnits_) + ")");
}

StyleTTS2Manager::Parts StyleTTS2Manager::parts() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, whose shared pointers keep the objects alive for the caller even if cleanup()
  // clears the members meanwhile.
  return parts_;
}

std::shared_ptr<StyleTTS2Synthesizer> StyleTTS2Manager::requireSynthesizer() const {
  auto synthesizer = parts().synthesizer;
  if (!synthesizer) throw StyleTTS2Error::notInitialized();
  return synthesizer;
}

std::vector<float> StyleTTS2Manager::referenceSamples(const fs::path& referenceAudio) {
  // Whatever standard exception the converter throws becomes the one error kind callers expect,
  // with its text kept as the detail.
  try {
    const AudioConverter converter(static_cast<double>(c::sampleRate), AudioConverter::ResamplerQuality::balanced);
    return converter.resampleAudioFile(referenceAudio);
  } catch (const std::exception& error) {
    throw StyleTTS2Error::unsupportedReferenceAudio(error.what());
  }
}

StyleTTS2MelExtractor::Spectrogram StyleTTS2Manager::analyseForSynthesis(const StyleTTS2MelExtractor& extractor,
                                                                         const fs::path& referenceAudio) const {
  // A clip without samples (an empty file, a header alone) has no frame of audio: its one mel
  // frame would be padding only, a silent reference.
  const auto samples = referenceSamples(referenceAudio);
  auto spectrogram = extractor.compute(samples);
  // The frame count alone would let an empty clip through, since padding still yields one frame.
  // referenceMel() leaves this check out and returns that frame.
  if (samples.empty() || spectrogram.frames <= 0) {
    throw StyleTTS2Error::unsupportedReferenceAudio("reference audio at " + referenceAudio.filename().string() +
                                                    " yielded 0 mel frames");
  }
  return spectrogram;
}

std::vector<float> StyleTTS2Manager::synthesize(const std::string& text, const fs::path& referenceAudio, float alpha,
                                                float beta, std::uint64_t noiseSeed) {
  const auto phonemizer = parts().phonemizer;
  if (!phonemizer) throw StyleTTS2Error::notInitialized();
  // Checked before phonemizing and before the file is opened, so a bad weight is reported even
  // when the reference is missing.
  StyleTTS2Synthesizer::checkArguments(alpha, beta);
  const std::string phonemes = phonemizer->phonemize(text);
  // Chunk limits count graphemes, not bytes: "həloʊ wɜɹld" is 11 characters but 15 bytes in UTF-8.
  // Cutting by bytes could split a symbol in two.
  const auto characters = quillory::text::graphemes(phonemes);
  const auto ranges = splitTextIntoChunks(characters, c::maxPhonemeChunkChars, chunkBreakCharacters());
  std::vector<std::string> chunks;
  for (const auto& [first, last] : ranges) {
    std::string chunk;
    // Ranges are half-open: last is the first character not in the chunk.
    for (std::size_t i = first; i < last; ++i) chunk += characters[i];
    chunks.push_back(std::move(chunk));
  }
  // A blank phoneme string has no chunk: the whole string (the pad alone, or with spaces) is spoken.
  if (chunks.empty()) chunks.push_back(phonemes);

  // Read afresh rather than with the phonemizer, so a cleanup() during phonemization is noticed
  // before the clip is analysed.
  const auto extractor = parts().melExtractor;
  if (!extractor) throw StyleTTS2Error::notInitialized();
  // Analysed once, before the loop, so a bad clip fails before any chunk is synthesized and all
  // chunks share one spectrogram.
  const auto reference = analyseForSynthesis(*extractor, referenceAudio);
  std::vector<float> samples;
  for (const auto& chunk : chunks) {
    // Each chunk gets its own leading pad, which is spoken too. A phoneme string cut into chunks
    // of 763 and 4 frames, pads included, gives 228850 + 1150 samples in the manager's tests.
    const auto ids = StyleTTS2TextCleaner::encode(chunk, true);
    const auto synthesizer = requireSynthesizer();
    const auto audio = synthesizer->synthesize(ids, reference.mel, reference.frames, alpha, beta, noiseSeed);
    samples.insert(samples.end(), audio.begin(), audio.end());
  }
  return samples;
}

std::vector<float> StyleTTS2Manager::synthesizeIpa(const std::string& ipa, const fs::path& referenceAudio, float alpha,
                                                   float beta, std::uint64_t noiseSeed) {
  // Encoding needs no loaded part, so it can run first; the overload called next makes the state,
  // weight and reference checks. The pad takes one of the token places, so 256 known symbols
  // become 257 ids.
  const auto ids = StyleTTS2TextCleaner::encode(ipa, true);
  return synthesize(ids, referenceAudio, alpha, beta, noiseSeed);
}

std::vector<float> StyleTTS2Manager::synthesize(const std::vector<std::int32_t>& tokenIds, const fs::path& referenceAudio,
                                                float alpha, float beta, std::uint64_t noiseSeed) {
  // One snapshot serves the whole request, so the extractor and synthesizer come from the same
  // initialization.
  const auto current = parts();
  if (!current.melExtractor || !current.synthesizer) throw StyleTTS2Error::notInitialized();
  StyleTTS2Synthesizer::checkArguments(alpha, beta);
  const auto reference = analyseForSynthesis(*current.melExtractor, referenceAudio);
  return current.synthesizer->synthesize(tokenIds, reference.mel, reference.frames, alpha, beta, noiseSeed);
}

std::vector<float> StyleTTS2Manager::synthesize(const std::vector<std::int32_t>& tokenIds,
                                                const std::vector<float>& referenceMel, int referenceMelFrames,
                                                float alpha, float beta, std::uint64_t noiseSeed) {
  // Only the synthesizer is needed, as the spectrogram is ready; checking the weights and the
  // spectrogram's size is left to it.
  return requireSynthesizer()->synthesize(tokenIds, referenceMel, referenceMelFrames, alpha, beta, noiseSeed);
}

StyleTTS2MelExtractor::Spectrogram StyleTTS2Manager::referenceMel(const fs::path& referenceAudio) const {
  const auto extractor = parts().melExtractor;
  if (!extractor) throw StyleTTS2Error::notInitialized();
  return extractor->compute(referenceSamples(referenceAudio));
}

void StyleTTS2Manager::cleanup() {
  // Waits for a running initialize() to finish, so its parts cannot be published after this
  // cleanup has cleared them.
  std::lock_guard operation(initializeMutex_);
  std::shared_ptr<StyleTTS2ModelStore> store;
  {
    std::lock_guard lock(mutex_);
    // The pointer is taken out under the lock but unloaded after it is released, so isAvailable()
    // and new requests do not wait for the unload. They already find the parts gone by then.
    store = std::move(store_);
    store_.reset();
    parts_ = {};
  }
  // Null when nothing was initialized or cleanup() has already run, which makes repeated calls
  // harmless.
  if (store) store->unload();
}

}  // namespace sonwick
