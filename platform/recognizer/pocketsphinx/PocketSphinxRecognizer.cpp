#include "platform/recognizer/pocketsphinx/PocketSphinxRecognizer.h"
#include "platform/recognizer/SystemLocale.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/audio/AudioFile.h"
#include "platform/audio/Resampler.h"
#include "platform/log/Logger.h"

namespace quillory::recognizer {

namespace {

const Logger& log() {
  static const Logger logger("com.brindle", "recognizer");
  return logger;
}

std::string languageOf(const std::string& locale) {
  std::string language;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return language;
}

class Task final : public RecognitionTask {
 public:
  Task(WorkerPool& pool, std::filesystem::path model, std::filesystem::path file, RecognitionHandler handler) {
    stop_ = pool.submit([model = std::move(model), file = std::move(file),
                         handler = std::move(handler)](std::stop_token stop) {
      try {
        audio::DecodedAudio audio = audio::readAudioFile(file, 16000, 1, stop);
        std::vector<std::int16_t> pcm = audio::toInt16(audio.samples);
        std::vector<short> samples(pcm.begin(), pcm.end());
        std::string text = PocketSphinxRecognizer::recognizeSamples(model, samples, stop);
        if (stop.stop_requested()) {
          handler(std::nullopt, RecognitionError{"quillory.recognizer", 1, "Recognition was cancelled."});
          return;
        }
        handler(RecognitionResult{true, text}, std::nullopt);
      } catch (const audio::AudioCancelled&) {
        handler(std::nullopt, RecognitionError{"quillory.recognizer", 1, "Recognition was cancelled."});
      } catch (const std::exception& error) {
        handler(std::nullopt, RecognitionError{"quillory.recognizer", 2, error.what()});
      }
    });
  }
  // A task dropped early is cancelled; the recogniser's threads wind it down.
  ~Task() override { stop_.request_stop(); }
  void cancel() override { stop_.request_stop(); }

 private:
  std::stop_source stop_;
};

class EnglishRecognizer final : public LocaleRecognizer {
 public:
  EnglishRecognizer(std::filesystem::path model, WorkerPool& pool) : model_(std::move(model)), pool_(pool) {}
  bool isAvailable() const override {
    std::error_code ignored;
    return std::filesystem::exists(model_ / "en-us" / "mdef", ignored) &&
           std::filesystem::exists(model_ / "en-us.lm.bin", ignored) &&
           std::filesystem::exists(model_ / "cmudict-en-us.dict", ignored);
  }
  bool supportsOnDeviceRecognition() const override { return true; }
  std::unique_ptr<RecognitionTask> recognize(const std::filesystem::path& file,
                                             RecognitionHandler handler) override {
    return std::make_unique<Task>(pool_, model_, file, std::move(handler));
  }

 private:
  std::filesystem::path model_;
  WorkerPool& pool_;
};

}  // namespace

PocketSphinxRecognizer::PocketSphinxRecognizer(std::filesystem::path modelFolder)
    : modelFolder_(std::move(modelFolder)) {}

std::unique_ptr<LocaleRecognizer> PocketSphinxRecognizer::forLocale(const std::string& locale) {
  if (languageOf(locale) != "en") return nullptr;
  return std::make_unique<EnglishRecognizer>(modelFolder_, recognitions_);
}

std::string PocketSphinxRecognizer::currentLocale() {
  return spokenLocaleFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string PocketSphinxRecognizer::recognizeSamples(const std::filesystem::path& modelFolder,
                                                     const std::vector<short>& samples,
                                                     std::stop_token stop) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { err_set_logfp(nullptr); });
  std::string hmm = (modelFolder / "en-us").string();
  std::string lm = (modelFolder / "en-us.lm.bin").string();
  std::string dict = (modelFolder / "cmudict-en-us.dict").string();
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(),
                                 "-dict", dict.c_str(), nullptr);
  if (config == nullptr) throw std::runtime_error("the English speech model cannot be configured");
  ps_decoder_t* decoder = ps_init(config);
  if (decoder == nullptr) {
    cmd_ln_free_r(config);
    throw std::runtime_error("the English speech model cannot be loaded");
  }
  ps_start_utt(decoder);
  const std::size_t block = 4096;
  for (std::size_t at = 0; at < samples.size() && !stop.stop_requested(); at += block) {
    std::size_t count = std::min(block, samples.size() - at);
    ps_process_raw(decoder, samples.data() + at, count, FALSE, FALSE);
  }
  ps_end_utt(decoder);
  int32 score = 0;
  const char* hypothesis = ps_get_hyp(decoder, &score);
  std::string text = hypothesis != nullptr ? hypothesis : "";
  ps_free(decoder);
  cmd_ln_free_r(config);
  log().debug("recognised " + std::to_string(samples.size()) + " samples");
  return text;
}

}  // namespace quillory::recognizer
