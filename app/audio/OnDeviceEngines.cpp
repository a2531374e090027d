/*
 * Turns a recorded file into text with one of two model packages and keeps the last loaded set
 * with its folder, so the next take from that folder skips the load. In both wrappers transcribe
 * goes through load, which returns the kept set or builds a new one, and then recognises without
 * holding a mutex. loading_ serialises the loads and is taken before mutex_, which guards just the
 * kept pointer and folder. Exceptions from a package's load, download and transcribe calls come
 * back as AudioError values.
 */
#include "app/audio/OnDeviceEngines.h"

#include "platform/text/Unicode.h"

namespace quillory {

AudioError modelLoadError(const std::string& cause) {
  return AudioError::server(formatLocalized("Could not load the downloaded model: %@", {cause}));
}

ParakeetEngine::ParakeetEngine(std::shared_ptr<ParakeetPackage> package) : package_(std::move(package)) {}

// Takes no lock and leaves the kept set alone, so a trial load does not change what loadedFolder
// reports. Storing the result is the work of load.
std::variant<std::shared_ptr<ParakeetRecognizer>, AudioError> ParakeetEngine::makeManager(
    const std::filesystem::path& folder) {
  try {
    return package_->load(folder);
  } catch (const std::exception& error) {
    return modelLoadError(error.what());
  }
}

std::variant<std::shared_ptr<ParakeetRecognizer>, AudioError> ParakeetEngine::load(const std::filesystem::path& folder) {
  // One load at a time: a transcription that arrives while a load of its folder runs takes the
  // loaded set instead of building a second one.
  std::lock_guard loading(loading_);
  {
    // Held for the comparison only, not for the build below, so unload and loadedFolder need not
    // wait for a slow load.
    std::lock_guard lock(mutex_);
    if (manager_ && loadedFolder_ == folder) return manager_;
  }
  auto made = makeManager(folder);
  if (auto* manager = std::get_if<std::shared_ptr<ParakeetRecognizer>>(&made)) {
    // Reached only on success: after a failed load the previous set and its folder stay in place.
    // Pointer and folder change under one lock, so the folder always names the set that is kept.
    std::lock_guard lock(mutex_);
    manager_ = *manager;
    loadedFolder_ = folder;
  }
  return made;
}

std::variant<std::string, AudioError> ParakeetEngine::transcribe(const std::filesystem::path& file,
                                                                 const std::filesystem::path& folder) {
  auto loaded = load(folder);
  if (auto* error = std::get_if<AudioError>(&loaded)) return *error;
  try {
    // The local variant holds its own reference, so an unload during the recognition does not
    // destroy the recogniser in use.
    std::string text = text::trimmed(std::get<0>(loaded)->transcribe(file));
    // Tested after trimming, so a result of nothing but blanks also counts as an empty recording.
    if (text.empty()) return AudioError::emptyRecording();
    return text;
  } catch (const std::exception& error) {
    return AudioError::server(error.what());
  }
}

std::optional<AudioError> ParakeetEngine::downloadModels(const std::filesystem::path& folder, std::stop_token stop) {
  try {
    package_->download(folder, stop);
    return std::nullopt;
  } catch (const std::exception& error) {
    return AudioError::server(error.what());
  }
}

// Drops only the engine's reference; a transcription still running keeps its set alive until it
// ends. The package stays, so the next load builds a new set.
void ParakeetEngine::unload() {
  std::lock_guard lock(mutex_);
  manager_.reset();
  loadedFolder_.reset();
}

std::optional<std::filesystem::path> ParakeetEngine::loadedFolder() const {
  std::lock_guard lock(mutex_);
  return loadedFolder_;
}

WhisperEngine::WhisperEngine(std::shared_ptr<WhisperPackage> package) : package_(std::move(package)) {}

std::variant<std::shared_ptr<WhisperPipeline>, AudioError> WhisperEngine::makePipeline(
    const std::filesystem::path& folder, const std::filesystem::path& downloadBase) {
  try {
    return package_->load(folder, downloadBase);
  } catch (const std::exception& error) {
    return modelLoadError(error.what());
  }
}

// Works as ParakeetEngine::load does. The kept pipeline is matched by folder alone; downloadBase
// matters only when a pipeline is built.
std::variant<std::shared_ptr<WhisperPipeline>, AudioError> WhisperEngine::load(
    const std::filesystem::path& folder, const std::filesystem::path& downloadBase) {
  std::lock_guard loading(loading_);
  {
    std::lock_guard lock(mutex_);
    if (pipeline_ && loadedFolder_ == folder) return pipeline_;
  }
  auto made = makePipeline(folder, downloadBase);
  if (auto* pipeline = std::get_if<std::shared_ptr<WhisperPipeline>>(&made)) {
    std::lock_guard lock(mutex_);
    pipeline_ = *pipeline;
    loadedFolder_ = folder;
  }
  return made;
}

// Exactly one of the two fields is set: "de" gives language "de" with detection off, while "auto"
// turns detection on and leaves language without a value.
WhisperDecodingOptions WhisperEngine::decodingOptions(const std::string& language) {
  WhisperDecodingOptions options;
  if (language == "auto") {
    options.detectLanguage = true;
  } else {
    options.language = language;
  }
  return options;
}

std::variant<WhisperEngine::Transcription, AudioError> WhisperEngine::transcribe(
    const std::filesystem::path& file, const std::filesystem::path& folder,
    const std::filesystem::path& downloadBase, const std::string& language,
    const std::optional<std::string>& prompt, double duration) {
  auto loaded = load(folder, downloadBase);
  if (auto* error = std::get_if<AudioError>(&loaded)) return *error;
  std::shared_ptr<WhisperPipeline> pipeline = std::get<0>(loaded);
  WhisperDecodingOptions options = decodingOptions(language);
  // Without a tokenizer, or with no prompt text, promptTokens stays unset and the transcription
  // runs without a prompt.
  if (prompt && !prompt->empty() && pipeline->hasTokenizer()) {
    std::vector<int> tokens;
    int special = pipeline->specialTokenBegin();
    for (int token : pipeline->encode(" " + text::trimmed(*prompt))) {
      // Ids from specialTokenBegin upwards are control tokens, not words, and are left out: with a
      // limit of 100, the ids 7, 100, 42 become 7, 42.
      if (token < special) tokens.push_back(token);
    }
    options.promptTokens = tokens;
    options.usePrefillPrompt = true;
  }
  std::vector<WhisperResult> results;
  try {
    results = pipeline->transcribe(file.string(), options);
  } catch (const std::exception& error) {
    return AudioError::server(error.what());
  }
  std::string joined;
  std::vector<DecodedSpan> spans;
  // The texts are joined with one space between results, while the segments of all results go into
  // a single list for the blank-time sum.
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (i > 0) joined += " ";
    joined += results[i].text;
    for (const WhisperSegment& segment : results[i].segments) {
      spans.push_back({double(segment.start), double(segment.end), segment.text, double(segment.noSpeechProb)});
    }
  }
  std::string text = text::trimmed(joined);
  // Returns before the blank time is worked out, so a Transcription never carries empty text.
  if (text.empty()) return AudioError::emptyRecording();
  return Transcription{text, DecodedSpan::blankSeconds(spans, duration)};
}

void WhisperEngine::unload() {
  std::lock_guard lock(mutex_);
  pipeline_.reset();
  loadedFolder_.reset();
}

std::optional<std::filesystem::path> WhisperEngine::loadedFolder() const {
  std::lock_guard lock(mutex_);
  return loadedFolder_;
}

}  // namespace quillory
