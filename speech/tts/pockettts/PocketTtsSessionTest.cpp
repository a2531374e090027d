#include "speech/tts/pockettts/PocketTtsSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include <chrono>
#include <thread>

#include "platform/log/Logger.h"
#include "speech/tts/pockettts/PocketTtsLoadedVoice.h"
#include "speech/tts/pockettts/PocketTtsStreamingGenerator.h"
#include "speech/tts/pockettts/PocketTtsTestModels.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"

namespace sonwick {
namespace {

using namespace pockettts_test;
using Frame = PocketTtsSession::AudioFrame;

std::shared_ptr<const PocketTtsConstantsBundle> constants() {
  static const auto bundle = [] {
    std::vector<float> table(128 * 1024, 0.0f);
    for (std::size_t row = 0; row < 128; ++row) table[row * 1024] = static_cast<float>(row);
    return std::make_shared<const PocketTtsConstantsBundle>(PocketTtsConstantsBundle{
        std::vector<float>(32, 0.25f), std::move(table), characterTokenizer(), std::vector<float>(1024, -1.0f)});
  }();
  return bundle;
}

PocketTtsMimiKeys mimiKeys() {
  PocketTtsMimiKeys keys;
  keys.audioOutput = "audio";
  keys.stateMapping = {{"upsample_partial", "upsample_partial"}};
  keys.stateShapes = {{"upsample_partial", {1}}};
  return keys;
}

PocketTtsMimiState startState() {
  return {{{"upsample_partial", quillory::ml::MultiArray({1}, quillory::ml::ElementType::float32)}}};
}

// One set of IO models over a one-layer combined cache whose voice fills `voicePositions`.
struct IOModels {
  std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
  std::shared_ptr<Transformer> cond = std::make_shared<Transformer>(1, false, clock);
  std::shared_ptr<Transformer> step = [this] {
    auto model = std::make_shared<Transformer>(1, false, clock);
    model->echoSequence = false;  // the latent is the noise alone
    return model;
  }();
  std::shared_ptr<FlowDecoder> flow = std::make_shared<FlowDecoder>();
  std::shared_ptr<quillory::ml::FakeModel> mimi = mimiDecoder();

  PocketTtsSession::IOBackend backend(float voicePositions = 0) const {
    auto voice = PocketTtsKVCacheState::empty(1, false);
    voice.positions[0] = quillory::ml::MultiArray::fromFloats({1}, {&voicePositions, 1});
    return {cond, nullptr, false, step, flow, combinedKeys(1, false), std::nullopt, combinedKeys(1, true), voice};
  }
};

PocketTtsSession::Settings settings(const std::shared_ptr<quillory::ml::FakeModel>& mimi, std::uint64_t seed = 7,
                                    std::int64_t voicePosition = 0) {
  return {mimi, mimiKeys(), constants(), 0.7f, PocketTtsLanguage::english, 400, voicePosition, startState(), seed};
}

struct Ending {
  std::vector<Frame> frames;
  std::exception_ptr error;
};

Ending drain(PocketTtsSession& session) {
  Ending ending;
  auto stream = session.frames();
  try {
    while (auto frame = stream->next()) ending.frames.push_back(std::move(*frame));
  } catch (...) {
    ending.error = std::current_exception();
  }
  return ending;
}

std::string errorMessage(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const PocketTTSError& e) {
    return e.message();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST(PocketTtsSession, ChunksEndTheirTailAfterTheEndOfSpeech) {
  // End of speech first at step 10: a short text (3 frames after it, tail 5) gives frames 0 to
  // 14; a text of five words (1 after it, tail 3) frames 0 to 12, the 14th step discarded.
  IOModels models;
  models.step->eos = [](int step) { return step >= 10 ? -3.9f : -4.0f; };  // -4 itself is not the end
  PocketTtsSession session(settings(models.mimi), models.backend());
  session.enqueue("Hello there.");
  session.enqueue("   \n ");
  session.enqueue("one two three four five");
  session.enqueue("Last one.");
  session.finish();
  quillory::ScopedLogCapture capture;
  const auto ending = drain(session);
  ASSERT_FALSE(ending.error) << errorMessage(ending.error);
  ASSERT_EQ(ending.frames.size(), 15u + 13u + 15u);
  for (std::size_t i = 0; i < ending.frames.size(); ++i) {
    const auto& frame = ending.frames[i];
    const int utterance = i < 15 ? 0 : (i < 28 ? 1 : 2);
    EXPECT_EQ(frame.utteranceIndex, utterance);
    EXPECT_EQ(frame.frameIndex, static_cast<int>(i < 15 ? i : (i < 28 ? i - 15 : i - 28)));
    EXPECT_EQ(frame.chunkIndex, 0);
    EXPECT_EQ(frame.chunkCount, 1);
    // The Mimi state carries on across utterances: frame n of the session starts at n.
    EXPECT_EQ(frame.samples[0], static_cast<float>(i));
  }
  EXPECT_EQ(models.step->calls.size(), 16u + 14u + 16u);
  const auto messages = capture.sink().messages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with("Session enqueued"); }),
            3);
}

TEST(PocketTtsSession, TheBudgetFollowsTheTextOrTheCacheRoom) {
  // No end of speech: a text of one word stops after (1 + 2) * 12.5 = 37 frames without error.
  IOModels text;
  PocketTtsSession bounded(settings(text.mimi), text.backend());
  bounded.enqueue("Hi");
  bounded.finish();
  auto ending = drain(bounded);
  EXPECT_FALSE(ending.error);
  EXPECT_EQ(ending.frames.size(), 37u);

  // The voice at 480 and "        Hi." (12 tokens): conditioning ends at 492, room 20 < 37. After
  // 20 frames the chunk fails, and the rest of the text is dropped.
  IOModels room;
  PocketTtsSession full(settings(room.mimi, 7, 480), room.backend(480));
  full.enqueue("Hi");
  full.enqueue("Never spoken.");
  full.finish();
  ending = drain(full);
  EXPECT_EQ(ending.frames.size(), 20u);
  EXPECT_EQ(errorMessage(ending.error),
            "PocketTTS generation exhausted the KV cache before completing the text: conditioning ended at position "
            "492, capacity 512");

  // An end of speech whose tail (5 frames after a word) fills the room of 20 exactly ends the
  // chunk; one step later it does not.
  for (const auto& [eosStep, fails] : {std::pair<int, bool>{15, false}, {16, true}}) {
    IOModels fit;
    fit.step->eos = [eosStep](int step) { return step >= eosStep ? 0.0f : -10.0f; };
    PocketTtsSession fitted(settings(fit.mimi, 7, 480), fit.backend(480));
    fitted.enqueue("Hi");
    fitted.finish();
    const auto end = drain(fitted);
    EXPECT_EQ(end.frames.size(), 20u) << eosStep;
    EXPECT_EQ(static_cast<bool>(end.error), fails) << eosStep;
  }

  // Conditioning up to 512 exactly: no step, the same failure.
  IOModels exact;
  PocketTtsSession none(settings(exact.mimi, 7, 500), exact.backend(500));
  none.enqueue("Hi");
  ending = drain(none);
  EXPECT_TRUE(ending.frames.empty());
  EXPECT_EQ(errorMessage(ending.error),
            "PocketTTS generation exhausted the KV cache before completing the text: conditioning ended at position "
            "512, capacity 512");
  EXPECT_TRUE(exact.step->calls.empty());
}

TEST(PocketTtsSession, FailuresEndTheStreamWithTheirError) {
  IOModels models;
  using Backend = PocketTtsSession::IOBackend;
  const std::function<void(Backend&)> removals[] = {
      [](Backend& b) { b.condModel = nullptr; },     [](Backend& b) { b.stepModel = nullptr; },
      [](Backend& b) { b.flowModel = nullptr; },     [](Backend& b) { b.condLayerKeys.reset(); },
      [](Backend& b) { b.flowlmLayerKeys.reset(); }, [](Backend& b) { b.voiceKVSnapshot.reset(); },
  };
  for (std::size_t i = 0; i < std::size(removals); ++i) {
    auto backend = models.backend();
    removals[i](backend);
    PocketTtsSession misconfigured(settings(models.mimi), backend);
    misconfigured.enqueue("Hello.");
    auto ending = drain(misconfigured);
    EXPECT_TRUE(ending.frames.empty()) << i;
    EXPECT_EQ(errorMessage(ending.error), "PocketTTS session misconfigured: IO models missing") << i;
  }

  // A model failing mid-chunk: the frames before it stay delivered.
  IOModels failing;
  failing.step->failAfter = 3;
  PocketTtsSession broken(settings(failing.mimi), failing.backend());
  broken.enqueue("Hello.");
  const auto ending = drain(broken);
  EXPECT_EQ(ending.frames.size(), 3u);
  EXPECT_EQ(errorMessage(ending.error), "transformer failed");
  broken.enqueue("dropped");  // the input is closed
}

TEST(PocketTtsSession, CancelAndAConsumerThatStopsEndTheStreamNormally) {
  {
    IOModels models;
    PocketTtsSession session(settings(models.mimi), models.backend());
    session.enqueue("a b c d e f g h i j k l m n o p q r s t");
    auto stream = session.frames();
    ASSERT_TRUE(stream->next());
    session.cancel();
    const std::size_t calls = models.step->calls.size();
    while (stream->next()) {
    }  // ends without an error
    session.cancel();  // returns at once
    EXPECT_EQ(models.step->calls.size(), calls);  // nothing ran after the first cancel
  }
  // The producer is held in its fourth step until the consumer has let go, so that it cannot have
  // run on whatever the threads' speed: the step under way completes and no other follows (275
  // steps unless stopped).
  IOModels other;
  std::promise<void> go;
  other.step->eos = [held = go.get_future().share()](int step) {
    if (step == 3) held.wait();
    return -10.0f;
  };
  auto consumer = std::make_unique<PocketTtsSession>(settings(other.mimi), other.backend());
  consumer->enqueue("a b c d e f g h i j k l m n o p q r s t");
  {
    auto frames = consumer->frames();
    ASSERT_TRUE(frames->next());
  }  // the consumer lets go
  go.set_value();
  consumer->cancel();
  EXPECT_LE(other.step->calls.size(), 4u);
}

TEST(PocketTtsSessionPump, AStopOrAConsumerThatLetGoCancels) {
  PocketTtsSessionPump pump("pump-test");
  std::stop_source stop;
  auto frames = pump.frames();
  EXPECT_FALSE(pump.cancelled(stop.get_token()));
  stop.request_stop();
  EXPECT_TRUE(pump.cancelled(stop.get_token()));
  frames.reset();
  EXPECT_TRUE(pump.cancelled(std::stop_source().get_token()));
}

// The streaming request's producer, run on the test's thread: its fourth step asks for a stop, or
// ends the stream as a consumer that gives up does; either way no step follows.
TEST(PocketTtsStreamingGenerator, AStopOrAConsumerThatEndsTheStreamStopsIt) {
  for (const bool byStop : {true, false}) {
    SCOPED_TRACE(byStop);
    IOModels models;
    PocketTtsStreamingGenerator generator;
    generator.constants = constants();
    generator.voice = std::make_shared<const PocketTtsLoadedVoice>(PocketTtsVoiceData{});
    generator.chunks = {{"a b c d e f g h i j", false}, {"k l m n o p q r s t", false}};
    generator.condModel = models.cond;
    generator.condPrefillModel = models.cond;
    generator.stepModel = models.step;
    generator.flowModel = models.flow;
    generator.mimiModel = models.mimi;
    generator.condLayerKeys = combinedKeys(1, false);
    generator.flowlmLayerKeys = combinedKeys(1, true);
    generator.mimiKeys = mimiKeys();
    generator.mimiState = startState();
    PocketTtsSession::FrameStream frames;
    std::stop_source stop;
    models.step->eos = [&](int step) {
      if (step == 3) {
        if (byStop) {
          stop.request_stop();
        } else {
          frames.terminate();
        }
      }
      return -10.0f;
    };
    generator.run(frames, stop.get_token());
    EXPECT_EQ(models.step->calls.size(), 4u);
    EXPECT_TRUE(frames.isFinished());
  }
}

TEST(PocketTtsSession, EqualSeedsGiveEqualFramesAndBothBackEndsDrawTheSameNoise) {
  const auto framesOf = [](std::uint64_t seed, bool state) {
    IOModels models;
    models.step->eos = [](int step) { return step >= 4 ? 0.0f : -10.0f; };
    std::unique_ptr<PocketTtsSession> session;
    if (state) {
      StateFunctions functions;
      functions.layers = transformerLayers(PocketTtsLanguage::english);
      functions.eos = models.step->eos;
      PocketTtsVoiceData voice;
      session = std::make_unique<PocketTtsSession>(settings(models.mimi, seed),
                                                   PocketTtsSession::StateBackend{functions.make(), voice});
    } else {
      session = std::make_unique<PocketTtsSession>(settings(models.mimi, seed), models.backend());
    }
    session->enqueue("Good morning, everyone, and welcome.");
    session->enqueue("Again.");
    session->finish();
    auto ending = drain(*session);
    EXPECT_FALSE(ending.error) << errorMessage(ending.error);
    std::vector<float> firsts;
    for (const auto& frame : ending.frames) firsts.push_back(frame.samples[1]);
    return firsts;
  };
  const auto io = framesOf(11, false);
  ASSERT_FALSE(io.empty());
  EXPECT_EQ(framesOf(11, false), io);
  EXPECT_NE(framesOf(12, false), io);
  // Both latents are the noise alone here: the state back-end draws what the flow decoder would
  // at the same point of the stream. It draws the noise before the step, so the step that ends a
  // chunk (7 frames, the 8th step discarded) takes one draw the IO back-end never makes.
  const auto state = framesOf(11, true);
  ASSERT_EQ(state.size(), io.size());
  EXPECT_EQ(std::vector<float>(state.begin(), state.begin() + 7), std::vector<float>(io.begin(), io.begin() + 7));
  EXPECT_EQ(std::vector<float>(state.begin() + 7, state.end() - 1), std::vector<float>(io.begin() + 8, io.end()));
}

}  // namespace
}  // namespace sonwick

namespace sonwick {
namespace {

struct StateRun {
  Ending ending;
  std::vector<std::string> messages;
  std::vector<quillory::ml::FakeModel::Features> prefills;
};

StateRun speakWithState(const PocketTtsVoiceData& voice,
                        std::shared_ptr<const PocketTtsConstantsBundle> bundle = constants()) {
  StateFunctions functions;
  functions.layers = transformerLayers(PocketTtsLanguage::english);
  functions.eos = [](int step) { return step >= 2 ? 0.0f : -10.0f; };
  auto models = functions.make();
  auto mimi = mimiDecoder();
  auto config = settings(mimi);
  config.constants = std::move(bundle);
  quillory::ScopedLogCapture capture;
  StateRun run;
  {
    PocketTtsSession session(config, PocketTtsSession::StateBackend{models, voice});
    session.enqueue("Hi there.");
    session.enqueue("Bye.");
    session.finish();
    run.ending = drain(session);
  }
  run.messages = capture.sink().messages();
  run.prefills = static_cast<quillory::ml::FakeModel&>(*models.prefill).recordedInputs();
  return run;
}

bool logged(const StateRun& run, const std::string& line) {
  return std::find(run.messages.begin(), run.messages.end(), line) != run.messages.end();
}

TEST(PocketTtsSessionState, TheVoiceBecomesASnapshotOnceAndEveryChunkRestoresIt) {
  // A cloned voice of 120 frames: the start row and its frames in one prediction, once.
  std::vector<float> prompt(120 * 1024, 0.5f);
  const auto cloned = speakWithState({prompt, 120, std::nullopt});
  ASSERT_FALSE(cloned.ending.error) << errorMessage(cloned.ending.error);
  ASSERT_EQ(cloned.prefills.size(), 3u);  // the voice, then each chunk's text
  EXPECT_EQ(cloned.prefills[0].at("valid_len").value(0), 121);
  EXPECT_EQ(cloned.prefills[0].at("conditioning").value(0), -1.0f);  // bos_before_voice first
  EXPECT_EQ(cloned.prefills[1].at("position").value(0), 121);        // restored to the voice
  EXPECT_EQ(cloned.prefills[2].at("position").value(0), 121);
  EXPECT_TRUE(logged(cloned, "Session state voice snapshot ready at position 121"));
  // "        Hi there." is 18 tokens.
  EXPECT_TRUE(logged(cloned, "State KV prefilled to position 139"));
  EXPECT_TRUE(logged(cloned, "Session chunk 0 (state) EOS at step 2"));

  const auto empty = speakWithState({{}, 0, std::nullopt});
  EXPECT_FALSE(empty.ending.error);
  EXPECT_TRUE(logged(empty, "Session state voice snapshot ready at position 0"));

  PocketTtsVoiceCacheSnapshot tooLong;
  tooLong.cacheSeqLen = 600;
  tooLong.layers.assign(6, {std::vector<float>(600 * 2048), 600});
  const auto shipped = speakWithState({{}, 0, tooLong});
  EXPECT_TRUE(shipped.ending.frames.empty());
  EXPECT_EQ(errorMessage(shipped.ending.error), "voice snapshot seqLen 600 exceeds capacity 512");

  auto withoutBos = std::make_shared<PocketTtsConstantsBundle>(PocketTtsConstantsBundle{
      constants()->bosEmbedding, constants()->textEmbedTable, characterTokenizer(), std::nullopt});
  const auto refused = speakWithState({prompt, 120, std::nullopt}, withoutBos);
  EXPECT_EQ(errorMessage(refused.ending.error),
            "PocketTTS cloned-voice prefill requires bos_before_voice constant. Re-download the language pack "
            "(Sonwick #592 fix).");
  // A prompt shorter than its frame count is refused before any prediction.
  const auto shortPrompt = speakWithState({std::vector<float>(1024), 2, std::nullopt});
  EXPECT_TRUE(shortPrompt.prefills.empty());
  EXPECT_TRUE(shortPrompt.ending.error);
}

}  // namespace
}  // namespace sonwick
