// The synthesis front end against the least work it cannot avoid: loading the English lexicon
// against a bare nlohmann parse of the same file (goal: at most 1.2x); SentencePiece encoding
// against Debian's libsentencepiece on the same model and sentences (goal: at most 1.5x); and
// SentencePiece encoding, the English normaliser's rule passes and the small model's symbol and
// unit normaliser on 100 KB against 10 KB of the same text (goal: at most 10.5x, so all stay
// linear); the SSML processor on many say-as and phoneme elements and on unclosed markup, the
// PocketTTS chunker on dotted text without a break and the Supertonic-3 chunker on a sentence of
// abbreviations, each on 500 KB against a hundred runs over 5 KB of the same text (goal: the time
// per kilobyte at most 1.5x that of the small text).
#include <benchmark/benchmark.h>
#include <sentencepiece_processor.h>

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "bench/support/PairedRuns.h"
#include "platform/json/Json.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"
#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"
#include "speech/tts/frontend/text/EnglishTextNormalizer.h"
#include "speech/tts/frontend/text/SSMLProcessor.h"
#include "speech/tts/frontend/zevizi/ZeviziTextNormalizer.h"
#include "speech/tts/pockettts/PocketTtsTextChunker.h"
#include "speech/tts/supertonic3/Supertonic3TextChunker.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string repeatedTo(const std::string& text, std::size_t size) {
  std::string out;
  while (out.size() < size) out += text;
  out.resize(size);
  return out;
}

void BM_LexiconLoad(benchmark::State& state) {
  const std::string folder = ENGLISH_FIXTURES;
  std::unordered_set<std::string> tokens;
  for (const char* s : {"ˈ", "ˌ", "ɑ", "æ", "ʌ", "ə", "ɔ", "W", "I", "ɛ", "ɜ", "ɹ", "A", "ɪ", "i", "O", "Y", "ʊ", "u",
                        "b", "ʧ", "d", "ð", "f", "ɡ", "h", "ʤ", "k", "l", "m", "n", "ŋ", "p", "s", "ʃ", "t", "θ", "v",
                        "w", "j", "z", "ʒ"}) {
    tokens.insert(s);
  }
  quillory::bench::PairedResult result;
  for (auto _ : state) {
    result = quillory::bench::pairedRuns(
        5,
        [&] {
          auto json = nlohmann::json::parse(readFile(folder + "/us_lexicon_cache.json"));
          benchmark::DoNotOptimize(json);
        },
        [&] {
          sonwick::LexiconAssetCache cache;
          cache.ensureLoaded(folder, tokens, "us_lexicon_cache.json");
          benchmark::DoNotOptimize(cache.lexicons());
        });
  }
  quillory::bench::reportPaired(state, result, "lexicon load within 1.2x of a bare parse", "bare parse");
}
BENCHMARK(BM_LexiconLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// `large` KB of the sample once against `small` KB of it `repeats` times, in paired rounds.
template <class Work>
void scaling(benchmark::State& state, const std::string& sample, int small, int large, int repeats, int rounds,
             const std::string& goal, Work work) {
  const auto smallText = repeatedTo(sample, static_cast<std::size_t>(small) * 1024);
  const auto largeText = repeatedTo(sample, static_cast<std::size_t>(large) * 1024);
  quillory::bench::PairedResult result;
  for (auto _ : state) {
    result = quillory::bench::pairedRuns(
        rounds,
        [&] {
          for (int i = 0; i < repeats; ++i) work(smallText);
        },
        [&] { work(largeText); });
  }
  const std::string baseline = std::to_string(small) + " KB" + (repeats > 1 ? " x " + std::to_string(repeats) : "");
  quillory::bench::reportPaired(state, result, goal, baseline);
}

// 100 KB against 10 KB once.
template <class Work>
void scaling(benchmark::State& state, const std::string& sample, const std::string& goal, Work work) {
  scaling(state, sample, 10, 100, 1, 5, goal, work);
}

void BM_SentencePieceScaling(benchmark::State& state) {
  const auto model = readFile(std::string(SENTENCEPIECE_FIXTURES) + "/bytes.model");
  const sonwick::SentencePieceTokenizer tokenizer(std::vector<std::uint8_t>(model.begin(), model.end()));
  scaling(state, readFile(std::string(SENTENCEPIECE_FIXTURES) + "/sentences.txt"),
          "SentencePiece encode of 100 KB at most 10.5x 10 KB",
          [&](const std::string& text) { benchmark::DoNotOptimize(tokenizer.encode(text)); });
}
BENCHMARK(BM_SentencePieceScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EnglishRulesScaling(benchmark::State& state) {
  scaling(state, "Chapter (iv) and (v): at 7:30 pm in the 1990s, 3.14 of the 21st 007 agents met 1066 times. ",
          "English normaliser rule passes on 100 KB at most 10.5x 10 KB", [](const std::string& text) {
            benchmark::DoNotOptimize(sonwick::EnglishTextNormalizer::normalizeWithRules(text));
          });
}
BENCHMARK(BM_EnglishRulesScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ZeviziNormalizerScaling(benchmark::State& state) {
  scaling(state,
          "On 12/05 at 10:30, “Dr. Smith” paid $1,234.50 (approx.) for 3× items — "
          "see https://www.example.com/a-b or mail me@example.co.uk; call +1 415 555 0123. 25°C, "
          "★★★☆☆, soooo good! ",
          "Zevizi normaliser on 100 KB at most 10.5x 10 KB",
          [](const std::string& text) { benchmark::DoNotOptimize(sonwick::ZeviziTextNormalizer::normalize(text)); });
}
BENCHMARK(BM_ZeviziNormalizerScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

// 500 KB once against 5 KB a hundred times: the same amount of text, so the ratio is that of the
// times per kilobyte.
template <class Work>
void perKilobyte(benchmark::State& state, const std::string& sample, const std::string& goal, Work work) {
  scaling(state, sample, 5, 500, 100, 3, goal, work);
}

void BM_SsmlPerKilobyte(benchmark::State& state, const char* what, const char* sample) {
  perKilobyte(state, sample, std::string("SSML processor on 500 KB of ") + what + ", per KB at most 1.5x 5 KB",
              [](const std::string& text) { benchmark::DoNotOptimize(sonwick::SSMLProcessor::process(text)); });
}
BENCHMARK_CAPTURE(BM_SsmlPerKilobyte, sayAs, "say-as elements", "<say-as interpret-as=\"cardinal\">1234</say-as> and ")
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SsmlPerKilobyte, phoneme, "phoneme elements",
                  "Say <phoneme alphabet=\"ipa\" ph=\"t\u0259\u02C8me\u026Ato\u028A\">tomato</phoneme> now. ")
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SsmlPerKilobyte, unclosed, "unclosed say-as tags", "<say-as interpret-as=\"cardinal\"")
    ->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PocketTtsChunkerPerKilobyte(benchmark::State& state) {
  const auto model = readFile(std::string(SENTENCEPIECE_FIXTURES) + "/plain.model");
  const sonwick::SentencePieceTokenizer tokenizer(std::vector<std::uint8_t>(model.begin(), model.end()));
  // A budget of 200 tokens over a voice of 126 positions in a cache of 512.
  const sonwick::PocketTtsSynthesizer::ChunkLimits limits{tokenizer, 200, 50, 126, sonwick::PocketTtsLanguage::english, 512};
  perKilobyte(state, "a.", "PocketTTS chunker on 500 KB of \"a.\" without a break, per KB at most 1.5x 5 KB",
              [&](const std::string& text) { benchmark::DoNotOptimize(sonwick::PocketTtsSynthesizer::chunkText(text, limits)); });
}
BENCHMARK(BM_PocketTtsChunkerPerKilobyte)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Supertonic3ChunkerPerKilobyte(benchmark::State& state) {
  perKilobyte(state, "Mr. ", "Supertonic-3 chunker on 500 KB of \"Mr. \" in one sentence, per KB at most 1.5x 5 KB",
              [](const std::string& text) {
                benchmark::DoNotOptimize(sonwick::Supertonic3TextChunker::chunksForModel(text, "en"));
              });
}
BENCHMARK(BM_Supertonic3ChunkerPerKilobyte)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SentencePieceAgainstLibsentencepiece(benchmark::State& state, const char* name) {
  {
    const std::string path = std::string(SENTENCEPIECE_FIXTURES) + "/" + name;
    const auto model = readFile(path);
    const sonwick::SentencePieceTokenizer ours(std::vector<std::uint8_t>(model.begin(), model.end()));
    sentencepiece::SentencePieceProcessor reference;
    if (!reference.Load(path).ok()) {
      state.SkipWithError("libsentencepiece cannot load the fixture model");
      return;
    }
    std::vector<std::string> sentences;
    std::istringstream lines(readFile(std::string(SENTENCEPIECE_FIXTURES) + "/sentences.txt"));
    for (std::string line; std::getline(lines, line);) sentences.push_back(line);
    quillory::bench::PairedResult result;
    for (auto _ : state) {
      result = quillory::bench::pairedRuns(
          5,
          [&] {
            std::vector<int> ids;
            for (int round = 0; round < 20; ++round) {
              for (const auto& sentence : sentences) {
                reference.Encode(sentence, &ids);
                benchmark::DoNotOptimize(ids.data());
              }
            }
          },
          [&] {
            for (int round = 0; round < 20; ++round) {
              for (const auto& sentence : sentences) benchmark::DoNotOptimize(ours.encode(sentence));
            }
          });
    }
    quillory::bench::reportPaired(state, result,
                                  std::string("SentencePiece encode within 1.5x of libsentencepiece (") + name + ")",
                                  "libsentencepiece");
  }
}
BENCHMARK_CAPTURE(BM_SentencePieceAgainstLibsentencepiece, plain, "plain.model")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SentencePieceAgainstLibsentencepiece, bytes, "bytes.model")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
