/*
 * Runs the speech-to-text loop for one array of samples. run() owns the seek position: the seeker,
 * the word timings and the options each propose where the next window starts, and a last check
 * makes sure it lies further on. decodeWindow() turns one window's encoder output into tokens,
 * repeating the decode at higher temperatures while the result asks for it. Both add to the task's
 * timings, and both use one DecodingInputs that has to be reset between attempts and windows.
 * finalizeTranscriptionResult() builds the plain text from the tokens gathered along the way.
 */
#include "whisper/pipeline/TranscribeTask.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <span>

#include "platform/errors/DomainError.h"
#include "whisper/core/Constants.h"
#include "whisper/core/Logging.h"
#include "whisper/core/Signposts.h"
#include "whisper/core/TextUtilities.h"
#include "whisper/core/WhisperError.h"

namespace murmel {

namespace ml = quillory::ml;
using Clock = std::chrono::steady_clock;

namespace {

// Seconds on the steady clock, so a change of the system time can't distort a step's duration.
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Cancellation leaves by exception, so a stopped run returns no partial result. run() calls this
// between its steps, and the longer calls are also handed the token itself.
void checkStop(const std::stop_token& stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
}

// For the log only: ids become a quoted list such as ["<|startoftranscript|>", "<|en|>"], and an
// id the tokenizer has no token for shows as "".
std::string tokenTexts(const WhisperTokenizer& tokenizer, const std::vector<std::int64_t>& ids) {
  std::string list = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    list += (i ? ", \"" : "\"") + tokenizer.convertIdToToken(ids[i]).value_or("") + "\"";
  }
  return list + "]";
}

}  // namespace

// A null progress or audio processor is replaced by a default one. The other collaborators are
// stored as given and used without a check, except the tokenizer, which run() tests first.
TranscribeTask::TranscribeTask(TranscriptionTimings currentTimings, std::shared_ptr<Progress> progress,
                               std::shared_ptr<AudioProcessing> audioProcessor, std::shared_ptr<AudioEncoding> audioEncoder,
                               std::shared_ptr<FeatureExtracting> featureExtractor,
                               std::shared_ptr<SegmentSeeking> segmentSeeker, std::shared_ptr<TextDecoding> textDecoder,
                               std::shared_ptr<const WhisperTokenizer> tokenizer)
    : timings_(currentTimings),
      progress_(progress ? std::move(progress) : std::make_shared<Progress>()),
      audioProcessor_(audioProcessor ? std::move(audioProcessor) : std::make_shared<AudioProcessor>()),
      audioEncoder_(std::move(audioEncoder)),
      featureExtractor_(std::move(featureExtractor)),
      segmentSeeker_(std::move(segmentSeeker)),
      textDecoder_(std::move(textDecoder)),
      tokenizer_(std::move(tokenizer)) {}

// The audio is taken by reference and read in place, so it must stay alive and unchanged until the
// call returns. The decoder inputs, the detected language and the collected segments live across
// all clips, while the timings are members and keep adding up on top of those passed to the
// constructor.
std::shared_ptr<TranscriptionResult> TranscribeTask::run(const std::vector<float>& audioArray,
                                                         const std::optional<DecodingOptions>& decodeOptions,
                                                         const ProgressCallback& callback, std::stop_token stop) {
  if (!tokenizer_) throw WhisperError::tokenizerUnavailable();
  const auto interval = transcribeTaskSignposter().interval("TranscribeAudio");
  const WhisperTokenizer& tok = *tokenizer_;
  const SpecialTokens& special = tok.specialTokens();
  // Keeps an earlier start handed in with the timings, so that fullPipeline can include work done
  // before this task.
  timings_.pipelineStart = std::min(timings_.pipelineStart, absoluteTime());
  {
    const std::time_t now = std::time(nullptr);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", std::gmtime(&now));
    Logging::debug(std::string("Starting pipeline at: ") + text);
  }
  DecodingOptions options = decodeOptions.value_or(DecodingOptions{});
  // The caller's own verbose value is overridden: whether logging is enabled decides.
  options.verbose = Logging::enabled();
  std::optional<std::string> detectedLanguage;
  const auto sampleCount = static_cast<std::int64_t>(audioArray.size());
  // Audio before the first clip isn't counted as input: 5 s with a first clip timestamp of 2 gives
  // 3 s. Later clip bounds don't change the figure.
  const double firstClip = decodeOptions && !decodeOptions->clipTimestamps.empty() ? decodeOptions->clipTimestamps.front() : 0.0;
  timings_.inputAudioSeconds = double(sampleCount) / 16000.0 - firstClip;
  std::vector<TranscriptionSegment> allSegments;
  std::vector<std::int64_t> allTokens;

  const double initStart = absoluteTime();
  // Made once and reused for every window. The prompt starts as the single start token, and the
  // prefill below extends it when the options ask for that.
  DecodingInputs inputs = textDecoder_->prepareDecoderInputs({special.startOfTranscriptToken});
  timings_.decodingInit = absoluteTime() - initStart;
  Logging::debug("Decoder init time: " + shortest(timings_.decodingInit));
  if (options.usePrefillPrompt) textDecoder_->prefillDecoderInputs(inputs, options);
  Logging::debug("Prefill prompt: " + tokenTexts(tok, inputs.initialPrompt));

  const auto clips = options.seekClipRanges(sampleCount);
  {
    std::string list = "[";
    for (std::size_t i = 0; i < clips.size(); ++i) {
      list += (i ? ", (" : "(") + std::to_string(clips[i].first) + ", " + std::to_string(clips[i].second) + ")";
    }
    Logging::debug("Decoding seek clips: " + list + "]");
  }
  // Progress is counted in samples. The total uses the clip ends as requested, before they are cut
  // to the audio, so the loop may stop short of it.
  std::int64_t total = 0;
  for (const auto& [start, end] : clips) total += end - start;
  progress_->setTotalUnitCount(total);

  const double loopStart = absoluteTime();
  ml::MultiArray windowAudio;
  const std::int64_t resetContext = decodeOptions ? decodeOptions->sampleLength : Constants::maxTokenContext;
  for (const auto& [clipStart, rawClipEnd] : clips) {
    // Clips are kept inside the audio so that no window reads past it.
    const std::int64_t clipEnd = std::min(rawClipEnd, sampleCount);
    std::int64_t seek = std::max<std::int64_t>(0, clipStart);
    // The count reached before this clip. Each window sets progress as this base plus its distance
    // into the clip, so nothing is added twice.
    const std::int64_t previousProgress = progress_->completedUnitCount();
    const std::int64_t windowSize = featureExtractor_->windowSamples().value_or(Constants::defaultWindowSamples);
    // No window starts within this margin of the clip's end. With a windowClipTime of 1 the margin
    // is 16000 samples: 17600 samples of audio give a limit of 1600 and one window, 16000 give a
    // limit of 0 and none.
    const auto endMargin = static_cast<std::int64_t>(options.windowClipTime * 16000.0f);
    const std::int64_t limit = clipEnd - endMargin;
    while (seek < limit) {
      // The window ends at whichever comes first: the model's size, the end of the audio or the
      // end of the clip. A 5 s clip therefore gives 80000 samples, which are padded below.
      const std::int64_t segmentSize = std::min({windowSize, sampleCount - seek, clipEnd - seek});
      const float timeOffset = static_cast<float>(seek) / 16000.0f;
      const float endOffset = static_cast<float>(seek + segmentSize) / 16000.0f;
      Logging::debug("Decoding Seek: " + std::to_string(seek) + " (" + format("%.2f", timeOffset) + "s)");
      Logging::debug("Decoding Window Size: " + std::to_string(segmentSize) + " (" +
                     format("%.2f", endOffset - timeOffset) + "s)");

      const auto audioStart = Clock::now();
      const std::span<const float> window(audioArray.data() + seek, static_cast<std::size_t>(segmentSize));
      // A whole window is read where it lies; a shorter one is padded into one array that serves
      // every such window, unless something still holds the last one.
      ml::MultiArray padded;
      if (segmentSize == windowSize) {
        // The wrapped array points into the caller's samples, and the const_cast only satisfies
        // the parameter type. Nothing after this may write to it or keep it longer than the audio
        // lives.
        padded = ml::MultiArray::wrap(const_cast<float*>(window.data()), window.size_bytes(), {windowSize},
                                      ml::ElementType::float32, {1}, nullptr);
      } else {
        // The first short window lands here because the empty array has the wrong count. Later
        // ones can reuse it because padded is declared inside the loop, so its reference is gone
        // by the next pass; a remaining second owner means the samples are still in use and must
        // not be overwritten.
        if (windowAudio.count() != windowSize || windowAudio.owner().use_count() != 1) {
          windowAudio = ml::MultiArray({windowSize}, ml::ElementType::float32);
        }
        if (!audioProcessor_->padOrTrim(window, 0, windowAudio)) throw WhisperError::transcriptionFailed("Audio samples are nil");
        padded = windowAudio;
      }
      // The hook sees the samples just before the features are computed, and its time counts as
      // audio processing.
      windowPreprocess(padded, seek, segmentSize);
      timings_.audioProcessing += since(audioStart);
      timings_.totalAudioProcessingRuns += 1;
      checkStop(stop);

      const auto melStart = Clock::now();
      auto features = featureExtractor_->logMelSpectrogram(padded, stop);
      if (!features) throw WhisperError::transcriptionFailed("Mel output is nil");
      timings_.logmels += since(melStart);
      timings_.totalLogmelRuns += 1;
      checkStop(stop);

      const auto encodeStart = Clock::now();
      auto encoded = audioEncoder_->encodeFeatures(*features, stop);
      if (!encoded) throw WhisperError::transcriptionFailed("Encoder output is nil");
      timings_.encoding += since(encodeStart);
      timings_.totalEncodingRuns += 1;

      Logging::info("Decoding " + format("%.2f", timeOffset) + "s - " + format("%.2f", endOffset) + "s");
      const auto windowId = static_cast<std::int64_t>(timings_.totalDecodingWindows - timings_.totalDecodingFallbacks);
      ProgressCallback forwarder;
      if (callback) {
        // Reports arrive const, so a copy gets the window id. The callback's answer is passed back
        // unchanged, which lets a false end the window early.
        forwarder = [callback, windowId](const TranscriptionProgress& report) {
          TranscriptionProgress copy = report;
          copy.windowId = windowId;
          return callback(copy);
        };
      }
      checkStop(stop);
      const DecodingResult result = decodeWindow(*encoded, options, inputs, detectedLanguage, forwarder, stop);

      const auto windowingStart = Clock::now();
      // The number of segments so far is passed as the first id, so ids run on across windows
      // instead of starting again at 0.
      auto [newSeek, segments] = segmentSeeker_->findSeekPointAndSegments(
          result, options, static_cast<std::int64_t>(allSegments.size()), seek, segmentSize, 16000,
          special.timeTokenBegin, special.specialTokenBegin, tok);
      // The seeker may not move the position backwards.
      std::int64_t nextSeek = std::max(seek, newSeek);

      // Word timings need the alignment weights from the decoder's cache. Without them the
      // seeker's own segments and seek stand.
      if (options.wordTimestamps && result.cache && result.cache->alignmentWeights) {
        const auto wordStart = Clock::now();
        auto withWords = segmentSeeker_->addWordTimestamps(
            segments.value_or(std::vector<TranscriptionSegment>{}), *result.cache->alignmentWeights, tok, seek, segmentSize,
            Constants::defaultPrependPunctuations, Constants::defaultAppendPunctuations,
            static_cast<float>(double(seek) / 16000.0), options, timings_);
        timings_.decodingWordTimestamps += since(wordStart);
        timings_.totalTimestampAlignmentRuns += 1;
        if (!withWords) {
          // No word timings at all means the window counts as having no segments, even if the
          // seeker found some.
          segments.reset();
        } else {
          std::vector<TranscriptionSegment> kept;
          for (auto& s : *withWords) {
            // A segment without length is dropped here, before the seek is taken from the last
            // one, so it can't move the window.
            if (s.end > s.start) kept.push_back(std::move(s));
          }
          // Segment times count from the start of the audio, so an end of 35.0 s becomes sample
          // 560000. The max lets word timings push the seek further but never pull it back.
          if (!kept.empty()) nextSeek = std::max(nextSeek, static_cast<std::int64_t>(kept.back().end * 16000.0f));
          segments = std::move(kept);
        }
        if (options.verbose && segments) {
          std::string lines = "Word timestamps:";
          for (const auto& s : *segments) {
            for (const auto& w : s.words.value_or(std::vector<WordTiming>{})) {
              lines += "\n[" + format("%.3g", w.start) + " -> " + format("%.3g", w.end) + "] prob: " + shortest(w.probability) +
                       ", word: " + w.word;
            }
          }
          Logging::debug(lines);
        }
      }
      // The cap comes after every proposal above and before the check below. A cap of 0 puts the
      // next seek back on the current one, and the check then moves it on by the whole segment.
      if (options.maxWindowSeek) nextSeek = std::min(nextSeek, seek + *options.maxWindowSeek);
      // A window always moves the seek forward, also when the model answers with a timestamp at
      // or before the window's start.
      if (nextSeek <= seek) nextSeek = seek + std::max<std::int64_t>(1, segmentSize);

      // A window without segments only moves the seek: it reports nothing to the segment callback,
      // isn't counted as a decoded window and leaves progress as it was.
      if (!segments) {
        seek = nextSeek;
        continue;
      }
      // The seek is still the window's own start here, as the hook expects. What the hook returns
      // replaces the segments for the log, the callback and the result.
      auto windowSegments = windowPostProcess(seek, segmentSize, std::move(*segments));
      if (options.verbose) {
        std::string lines = "Segments for window:";
        for (const auto& s : windowSegments) {
          lines += "\n[" + format("%.2f", s.start) + " --> " + format("%.2f", s.end) + "] " + s.text;
        }
        Logging::debug(lines);
      }
      // Called once per window with all of its segments, on the thread running the task, so a slow
      // callback holds up the next window.
      if (segmentDiscoveryCallback) segmentDiscoveryCallback(windowSegments);
      for (const auto& s : windowSegments) {
        allTokens.insert(allTokens.end(), s.tokens.begin(), s.tokens.end());
        allSegments.push_back(s);
      }
      timings_.decodingWindowing += since(windowingStart);
      timings_.totalDecodingWindows += 1;
      // Clears the state this window left in the inputs, so that the next one starts afresh from
      // the prompt.
      inputs.reset(resetContext);
      // The next seek can lie past the clip, so it is cut to the clip's end before it is counted.
      // One 5 s clip whose window runs to the end gives 0 + 80000 - 0.
      progress_->setCompletedUnitCount(previousProgress + std::min(nextSeek, clipEnd) - clipStart);
      seek = nextSeek;
    }
  }
  // Covers what the loop leaves uncounted: the margin at a clip's end, windows without segments
  // and clips reaching past the audio.
  progress_->setCompletedUnitCount(progress_->totalUnitCount());
  timings_.decodingLoop = absoluteTime() - loopStart;
  timings_.fullPipeline = absoluteTime() - timings_.pipelineStart;
  return finalizeTranscriptionResult(allTokens, allSegments, detectedLanguage, timings_);
}

// Tries the temperatures in order and returns the first result that needs no fallback. If every
// attempt asks for one, the last result is returned all the same, so the caller can't take a
// returned result as having passed the thresholds.
DecodingResult TranscribeTask::decodeWindow(const ml::MultiArray& encoderOutput, const DecodingOptions& options,
                                            DecodingInputs& inputs, std::optional<std::string>& detectedLanguage,
                                            const ProgressCallback& callback, std::stop_token stop) {
  const auto interval = transcribeTaskSignposter().interval("Decode");
  const WhisperTokenizer& tok = *tokenizer_;
  std::vector<float> temperatures;
  // The count is of extra attempts, so there is one more temperature than that: a temperature of
  // 0, an increment of 0.2 and a count of 2 give 0, 0.2 and 0.4. A negative count gives none, and
  // the method ends in decodingFailed.
  for (std::int64_t k = 0; k <= options.temperatureFallbackCount; ++k) {
    const float product = static_cast<float>(k) * options.temperatureIncrementOnFallback;
    temperatures.push_back(options.temperature + product);
  }
  {
    std::string list = "[";
    for (std::size_t i = 0; i < temperatures.size(); ++i) list += (i ? ", " : "") + shortest(temperatures[i]);
    Logging::debug("Decoding with temperatures " + list + "]");
  }
  std::optional<DecodingResult> result;
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    Logging::info("Decoding Temperature: " + shortest(temperatures[i]));
    const auto attemptStart = Clock::now();
    GreedyTokenSampler sampler(temperatures[i], tok.specialTokens().endToken, options);
    // The detected language goes into a copy, so options.language stays empty and the next attempt
    // or window detects again.
    DecodingOptions attemptOptions = options;
    if (textDecoder_->isModelMultilingual() && !options.language && options.detectLanguage) {
      std::optional<DecodingResult> detection;
      try {
        detection = textDecoder_->detectLanguage(encoderOutput, inputs, sampler, options, temperatures[i], stop);
      } catch (const quillory::CancelledError&) {
        // Must come before the general handler, which would otherwise take a cancellation for a
        // failed detection and carry on decoding.
        throw;
      } catch (const std::exception&) {
        detection.reset();
      }
      attemptOptions.language = detection ? std::optional(detection->language) : std::nullopt;
      // Overwrites what an earlier window found, so with detection on the last attempt decides the
      // language of the whole result. If detection failed, the decoded result's language fills the
      // gap below.
      detectedLanguage = attemptOptions.language;
      // The prompt was prefilled before the language was known, so it is built again with the
      // detected one.
      if (options.usePrefillPrompt) textDecoder_->prefillDecoderInputs(inputs, attemptOptions);
      Logging::debug("Prefill prompt updated to: " + tokenTexts(tok, inputs.initialPrompt));
      if (detection && detection->timings) {
        timings_.decodingPredictions += detection->timings->decodingPredictions;
        timings_.decodingSampling += detection->timings->decodingSampling;
      }
    }
    result = textDecoder_->decodeText(encoderOutput, inputs, sampler, attemptOptions, callback, stop);
    if (!detectedLanguage) detectedLanguage = result->language;
    if (result->timings) {
      const auto& t = *result->timings;
      // The minimum keeps the first token of the whole run; later windows and attempts can't
      // replace it.
      timings_.firstTokenTime = std::min(timings_.firstTokenTime, t.firstTokenTime);
      timings_.decodingPredictions += t.decodingPredictions;
      timings_.decodingFiltering += t.decodingFiltering;
      timings_.decodingSampling += t.decodingSampling;
      timings_.decodingKvCaching += t.decodingKvCaching;
      timings_.decodingNonPrediction += t.decodingNonPrediction;
      timings_.totalDecodingLoops += t.totalDecodingLoops;
      timings_.totalKVUpdateRuns += t.totalKVUpdateRuns;
    }
    if (!result->fallback || !result->fallback->needsFallback) break;
    timings_.decodingFallback += since(attemptStart);
    // The zero-based index of the failed attempt, set rather than added: after six failed attempts
    // it is 5, while the log line below counts from 1.
    timings_.totalDecodingFallbacks = static_cast<double>(i);
    // The next temperature must not continue from the tokens of the rejected attempt.
    inputs.reset(options.sampleLength);
    Logging::info("Fallback #" + std::to_string(i + 1) + " (" + result->fallback->fallbackReason + ")");
  }
  if (!result) throw WhisperError::decodingFailed("Decoding failed");
  return *result;
}

// Needs a tokenizer; run() has checked for one, any other caller must do so itself. The segments
// are passed on unchanged and keep their special tokens, only the joined text loses them. Without
// a language the result says "en".
std::shared_ptr<TranscriptionResult> TranscribeTask::finalizeTranscriptionResult(
    const std::vector<std::int64_t>& tokens, std::vector<TranscriptionSegment> segments,
    const std::optional<std::string>& language, const TranscriptionTimings& timings) const {
  std::vector<std::int64_t> text;
  for (auto t : tokens) {
    // Special and timestamp tokens have ids from specialTokenBegin upwards, so this one comparison
    // leaves just the spoken text.
    if (t < tokenizer_->specialTokens().specialTokenBegin) text.push_back(t);
  }
  return std::make_shared<TranscriptionResult>(trimmingSpacesAndTabs(tokenizer_->decode(text)), std::move(segments),
                                               language.value_or("en"), timings);
}

}  // namespace murmel
