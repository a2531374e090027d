/*
 * Runs the manager end to end against a local model hub and a loader that records model calls and
 * lets a test alter the vocoder's audio. Most tests build a ready manager, speak lists of
 * identical token ids after a tone prompt of known length, then read the results back from the
 * recorded inputs: encoder masks give span lengths, decoder states give seeds. Clearing the
 * recorded calls between syntheses keeps those readings apart. A second loader, near the end,
 * makes two syntheses overlap on purpose.
 */
#include "speech/tts/luxtts/LuxTtsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>

#include "platform/errors/DomainError.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/tts/luxtts/LuxTtsContinuation.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsToneModels.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Kind = LuxTtsError::Kind;
using luxttstest::kPhone;

class LuxTtsManagerTest : public ::testing::Test {
 protected:
  // Publishing comes before any manager exists, so initialize finds the repository on the hub.
  void SetUp() override { hub_.publish(luxttstest::kRepo, fs::path(LUXTTS_FIXTURES) / "luxtts"); }

  // The values fill LuxTtsConfig by position. The first and last are both optional paths, so
  // swapping them would still compile. Passing another folder lets a test run without
  // pronunciation resources.
  LuxTtsConfig config(std::optional<fs::path> g2p = fs::path(LUXTTS_DATA)) const {
    return {hub_.cache(), "gpu", ml::ComputeUnits::cpuOnly, std::move(g2p)};
  }
  std::unique_ptr<LuxTtsManager> ready() {
    auto manager = std::make_unique<LuxTtsManager>(config(), loader_);
    manager->initialize();
    return manager;
  }
  // A prompt file of `samples` 24 kHz samples.
  fs::path prompt(std::size_t samples, float amplitude = 0.5F) {
    // The name depends on the sample count alone, so a second prompt of the same length overwrites
    // the first, whatever its amplitude.
    const fs::path path = folder_.path() / ("prompt-" + std::to_string(samples) + ".wav");
    luxttstest::writePrompt(path, luxttstest::tone(samples, amplitude));
    return path;
  }
  // The seed each decoder pass began from, read off its first state.
  std::vector<std::uint64_t> seedsOfPasses(const std::vector<std::uint64_t>& candidates) const {
    std::vector<std::uint64_t> seeds;
    const auto steps = loader_.callsOf("FmDecoder.mlmodelc");
    // One pass makes four decoder calls, so calls 0, 4, 8 and so on hold the starting noise of a
    // pass.
    for (std::size_t k = 0; k < steps.size(); k += 4) {
      const auto x = steps[k].inputs.at("x").toFloats();
      // Stays at this marker when no candidate's noise matches, which makes the comparison in the
      // test fail visibly.
      std::uint64_t found = ~0ULL;
      for (const auto seed : candidates) {
        const auto noise = LuxTtsSynthesizer::noise(seed, 100);
        if (std::equal(noise.begin(), noise.end(), x.begin())) found = seed;
      }
      seeds.push_back(found);
    }
    return seeds;
  }
  // Gives one number per encoder call: prompt tokens plus span tokens. Mask value 0 marks a used
  // slot and 1 a padded one, so the zeros are counted.
  std::vector<std::size_t> spanLengths() const {
    std::vector<std::size_t> lengths;
    for (const auto& call : loader_.callsOf("TextEncoder.mlmodelc")) {
      const auto mask = call.inputs.at("padding_mask").toFloats();
      lengths.push_back(static_cast<std::size_t>(std::count(mask.begin(), mask.end(), 0.0F)));
    }
    return lengths;
  }
  // Compares the kind and the whole message. An exception of another type is not caught here and
  // fails the test by itself.
  template <typename Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const LuxTtsError& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      EXPECT_EQ(std::string(error.what()), message);
    }
  }

  tonetest::ToneModelHub hub_;
  // Managers keep a reference to this loader. They are locals of the test bodies, so they are gone
  // before the fixture's members are destroyed.
  luxttstest::ScriptedLoader loader_;
  quillory::files::PrivateTempDir folder_{"luxtts-manager"};
};

// The default id is neither a pause mark nor a space, so such a text allows no pauses and offers
// no preferred place to cut.
const std::vector<int> ids(std::size_t count, int id = kPhone) { return std::vector<int>(count, id); }

// Walks one manager through unready, ready, cleaned up and ready again, with the error expected at
// each stage.
TEST_F(LuxTtsManagerTest, InitializesOnceAndCleansUp) {
  quillory::ScopedLogCapture capture;
  LuxTtsManager manager(config(folder_.path() / "no-resources"), loader_);
  EXPECT_FALSE(manager.isAvailable());
  // Not ready: refused before the front end is built (its resources are missing here).
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.",
              [&] { manager.synthesize("hello", prompt(24000), "hi"); });
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.",
              [&] { manager.synthesizePhonemes("a", prompt(24000), "a"); });
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.",
              [&] { manager.synthesizeTokenIds(ids(3), prompt(24000), ids(3)); });
  // Speed 0 is invalid too, but readiness is checked first, so the same error is expected.
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.",
              [&] { manager.synthesizeTokenIds(ids(3), prompt(24000), ids(3), {.speed = 0.0F}); });
  manager.initialize();
  EXPECT_TRUE(manager.isAvailable());
  // The second initialize must return early: the number of loaded models does not change.
  const auto loads = loader_.loaded.size();
  manager.initialize();
  EXPECT_EQ(loader_.loaded.size(), loads);
  const auto messages = capture.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "LuxTTS ready (variant: gpu)"), messages.end());
  // The models are ready now, so the missing resources surface when the front end is first built.
  // initialize itself does not need them.
  expectError(Kind::tokenizerFailed, "LuxTTS tokenizer failure: bundled G2P resources missing",
              [&] { manager.synthesize("hello", prompt(24000), "hi"); });
  manager.cleanup();
  EXPECT_FALSE(manager.isAvailable());
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.",
              [&] { manager.synthesizeTokenIds(ids(3), prompt(24000), ids(3)); });
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.",
              [&] { manager.synthesizeTokenIds(ids(3), prompt(24000), ids(3), {.speed = 0.0F}); });
  manager.initialize();  // ready again
  EXPECT_EQ(manager.synthesizeTokenIds(ids(10), prompt(24000), ids(10)).sampleRate, 48000);
  // The constructor validates the variant, so a path leading upwards or an empty name fails before
  // anything is downloaded.
  EXPECT_THROW(LuxTtsManager(LuxTtsConfig{std::nullopt, "../gpu", std::nullopt, std::nullopt}), std::invalid_argument);
  EXPECT_THROW(LuxTtsManager(LuxTtsConfig{std::nullopt, "", std::nullopt, std::nullopt}), std::invalid_argument);
}

TEST_F(LuxTtsManagerTest, SpeaksEnglishTextInThePromptsVoice) {
  auto manager = ready();
  const fs::path espeak = fs::path(LUXTTS_FIXTURES) / "prompts" / "prompt.wav";
  std::ifstream transcript(fs::path(LUXTTS_FIXTURES) / "prompts" / "prompt.txt");
  const std::string promptText((std::istreambuf_iterator<char>(transcript)), {});
  const auto result = manager->synthesize("Hello there, how are you today?", espeak, promptText);
  EXPECT_EQ(result.sampleRate, 48000);
  // At least a quarter of a second, 12000 samples. The exact length depends on the pace of the
  // recorded prompt.
  EXPECT_GT(result.samples.size(), 48000u / 4);
  // Equal addresses show that the front end is built once and kept.
  EXPECT_EQ(&manager->englishG2p(), &manager->englishG2p());
  // The text's ids are its phonemes' scalars in the vocabulary.
  const auto encoder = loader_.callsOf("TextEncoder.mlmodelc");
  ASSERT_EQ(encoder.size(), 1u);
  const LuxTtsTokenizer tokenizer(hub_.cache() / "luxtts" / "tokens.txt");
  const auto textIds = tokenizer.tokenIds(manager->englishG2p().phonemize("Hello there, how are you today?"));
  const auto promptIds = tokenizer.tokenIds(manager->englishG2p().phonemize(promptText));
  const auto tokens = encoder[0].inputs.at("tokens").toFloats();
  // The encoder receives prompt tokens first and text tokens after them, which is why the loop
  // below starts at promptIds.size().
  ASSERT_EQ(spanLengths()[0], promptIds.size() + textIds.size());
  for (std::size_t i = 0; i < textIds.size(); ++i) EXPECT_EQ(tokens[promptIds.size() + i], textIds[i]);
  // Phonemes go straight to the tokenizer.
  loader_.calls.clear();
  manager->synthesizePhonemes("a b", espeak, "aaaa");
  // Four prompt tokens and three for "a b", with the space counted as a token, make 7.
  EXPECT_EQ(spanLengths(), (std::vector<std::size_t>{7}));
  // Emoji alone leave nothing to speak, before any model runs.
  loader_.calls.clear();
  for (const std::string text : {"\U0001F600", "\U0001F600 \U0001F389", " "}) {
    expectError(Kind::tokenizerFailed, "LuxTTS tokenizer failure: text produced no tokens",
                [&] { manager->synthesize(text, espeak, promptText); });
  }
  EXPECT_TRUE(loader_.calls.empty());
}

TEST_F(LuxTtsManagerTest, AllowsThePausesTheCallersTextMarks) {
  auto manager = ready();
  const fs::path espeak = fs::path(LUXTTS_FIXTURES) / "prompts" / "prompt.wav";
  // One gap is carved into every pass, so whether it counts as spurious depends on the text alone.
  loader_.vocoderScript = [](int, std::vector<float>& audio) { luxttstest::carveGaps(audio, 1); };
  // "..." marks a pause the phonemes do not show: the pass is kept as drawn.
  const auto marked = manager->synthesize("Hello... world", espeak, "The quick brown fox.");
  // Four decoder calls are one pass, so there was no redraw.
  EXPECT_EQ(loader_.callsOf("FmDecoder.mlmodelc").size(), 4u);
  EXPECT_EQ(marked.redraws, 0);
  loader_.calls.clear();
  const auto unmarked = manager->synthesize("Hello world", espeak, "The quick brown fox.");
  // Sixteen calls are four passes: the first draw and the three redraws of the default budget. The
  // gap comes back each time, so one residual pause is left.
  EXPECT_EQ(loader_.callsOf("FmDecoder.mlmodelc").size(), 16u);
  EXPECT_EQ(unmarked.redraws, 3);
  EXPECT_EQ(unmarked.residualPauses, 1);
}

// Checks both sides of each limit that decides between one pass and spans: frames, text tokens,
// and total tokens with the pad slot.
TEST_F(LuxTtsManagerTest, ChoosesOnePassOrBalancedSpansAtTheBoundaries) {
  auto manager = ready();
  const fs::path fiveSeconds = prompt(120000);  // 469 frames
  // 40 tokens after 50 prompt tokens: 376 frames, one pass.
  const auto single = manager->synthesizeTokenIds(ids(40), fiveSeconds, ids(50));
  EXPECT_EQ(spanLengths(), (std::vector<std::size_t>{90}));
  EXPECT_EQ(single.generatedFrames, 376);
  EXPECT_EQ(single.promptFrames, 469);
  EXPECT_EQ(single.featuresLength, 845);
  // The audio is one frame shorter than the 376 generated, at 512 samples a frame.
  EXPECT_EQ(single.samples.size(), 375u * 512);
  // 102 tokens need 957 frames: three spans of 34, each after the span before it.
  loader_.calls.clear();
  quillory::ScopedLogCapture capture;
  const auto spans = manager->synthesizeTokenIds(ids(102), fiveSeconds, ids(50));
  // The first pass holds 50 prompt tokens and 34 of the text; each later one holds the 34 tokens
  // of the span before it and its own 34.
  EXPECT_EQ(spanLengths(), (std::vector<std::size_t>{84, 68, 68}));
  // The seeds are 64 apart, starting from the default 42.
  EXPECT_EQ(seedsOfPasses({42, 106, 170}), (std::vector<std::uint64_t>{42, 106, 170}));
  const auto messages = capture.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "LuxTTS continuation synthesis: 102 target tokens in 3 balanced spans (\u2264 49 tokens each)"),
            messages.end());
  // Span 0 at the prompt's pace: 319 frames; the later spans continue from 319 frames of 34 tokens.
  EXPECT_EQ(spans.promptFrames, 469);
  // 34 tokens at 469 / 50 = 9.38 frames each come to 318.92, rounded up to 319.
  EXPECT_EQ(spans.generatedFrames, 319 * 3);
  EXPECT_EQ(spans.featuresLength, 469 + 957);
  EXPECT_EQ(spans.sampleRate, 48000);
  const auto decoder = loader_.callsOf("FmDecoder.mlmodelc");
  ASSERT_EQ(decoder.size(), 12u);
  // Call 4 is the first decoder step of the second pass. Frames 0 to 637 are in use, and 638 is
  // the first padded one.
  EXPECT_EQ(decoder[4].inputs.at("padding_mask").toFloats()[637], 0.0F);  // 319 prompt + 319 generated
  EXPECT_EQ(decoder[4].inputs.at("padding_mask").toFloats()[638], 1.0F);
  // Slower, span 0 is longer; the later spans keep the pace it set, at speed 1.
  loader_.calls.clear();
  const auto fast = manager->synthesizeTokenIds(ids(102), fiveSeconds, ids(50), {.speed = 0.9F});
  const auto fastDecoder = loader_.callsOf("FmDecoder.mlmodelc");
  ASSERT_EQ(fastDecoder.size(), 12u);
  const auto firstMask = fastDecoder[0].inputs.at("padding_mask").toFloats();
  // The mask covers prompt and generated frames together, so the prompt's 469 are taken off.
  const int firstFrames = static_cast<int>(std::count(firstMask.begin(), firstMask.end(), 0.0F)) - 469;
  EXPECT_GT(firstFrames, 319);
  // Holds only if the later passes run at speed 1. Applying 0.9 again would make each span longer
  // than the one before.
  EXPECT_EQ(fast.generatedFrames, 3 * firstFrames);
  // 103 tokens always take spans, even after a short prompt.
  loader_.calls.clear();
  manager->synthesizeTokenIds(ids(103), prompt(24000), ids(20));
  // 103 is one token above the single-pass limit and splits into 52 and 51. The second pass
  // carries the first span's 52 tokens as its prompt.
  EXPECT_EQ(spanLengths(), (std::vector<std::size_t>{20 + 52, 52 + 51}));
  loader_.calls.clear();
  manager->synthesizeTokenIds(ids(102), prompt(24000), ids(20));
  // The same prompt with 102 tokens still goes in one pass: 20 + 102 = 122.
  EXPECT_EQ(spanLengths(), (std::vector<std::size_t>{122}));
  // One pass keeps a pad slot after its tokens: 102 after 153 prompt tokens fill 255 of the 256;
  // after 154, spans of 51 (at most 256 - 1 - 154 = 101 tokens each).
  const std::pair<std::size_t, std::vector<std::size_t>> padded[] = {{153, {255}}, {154, {154 + 51, 51 + 51}}};
  for (const auto& [promptTokens, lengths] : padded) {
    loader_.calls.clear();
    manager->synthesizeTokenIds(ids(102), prompt(120000), ids(promptTokens));
    EXPECT_EQ(spanLengths(), lengths) << promptTokens;
  }
  // The word space is a break: the cut moves from the ideal 52 to just after a space near it.
  auto spaced = ids(103);
  // Index 45 makes the space the 46th token. Cutting after it leaves 57 for the second span, whose
  // pass then holds 46 + 57.
  spaced[45] = luxttstest::kSpace;
  loader_.calls.clear();
  manager->synthesizeTokenIds(spaced, prompt(24000), ids(20));
  EXPECT_EQ(spanLengths(), (std::vector<std::size_t>{20 + 46, 57 + 46}));
}

TEST_F(LuxTtsManagerTest, RefusesAnImplausiblePromptBeforeAnyPass) {
  auto manager = ready();
  // 469 frames over 30 tokens are 15.6 per token. The limit of 29 would be enough by itself, so
  // the density alone causes this refusal.
  expectError(Kind::inputTooLong,
              "LuxTTS input exceeds the fixed CoreML shape bucket: prompt yields 15.6 mel frames per token "
              "(plausible \u2264 12) at speed 1.0, leaving spans of 29 tokens (minimum 8); trim prompt silence or "
              "check that the transcript matches the clip",
              [&] { manager->synthesizeTokenIds(ids(200), prompt(120000), ids(30)); });
  // Here the density of 9.4 is acceptable and the span limit decides: 468 x 0.15 / 9.38 is 7.48,
  // cut down to 7.
  expectError(Kind::inputTooLong,
              "LuxTTS input exceeds the fixed CoreML shape bucket: prompt yields 9.4 mel frames per token "
              "(plausible \u2264 12) at speed 0.15, leaving spans of 7 tokens (minimum 8); trim prompt silence or "
              "check that the transcript matches the clip",
              [&] { manager->synthesizeTokenIds(ids(200), prompt(120000), ids(50), {.speed = 0.15F}); });
  // A speed the estimate cannot take is refused before the prompt is read, even a missing one.
  const fs::path absent = folder_.path() / "absent.wav";
  for (const float speed : {0.0F, -1.0F, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    try {
      manager->synthesizeTokenIds(ids(200), absent, ids(30), {.speed = speed});
      ADD_FAILURE() << speed;
    } catch (const LuxTtsError& error) {
      // A bad speed shares its kind with an unreadable prompt, and this prompt file does not
      // exist. The message check below shows which of the two was reported.
      EXPECT_EQ(error.kind(), Kind::invalidPromptAudio) << speed;
      EXPECT_NE(std::string(error.what()).find("is outside above 0.0"), std::string::npos) << error.what();
    }
  }
  // So is an extra pause allowance above the text's token count: one fraction is kept per pause.
  for (const int allowance : {201, std::numeric_limits<int>::max()}) {
    // The allowance is refused before the prompt is opened; otherwise the absent file would give
    // invalidPromptAudio.
    expectError(Kind::invalidArgument,
                "LuxTTS invalid argument: extraPauseAllowance " + std::to_string(allowance) +
                    " is more than the 200 tokens of the text",
                [&] { manager->synthesizeTokenIds(ids(200), absent, ids(30), {.extraPauseAllowance = allowance}); });
  }
  expectError(Kind::invalidArgument, "LuxTTS invalid argument: extraPauseAllowance 2 is more than the 1 tokens of the text",
              [&] { manager->synthesizePhonemes("a", absent, "a", {.extraPauseAllowance = 2}); });
  // None of the refusals above reached a model.
  EXPECT_TRUE(loader_.calls.empty());
  // The text's token count is allowed: the prompt is read next.
  try {
    manager->synthesizeTokenIds(ids(200), absent, ids(30), {.extraPauseAllowance = 200});
    ADD_FAILURE();
  } catch (const LuxTtsError& error) {
    // An allowance equal to the token count passes its check, so the error now comes from the
    // missing file.
    EXPECT_EQ(error.kind(), Kind::invalidPromptAudio) << error.what();
  }
  const fs::path missing = folder_.path() / "missing.wav";
  try {
    manager->synthesizeTokenIds(ids(5), missing, ids(5));
    ADD_FAILURE();
  } catch (const LuxTtsError& error) {
    // Only the start of the message is compared, because the rest is the audio reader's own
    // wording.
    EXPECT_EQ(error.kind(), Kind::invalidPromptAudio);
    EXPECT_EQ(std::string(error.what()).rfind("LuxTTS prompt audio invalid: cannot load " + missing.string() + ": ", 0), 0u);
  }
}

TEST_F(LuxTtsManagerTest, TakesAPromptAtTheEdgesOfPlausible) {
  auto manager = ready();
  // 47 tokens need spans after a prompt of 12 frames per token (120 frames of 10 tokens, or 12 of
  // one): one pass would be 564 frames, more than the largest vocoder takes. 12 frames per token
  // leave spans of floor(468 speed / 12) tokens.
  struct Case {
    std::size_t frames;
    std::size_t promptTokens;
    float speed;
    std::string refusal;  // empty: spoken in ceil(47 / limit) spans
    std::size_t spans;
  };
  const std::string trim = " tokens (minimum 8); trim prompt silence or check that the transcript matches the clip";
  // Limits by the rule above: speed 1 gives 39 and thus 2 spans; 0.21 gives 8.19, cut to 8, and
  // thus 6 spans; 0.2 gives 7.8, cut to 7 and refused. At 12.1 frames per token the limit of 38
  // would do, but the density is over 12.
  const Case cases[] = {
      {120, 10, 1.0F, "", 2},  // spans of 39
      {12, 1, 1.0F, "", 2},
      {121, 10, 1.0F, "prompt yields 12.1 mel frames per token (plausible \u2264 12) at speed 1.0, leaving spans of 38" + trim, 0},
      {120, 10, 0.21F, "", 6},  // spans of 8
      {120, 10, 0.2F, "prompt yields 12.0 mel frames per token (plausible \u2264 12) at speed 0.2, leaving spans of 7" + trim, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.promptTokens) + " tokens at speed " +
                 std::to_string(c.speed));
    loader_.calls.clear();
    // A frame is 256 samples of the 24 kHz prompt, so the multiplication yields exactly the wanted
    // frame count. With redraws off, there is one encoder call per span.
    const auto speak = [&] { manager->synthesizeTokenIds(ids(47), prompt(c.frames * 256), ids(c.promptTokens), {.speed = c.speed, .maxRedraws = 0}); };
    if (c.refusal.empty()) {
      EXPECT_NO_THROW(speak());
      EXPECT_EQ(spanLengths().size(), c.spans);
    } else {
      expectError(Kind::inputTooLong, "LuxTTS input exceeds the fixed CoreML shape bucket: " + c.refusal, speak);
      // A refused case must stop before the first model call.
      EXPECT_TRUE(loader_.calls.empty());
    }
  }
}

TEST_F(LuxTtsManagerTest, WarnsAboutALongPromptAndGoesOn) {
  auto manager = ready();
  quillory::ScopedLogCapture capture;
  // 148800 samples at 24 kHz are 6.2 s, over the five-second limit.
  const auto result = manager->synthesizeTokenIds(ids(10), prompt(148800), ids(60));
  // The same 469 frames as an exactly five-second prompt: the excess is cut off, not refused.
  EXPECT_EQ(result.promptFrames, 469);
  const auto messages = capture.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "LuxTTS prompt is 6.2 s; only the first 5.0 s condition the model while the whole transcript sets "
                      "the duration ratio \u2014 trim the clip and transcript to match"),
            messages.end());
  // Five seconds exactly condition the model whole; one sample more is warned about.
  for (const auto& [samples, warned] : {std::pair<std::size_t, bool>{120000, false}, {120001, true}}) {
    // A fresh capture per case keeps one length's warning from being counted for the other.
    quillory::ScopedLogCapture exact;
    manager->synthesizeTokenIds(ids(10), prompt(samples), ids(60));
    const auto said = exact.sink().messages();
    EXPECT_EQ(std::any_of(said.begin(), said.end(), [](const std::string& m) { return m.starts_with("LuxTTS prompt is "); }),
              warned)
        << samples;
  }
}

// Scripts how many gaps each draw has, then checks the seeds used, the counts reported, which pass
// was returned and what was logged.
TEST_F(LuxTtsManagerTest, RedrawsSpuriousPausesAndKeepsTheCleanestPass) {
  auto manager = ready();
  const fs::path voice = prompt(48000);
  struct Case {
    std::vector<int> gaps;  // carved into pass k's audio
    int maxRedraws;
    int extraAllowance;
    // Passes counts all draws, redraws those after the first, residual the pauses left over, and
    // kept is the index of the returned draw.
    int passes, redraws, residual, kept;
  };
  const Case cases[] = {
      {{2, 1, 3, 1}, 3, 0, 4, 3, 1, 1},  // the first of the cleanest is kept
      {{2, 2, 2, 2}, 3, 0, 4, 3, 2, 0},  // ties keep the earlier: the first
      {{3, 0}, 3, 1, 2, 1, 0, 1},        // fewer pauses than allowed counts as none and ends it
      {{2}, 0, 0, 1, 0, 2, 0},           // no budget: kept as it is
      {{1}, 3, 1, 1, 0, 0, 0},           // allowed: no re-draw
  };
  for (const auto& c : cases) {
    loader_.calls.clear();
    std::vector<std::vector<float>> rendered;
    loader_.vocoderScript = [&](int call, std::vector<float>& audio) {
      luxttstest::carveGaps(audio, c.gaps[static_cast<std::size_t>(call) % c.gaps.size()]);
      // Stored after carving, so that it can be compared with the audio the manager returns.
      rendered.push_back(audio);
    };
    // Cleared along with the calls so that the vocoder's call number starts over and gaps[k]
    // belongs to pass k of this case.
    loader_.counts.clear();
    quillory::ScopedLogCapture capture;
    const auto result = manager->synthesizeTokenIds(
        ids(60), voice, ids(30), {.seed = 42, .maxRedraws = c.maxRedraws, .extraPauseAllowance = c.extraAllowance});
    std::vector<std::uint64_t> seeds{42, 43, 44, 45};
    // Redraw k uses the seed plus k, so the first entries of the list, as many as there were
    // passes, are the expected seeds.
    seeds.resize(static_cast<std::size_t>(c.passes));
    EXPECT_EQ(seedsOfPasses({42, 43, 44, 45}), seeds);
    EXPECT_EQ(result.redraws, c.redraws);
    EXPECT_EQ(result.residualPauses, c.residual);
    ASSERT_EQ(rendered.size(), static_cast<std::size_t>(c.passes));
    // The vocoder renders more samples than the result keeps, so only the matching leading part is
    // compared.
    std::vector<float> expected(rendered[static_cast<std::size_t>(c.kept)].begin(),
                                rendered[static_cast<std::size_t>(c.kept)].begin() +
                                    static_cast<std::ptrdiff_t>(result.samples.size()));
    EXPECT_EQ(result.samples, expected);
    const auto records = capture.sink().records();
    int infos = 0, warnings = 0;
    for (const auto& record : records) {
      if (record.message.find("spurious pause(s) beyond") != std::string::npos) ++infos;
      if (record.message.find("spurious pause(s) remain") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(infos, c.redraws);
    // The warning needs both a leftover pause and a redraw budget. With maxRedraws 0 a leftover is
    // reported in the result but not logged.
    EXPECT_EQ(warnings, c.residual > 0 && c.maxRedraws > 0 ? 1 : 0);
  }
}

// Each pause token of the text allows one pause in its span; a space or a silent token does not.
TEST_F(LuxTtsManagerTest, EveryPauseTokenAllowsAPause) {
  auto manager = ready();
  const fs::path voice = prompt(48000);
  loader_.vocoderScript = [](int, std::vector<float>& audio) { luxttstest::carveGaps(audio, 1); };
  // Ids of tokens.txt: "," "." ";" ":" "!" "?" "-", then the space and the silence.
  for (const auto& [id, redraws] : {std::pair{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0},
                                    {luxttstest::kSpace, 3}, {luxttstest::kSilence, 3}}) {
    auto text = ids(60);
    // Placed in the middle of the 60 tokens, since pauses are counted for marks inside a span.
    text[30] = id;
    // With a single gap per pass, an allowed pause means no redraw. Otherwise the gap returns with
    // each draw and all three are used up.
    EXPECT_EQ(manager->synthesizeTokenIds(text, voice, ids(30), {.seed = 42, .maxRedraws = 3}).redraws, redraws) << id;
  }
}

TEST_F(LuxTtsManagerTest, LogsEachRedrawAndTheCleanestPassKept) {
  auto manager = ready();
  loader_.vocoderScript = [](int, std::vector<float>& audio) { luxttstest::carveGaps(audio, 2); };
  quillory::ScopedLogCapture capture;
  manager->synthesizeTokenIds(ids(60), prompt(48000), ids(30));
  std::vector<std::string> redrawLines;
  for (const auto& message : capture.sink().messages()) {
    // The prefix leaves out other log lines, such as those from loading.
    if (message.rfind("LuxTTS span", 0) == 0) redrawLines.push_back(message);
  }
  // The count stays at 2 because every draw has two gaps and none improves on the first. The
  // closing warning comes once, after the last attempt.
  EXPECT_EQ(redrawLines, (std::vector<std::string>{
                             "LuxTTS span 1/1: 2 spurious pause(s) beyond the 0 the text allows; re-drawing (attempt 1)",
                             "LuxTTS span 1/1: 2 spurious pause(s) beyond the 0 the text allows; re-drawing (attempt 2)",
                             "LuxTTS span 1/1: 2 spurious pause(s) beyond the 0 the text allows; re-drawing (attempt 3)",
                             "LuxTTS span 1/1: 2 spurious pause(s) remain after 3 re-draws; keeping the cleanest pass",
                         }));
}

TEST_F(LuxTtsManagerTest, SeedsSpansAndTheirRedrawsApart) {
  auto manager = ready();
  // Span 2 of 3 shows a spurious pause in its first two draws.
  loader_.vocoderScript = [](int call, std::vector<float>& audio) {
    // Call 0 is the first span. Calls 1 and 2 are the second span's first draw and first redraw,
    // and its second redraw, call 3, has no gap.
    if (call == 1 || call == 2) luxttstest::carveGaps(audio, 1);
  };
  const auto result = manager->synthesizeTokenIds(ids(102), prompt(120000), ids(50));
  // The third span starts at 170 however many redraws the second needed, so redrawing one span
  // does not alter the seed of the next.
  EXPECT_EQ(seedsOfPasses({42, 106, 107, 108, 170}), (std::vector<std::uint64_t>{42, 106, 107, 108, 170}));
  EXPECT_EQ(result.redraws, 2);
  EXPECT_EQ(result.residualPauses, 0);
}

TEST_F(LuxTtsManagerTest, TrimsSilenceAtSeamsToThirtyMilliseconds) {
  auto manager = ready();
  // Finds the longest stretch of near silence within a range. The 1e-4 threshold is also the one
  // used below to find the first sound.
  const auto longestZeroRunInside = [](const std::vector<float>& samples, std::size_t from, std::size_t to) {
    std::size_t best = 0, run = 0;
    for (std::size_t i = from; i < to; ++i) {
      run = std::fabs(samples[i]) < 1e-4F ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  };
  // Each 34-token span: silence, speech, silence. The seams keep 30 ms either side, crossfaded.
  std::vector<int> text;
  for (int span = 0; span < 3; ++span) {
    // Six silent tokens at each end of a span, at about 9.4 frames of 512 samples, are near 28800
    // samples, far more than a trimmed seam may keep.
    for (int k = 0; k < 34; ++k) text.push_back(k < 6 || k >= 28 ? luxttstest::kSilence : kPhone);
  }
  // Redraws are off so that each span is drawn once and the audio depends only on the trimming.
  const auto trimmed = manager->synthesizeTokenIds(text, prompt(120000), ids(50), {.maxRedraws = 0});
  // The first span keeps its leading silence, more than a trimmed seam's margin and window.
  const auto sound = std::find_if(trimmed.samples.begin(), trimmed.samples.end(), [](float s) { return std::fabs(s) >= 1e-4F; });
  EXPECT_GT(sound - trimmed.samples.begin(), 1440 + 960);
  // Both seams, the one after the first span and the one before the last.
  const std::size_t size = trimmed.samples.size();
  // The seams lie near one third and two thirds of the output. These ranges contain them but leave
  // out the silence kept at the very start and end.
  for (const auto& [from, to] : {std::pair{size / 6, size / 2}, {size / 2, size * 5 / 6}}) {
    const std::size_t seam = longestZeroRunInside(trimmed.samples, from, to);
    EXPECT_GE(seam, 1440u) << from;
    EXPECT_LE(seam, 1440u + 960) << from;  // each margin is counted from a 10 ms window edge
  }
  // A span that ends at a pause token keeps its trailing silence.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the trailing silences become commas. The leading ones stay silent tokens and are still
    // trimmed after a seam.
    if (text[i] == luxttstest::kSilence && i % 34 >= 28) text[i] = luxttstest::kComma;
  }
  const auto kept = manager->synthesizeTokenIds(text, prompt(120000), ids(50), {.maxRedraws = 0});
  // Four margins are well beyond a trimmed seam, so the silence after the closing comma was kept.
  EXPECT_GT(longestZeroRunInside(kept.samples, kept.samples.size() / 6, kept.samples.size() / 2), 4u * 1440);
}

TEST_F(LuxTtsManagerTest, CancelsBeforeThePassAfterTheRequest) {
  auto manager = ready();
  std::stop_source stop;
  loader_.vocoderScript = [&](int call, std::vector<float>&) {
    // The request arrives in the second pass's vocoder call, after that pass's own check, so the
    // pass runs to its end and the check before the third one throws.
    if (call == 1) stop.request_stop();  // during span 2
  };
  EXPECT_THROW(manager->synthesizeTokenIds(ids(102), prompt(120000), ids(50), {.stop = stop.get_token()}),
               quillory::CancelledError);
  EXPECT_EQ(loader_.callsOf("FmDecoder.mlmodelc").size(), 8u);  // spans 1 and 2, never 3
}

TEST_F(LuxTtsManagerTest, PassesTheProgressHandlerToTheDownload) {
  std::vector<DownloadProgress> progress;
  LuxTtsManager manager(config(), loader_);
  manager.initialize([&](const DownloadProgress& p) { progress.push_back(p); });
  ASSERT_FALSE(progress.empty());
  // The first report is made while the file list is being fetched, before any file counts are
  // known.
  EXPECT_EQ(progress.front(), (DownloadProgress{0, DownloadPhase::listing()}));
  const auto& last = progress.back();
  EXPECT_EQ(last.phase.kind, DownloadPhase::Kind::downloading);
  EXPECT_GT(last.phase.totalFiles, 0);
  EXPECT_EQ(last.phase.completedFiles, last.phase.totalFiles);
  // A finished download stands at one half of the scale, and no report follows it here.
  EXPECT_DOUBLE_EQ(last.fractionCompleted, 0.5);
  // A complete cache asks the hub nothing and reports nothing.
  progress.clear();
  // Forgets the requests of the first initialize, so that the empty list below speaks for the
  // second manager alone.
  hub_.hub.control({{"clear_requests", true}});
  // A new manager is needed, since the first would return early as already loaded. Both use the
  // same cache folder.
  LuxTtsManager(config(), loader_).initialize([&](const DownloadProgress& p) { progress.push_back(p); });
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(hub_.hub.requests().empty());
}

// The ONNX Runtime loader whose text encoder holds each call until `parties` calls are inside it
// at once (or a few seconds went by): two syntheses only meet there when they overlap.
class MeetingLoader final : public ml::ModelLoader {
 public:
  explicit MeetingLoader(int parties) : parties_(parties) {}
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    // Wraps every model, but only the text encoder waits. It runs once in each pass, which is
    // enough to bring two syntheses together.
    return std::make_shared<Gate>(ml::onnxLoader().load(location, config), location.filename() == "TextEncoder.mlmodelc",
                                  *this);
  }
  // True only if enough calls arrived and none gave up waiting. A late arrival after a timeout
  // does not count.
  bool met() const {
    std::lock_guard lock(mutex_);
    return arrived_ >= parties_ && !timedOut_;
  }

 private:
  class Gate final : public ml::Model {
   public:
    Gate(std::shared_ptr<ml::Model> inner, bool holds, const MeetingLoader& owner)
        : inner_(std::move(inner)), holds_(holds), owner_(owner) {}
    const ml::ModelDescription& description() const override { return inner_->description(); }
    const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
    ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
      if (holds_) owner_.meet();
      return inner_->predict(inputs, options);
    }
    using ml::Model::predict;

   private:
    std::shared_ptr<ml::Model> inner_;
    bool holds_;
    // A reference back to the loader, which must therefore outlive the models it handed out.
    const MeetingLoader& owner_;
  };
  // Waiting releases the mutex, so the other call can enter and be counted. arrived_ never goes
  // down, so once the parties have met, the encoder calls of later spans pass straight through.
  void meet() const {
    std::unique_lock lock(mutex_);
    ++arrived_;
    arrivals_.notify_all();
    if (!arrivals_.wait_for(lock, std::chrono::seconds(5), [&] { return arrived_ >= parties_; })) timedOut_ = true;
  }
  int parties_;
  // Mutable because load is const and the gates hold a const reference, yet meeting has to count
  // arrivals.
  mutable std::mutex mutex_;
  mutable std::condition_variable arrivals_;
  mutable int arrived_ = 0;
  mutable bool timedOut_ = false;
};

TEST_F(LuxTtsManagerTest, RunsTwoSynthesesSideBySide) {
  // Two requests of different lengths and seeds, one of them in spans.
  const auto first = ids(40), second = ids(130);
  const fs::path clip = prompt(120000);
  std::vector<float> alone[2];
  {
    auto manager = ready();
    // Each request is spoken alone first. Its samples are the reference for the overlapping run.
    alone[0] = manager->synthesizeTokenIds(first, clip, ids(50), {.seed = 11}).samples;
    alone[1] = manager->synthesizeTokenIds(second, clip, ids(50), {.seed = 12}).samples;
  }
  // Declared before the manager and the futures, so it is destroyed last. The futures wait for
  // their tasks when destroyed, even if a check throws early.
  MeetingLoader meeting(2);
  LuxTtsManager manager(config(), meeting);
  manager.initialize();
  auto a = std::async(std::launch::async, [&] { return manager.synthesizeTokenIds(first, clip, ids(50), {.seed = 11}); });
  auto b = std::async(std::launch::async, [&] { return manager.synthesizeTokenIds(second, clip, ids(50), {.seed = 12}); });
  // Exact equality shows that neither synthesis took a prompt, seed or sample from the other.
  EXPECT_EQ(a.get().samples, alone[0]);
  EXPECT_EQ(b.get().samples, alone[1]);
  EXPECT_TRUE(meeting.met());  // both were inside a model call at once
}

TEST(LuxTtsManagerPauses, SpreadsTheExtraAllowanceEvenly) {
  // Each value is (i + 0.5) / 4. All four are exact in binary, so comparing doubles for equality
  // works.
  EXPECT_EQ(LuxTtsManager::evenPauseFractions(4), (std::vector<double>{0.125, 0.375, 0.625, 0.875}));
  EXPECT_TRUE(LuxTtsManager::evenPauseFractions(0).empty());
  EXPECT_TRUE(LuxTtsManager::evenPauseFractions(-2).empty());
}

}  // namespace
}  // namespace sonwick
