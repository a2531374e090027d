/*
 * Greedily turns a chunk of encoder frames into tokens, taking a decoder state and returning the
 * advanced one with tokens, timings and counters. Nothing is stored in the decoder until the
 * caller commits the result, so a chunk can be decoded and dropped. A run goes either frame by
 * frame or over windows of frames scored at once, and both share the same step, emission and
 * vocabulary re-pick. Input arrays and output backings are shared between runs, so two chunks must
 * not be decoded on one decoder at the same time.
 */
#include "speech/streaming/nemotron/NemotronMultilingualDecoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <unistd.h>

#include "platform/clock/Clock.h"
#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// These two values are also spelled out as 4.5 and 6.0 in the warning text of setCustomVocabulary,
// so a change here needs a change there.
constexpr float defaultBoost = 4.5f;
constexpr float heavyWeight = 6.0f;
const char* const noPathMessage = "No decode path: need a fused decoder_joint (B1/B3/B2) or bare decoder+joint";

// Folds a missing output and an invalid array into one empty result, so callers need a single test
// before reading.
std::optional<ml::MultiArray> output(const ml::DictionaryFeatureProvider& result, const std::string& name) {
  auto value = result.featureValue(name);
  return value && value->valid() ? value : std::nullopt;
}

// State outputs get no backing because their arrays live on: an emitted token's h and c become the
// next call's inputs, and a blank's are dropped in favour of the older ones. A reused backing
// would let a later prediction overwrite a state still in use.
bool isStateOutput(const std::string& name) {
  static const std::set<std::string> names{"h_out", "c_out", "cache_channel_out", "cache_time_out", "cache_len_out",
                                           "mel_cache_out"};
  return names.contains(name);
}

// Backings for every output of fixed shape other than the decoder state.
ml::PredictionOptions backingsFor(const ml::Model* model) {
  ml::PredictionOptions options;
  if (!model) return options;
  for (const auto& out : model->description().outputs) {
    if (isStateOutput(out.name) || out.shape.empty()) continue;
    // A dimension of zero or less gives no size to allocate in advance, so that output is left to
    // the model.
    if (std::any_of(out.shape.begin(), out.shape.end(), [](std::int64_t d) { return d <= 0; })) continue;
    options.outputBackings.emplace(out.name, ml::MultiArray(out.shape, out.elementType));
  }
  return options;
}

// Shortest text that reads back to the same float, always with a point or an exponent.
std::string floatText(float value) {
  std::array<char, 32> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  std::string text(buffer.data(), end);
  // The letters catch exponents as well as "nan" and "inf", which must not gain a suffix: 4
  // becomes "4.0", while 0.5 and 1e+20 stay as they are.
  if (text.find_first_of(".enai") == std::string::npos) text += ".0";
  return text;
}

// The first element of a [1, P, ...] array's dimension 1, as a new dense [1, P, 1] array.
ml::MultiArray denseFirstStep(const ml::MultiArray& source) {
  const std::int64_t width = source.shape()[1];
  ml::MultiArray out({1, width, 1}, ml::ElementType::float32);
  float* to = out.dataAs<float>();
  if (source.elementType() == ml::ElementType::float32) {
    const float* from = source.dataAs<const float>();
    // Neighbours in dimension 1 need not be adjacent: in a dense [1, P, 2] array the stride is 2,
    // so elements 0, 2, 4 and so on are read.
    const std::int64_t stride = source.strides()[1];
    for (std::int64_t i = 0; i < width; ++i) to[i] = from[i * stride];
  } else {
    for (std::int64_t i = 0; i < width; ++i) {
      // Unlike the float path, this one indexes with three coordinates and so needs an array of
      // rank 3.
      const std::array<std::int64_t, 3> index{0, i, 0};
      to[i] = static_cast<float>(source.at(index));
    }
  }
  return out;
}

// Messages of one kind of step: the per-frame loop's and the drain's differ.
struct StepMessages {
  const char* b3;
  const char* b2;
  const char* b1;
  const char* decoder;
  const char* joint;
};

constexpr StepMessages frameMessages{"B3+B1 fused decoder_joint_noencproj failed",
                                     "Triple-fused decoder_joint_argmax failed", "Fused decoder_joint failed",
                                     "Decoder failed", "Joint failed"};
constexpr StepMessages drainMessages{"Drain B3+B1 failed", "Drain B2 failed", "Drain B1 failed",
                                     "Drain decoder failed", "Drain joint failed"};

}  // namespace

NemotronDecoderCounters& NemotronDecoderCounters::operator+=(const NemotronDecoderCounters& other) {
  specWindowsTotal += other.specWindowsTotal;
  specWindowsAllBlank += other.specWindowsAllBlank;
  specWindowsHitNonBlank += other.specWindowsHitNonBlank;
  stepPredictions += other.stepPredictions;
  decNanos += other.decNanos;
  return *this;
}

// Output backings and reused inputs, made once per decoder.
struct NemotronMultilingualDecoder::Scratch {
  // Rewritten with the last token before each step that reuses it, whereas the length beside it
  // stays 1.
  ml::MultiArray token{{1, 1}, ml::ElementType::int32};
  ml::MultiArray tokenLength = ml::MultiArray::fromInts({1}, std::array<std::int32_t, 1>{1});
  ml::MultiArray encoderStep;
  ml::MultiArray projectionStep{{1, 1, projectionWidth}, ml::ElementType::float32};
  ml::MultiArray projectionBatch;
  // Keyed by model address. Each model has one set of backings, so its next prediction may
  // overwrite the previous non-state outputs; scores must be read before the same model runs
  // again.
  std::map<const ml::Model*, ml::PredictionOptions> options;

  // A model loaded after construction, as decoderJoint can be for a vocabulary, has no entry and
  // runs with default options.
  const ml::PredictionOptions& optionsOf(const ml::Model* model) const {
    static const ml::PredictionOptions none;
    const auto found = options.find(model);
    return found == options.end() ? none : found->second;
  }
};

// Only the loader's address is kept, so the loader must outlive the decoder: setCustomVocabulary
// may call it much later.
NemotronMultilingualDecoder::NemotronMultilingualDecoder(const SharedNemotronMultilingualModels& models,
                                                         NemotronDecoderSwitches switches,
                                                         const ml::ModelLoader& loader)
    : models_(models), switches_(switches), loader_(&loader), scratch_(std::make_shared<Scratch>()) {
  scratch_->encoderStep = ml::MultiArray({1, models_.config.encoderDim, 1}, ml::ElementType::float32);
  for (const auto* model : {models_.decoderJoint.get(), models_.decoderJointArgmax.get(),
                            models_.decoderJointNoEncProj.get(), models_.decoder.get(), models_.joint.get(),
                            models_.jointNoEncProjBatched.get()}) {
    if (model) scratch_->options.emplace(model, backingsFor(model));
  }
  // The batched joint's declared frames per window.
  if (models_.jointNoEncProjBatched) {
    // windowSize_ keeps its initial value when the input is absent, has fewer than two dimensions
    // or declares no positive length.
    if (const auto* input = models_.jointNoEncProjBatched->description().input("encoder_proj");
        input && input->shape.size() >= 2 && input->shape[1] > 0) {
      windowSize_ = input->shape[1];
    }
  }
  // Allocated only once windowSize_ is settled, since decodeWindows writes exactly that many rows
  // into it.
  scratch_->projectionBatch = ml::MultiArray({1, windowSize_, projectionWidth}, ml::ElementType::float32);
  state_ = initialState();
}

// The blank stands in as the previous token until something is emitted, and the state starts with
// no language and an empty bias tail.
NemotronDecoderState NemotronMultilingualDecoder::initialState() const {
  const ml::Shape shape{models_.config.decoderLayers, 1, models_.config.decoderHidden};
  return {ml::MultiArray(shape, ml::ElementType::float32), ml::MultiArray(shape, ml::ElementType::float32),
          static_cast<std::int32_t>(models_.config.blankIdx), std::nullopt, {}};
}

// The only step that makes a chunk's outcome lasting. Call it once per accepted chunk, in order: a
// second call with the same chunk would add its counters again.
void NemotronMultilingualDecoder::commit(const NemotronChunkDecoding& chunk) {
  state_ = chunk.state;
  counters_ += chunk.counters;
}

// Asks whether b1 or the bare pair can supply scores to boost. stepPath consults it only after b3,
// which yields logits of its own, has been ruled out.
bool NemotronMultilingualDecoder::canApplyVocabularyBias() const {
  return bias_ && (models_.decoderJoint || (models_.decoder && models_.joint));
}

// The order is the preference. b2 returns a finished token id, so an active bias passes over it
// when b1 or the bare pair is present: with b2 and b1 loaded, a bias selects b1 and no bias
// selects b2. If b2 is the sole choice it still runs, without bias.
std::optional<NemotronStepPath> NemotronMultilingualDecoder::stepPath(bool hasProjection) const {
  if (models_.decoderJointNoEncProj && hasProjection) return NemotronStepPath::b3;
  if (models_.decoderJointArgmax && !canApplyVocabularyBias()) return NemotronStepPath::b2;
  if (models_.decoderJoint) return NemotronStepPath::b1;
  if (models_.decoder && models_.joint) return NemotronStepPath::bare;
  return std::nullopt;
}

// Windows need the separate decoder for its output vector, the batched joint to score it, and
// projected frames, which are all the batched joint takes from the encoder.
bool NemotronMultilingualDecoder::usesSpeculativeWindows(const NemotronEncodedChunk& chunk) const {
  return switches_.speculativeWindows && models_.jointNoEncProjBatched && models_.decoder && hasProjection(chunk);
}

// Projections are optional, and one whose size does not match the frame count is treated as
// absent. The count test comes first because an empty projection would otherwise match zero
// frames.
bool NemotronMultilingualDecoder::hasProjection(const NemotronEncodedChunk& chunk) {
  return chunk.frameCount > 0 && static_cast<std::int64_t>(chunk.projection.size()) == chunk.frameCount * projectionWidth;
}

// One chunk's decoding: the working state, the emitted tokens and the counters, filled as the
// loop goes and handed back whole.
class NemotronMultilingualDecoder::ChunkRun {
 public:
  ChunkRun(NemotronMultilingualDecoder& decoder, const NemotronEncodedChunk& chunk, const NemotronDecoderState& from)
      : d_(decoder), m_(decoder.models_), s_(*decoder.scratch_), chunk_(chunk), blank_(m_.config.blankIdx) {
    out_.state = from;
    if (d_.bias_) {
      // The run advances its own bias object and leaves the decoder's untouched. The tail restores
      // the matching context from earlier chunks, so a term may span a chunk boundary.
      bias_.emplace(*d_.bias_);
      bias_->setTail(from.biasTail);
    }
  }

  NemotronChunkDecoding run() {
    const auto start = quillory::SystemClock::instance().now();
    if (d_.usesSpeculativeWindows(chunk_)) {
      decodeWindows();
    } else {
      decodeFrames();
    }
    // The tail travels in the returned state, so the next chunk resumes matching where this one
    // stopped.
    if (bias_) out_.state.biasTail = bias_->tail();
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
        quillory::SystemClock::instance().now() - start);
    out_.counters.decNanos += static_cast<std::uint64_t>(elapsed.count());
    // Moves the result out, so a run object serves for one call.
    return std::move(out_);
  }

 private:
  // A candidate token with the decoder state that produced it. The state is adopted only if the
  // token is emitted; after a blank it is discarded, because a blank must not advance the decoder.
  struct Step {
    std::int64_t token;
    ml::MultiArray h, c;
  };

  // Frame t into the reused [1, D, 1] input (and, when `withProjection`, its projection).
  void stageFrame(std::int64_t t, bool withProjection) {
    const auto width = chunk_.width;
    // The buffer was sized from the configured encoder width; a chunk of another width replaces
    // it, so the copy below fits.
    if (s_.encoderStep.count() != width) s_.encoderStep = ml::MultiArray({1, width, 1}, ml::ElementType::float32);
    std::memcpy(s_.encoderStep.data(), chunk_.frames.data() + t * width, static_cast<std::size_t>(width) * sizeof(float));
    // Remembered so that step can pick b3 only when the projection buffer holds this frame and not
    // an earlier one.
    hasProjectionFrame_ = withProjection;
    if (withProjection) {
      std::memcpy(s_.projectionStep.data(), chunk_.projection.data() + t * projectionWidth,
                  projectionWidth * sizeof(float));
    }
  }

  // Supplies the last emitted token and the current state. Without reuse, each step gets token
  // arrays of its own instead of the shared pair.
  ml::DictionaryFeatureProvider stepInputs(bool reuseTokens) {
    ml::MultiArray token = s_.token, length = s_.tokenLength;
    if (!reuseTokens) {
      token = ml::MultiArray({1, 1}, ml::ElementType::int32);
      length = ml::MultiArray::fromInts({1}, std::array<std::int32_t, 1>{1});
    }
    token.dataAs<std::int32_t>()[0] = out_.state.lastToken;
    return ml::DictionaryFeatureProvider(
        {{"token", token}, {"token_length", length}, {"h_in", out_.state.hState}, {"c_in", out_.state.cState}});
  }

  ml::DictionaryFeatureProvider predict(ml::Model& model, const ml::FeatureProvider& inputs,
                                        const ml::PredictionOptions& options) {
    // Counts model calls, not tokens: a bare step adds two, a fused step one, and a window two
    // before any draining.
    ++out_.counters.stepPredictions;
    return model.predict(inputs, options);
  }

  // One decoder step on the staged frame, by the path the models and the bias allow now.
  Step step(const StepMessages& messages, bool reuseTokens, bool bareWithOwnOptions) {
    // Chosen anew for each step from the models, the bias and what stageFrame has just placed in
    // the buffers.
    const auto path = d_.stepPath(hasProjectionFrame_);
    if (!path) throw ASRError::processingFailed(noPathMessage);
    auto inputs = stepInputs(reuseTokens);
    if (*path == NemotronStepPath::bare) {
      static const ml::PredictionOptions none;
      const auto decoded = predict(*m_.decoder, inputs, bareWithOwnOptions ? s_.optionsOf(m_.decoder.get()) : none);
      const auto vector = output(decoded, "decoder_out");
      const auto h = output(decoded, "h_out");
      const auto c = output(decoded, "c_out");
      if (!vector || !h || !c) throw ASRError::processingFailed(messages.decoder);
      // The joint takes a single decoder step, so only the first one is passed on, copied into a
      // dense array.
      const ml::DictionaryFeatureProvider jointInputs({{"encoder", s_.encoderStep}, {"decoder", denseFirstStep(*vector)}});
      const auto joined =
          predict(*m_.joint, jointInputs, bareWithOwnOptions ? s_.optionsOf(m_.joint.get()) : none);
      const auto logits = output(joined, "logits");
      if (!logits) throw ASRError::processingFailed(messages.joint);
      // The new state comes from the decoder's result; the joint only scores and has no state to
      // hand on.
      return {biasedArgmax(*logits), *h, *c};
    }
    ml::Model* model = nullptr;
    const char* message = nullptr;
    switch (*path) {
      case NemotronStepPath::b3:
        model = m_.decoderJointNoEncProj.get(), message = messages.b3;
        // b3 reads the already projected frame, whereas the other paths take the raw encoder
        // frame.
        inputs.set("encoder_proj", s_.projectionStep);
        break;
      case NemotronStepPath::b2:
        model = m_.decoderJointArgmax.get(), message = messages.b2;
        inputs.set("encoder", s_.encoderStep);
        break;
      default:
        model = m_.decoderJoint.get(), message = messages.b1;
        inputs.set("encoder", s_.encoderStep);
        break;
    }
    const auto result = predict(*model, inputs, s_.optionsOf(model));
    // b2 has done the argmax inside the model, so its id is taken as is and the bias has no scores
    // to change.
    const auto first = output(result, *path == NemotronStepPath::b2 ? "token_id" : "logits");
    const auto h = output(result, "h_out");
    const auto c = output(result, "c_out");
    if (!first || !h || !c) throw ASRError::processingFailed(message);
    const std::int64_t token =
        *path == NemotronStepPath::b2 ? static_cast<std::int64_t>(first->value(0)) : biasedArgmax(*first);
    return {token, *h, *c};
  }

  std::int64_t biasedArgmax(const ml::MultiArray& logits) {
    // Declared outside the branch because `values` may point into it until the re-pick is done.
    std::vector<float> converted;
    const float* values = nullptr;
    if (logits.elementType() == ml::ElementType::float32 && logits.isContiguous()) {
      values = logits.dataAs<const float>();
    } else {
      converted = logits.toFloats();
      values = converted.data();
    }
    const std::int64_t count = logits.count();
    // The position in the whole array is used as the token id, so the logits must hold a single
    // row of scores. Of equal maxima the first wins.
    const std::int64_t plain = std::max_element(values, values + count) - values;
    return rePick(plain, count, [values](std::int64_t id) { return values[id]; });
  }

  // The bias's candidates against the plain choice: a candidate wins when its score plus its
  // boost is strictly above the best so far (ties keep the earlier choice).
  template <typename Score>
  std::int64_t rePick(std::int64_t plain, std::int64_t count, Score score) {
    if (!bias_) return plain;
    const auto& candidates = bias_->candidates();
    std::int64_t choice = plain;
    // The bar starts at the plain choice's unboosted score. If that scores 10, a candidate at 6
    // with a boost of 4.5 reaches 10.5 and wins, while a boost of 4 only ties and loses. The plain
    // choice may be the blank, so a boost can turn silence into a token.
    float best = score(plain);
    for (const auto& candidate : candidates) {
      // Checked before the score is read, since an id outside the row would index past its end.
      if (candidate.tokenId < 0 || candidate.tokenId >= count) continue;
      const float boosted = score(candidate.tokenId) + candidate.boost;
      // If the plain choice is itself a candidate, its boosted score raises the bar for the
      // others.
      if (boosted > best) choice = candidate.tokenId, best = boosted;
    }
    // The logged scores are the model's own, without the boost, so the winner's figure is normally
    // the lower one.
    if (choice != plain) logBiasFlip(plain, choice, score(plain), score(choice));
    return choice;
  }

  void logBiasFlip(std::int64_t from, std::int64_t to, float fromLogit, float toLogit) const {
    // Tested first so that no text is built for each flip when logging is off.
    if (!NemotronVocabularyBias::biasLogEnabled()) return;
    const auto piece = [this](std::int64_t id) {
      return m_.tokenizer ? m_.tokenizer->rawToken(id).value_or("?") : std::string("?");
    };
    const std::string line = "bias-flip: '" + (from == blank_ ? std::string("<blank>") : piece(from)) + "'(" +
                             floatText(fromLogit) + ") -> '" + piece(to) + "'(" + floatText(toLogit) + ")\n";
    // The line goes out in one call, and a failed write is ignored so that logging cannot stop
    // decoding.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
  }

  // Appends an emitted token: transcript, bias, timing, state, first language.
  void emit(Step&& step, std::int64_t frame) {
    const std::int64_t k = step.token;
    out_.tokenIds.push_back(static_cast<int>(k));
    // Language tags advance the bias too, which keeps its context in step with the emitted ids.
    if (bias_) bias_->advance(k);
    // A tag appears in the token ids and becomes the decoder's last token, but gets no timing
    // entry.
    const bool tag = m_.config.langTagTokenIds.contains(k);
    if (!tag) {
      // The base makes times run on across chunks: frame 3 of a chunk whose base is 100 starts at
      // 103 times secondsPerFrame.
      const double start = static_cast<double>(frame + chunk_.absoluteFrameBase) * secondsPerFrame;
      std::string piece = m_.tokenizer ? m_.tokenizer->rawToken(k).value_or("") : "";
      out_.timings.push_back({std::move(piece), k, start, start + secondsPerFrame, 1.0f});
    }
    out_.state.lastToken = static_cast<std::int32_t>(k);
    out_.state.hState = std::move(step.h);
    out_.state.cState = std::move(step.c);
    // Only the first language is kept. If the tag yields no text the field stays empty, and a
    // later tag may still fill it.
    if (tag && !out_.state.firstDetectedLanguage) {
      if (auto piece = displayPiece(k)) out_.state.firstDetectedLanguage = languageCodeFromTag(*piece);
    }
  }

  std::optional<std::string> displayPiece(std::int64_t k) const {
    if (!m_.tokenizer) return std::nullopt;
    const int ids[] = {static_cast<int>(k)};
    auto decoded = m_.tokenizer->decode(ids);
    // When the tokenizer reports a language, the tag form is rebuilt around its code, since
    // languageCodeFromTag expects a tag.
    if (decoded.detectedLanguage) return "<" + *decoded.detectedLanguage + ">";
    if (!decoded.text.empty()) return decoded.text;
    return std::nullopt;
  }

  void decodeFrames() {
    // The projection is copied only when the model that reads it is loaded.
    const bool projectionFrames = hasProjection(chunk_) && m_.decoderJointNoEncProj;
    for (std::int64_t t = 0; t < chunk_.frameCount; ++t) {
      stageFrame(t, projectionFrames);
      // The cap guarantees progress: a frame that keeps yielding tokens is left after
      // maxSymbolsPerFrame of them.
      for (int emitted = 0; emitted < maxSymbolsPerFrame; ++emitted) {
        Step next = step(frameMessages, !d_.switches_.tokenPreallocDisabled, true);
        // A blank ends the frame without touching the state, so the next frame starts from the
        // last emitted token.
        if (next.token == blank_) break;
        emit(std::move(next), t);
      }
    }
  }

  // Passes over runs of blank frames: one decoder call and one batched joint call score up to K
  // frames against the unchanged last token; the first frame with a token is emitted from the
  // window and drained, and the next window starts after it.
  void decodeWindows() {
    const std::int64_t window = d_.windowSize_;
    const std::int64_t frames = chunk_.frameCount;
    ml::Model& decoder = *m_.decoder;
    ml::Model& batched = *m_.jointNoEncProjBatched;
    float* rows = s_.projectionBatch.dataAs<float>();
    for (std::int64_t t = 0; t < frames;) {
      // With windows of 4 over 10 frames, a hit on row 2 of the first window emits at frame 2 and
      // the next window starts at frame 3. A window starting at frame 8 has only 2 real rows.
      const std::int64_t length = std::min(frames - t, window);
      const auto decoded = predict(decoder, stepInputs(true), s_.optionsOf(&decoder));
      const auto vector = output(decoded, "decoder_out");
      auto h = output(decoded, "h_out");
      auto c = output(decoded, "c_out");
      if (!vector || !h || !c) throw ASRError::processingFailed("Speculative decoder failed");
      std::memcpy(rows, chunk_.projection.data() + t * projectionWidth,
                  static_cast<std::size_t>(length * projectionWidth) * sizeof(float));
      // The batch has a fixed size, so rows beyond a short window are cleared; they would
      // otherwise still hold frames of an earlier window.
      std::fill(rows + length * projectionWidth, rows + window * projectionWidth, 0.0f);
      const ml::DictionaryFeatureProvider inputs(
          {{"encoder_proj", s_.projectionBatch}, {"decoder", denseFirstStep(*vector)}});
      const auto joined = predict(batched, inputs, s_.optionsOf(&batched));
      const auto logits = output(joined, "logits");
      if (!logits) throw ASRError::processingFailed("Speculative joint_noencproj_batched failed");
      ++out_.counters.specWindowsTotal;
      std::int64_t hitRow = -1, token = blank_;
      // Rows are trusted only up to the first token. Blanks leave the decoder state unchanged, so
      // one decoder output is right for all of them, but a token changes it and makes the later
      // rows' scores stale.
      for (std::int64_t r = 0; r < length && hitRow < 0; ++r) {
        token = chooseOnRow(*logits, r);
        if (token != blank_) hitRow = r;
      }
      if (hitRow < 0) {
        ++out_.counters.specWindowsAllBlank;
        // The whole window was blank, so it is skipped with the state left as it was.
        t += length;
        continue;
      }
      ++out_.counters.specWindowsHitNonBlank;
      const std::int64_t hit = t + hitRow;
      // Adopts the state from the window's decoder call, the one that consumed the previous token,
      // just as a single step would.
      emit({token, std::move(*h), std::move(*c)}, hit);
      // The window worked from the batch, so the hit frame must be staged before drain can step on
      // it. Its projection exists, because windows are used only with one.
      stageFrame(hit, static_cast<bool>(m_.decoderJointNoEncProj));
      drain(hit);
      t = hit + 1;
    }
  }

  // The token of one row of the batched scores [1, K, 1, V]: the first largest score (blank when
  // none is above the lowest float), then the bias's re-pick.
  std::int64_t chooseOnRow(const ml::MultiArray& logits, std::int64_t row) {
    const std::int64_t count = logits.shape().back();
    const float* values = nullptr;
    if (logits.elementType() == ml::ElementType::float32 && logits.strides().back() == 1) {
      // Rows are found by the stride of dimension 1, which allows padding between them; only the
      // scores within a row must be adjacent.
      values = logits.dataAs<const float>() + row * logits.strides()[1];
    } else {
      rowScores_.resize(static_cast<std::size_t>(count));
      // The fallback addresses elements by flat position, so row r starts at r times the elements
      // per row.
      const std::int64_t rowElements = logits.count() / logits.shape()[1];
      for (std::int64_t id = 0; id < count; ++id) {
        rowScores_[static_cast<std::size_t>(id)] = static_cast<float>(logits.value(row * rowElements + id));
      }
      values = rowScores_.data();
    }
    std::int64_t plain = blank_;
    float best = std::numeric_limits<float>::lowest();
    for (std::int64_t id = 0; id < count; ++id) {
      if (values[id] > best) best = values[id], plain = id;
    }
    return rePick(plain, count, [values](std::int64_t id) { return values[id]; });
  }

  // Decodes the rest of a hit frame: at most nine tokens after the window's.
  void drain(std::int64_t frame) {
    // The window's token already counts towards the frame's limit, hence one less here.
    for (int drained = 0; drained < maxSymbolsPerFrame - 1; ++drained) {
      Step next = step(drainMessages, true, false);
      if (next.token == blank_) return;
      emit(std::move(next), frame);
    }
  }

  NemotronMultilingualDecoder& d_;
  const SharedNemotronMultilingualModels& m_;
  // Shared with the decoder and its other runs, which is why runs must not overlap.
  Scratch& s_;
  const NemotronEncodedChunk& chunk_;
  // Initialised from m_, so it has to stay declared after it.
  const std::int64_t blank_;
  std::optional<NemotronVocabularyBias> bias_;
  bool hasProjectionFrame_ = false;
  // Kept between rows so that the fallback does not allocate for each; its contents last until the
  // next row is chosen.
  std::vector<float> rowScores_;
  NemotronChunkDecoding out_;
};

NemotronChunkDecoding NemotronMultilingualDecoder::decodeChunk(const NemotronEncodedChunk& chunk,
                                                               const NemotronDecoderState& from) {
  // The later copies rely on this match, as they read whole frames without checking bounds. Zero
  // frames with no data pass: no model runs and the state comes back unchanged.
  if (chunk.frameCount < 0 || chunk.width <= 0 ||
      static_cast<std::int64_t>(chunk.frames.size()) != chunk.frameCount * chunk.width) {
    throw std::invalid_argument("Encoder frames do not match their count and width");
  }
  return ChunkRun(*this, chunk, from).run();
}

// Feeds a language tag through the decoder as if it had just been emitted, and returns the
// resulting state without storing it. The result is empty when there is no separate decoder, when
// the given state is invalid or when the model returns no new state.
std::optional<NemotronDecoderState> NemotronMultilingualDecoder::seeded(const NemotronDecoderState& from,
                                                                        std::int64_t tagId) {
  if (!models_.decoder || !from.hState.valid() || !from.cState.valid()) return std::nullopt;
  const ml::DictionaryFeatureProvider inputs(
      {{"token", ml::MultiArray::fromInts({1, 1}, std::array<std::int32_t, 1>{static_cast<std::int32_t>(tagId)})},
       {"token_length", ml::MultiArray::fromInts({1}, std::array<std::int32_t, 1>{1})},
       {"h_in", from.hState},
       {"c_in", from.cState}});
  // Called directly, so this prediction does not show up in the counters.
  const auto result = models_.decoder->predict(inputs);
  const auto h = output(result, "h_out");
  const auto c = output(result, "c_out");
  if (!h || !c) {
    logger_.warning("Forced prefix: decoder did not return h_out/c_out; skipping");
    return std::nullopt;
  }
  // Starting from the given state carries over its bias tail and any language already found; only
  // the decoder's part is replaced.
  NemotronDecoderState next = from;
  next.hState = *h;
  next.cState = *c;
  next.lastToken = static_cast<std::int32_t>(tagId);
  if (!next.firstDetectedLanguage && models_.tokenizer) {
    next.firstDetectedLanguage = languageCodeFromTag(models_.tokenizer->rawToken(tagId).value_or(""));
  }
  return next;
}

// Replaces the whole bias, so each call must bring the complete list. An empty list, or a missing
// tokenizer, turns biasing off.
void NemotronMultilingualDecoder::setCustomVocabulary(const std::vector<CustomVocabularyTerm>& terms) {
  if (terms.empty() || !models_.tokenizer) {
    bias_.reset();
    return;
  }
  // Holds only when b2 is the sole usable step model, which gives no scores to boost. A scoring
  // model is then fetched on demand; if that fails, the bias is dropped and decoding continues
  // unbiased on b2.
  if (!models_.decoderJointNoEncProj && models_.decoderJointArgmax && !models_.decoderJoint &&
      !(models_.decoder && models_.joint)) {
    loadDecoderJointForVocabulary();
    if (!models_.decoderJoint) {
      bias_.reset();
      logger_.error(
          "Custom vocabulary requires a logits-producing step decoder, but only the fused-argmax "
          "(decoder_joint_argmax) asset is loaded. Vocabulary biasing is DISABLED. Ship the decoder_joint_noencproj "
          "or decoder_joint asset to enable it.");
      return;
    }
  }
  // This count only feeds the warning; the terms are passed on unchanged. A weight of exactly 6.0
  // is not counted.
  const auto heavy = std::count_if(terms.begin(), terms.end(),
                                   [](const CustomVocabularyTerm& t) { return t.weight && *t.weight > heavyWeight; });
  if (heavy > 0) {
    logger_.warning("Custom vocabulary: " + std::to_string(heavy) +
                    " term(s) with weight > 6.0 use the 4.5 default instead (a weight that large is a CTC rescoring "
                    "value, not a per-token logit bonus)");
  }
  std::unordered_map<std::int64_t, std::string> vocabulary;
  for (std::int64_t id = 0; id < models_.config.vocabSize; ++id) {
    // Ids for which the tokenizer has no piece are left out of the map.
    if (auto piece = models_.tokenizer->base().piece(id)) vocabulary.emplace(id, std::move(*piece));
  }
  bias_ = NemotronVocabularyBias::make(terms, vocabulary, defaultBoost);
  if (!bias_) {
    logger_.warning("Custom vocabulary: no usable terms after length/weight guards");
  } else if (!models_.decoderJointNoEncProj && models_.decoderJointArgmax) {
    logger_.info(
        "Custom vocabulary active: preferring the logits-producing step decoder over the fused-argmax "
        "(decoder_joint_argmax) asset so emissions can be biased");
  }
}

// Reports failure by leaving decoderJoint empty, which the caller tests. A loaded model stays
// after the vocabulary is cleared, but stepPath then returns to b2.
void NemotronMultilingualDecoder::loadDecoderJointForVocabulary() {
  if (models_.decoderJoint || models_.modelDirectory.empty()) return;
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code error;
  if (!std::filesystem::exists(models_.modelDirectory / "decoder_joint.mlmodelc", error) &&
      !std::filesystem::exists(models_.modelDirectory / "decoder_joint.mlpackage", error)) {
    return;
  }
  try {
    models_.decoderJoint = loader_->load(SharedNemotronMultilingualModels::resolveCompiledModel(
                                             models_.modelDirectory, "decoder_joint.mlmodelc", "decoder_joint.mlpackage"),
                                         models_.mlConfiguration);
    logger_.info(
        "Loaded decoder_joint for custom vocabulary — the fused-argmax (B2) path exposes no logits, so biased "
        "decoding uses B1");
  } catch (const std::exception& e) {
    logger_.warning("Custom vocabulary: failed to load decoder_joint from " + models_.modelDirectory.string() + ": " +
                    e.what());
  }
}

}  // namespace sonwick
