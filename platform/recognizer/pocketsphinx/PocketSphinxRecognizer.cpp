/*
 * Turns a file of recorded English speech into text with PocketSphinx, on worker threads.
 * forLocale hands out a recogniser for English locales, and its recognize starts a Task whose job
 * decodes the file to 16 kHz mono, calls recognizeSamples and gives the handler a result or an
 * error. recognizeSamples takes a decoder from idle_, or loads one when none is idle, and puts it
 * back only when no utterance is open in it. A cancel travels as a stop token, which is looked at
 * between blocks of audio.
 */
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
#include "platform/library/LazyLibrary.h"
#include "platform/log/Logger.h"

namespace quillory::recognizer {

namespace {

// PocketSphinx (with the sphinxbase it depends on), opened at the first recognition rather than
// at the program's start.
namespace sphinx {
// The functions below are given library itself, not its result, so defining them at namespace
// scope does not by itself open anything; the static is built at the first call.
const LazyLibrary& library() {
  static const LazyLibrary opened({QUILLORY_POCKETSPHINX_SONAME});
  return opened;
}
// The type comes from PocketSphinx's own header through decltype, so calls are still checked by
// the compiler although the symbol is looked up by its name as text.
#define QUILLORY_SPHINX_FUNCTION(name) const LazyFunction<decltype(::name)> name{library, #name};
QUILLORY_SPHINX_FUNCTION(ps_free)
QUILLORY_SPHINX_FUNCTION(cmd_ln_free_r)
QUILLORY_SPHINX_FUNCTION(err_set_logfp)
QUILLORY_SPHINX_FUNCTION(cmd_ln_init)
QUILLORY_SPHINX_FUNCTION(ps_args)
QUILLORY_SPHINX_FUNCTION(ps_init)
QUILLORY_SPHINX_FUNCTION(ps_start_utt)
QUILLORY_SPHINX_FUNCTION(ps_process_raw)
QUILLORY_SPHINX_FUNCTION(ps_end_utt)
QUILLORY_SPHINX_FUNCTION(ps_get_hyp)
#undef QUILLORY_SPHINX_FUNCTION
}  // namespace sphinx

const Logger& log() {
  static const Logger logger("com.brindle", "recognizer");
  return logger;
}

// Lower-cases what stands before the first separator: "en_US.UTF-8" and "EN-gb" both give "en",
// and an empty locale gives an empty string. The cast to unsigned char is needed because tolower
// is undefined for negative char values.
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
  Task(WorkerPool& pool, PocketSphinxRecognizer& recognizer, std::filesystem::path file,
       RecognitionHandler handler) {
    // The job owns its copy of the file path and the handler and does not refer to the Task, so it
    // can finish after the Task is gone. The recogniser is held by reference and has to outlive
    // the job.
    stop_ = pool.submit([&recognizer, file = std::move(file), handler = std::move(handler)](std::stop_token stop) {
      try {
        audio::DecodedAudio audio = audio::readAudioFile(file, 16000, 1, stop);
        std::vector<std::int16_t> pcm = audio::toInt16(audio.samples);
        std::vector<short> samples(pcm.begin(), pcm.end());
        std::string text = recognizer.recognizeSamples(samples, stop);
        // An empty text may mean silence or a stop, so the token decides which. A stop that
        // arrives just after the text was finished is reported as cancelled too.
        if (stop.stop_requested()) {
          handler(std::nullopt, RecognitionError{"quillory.recognizer", 1, "Recognition was cancelled."});
          return;
        }
        handler(RecognitionResult{true, text}, std::nullopt);
      } catch (const audio::AudioCancelled&) {
        // Caught ahead of the general case, so that a stop while the file is being decoded gives
        // the same code 1 as a stop during recognition, not the code 2 of a failure.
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
  EnglishRecognizer(std::filesystem::path model, PocketSphinxRecognizer& recognizer, WorkerPool& pool)
      : model_(std::move(model)), recognizer_(recognizer), pool_(pool) {}
  // Looks for the same three model parts that takeDecoder loads. The error_code overload turns a
  // folder that cannot be examined into "not available" instead of an exception.
  bool isAvailable() const override {
    std::error_code ignored;
    return std::filesystem::exists(model_ / "en-us" / "mdef", ignored) &&
           std::filesystem::exists(model_ / "en-us.lm.bin", ignored) &&
           std::filesystem::exists(model_ / "cmudict-en-us.dict", ignored);
  }
  bool supportsOnDeviceRecognition() const override { return true; }
  std::unique_ptr<RecognitionTask> recognize(const std::filesystem::path& file,
                                             RecognitionHandler handler) override {
    return std::make_unique<Task>(pool_, recognizer_, file, std::move(handler));
  }

 private:
  std::filesystem::path model_;
  PocketSphinxRecognizer& recognizer_;
  WorkerPool& pool_;
};

}  // namespace

// Owns one loaded model. Either pointer may still be null when takeDecoder throws halfway through,
// so the destructor checks both.
struct PocketSphinxRecognizer::Decoder {
  cmd_ln_t* config = nullptr;
  ps_decoder_t* decoder = nullptr;
  ~Decoder() {
    if (decoder != nullptr) sphinx::ps_free(decoder);
    if (config != nullptr) sphinx::cmd_ln_free_r(config);
  }
};

PocketSphinxRecognizer::PocketSphinxRecognizer(std::filesystem::path modelFolder)
    : modelFolder_(std::move(modelFolder)) {}

PocketSphinxRecognizer::~PocketSphinxRecognizer() {
  if (!leaveDecoders_) return;
  recognitions_.shutdown();  // its recognitions give their decoders back
  // Never deleted: an ordinary static vector would free the decoders in its destructor at exit,
  // which is the work being avoided here.
  static auto* const left = new std::vector<std::unique_ptr<Decoder>>();
  // Locked only after the shutdown, because a job that is finishing needs this mutex in
  // returnDecoder.
  std::lock_guard lock(mutex_);
  for (auto& decoder : idle_) left->push_back(std::move(decoder));
}

// Hands over the decoder returned last, or loads a new one. The loading happens outside the lock,
// so another recognition can take or return a decoder meanwhile. The caller owns the result; if it
// is not given back, it is freed.
std::unique_ptr<PocketSphinxRecognizer::Decoder> PocketSphinxRecognizer::takeDecoder() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto decoder = std::move(idle_.back());
      idle_.pop_back();
      return decoder;
    }
  }
  static std::once_flag quiet;
  // A null log file silences the library's own output. It is a process-wide setting, so it is made
  // once, ahead of the first model load.
  std::call_once(quiet, [] { sphinx::err_set_logfp(nullptr); });
  std::string hmm = (modelFolder_ / "en-us").string();
  std::string lm = (modelFolder_ / "en-us.lm.bin").string();
  std::string dict = (modelFolder_ / "cmudict-en-us.dict").string();
  auto made = std::make_unique<Decoder>();
  // The arguments are name and value pairs closed by a null pointer. The paths are kept in named
  // strings so that their c_str() pointers stay valid during the call.
  made->config = sphinx::cmd_ln_init(nullptr, sphinx::ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                             dict.c_str(), nullptr);
  if (made->config == nullptr) throw std::runtime_error("the English speech model cannot be configured");
  made->decoder = sphinx::ps_init(made->config);
  if (made->decoder == nullptr) throw std::runtime_error("the English speech model cannot be loaded");
  log().debug("loaded the English speech model");
  return made;
}

// The decoder must not be inside an utterance: takeDecoder hands it to the next recognition as it
// is.
void PocketSphinxRecognizer::returnDecoder(std::unique_ptr<Decoder> decoder) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(decoder));
}

// Any English variant is accepted, "en_GB" as well as "en-US", and all get the same model. Whether
// its files exist is not checked here but in isAvailable.
std::unique_ptr<LocaleRecognizer> PocketSphinxRecognizer::forLocale(const std::string& locale) {
  if (languageOf(locale) != "en") return nullptr;
  return std::make_unique<EnglishRecognizer>(modelFolder_, *this, recognitions_);
}

std::string PocketSphinxRecognizer::currentLocale() {
  return spokenLocaleFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string PocketSphinxRecognizer::recognizeSamples(const std::vector<short>& samples, std::stop_token stop) {
  std::unique_ptr<Decoder> held = takeDecoder();
  // Loading a model can take long enough for a stop to arrive. The decoder has not been started
  // yet, so it can be kept.
  if (stop.stop_requested()) {
    returnDecoder(std::move(held));
    return {};
  }
  ps_decoder_t* decoder = held->decoder;
  if (sphinx::ps_start_utt(decoder) < 0) throw std::runtime_error("the English speech model cannot start");
  // About an eighth of a second of audio at a time, so that a stop is seen soon.
  const std::size_t block = 2048;
  // The last block is shortened to what is left: 5000 samples go in as 2048, 2048 and 904.
  for (std::size_t at = 0; at < samples.size() && !stop.stop_requested(); at += block) {
    std::size_t count = std::min(block, samples.size() - at);
    // The two FALSE arguments ask for the search to run as the audio arrives, and say that the
    // block is not the whole utterance.
    sphinx::ps_process_raw(decoder, samples.data() + at, count, FALSE, FALSE);
  }
  // Ending the utterance runs the final search passes, a good part of a second: a stopped
  // recognition skips them and drops its decoder, which is in the middle of an utterance.
  if (stop.stop_requested()) return {};
  sphinx::ps_end_utt(decoder);
  int32 score = 0;
  const char* hypothesis = sphinx::ps_get_hyp(decoder, &score);
  // Copied before the decoder goes back, since the hypothesis belongs to the decoder and another
  // thread may take it at once. No hypothesis becomes an empty text.
  std::string text = hypothesis != nullptr ? hypothesis : "";
  returnDecoder(std::move(held));
  log().debug("recognised " + std::to_string(samples.size()) + " samples");
  return text;
}

}  // namespace quillory::recognizer
