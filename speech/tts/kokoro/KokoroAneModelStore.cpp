/*
 * Loads and keeps what Kokoro synthesis needs: the stage models or the v3 pipeline, the
 * vocabulary, voice packs and the language front ends. loadIfNeeded runs one load at a time and
 * shares its outcome with callers that arrive meanwhile; the load publishes its results under
 * mutex_, and voice packs and the Mandarin front end need the repository folder it sets. Slow work
 * such as downloading and parsing happens without mutex_, while frontEndMutex_ makes front-end
 * builds take turns. Where both are needed, frontEndMutex_ is taken first. Results are mostly
 * handed out as shared pointers, so they stay usable after cleanup empties the store.
 */
#include "speech/tts/kokoro/KokoroAneModelStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/frontend/g2p/MultilingualG2PModel.h"
#include "speech/tts/frontend/mandarin/MandarinBertTokenizer.h"
#include "speech/tts/frontend/mandarin/MandarinG2pwModel.h"
#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinDict.h"
#include "speech/tts/frontend/mandarin/MandarinPolyphoneCatalog.h"
#include "speech/tts/kokoro/KokoroAneResourceDownloader.h"
#include "speech/tts/kokoro/KokoroAneV3Assets.h"
#include "speech/tts/kokoro/KokoroAneV3Error.h"
#include "speech/tts/shared/KokoroAneError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace C = KokoroAneConstants;
namespace D = KokoroAneResourceDownloader;

namespace {

// Rounds to the given number of decimals: fixed(12.346, 2) gives "12.35". Text longer than the
// buffer is cut off, not written past its end.
std::string fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Uses the steady clock, so a change of the system time can't distort a measured duration.
double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Turns a read error into an exception, so a file that can't be read takes the same path as one
// that can't be parsed.
std::string readBytes(const fs::path& file) {
  std::error_code error;
  auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw fs::filesystem_error("Cannot read", file, error);
  return std::move(*bytes);
}

}  // namespace

KokoroAneModelStore::KokoroAneModelStore(std::optional<fs::path> directory, KokoroAneComputeUnits computeUnits,
                                         KokoroAneVariant variant, KokoroAneVersion version,
                                         KokoroAneVocoderPrecision vocoderPrecision, const ml::ModelLoader& loader,
                                         const quillory::Clock& clock, KokoroAneSystemVersion systemVersion)
    : directory_(std::move(directory)),
      computeUnits_(computeUnits),
      variant_(variant),
      version_(version),
      vocoderPrecision_(vocoderPrecision),
      loader_(loader),
      clock_(clock),
      systemVersion_(systemVersion) {}

// Takes no lock itself: the caller must hold mutex_. Version 3 is complete with the vocabulary and
// its pipeline, other versions with the vocabulary and one model for each stage. Voice packs are
// not part of the condition.
bool KokoroAneModelStore::isLoadedLocked() const {
  if (version_ == KokoroAneVersion::v3) return vocab_ && v3Pipeline_;
  return vocab_ && models_.size() == kokoroAneStage::allCases.size();
}

bool KokoroAneModelStore::isLoaded() const {
  std::lock_guard lock(mutex_);
  return isLoadedLocked();
}

void KokoroAneModelStore::loadIfNeeded() {
  std::unique_lock lock(mutex_);
  if (isLoadedLocked()) return;
  if (loading_) {
    // This copy keeps the flight alive after the loading thread has reset loading_. Waiting on its
    // own done flag also means that a later load can't be mistaken for this one.
    const auto flight = loading_;
    loaded_.wait(lock, [&] { return flight->done; });
    // Waiting callers get the same exception as the one that ran the load; they don't start
    // another attempt.
    if (flight->error) std::rethrow_exception(flight->error);
    return;
  }
  const auto flight = std::make_shared<Flight>();
  loading_ = flight;
  // A stop source can't be reset once it has been triggered, so each load gets a new one.
  loadStop_ = std::stop_source();
  const std::stop_token stop = loadStop_.get_token();
  // Released for the whole load, because the load locks mutex_ itself to publish and cleanup must
  // be able to get in to request a stop.
  lock.unlock();
  try {
    performLoad(stop);
  } catch (...) {
    // Stored instead of thrown at once: the steps below must run after a failure too, or the
    // waiting callers would never wake.
    flight->error = std::current_exception();
  }
  lock.lock();
  flight->done = true;
  // Cleared before the lock is released, so the first call after a failed load starts a new one
  // instead of joining the old.
  loading_.reset();
  loaded_.notify_all();
  if (flight->error) std::rethrow_exception(flight->error);
}

void KokoroAneModelStore::performLoad(std::stop_token stop) {
  if (version_ == KokoroAneVersion::v3) return performLoadV3(stop);
  const bool float32 = vocoderPrecision_ == KokoroAneVocoderPrecision::float32;
  std::set<std::string> additional;
  if (float32) additional.insert(std::string(ModelNames::KokoroAne::vocoderFloat32));
  const fs::path folder = D::ensureModels(variant_, directory_, additional);

  logger_.info("Loading 7 KokoroAne CoreML models from " + folder.string() + "...");
  const auto started = std::chrono::steady_clock::now();
  // Collected locally and published in one step at the end, so a failure at a later stage leaves
  // no partial set in the store.
  std::map<KokoroAneStage, ModelPtr> loaded;
  for (const auto stage : kokoroAneStage::allCases) {
    // Only the vocoder has a float32 bundle; the other stages keep their regular file in either
    // precision.
    const std::string file = stage == KokoroAneStage::vocoder && float32
                                 ? std::string(ModelNames::KokoroAne::vocoderFloat32)
                                 : std::string(kokoroAneStage::bundleName(stage));
    std::error_code error;
    // A lookup error also counts as missing, and the exception names the file that was actually
    // wanted.
    if (!fs::exists(folder / file, error)) throw KokoroAneError::modelNotLoaded(file);
    ml::ModelConfiguration configuration;
    configuration.computeUnits = computeUnits_.forStage(stage);
    configuration.allowLowPrecisionAccumulationOnGPU = true;
    const auto stageStarted = std::chrono::steady_clock::now();
    loaded[stage] = loader_.load(folder / file, configuration);
    logger_.info("  loaded " + std::string(kokoroAneStage::bundleName(stage)) + " in " +
                 fixed(millisecondsSince(stageStarted), 2) + " ms");
  }
  logger_.info("All 7 KokoroAne models loaded in " + fixed(millisecondsSince(started) / 1000, 3) + "s");
  auto vocab = std::make_shared<const KokoroAneVocab>(KokoroAneVocab::load(folder / "vocab.json"));
  logger_.info("Loaded vocab (" + std::to_string(vocab->map().size()) + " entries)");
  {
    // Checked under the lock, so a cleanup that ran during the load is never undone by it.
    std::lock_guard lock(mutex_);
    if (stop.stop_requested()) throw quillory::CancelledError();
    models_ = std::move(loaded);
    vocab_ = std::move(vocab);
    repoDirectory_ = folder;
  }
  // Has to follow the block above: voicePack reads the repository folder published there and locks
  // mutex_ itself. Loading the default voice here spares the first synthesis the wait.
  voicePack(std::string(kokoroAneVariant::defaultVoice(variant_)));
}

void KokoroAneModelStore::performLoadV3(std::stop_token stop) {
  namespace V3 = KokoroAneV3Assets;
  // The unsupported combinations are refused before anything is downloaded.
  if (systemVersion_.major < 15) throw KokoroAneError::inputProcessingFailed("ANE-v3 requires macOS 15 / iOS 18 or newer");
  V3::validateVariant(variant_);
  if (vocoderPrecision_ != KokoroAneVocoderPrecision::float16) {
    throw KokoroAneError::inputProcessingFailed("ANE-v3 does not support the fp32 vocoder yet (#1135)");
  }
  // Compares the complete routing, so a custom mix that differs from these three in one stage is
  // refused as well.
  if (computeUnits_ != KokoroAneComputeUnits::defaultUnits(systemVersion_) &&
      computeUnits_ != KokoroAneComputeUnits::aneTailGpu() && computeUnits_ != KokoroAneComputeUnits::aneTailCpu()) {
    throw KokoroAneError::inputProcessingFailed("ANE-v3 supports the default, aneTailGpu or aneTailCpu routing only");
  }
  // The decoder assets are requested only when the tail runs on CPU and GPU.
  const bool includeDecoders = computeUnits_.tail == ComputeUnits::cpuAndGPU;
  const fs::path root = V3::ensureAssets(variant_, directory_, includeDecoders, stop);
  auto vocab = std::make_shared<const KokoroAneVocab>(KokoroAneVocab::load(root / "vocab.json"));
  const std::string voice(kokoroAneVariant::defaultVoice(variant_));
  // Loaded directly and not through voicePack, which needs the repository folder that is set only
  // at the end of this method.
  auto pack = std::make_shared<const KokoroAneVoicePack>(KokoroAneVoicePack::load(V3::ensureVoice(voice, variant_, root, stop)));
  logger_.info("Loading the ANE-v3 pipeline from " + root.string() + "...");
  auto pipeline = std::make_shared<KokoroAneV3Pipeline>(root / "base", root / "fast", root / "decoder", computeUnits_, loader_);
  std::lock_guard lock(mutex_);
  // Checked under the same lock that cleanup holds. A cleanup during the load therefore either
  // stops the publication here or comes later and clears what was published.
  if (stop.stop_requested()) throw quillory::CancelledError();
  v3Pipeline_ = std::move(pipeline);
  vocab_ = std::move(vocab);
  voicePacks_[voice] = std::move(pack);
  repoDirectory_ = root;
}

KokoroAneSynthesisResult KokoroAneModelStore::synthesizeV3(const std::vector<std::int32_t>& inputIds,
                                                           std::span<const float> styleS,
                                                           std::span<const float> styleTimbre,
                                                           const std::vector<KokoroAnePauses::Span>& pauses, float speed,
                                                           std::stop_token stop) {
  std::shared_ptr<KokoroAneV3Pipeline> pipeline;
  {
    std::lock_guard lock(mutex_);
    // Holding its own reference lets this synthesis finish even if cleanup drops the store's
    // pipeline in the meantime.
    pipeline = v3Pipeline_;
  }
  if (!pipeline) throw KokoroAneError::modelNotLoaded("ANE-v3");
  // The timbre part goes first and the other style part after it, the reverse of the parameter
  // order. Swapping them would still pass the size check below.
  std::vector<float> style(styleTimbre.begin(), styleTimbre.end());
  style.insert(style.end(), styleS.begin(), styleS.end());
  const bool idsValid = inputIds.size() >= 2 && inputIds.size() <= static_cast<std::size_t>(C::maxInputTokens) &&
                        std::all_of(inputIds.begin(), inputIds.end(), [](std::int32_t id) { return id >= 0 && id < C::vocabularySize; });
  // Only the combined length is checked, not how it is divided between the two spans. One NaN or
  // infinite value is enough to reject the input.
  const bool styleValid = style.size() == 256 && std::all_of(style.begin(), style.end(), [](float v) { return std::isfinite(v); });
  const bool speedValid = std::isfinite(speed) && speed >= C::minSpeed && speed <= C::maxSpeed;
  if (!idsValid || !styleValid || !speedValid) {
    throw KokoroAneV3Error::invalidInput("Expected 2...512 valid tokens, finite 256-value style and positive speed");
  }
  KokoroAneV3Pipeline::Output output;
  {
    // The pipeline's own lock lets one synthesis run at a time. mutex_ is not held here, so the
    // store's other methods don't wait for the audio.
    std::lock_guard running(pipeline->lock);
    output = pipeline->synthesize(inputIds, style, pauses, speed, stop);
  }
  // A stage that reported no time counts as zero.
  const auto timing = [&](const std::string& key) {
    const auto found = output.timings.find(key);
    return found == output.timings.end() ? 0.0 : found->second;
  };
  KokoroAneSynthesisResult result;
  // Albert and the decoder may report several entries, which are added up: "Albert_a" with 3 ms
  // and "Albert_b" with 4 ms give 7 ms. The other stages are looked up by their exact name.
  for (const auto& [key, ms] : output.timings) {
    if (key == "Albert" || key.starts_with("Albert_")) result.timings.albert += ms;
    if (key.starts_with("Decoder_")) result.timings.decoder += ms;
  }
  result.timings.postAlbert = timing("PostAlbert");
  result.timings.alignment = timing("Alignment");
  result.timings.prosody = timing("Prosody");
  result.timings.noise = timing("Noise");
  result.timings.vocoder = timing("Vocoder");
  result.timings.tail = timing("Tail");
  result.timings.nativeSource = timing("NativeSource");
  result.timings.generator = timing("SourceGenerator");
  result.samples = std::move(output.samples);
  result.sampleRate = C::sampleRate;
  result.encoderTokens = static_cast<int>(inputIds.size());
  result.acousticFrames = output.acousticFrames;
  result.inputIds = inputIds;
  result.predictedDurations = std::move(output.predictedDurations);
  result.usedFastVocoder = output.usedFastVocoder;
  return result;
}

// Throws before a load and after cleanup, and also on a version 3 store, whose load fills the
// pipeline and leaves this map empty.
KokoroAneModelStore::ModelPtr KokoroAneModelStore::model(KokoroAneStage stage) const {
  std::lock_guard lock(mutex_);
  const auto found = models_.find(stage);
  if (found == models_.end()) throw KokoroAneError::modelNotLoaded(std::string(kokoroAneStage::bundleName(stage)));
  return found->second;
}

std::shared_ptr<const KokoroAneVocab> KokoroAneModelStore::vocabulary() const {
  std::lock_guard lock(mutex_);
  if (!vocab_) throw KokoroAneError::modelNotLoaded("vocab.json");
  return vocab_;
}

std::optional<fs::path> KokoroAneModelStore::repoFolder() const {
  std::lock_guard lock(mutex_);
  return repoDirectory_;
}

// Looks in the cache, then fetches and parses without the lock, then stores. Two callers asking
// for the same new voice may both load it; the later one replaces the cached entry, while the
// earlier caller's pack stays valid through its own pointer.
std::shared_ptr<const KokoroAneVoicePack> KokoroAneModelStore::voicePack(const std::string& name) {
  fs::path folder;
  {
    std::lock_guard lock(mutex_);
    if (const auto found = voicePacks_.find(name); found != voicePacks_.end()) return found->second;
    // The folder is known only after a load, so a voice that isn't cached can't be fetched before
    // one.
    if (!repoDirectory_) throw KokoroAneError::modelNotLoaded("voice pack (repo not initialized)");
    folder = *repoDirectory_;
  }
  const fs::path file = version_ == KokoroAneVersion::v3 ? KokoroAneV3Assets::ensureVoice(name, variant_, folder)
                                                         : D::ensureVoicePack(name, folder, variant_);
  auto pack = std::make_shared<const KokoroAneVoicePack>(KokoroAneVoicePack::load(file));
  {
    std::lock_guard lock(mutex_);
    voicePacks_[name] = pack;
  }
  logger_.info("Loaded voice pack '" + name + "'");
  return pack;
}

void KokoroAneModelStore::cleanup() {
  std::lock_guard lock(mutex_);
  // Requested under the lock the load publishes under, so a load still running can't refill the
  // store after this call. Its callers receive the cancellation error.
  if (loading_) loadStop_.request_stop();
  models_.clear();
  v3Pipeline_.reset();
  voicePacks_.clear();
  vocab_.reset();
  repoDirectory_.reset();
  // The custom Mandarin lexicon is deliberately not among the fields reset here, so it applies
  // again to the next converter built.
  mandarinG2P_.reset();
  japaneseG2P_.reset();
  frenchG2P_.reset();
  spanishLexiconCache_.reset();
  spanishLexiconRetryAfter_.reset();
}

std::shared_ptr<const MandarinG2P> KokoroAneModelStore::mandarinG2PPipeline() {
  // Held for the whole build, so a second caller waits and then finds the finished converter
  // instead of building another. mutex_ is taken only briefly inside it.
  std::lock_guard building(frontEndMutex_);
  fs::path repo;
  MandarinCustomLexicon custom;
  {
    std::lock_guard lock(mutex_);
    if (mandarinG2P_) return mandarinG2P_;
    if (variant_ != KokoroAneVariant::mandarin) {
      throw KokoroAneError::inputProcessingFailed("Mandarin G2P requested on a non-mandarin store");
    }
    if (!repoDirectory_) throw KokoroAneError::modelNotLoaded("Mandarin G2P (repo not initialized)");
    repo = *repoDirectory_;
  }
  const fs::path assets = D::ensureMandarinG2P(repo);
  auto singleTable = MandarinPinyinDict::parseSingles(readBytes(assets / C::g2pPinyinSingleFile));
  auto phraseTable = MandarinPinyinDict::parsePhrases(readBytes(assets / C::g2pPinyinPhrasesFile));
  MandarinPinyinDict dict(std::move(phraseTable), std::move(singleTable));
  std::optional<MandarinJiebaHmm> jieba;
  // The HMM tables are optional. Without them, or if they can't be read or decoded, the converter
  // is built with no HMM, whereas a failure in the pinyin tables above ends the call.
  if (const auto hmmFolder = D::ensureMandarinJiebaHmm(repo)) {
    try {
      auto tables = MandarinJiebaHmmTables::decode(readBytes(*hmmFolder / C::jiebaHmmStartFile),
                                                   readBytes(*hmmFolder / C::jiebaHmmTransFile),
                                                   readBytes(*hmmFolder / C::jiebaHmmEmitFile));
      logger_.info("Loaded jieba HMM tables (emit chars=" + std::to_string(tables.emit.size()) + ")");
      jieba.emplace(std::move(tables));
    } catch (const std::exception& error) {
      logger_.warning(std::string("Jieba HMM tables failed to parse (") + error.what() +
                      "); HMM segmentation disabled.");
    }
  }
  const auto g2pw = loadMandarinG2pw(repo);
  // Counted before the dictionary is moved into the converter, for the log line at the end.
  const std::size_t phrases = dict.phrases.size();
  const std::size_t singles = dict.singles.size();
  const bool hasJieba = jieba.has_value();
  auto converter = std::make_shared<MandarinG2P>(std::move(dict), std::move(jieba), g2pw);
  std::shared_ptr<const MandarinG2P> result;
  {
    std::lock_guard lock(mutex_);
    // Read at the moment of publication. A lexicon set during the build is either picked up here
    // or, if set afterwards, applied to the published converter by the setter.
    converter->setCustomLexicon(mandarinCustomLexicon_);
    mandarinG2P_ = converter;
    result = mandarinG2P_;
  }
  logger_.info("Loaded Mandarin G2P (phrases=" + std::to_string(phrases) + ", singles=" + std::to_string(singles) +
               ", jieba=" + (hasJieba ? "true" : "false") + ", g2pw=" + (g2pw ? "on" : "off") + ")");
  return result;
}

// Returns null both when the assets are unavailable and when loading them fails, and the converter
// is then built without this model.
std::shared_ptr<const MandarinG2pwModel> KokoroAneModelStore::loadMandarinG2pw(const fs::path& repoDirectory) {
  const auto folder = D::ensureMandarinG2pw(repoDirectory);
  if (!folder) return nullptr;
  try {
    auto tokenizer = MandarinBertTokenizer::load(*folder / C::g2pwVocabFile);
    auto catalog = MandarinPolyphoneCatalog::parse(readBytes(*folder / C::g2pwPolyphonicCharsFile));
    ml::ModelConfiguration configuration;
    configuration.computeUnits = ml::ComputeUnits::cpuOnly;
    auto model = loader_.load(*folder / C::g2pwModelBundle, configuration);
    // Taken while the catalog is still intact, since it is moved into the model below. The count
    // lets the signature check compare the model with the catalog.
    const int labels = static_cast<int>(catalog.labels.size());
    // 512 applies when the check reports no length of its own.
    const int length = MandarinG2pwModel::validateSignature(*model, labels).value_or(512);
    return std::make_shared<const MandarinG2pwModel>(std::move(model), std::move(tokenizer), std::move(catalog), length);
  } catch (const std::exception& error) {
    logger_.warning(std::string("g2pW load failed (") + error.what() + ") \u2014 Mandarin G2P will run dict-only");
    return nullptr;
  }
}

std::shared_ptr<const JapaneseG2P> KokoroAneModelStore::japaneseG2PPipeline() {
  std::lock_guard building(frontEndMutex_);
  std::optional<fs::path> repo;
  {
    std::lock_guard lock(mutex_);
    if (japaneseG2P_) return japaneseG2P_;
    if (variant_ != KokoroAneVariant::japanese) {
      throw KokoroAneError::inputProcessingFailed("Japanese G2P requested on a non-japanese store");
    }
    repo = repoDirectory_;
  }
  // Works without a prior load: the folder is then derived from the configured directory, or from
  // the cache directory's models folder, plus the repository's folder name.
  if (!repo) {
    const fs::path root = directory_ ? *directory_ : TtsCacheDirectory::ensure() / D::modelsSubdirectory;
    repo = root / folderName(Repo::kokoroAneJa);
  }
  std::shared_ptr<const JapaneseG2P> converter = JapaneseG2P::load(D::ensureJapaneseG2P(*repo));
  {
    std::lock_guard lock(mutex_);
    japaneseG2P_ = converter;
  }
  logger_.info("Loaded Japanese G2P (MeCab + Cutlet)");
  return converter;
}

std::shared_ptr<FrenchG2P> KokoroAneModelStore::frenchG2PPipeline() {
  std::lock_guard building(frontEndMutex_);
  {
    std::lock_guard lock(mutex_);
    if (frenchG2P_) return frenchG2P_;
    if (variant_ != KokoroAneVariant::french) {
      throw KokoroAneError::inputProcessingFailed("French G2P requested on a non-french store");
    }
  }
  // The lexicon comes from the configured directory and not from the repository folder, so this
  // front end needs no loaded models.
  auto lexicon = KokoroAneLexicon::load(D::ensureLexiconCache(C::frenchLexiconCacheFile, directory_));
  const std::size_t entries = lexicon.lower().size();
  // The fallback holds the folder and the shared model, not the store; the multilingual models
  // are fetched only once a word misses the lexicon.
  auto model = MultilingualG2PModel::shared(directory_);
  FrenchG2P::Fallback fallback = [directory = directory_, model](const std::string& word,
                                                                 std::stop_token) -> std::optional<std::string> {
    D::ensureMultilingualG2PAssets(directory);
    const auto pieces = model->phonemize(word, MultilingualG2PLanguage::french);
    // No result is passed on as no value, which keeps it distinct from an empty pronunciation.
    if (!pieces) return std::nullopt;
    std::string joined;
    // The pieces are joined without a separator, so "b", "o" becomes "bo".
    for (const auto& piece : *pieces) joined += piece;
    return joined;
  };
  auto converter = std::make_shared<FrenchG2P>(std::move(lexicon), std::move(fallback));
  {
    std::lock_guard lock(mutex_);
    frenchG2P_ = converter;
  }
  logger_.info("Loaded French G2P (" + std::to_string(entries) + " lexicon entries)");
  return converter;
}

// Doesn't throw when the lexicon can't be loaded: the caller gets an empty one, and the failure is
// remembered for a while so that not every call tries the download again.
KokoroAneLexicon KokoroAneModelStore::spanishLexicon() {
  std::lock_guard building(frontEndMutex_);
  {
    std::lock_guard lock(mutex_);
    if (spanishLexiconCache_) return *spanishLexiconCache_;
    // During the pause the empty lexicon comes back at once, without a log entry.
    if (spanishLexiconRetryAfter_ && clock_.now() < *spanishLexiconRetryAfter_) return KokoroAneLexicon();
  }
  try {
    auto lexicon = KokoroAneLexicon::load(D::ensureLexiconCache(C::spanishLexiconCacheFile, directory_));
    logger_.info("Loaded Spanish lexicon (" + std::to_string(lexicon.lower().size()) + " exceptions)");
    std::lock_guard lock(mutex_);
    spanishLexiconCache_ = lexicon;
    return lexicon;
  } catch (const std::exception& error) {
    logger_.warning(std::string("Spanish lexicon unavailable (") + error.what() + "); using spelling rules only");
    std::lock_guard lock(mutex_);
    // Starts a pause of five minutes. After a failure at second 0, a call at second 299 still gets
    // the empty lexicon and one at second 300 tries again. A cleanup ends the pause early.
    spanishLexiconRetryAfter_ = clock_.now() + std::chrono::seconds(300);
    return KokoroAneLexicon();
  }
}

void KokoroAneModelStore::setMandarinCustomLexicon(MandarinCustomLexicon lexicon) {
  // Takes mutex_ alone, so setting a lexicon doesn't wait for a front-end build in progress.
  std::lock_guard lock(mutex_);
  // Kept even when no converter exists yet; the build reads it when it publishes one.
  mandarinCustomLexicon_ = std::move(lexicon);
  if (mandarinG2P_) {
    // A new converter with the new lexicon, so a conversion already running keeps its own.
    auto updated = std::make_shared<MandarinG2P>(*mandarinG2P_);
    updated->setCustomLexicon(mandarinCustomLexicon_);
    mandarinG2P_ = std::move(updated);
  }
}

}  // namespace sonwick
