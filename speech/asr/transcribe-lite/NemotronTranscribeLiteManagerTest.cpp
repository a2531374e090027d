/*
 * Tests the Transcribe Lite manager on synthetic tones and a model set that hears each tone as a
 * known word piece, so the expected words follow from the tone list by arithmetic. The usual path
 * is liteToneAudio, then a Manager, then a comparison with expectedWords. Models wrapped in or
 * replaced by FakeModel show which windows they were fed, or give bad answers and errors. Three
 * time steps recur: a mel frame of 160 samples (10 ms), a token id (40 ms) and an encoder frame
 * (80 ms, two ids).
 */
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <latch>
#include <stdexcept>
#include <thread>

#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/transcribe-lite/TranscribeLiteToneAudio.h"
#include "speech/audio/AudioWAV.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using namespace testing;
using Manager = NemotronTranscribeLiteManager;
using Window = Manager::Window;
using Word = NemotronTranscribeLiteWord;

// Vocabulary ids run from 0 to 23861, so the blank is the first id past the table.
constexpr std::int32_t B = 23862;  // the blank

NemotronTranscribeLiteModels toneModels() {
  return NemotronTranscribeLiteModels::load(liteToneFolder(), ml::ComputeUnits::cpuOnly);
}

// Passes every prediction to `inner` and keeps the inputs (FakeModel records them).
std::shared_ptr<ml::FakeModel> recording(std::shared_ptr<ml::Model> inner) {
  const auto description = inner->description();
  return std::make_shared<ml::FakeModel>(description, [inner](const ml::FakeModel::Features& inputs) {
    return inner->predict(ml::DictionaryFeatureProvider(inputs)).features();
  });
}

// A manager over the tone set whose two models keep their inputs.
struct RecordedManager {
  // The declaration order matters: the set is loaded first, the recorders then wrap its models,
  // and last the manager's initialiser puts the recorders into the set and moves it out. `models`
  // is moved from afterwards, while `encoder` and `head` still point at the recorders in use.
  NemotronTranscribeLiteModels models = toneModels();
  std::shared_ptr<ml::FakeModel> encoder = recording(models.encoder), head = recording(models.ctcHead);
  Manager manager{[this] {
    models.encoder = encoder;
    models.ctcHead = head;
    return std::move(models);
  }()};
};

// One entry per prediction in call order, so the result shows both how many windows ran and how
// many encoder frames each one held.
std::vector<std::int32_t> encLengths(const ml::FakeModel& model) {
  std::vector<std::int32_t> lengths;
  for (const auto& inputs : model.recordedInputs()) lengths.push_back(inputs.at("enc_len").dataAs<std::int32_t>()[0]);
  return lengths;
}

// The words the tone set hears in `tones`: "▁mor" and "ning" in a row make one word.
std::vector<Word> expectedWords(const std::vector<LiteToneSpan>& tones) {
  std::vector<Word> words;
  for (const auto& t : tones) {
    const double start = double(t.firstFrame) * 0.08;
    switch (t.tone) {
      case good: words.push_back({"good", start, std::nullopt}); break;
      case mor: words.push_back({"mor", start, std::nullopt}); break;
      // Extends the previous word and keeps its start, so another tone must come first: back() on
      // an empty list is undefined.
      case ning: words.back().text += "ning"; break;
      case day: words.push_back({"day", start, std::nullopt}); break;
    }
  }
  return words;
}

void expectWords(const std::vector<Word>& actual, const std::vector<Word>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text) << i;
    EXPECT_NEAR(actual[i].start, expected[i].start, 1e-9) << i;
    EXPECT_FALSE(actual[i].speaker);
  }
}

TEST(NemotronTranscribeLiteManager, PlansWindowsOverTheWholeRecording) {
  struct Case {
    std::int64_t total, core, context;
    std::vector<Window> windows;
  };
  // A window gives the start and end of its core, then of the input it reads. Cores tile the
  // recording without overlap; the input adds context on both sides, clipped to the recording.
  // With total 1001, core 500 and context 50, the second window would read 450 to 1050 and is cut
  // to 1001.
  const std::vector<Case> cases{
      {0, 500, 50, {}},
      {2, 4000, 400, {{0, 2, 0, 2}}},
      {4000, 4000, 400, {{0, 4000, 0, 4000}}},
      {4001, 4000, 400, {{0, 4000, 0, 4001}, {4000, 4001, 3600, 4001}}},
      {1001, 500, 50, {{0, 500, 0, 550}, {500, 1000, 450, 1001}, {1000, 1001, 950, 1001}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Manager::planWindows(c.total, c.core, c.context), c.windows) << c.total;
}

TEST(NemotronTranscribeLiteManager, CollapsesTokenIdsIntoWords) {
  std::vector<std::string> vocabulary(12, "\u2581x");
  vocabulary[5] = "\u2581sp";
  vocabulary[6] = "eech";
  vocabulary[7] = "\u2581mod";
  vocabulary[8] = "els";
  vocabulary[9] = "<|nospeech|>";
  vocabulary[10] = "\u2581";
  vocabulary[11] = "abc";
  vocabulary[4] = "\u2581\u2581two";
  struct Case {
    std::vector<std::int32_t> ids;
    std::vector<Word> words;
  };
  // A start is the index of the word's first id times 0.04 s. In the first row 5 5 collapses to
  // one "sp", 6 6 adds "eech", the piece 9 adds no text, and 7 at index 6 opens "models" at 0.24
  // s. Ids outside the twelve pieces, such as 12 and -1, add nothing but still separate repeats,
  // hence four words in that row.
  const std::vector<Case> cases{
      {{5, 5, B, 6, 6, 9, 7, B, 8}, {{"speech", 0.0, {}}, {"models", 0.24, {}}}},
      {{7, B, 7}, {{"mod", 0.0, {}}, {"mod", 0.08, {}}}},
      {{7, 7}, {{"mod", 0.0, {}}}},
      {{8, 7}, {{"els", 0.0, {}}, {"mod", 0.04, {}}}},        // no mark: starts the first word
      {{B, 10, 11}, {{"abc", 0.04, {}}}},                       // a bare mark starts the word
      {{5, 10}, {{"sp", 0.0, {}}}},                             // a bare mark at the end is no word
      {{4}, {{"two", 0.0, {}}}},                                // every leading mark goes
      {{7, 12, 7, -1, 7, 9, 7}, {{"mod", 0.0, {}}, {"mod", 0.08, {}}, {"mod", 0.16, {}}, {"mod", 0.24, {}}}},
      {{B, B, 9}, {}},
      {{0, B, 11}, {{"xabc", 0.0, {}}}},  // the first piece is a piece like any other
  };
  for (const auto& c : cases) {
    const auto words = Manager::wordsFromTokenIds(c.ids, vocabulary);
    ASSERT_EQ(words.size(), c.words.size()) << c.ids.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(words[i].text, c.words[i].text);
      EXPECT_NEAR(words[i].start, c.words[i].start, 1e-12);
    }
  }
}

TEST(NemotronTranscribeLiteManager, ShortestAudioRunsOneWindowOfEachModel) {
  RecordedManager recorded;
  auto& manager = recorded.manager;
  const std::vector<float> audio(320, 0.0f);
  try {
    manager.transcribe(std::span(audio).first(319));
    ADD_FAILURE();
  } catch (const ASRError& e) {
    EXPECT_EQ(e.kind(), ASRError::Kind::invalidAudioData);
  }
  const auto states = manager.runEncoder(audio);
  EXPECT_EQ(states.frames, 1);
  EXPECT_EQ(states.values.size(), 1280u);
  // Silence decodes to blanks, two for the single encoder frame.
  EXPECT_EQ(manager.runCtcHead(states), (std::vector<std::int32_t>{B, B}));
  // A single entry also shows that the refused 319-sample call never reached the encoder.
  EXPECT_EQ(encLengths(*recorded.encoder), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(encLengths(*recorded.head), (std::vector<std::int32_t>{1}));
}

TEST(NemotronTranscribeLiteManager, WindowsPastFortySecondsFeedTheirContext) {
  RecordedManager recorded;
  auto& manager = recorded.manager;
  // 40 s and one mel frame: the second encoder window keeps frame 500 alone.
  const auto audio = liteToneAudio({{good, 100}, {mor, 300}, {ning, 400}, {day, 499, 2}}, 501);
  // 640160 samples are 4001 mel frames. The first encoder window reads them all, which is 501
  // encoder frames at eight mel frames each, rounded up; the second reads 3600 to 4001, so 401 mel
  // frames or 51 encoder frames. The head's lengths follow from a core of 500 and a context of 50:
  // 0 to 501, then 450 to 501.
  const auto result = manager.transcribe(std::span(audio).first(640160));
  EXPECT_EQ(encLengths(*recorded.encoder), (std::vector<std::int32_t>{501, 51}));
  EXPECT_EQ(encLengths(*recorded.head), (std::vector<std::int32_t>{501, 51}));
  // The day tone covers frames 499 and 500, one on each side of the window seam, yet must give one
  // word that starts at frame 499.
  expectWords(result.words, expectedWords({{good, 100}, {mor, 300}, {ning, 400}, {day, 499}}));
  // Only the first 4001 mel frames of the second window's input hold features.
  const auto inputs = recorded.encoder->recordedInputs();
  const auto& mel = inputs[1].at("mel");
  EXPECT_NE(mel.value(400 - 1), 0.0);
  EXPECT_EQ(mel.value(401), 0.0);
}

TEST(NemotronTranscribeLiteManager, TranscribesALongRecordingAcrossItsWindows) {
  Manager manager(toneModels());
  manager.warmup();
  const std::size_t frames = 1250;  // 100 s: three encoder windows, three CTC-head windows
  const auto tones = liteToneCycle(frames);
  const auto audio = liteToneAudio(tones, frames);
  const auto result = manager.transcribe(audio);
  expectWords(result.words, expectedWords(tones));
  EXPECT_EQ(result.text().substr(0, 21), "good morning day good");
  EXPECT_DOUBLE_EQ(result.durationSeconds, 100.0);
  EXPECT_FALSE(result.timings.diarizerSeconds);
  EXPECT_GE(result.timings.totalSeconds, result.timings.encoderSeconds + result.timings.ctcSeconds);
  EXPECT_GT(result.rtfx(), 0);
}

TEST(NemotronTranscribeLiteManager, HalfPrecisionStatesGiveTheSameWords) {
  // 700 frames are 56 s, enough for a second encoder window, so the seam is compared as well.
  const auto tones = liteToneCycle(700);
  const auto audio = liteToneAudio(tones, 700);
  Manager single(toneModels());
  auto models = toneModels();
  models.encoder = ml::onnxLoader().load(liteToneRoot() / "lite_encoder_w48_f16.mlmodelc", {});
  Manager half(std::move(models));
  const auto a = single.runEncoder(audio);
  const auto b = half.runEncoder(audio);
  ASSERT_EQ(a.frames, b.frames);
  // The allowed gap grows with the value: 0.002 near zero, 0.022 at 10.
  for (std::size_t i = 0; i < a.values.size(); ++i) ASSERT_NEAR(a.values[i], b.values[i], 2e-3 * (1 + std::abs(a.values[i]))) << i;
  expectWords(half.transcribe(audio).words, single.transcribe(audio).words);
  expectWords(half.transcribe(audio).words, expectedWords(tones));
}

TEST(NemotronTranscribeLiteManager, TranscribesAFile) {
  const auto tones = std::vector<LiteToneSpan>{{good, 5}, {mor, 10}, {ning, 13}, {day, 18}};
  const auto audio = liteToneAudio(tones, 40);
  const fs::path file = fs::path(::testing::TempDir()) / ("lite-" + std::to_string(::getpid()) + ".wav");
  const auto bytes = AudioWAV::data(audio, 16000, false);
  // The unnamed stream closes at the end of this statement, so the bytes are flushed before the
  // manager opens the file.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  Manager manager(toneModels());
  const auto result = manager.transcribe(file);
  fs::remove(file);
  EXPECT_EQ(result.text(), "good morning day");
  expectWords(result.words, expectedWords(tones));
}

TEST(NemotronTranscribeLiteManager, ModelsThatAnswerWithoutTheirOutputFail) {
  const auto tones = std::vector<LiteToneSpan>{{good, 5}, {mor, 10}, {ning, 13}, {day, 18}};
  const auto audio = liteToneAudio(tones, 40);
  const auto answering = [](ml::FakeModel::Features features) {
    return [features](const ml::FakeModel::Features&) { return features; };
  };
  struct Case {
    bool encoder;  // which model is replaced
    ml::FakeModel::Features answer;
    std::string message;
  };
  // The 40 tone frames fit in one window, so the first prediction already gives the bad answer.
  // States for 20 frames cannot cover them, and 30 ids fall short of even one per frame.
  const std::vector<Case> cases{
      {true, {}, "ASR processing failed: Encoder returned no states"},
      {true, {{"states", ml::MultiArray({1, 1280, 20}, ml::ElementType::float32)}},
       "ASR processing failed: Encoder returned states of an unexpected shape"},
      {false, {}, "ASR processing failed: CTC head returned no token_ids"},
      {false, {{"token_ids", ml::MultiArray({1, 30}, ml::ElementType::int32)}},
       "ASR processing failed: CTC head returned fewer token_ids than frames"},
  };
  for (const auto& c : cases) {
    auto models = toneModels();
    // A reference into the set, so the assignment swaps the model inside `models`; this has to
    // happen before the set is moved into the manager.
    auto& replaced = c.encoder ? models.encoder : models.ctcHead;
    replaced = std::make_shared<ml::FakeModel>(replaced->description(), answering(c.answer));
    Manager manager(std::move(models));
    try {
      manager.transcribe(audio);
      ADD_FAILURE() << c.message;
    } catch (const ASRError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace sonwick

namespace sonwick {
namespace {

using Probabilities = Nemotron3Diarizer::Probabilities;

// A scripted diarizer: speaker 0 over the first half of the recording, speaker 1 over the rest.
Probabilities twoSpeakers(std::span<const float> audio, std::stop_token) {
  Probabilities out;
  // One row per 160 samples, with eight speaker columns. 16 s of audio gives 1600 rows: rows 0 to
  // 799 hold 0.9 in column 0, the later ones in column 1, and the remaining cells stay at 0.05.
  out.frameCount = static_cast<std::int64_t>(audio.size() / 160);
  out.probabilities.assign(static_cast<std::size_t>(out.frameCount * 8), 0.05f);
  for (std::int64_t f = 0; f < out.frameCount; ++f) out.probabilities[f * 8 + (f < out.frameCount / 2 ? 0 : 1)] = 0.9f;
  return out;
}

TEST(NemotronTranscribeLiteManager, TwoSpeakersGiveTwoTurns) {
  Manager manager(toneModels());
  const std::size_t frames = 200;  // 16 s; speaker 1 from 8 s on
  const auto tones = liteToneCycle(frames);
  const auto audio = liteToneAudio(tones, frames);
  const auto result = manager.transcribeWithSpeakers(audio, twoSpeakers);
  auto expected = expectedWords(tones);
  // A word's start decides its label: one at 7.92 s expects speaker 0, one at exactly 8.0 s
  // speaker 1.
  for (auto& word : expected) word.speaker = word.start < 8.0 ? 0 : 1;
  ASSERT_EQ(result.words.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.words[i].text, expected[i].text) << i;
    EXPECT_EQ(result.words[i].speaker, expected[i].speaker) << i;
  }
  const auto turns = result.turns();
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].speaker, 0);
  EXPECT_EQ(turns[1].speaker, 1);
  ASSERT_TRUE(result.timings.diarizerSeconds);
  EXPECT_GE(result.timings.totalSeconds, *result.timings.diarizerSeconds);
  EXPECT_DOUBLE_EQ(result.durationSeconds, 16.0);
}

TEST(NemotronTranscribeLiteManager, AFailingDiarizerFailsTheCallAfterTheTranscription) {
  RecordedManager recorded;
  const auto audio = liteToneAudio({{good, 5}}, 40);
  const auto failing = [](std::span<const float>, std::stop_token) -> Probabilities {
    throw std::runtime_error("The diarizer's models could not be downloaded");
  };
  try {
    recorded.manager.transcribeWithSpeakers(audio, failing);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The diarizer's models could not be downloaded");
  }
  // The head ran its one window, so the transcription got through both models although the
  // diarizer threw.
  EXPECT_EQ(recorded.head->recordedInputs().size(), 1u);
}

TEST(NemotronTranscribeLiteManager, AFailingTranscriptionCancelsAndAwaitsTheDiarizer) {
  // A type of its own shows that the encoder's exception arrives as thrown; a wrapped one would
  // not match EXPECT_THROW.
  struct EncoderFailure : std::runtime_error {
    EncoderFailure() : std::runtime_error("encoder failed") {}
  };
  // Fixes the order of events: the encoder holds back its failure until the diarizer has started.
  // If the manager ran the encoder first on the same thread, this wait would never end.
  std::latch diarizing(1);
  std::atomic<bool> sawStop = false, ended = false;
  auto models = toneModels();
  models.encoder = std::make_shared<ml::FakeModel>(models.encoder->description(), [&](const ml::FakeModel::Features&) {
    diarizing.wait();
    throw EncoderFailure();
    // Not reached, but it gives the lambda its return type, which would otherwise be deduced as
    // void.
    return ml::FakeModel::Features{};
  });
  Manager manager(std::move(models));
  const auto diarize = [&](std::span<const float>, std::stop_token stop) -> Probabilities {
    diarizing.count_down();
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate stays false, so the wait ends on a stop request or after ten seconds; sawStop
    // tells the two apart.
    wake.wait_for(lock, stop, std::chrono::seconds(10), [] { return false; });
    sawStop = stop.stop_requested();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // still running when the stop arrives
    ended = true;
    return {};
  };
  const auto audio = liteToneAudio({{good, 5}}, 40);
  EXPECT_THROW(manager.transcribeWithSpeakers(audio, diarize), EncoderFailure);
  EXPECT_TRUE(sawStop);
  // Set after the diarizer's sleep, so it holds here if the call waited for the diarizer to end.
  // An earlier return would also leave the diarizer using locals of this test after their
  // lifetime.
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace sonwick
