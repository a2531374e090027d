// Vocabulary boosting and CTC decoding, each figure beside its baseline in the same run:
// - rescoring one 15 s window with 1,000 terms against 100 terms (goal: at most 12 times);
// - loading an ARPA model against reading the same file and splitting its lines into fields
//   (goal: at most 2 times);
// - beam search over an hour of frames (45,000) against its first 10 minutes, per frame (goal:
//   within 10 %: the cost of a frame does not grow with the hypotheses' length), greedy beside;
// - BPE encoding with merge ranks looked up by hash against the literal first-occurrence scan
//   of the merge list, with merges trained on a licence text Debian ships (goal: 10 times faster);
// - the keyword booster over 15 s of tone audio and a 40-word transcript against the spotter's
//   pass alone over the same audio and vocabulary (goal: within 10 % with the usual score floor,
//   where one term is applied: the booster adds no second CTC pass; at most 2.5 times with a floor
//   that lets all 101 terms through, each then compared with every word run of the transcript).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/StringUtils.h"
#include "speech/vocabulary/ARPALanguageModel.h"
#include "speech/vocabulary/BpeTokenizer.h"
#include "speech/vocabulary/CanaryKeywordBooster.h"
#include "speech/vocabulary/CtcDecoding.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace {

using namespace sonwick;
namespace fs = std::filesystem;

const quillory::files::PrivateTempDir& scratch() {
  static const quillory::files::PrivateTempDir dir("vocabulary-bench");
  return dir;
}

// ---- Rescoring ----

std::string randomWord(std::mt19937& random, int length) {
  std::string word;
  for (int i = 0; i < length; ++i) word += static_cast<char>('a' + random() % 26);
  return word;
}

// A tokenizer of single letters, so that every text encodes.
fs::path letterTokenizer() {
  const fs::path folder = scratch().path() / "letters";
  fs::create_directories(folder);
  std::ofstream out(folder / "tokenizer.json");
  out << R"({"model": {"type": "BPE", "merges": [], "vocab": {"<unk>": 0, "▁": 27)";
  for (int i = 0; i < 26; ++i) out << ", \"" << static_cast<char>('a' + i) << "\": " << i + 1;
  out << "}}}";
  return folder;
}

void BM_RescoreWindow(benchmark::State& state) {
  std::mt19937 random(5);
  CustomVocabularyContext vocabulary;
  for (int i = 0; i < state.range(0); ++i) {
    const auto word = randomWord(random, 5 + static_cast<int>(random() % 6));
    std::vector<int> ids;
    for (char c : word) ids.push_back(c - 'a' + 1);
    vocabulary.terms.emplace_back(word, std::nullopt, std::nullopt, std::nullopt, ids);
  }
  const auto rescorer = VocabularyRescorer::create(CtcKeywordSpotter(CtcModels{}, 28), vocabulary, {}, letterTokenizer());
  // 40 words over 15 s, with 188 frames of 29 classes.
  std::string transcript;
  std::vector<TokenTiming> timings;
  for (int w = 0; w < 40; ++w) {
    const auto word = randomWord(random, 3 + static_cast<int>(random() % 6));
    transcript += (w ? " " : "") + word;
    timings.push_back({"\u2581" + word, 0, w * 0.375, w * 0.375 + 0.35, 0.9f});
  }
  CtcFrames frames(188, std::vector<float>(29));
  std::uniform_real_distribution<float> value(-12.0f, -0.1f);
  for (auto& f : frames) {
    for (auto& v : f) v = value(random);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(rescorer.ctcTokenRescore(transcript, timings, frames, 15.0 / 188, 4.5f, 0.5, 0.5f));
  }
}
BENCHMARK(BM_RescoreWindow)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// ---- ARPA ----

const fs::path& arpaFile() {
  static const fs::path path = [] {
    const fs::path file = scratch().path() / "model.arpa";
    std::mt19937 random(9);
    std::vector<std::string> words;
    for (int i = 0; i < 20000; ++i) words.push_back(randomWord(random, 3 + static_cast<int>(random() % 8)));
    std::ofstream out(file);
    out << "\\data\\\nngram 1=20000\nngram 2=200000\n\n\\1-grams:\n";
    for (const auto& w : words) out << "-" << (random() % 600) / 100.0 << "\t" << w << "\t-" << (random() % 90) / 100.0 << "\n";
    out << "\n\\2-grams:\n";
    for (int i = 0; i < 200000; ++i) {
      out << "-" << (random() % 400) / 100.0 << "\t" << words[random() % words.size()] << " "
          << words[random() % words.size()] << "\n";
    }
    out << "\n\\end\\\n";
    return file;
  }();
  return path;
}

void BM_ArpaLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto model = ARPALanguageModel::load(arpaFile());
    benchmark::DoNotOptimize(model);
    state.PauseTiming();  // freeing the tables is not loading them
    model = {};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArpaLoad)->Unit(benchmark::kMillisecond);

// Baseline: the same file read line by line and split into fields, nothing stored.
void BM_ArpaSplitBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(arpaFile());
    std::string line;
    std::size_t fields = 0;
    while (std::getline(in, line)) {
      std::istringstream split(line);
      std::string field;
      while (split >> field) ++fields;
    }
    benchmark::DoNotOptimize(fields);
  }
}
BENCHMARK(BM_ArpaSplitBaseline)->Unit(benchmark::kMillisecond);

void BM_ArpaScore(benchmark::State& state) {
  const auto model = ARPALanguageModel::load(arpaFile());
  std::vector<std::string> words;
  for (const auto& [w, entry] : model.unigrams) {
    words.push_back(w);
    if (words.size() == 1000) break;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.score(words[i % 1000], std::string_view(words[(i + 1) % 1000])));
    ++i;
  }
}
BENCHMARK(BM_ArpaScore);

// ---- Beam search ----

const CtcLogProbs& hourOfFrames() {
  static const CtcLogProbs frames = [] {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-14.0f, -4.0f);
    CtcLogProbs m(45000, std::vector<float>(1025));
    for (std::size_t t = 0; t < m.size(); ++t) {
      for (auto& v : m[t]) v = value(random);
      // Speech-like: a token every third frame, blank otherwise.
      if (t % 3 == 0) m[t][1 + random() % 1000] = -0.2f; else m[t][1024] = -0.1f;
    }
    return m;
  }();
  return frames;
}

const CtcVocabulary& pieces() {
  static const CtcVocabulary vocabulary = [] {
    CtcVocabulary v;
    for (int i = 0; i < 1024; ++i) v[i] = (i % 4 == 0 ? "\u2581" : "") + std::string(1, static_cast<char>('a' + i % 26));
    return v;
  }();
  return vocabulary;
}

void BM_BeamSearch(benchmark::State& state) {
  const auto& all = hourOfFrames();
  const CtcLogProbs frames(all.begin(), all.begin() + state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ctcBeamSearch(frames, pieces(), nullptr, 8, 0, 0, 1024, 8));
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BeamSearch)->Arg(7500)->Arg(45000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_Greedy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ctcGreedyDecode(hourOfFrames(), pieces(), 1024));
  state.counters["frames_per_second"] =
      benchmark::Counter(45000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Greedy)->Unit(benchmark::kMillisecond);

// ---- Tokenizer ----

// Merges learnt from the words of a licence text: the most frequent adjacent pair, again and again.
const fs::path& trainedTokenizer() {
  static const fs::path folder = [] {
    std::ifstream in("/usr/share/common-licenses/GPL-3");
    std::map<std::vector<std::string>, int> words;
    std::string word;
    while (in >> word) {
      std::string clean;
      for (char c : word) {
        if (std::isalpha(static_cast<unsigned char>(c))) clean += static_cast<char>(std::tolower(c));
      }
      if (clean.empty()) continue;
      std::vector<std::string> symbols{"\u2581"};
      for (char c : clean) symbols.emplace_back(1, c);
      ++words[symbols];
    }
    std::vector<std::pair<std::string, std::string>> merges;
    std::map<std::string, int> vocab{{"<unk>", 0}};
    for (const auto& [symbols, n] : words) {
      for (const auto& s : symbols) vocab.try_emplace(s, static_cast<int>(vocab.size()));
    }
    for (int round = 0; round < 3000; ++round) {
      std::map<std::pair<std::string, std::string>, int> counts;
      for (const auto& [symbols, n] : words) {
        for (std::size_t i = 0; i + 1 < symbols.size(); ++i) counts[{symbols[i], symbols[i + 1]}] += n;
      }
      if (counts.empty()) break;
      const auto best = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; })->first;
      merges.push_back(best);
      vocab.try_emplace(best.first + best.second, static_cast<int>(vocab.size()));
      std::map<std::vector<std::string>, int> merged;
      for (const auto& [symbols, n] : words) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < symbols.size();) {
          if (i + 1 < symbols.size() && symbols[i] == best.first && symbols[i + 1] == best.second) {
            out.push_back(best.first + best.second);
            i += 2;
          } else {
            out.push_back(symbols[i++]);
          }
        }
        merged[out] += n;
      }
      words.swap(merged);
    }
    const fs::path dir = scratch().path() / "trained";
    fs::create_directories(dir);
    std::ofstream out(dir / "tokenizer.json");
    out << R"({"model": {"type": "BPE", "vocab": {)";
    bool first = true;
    for (const auto& [piece, id] : vocab) {
      out << (first ? "" : ", ") << "\"" << piece << "\": " << id;
      first = false;
    }
    out << R"(}, "merges": [)";
    for (std::size_t i = 0; i < merges.size(); ++i) {
      out << (i ? ", " : "") << "\"" << merges[i].first << " " << merges[i].second << "\"";
    }
    out << "]}}";
    return dir;
  }();
  return folder;
}

// Sentences of the licence, about 200 characters each: the merging dominates the encoding.
const std::vector<std::string>& sampleTexts() {
  static const std::vector<std::string> texts{
      "the licenses for most software and other practical works are designed to take away your freedom to share and "
      "change the works by contrast the general public license is intended to guarantee your freedom",
      "when we speak of free software we are referring to freedom not price our general public licenses are designed "
      "to make sure that you have the freedom to distribute copies of free software",
      "to protect your rights we need to prevent others from denying you these rights or asking you to surrender the "
      "rights therefore you have certain responsibilities if you distribute copies of the software"};
  return texts;
}

void BM_TokenizerHashRanks(benchmark::State& state) {
  const auto tokenizer = BpeTokenizer::load(trainedTokenizer());
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tokenizer.encode(sampleTexts()[i++ % 3], false, true));
  state.counters["merges"] = static_cast<double>(tokenizer.merges().size());
}
BENCHMARK(BM_TokenizerHashRanks)->Unit(benchmark::kMicrosecond);

// Baseline: the same preparation and merging with each pair's rank found by scanning the merge
// list for its first occurrence.
void BM_TokenizerScanRanks(benchmark::State& state) {
  const auto tokenizer = BpeTokenizer::load(trainedTokenizer());
  const auto& merges = tokenizer.merges();
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& text = sampleTexts()[i++ % 3];
    std::string prepared = "\u2581";
    for (char c : quillory::text::nfkc(quillory::text::toLower(text))) prepared += c == ' ' ? std::string("\u2581") : std::string(1, c);
    std::vector<std::string> symbols = StringUtils::graphemeClusters(prepared);
    while (symbols.size() >= 2) {
      std::size_t bestRank = merges.size(), bestAt = 0;
      for (std::size_t k = 0; k + 1 < symbols.size(); ++k) {
        for (std::size_t r = 0; r < bestRank; ++r) {
          if (merges[r].first == symbols[k] && merges[r].second == symbols[k + 1]) {
            bestRank = r, bestAt = k;
            break;
          }
        }
      }
      if (bestRank == merges.size()) break;
      const auto left = symbols[bestAt], right = symbols[bestAt + 1];
      std::vector<std::string> next;
      for (std::size_t k = 0; k < symbols.size();) {
        if (k + 1 < symbols.size() && symbols[k] == left && symbols[k + 1] == right) {
          next.push_back(symbols[k] + symbols[k + 1]);
          k += 2;
        } else {
          next.push_back(symbols[k++]);
        }
      }
      symbols.swap(next);
    }
    benchmark::DoNotOptimize(symbols);
  }
}
BENCHMARK(BM_TokenizerScanRanks)->Unit(benchmark::kMicrosecond);

// ---- Keyword booster ----

const fs::path ctcToneFolder = fs::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / "parakeet-ctc-110m-coreml";

struct BoosterInput {
  std::vector<float> audio;
  std::string transcript;
  CustomVocabularyContext vocabulary;
};

// "quillory" (440, 700, 1100 and 1800 Hz, 240 ms each) spoken three times in 15 s; 100 random
// terms beside it, and a transcript of random words.
const BoosterInput& boosterInput() {
  static const BoosterInput input = [] {
    BoosterInput made;
    made.audio.assign(240000, 0.0f);
    const double tones[] = {440.0, 700.0, 1100.0, 1800.0};
    for (std::size_t at : {16000u, 96000u, 176000u}) {
      for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t i = 0; i < 3840; ++i) {
          made.audio[at + k * 3840 + i] = static_cast<float>(0.3 * std::sin(2 * M_PI * tones[k] * double(i) / 16000.0));
        }
      }
    }
    std::mt19937 random(11);
    for (int i = 0; i < 40; ++i) made.transcript += (i ? " " : "") + randomWord(random, 3 + static_cast<int>(random() % 6));
    made.vocabulary.terms.emplace_back("Quillory");
    for (int i = 0; i < 100; ++i) made.vocabulary.terms.emplace_back(randomWord(random, 5 + static_cast<int>(random() % 6)));
    return made;
  }();
  return input;
}

const CanaryKeywordBooster& booster(float minScore) {
  static const CtcModels models = CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m);
  static const auto tokenizer = CtcTokenizer::load(ctcToneFolder);
  static std::map<float, CanaryKeywordBooster> made;
  return made
      .try_emplace(minScore, CtcKeywordSpotter(models, 1024), tokenizer, minScore, 0.6f,
                   CanaryKeywordBooster::defaultMaxSimilarity, true, minScore)
      .first->second;
}

float boosterMinScore(const benchmark::State& state) { return state.range(0) ? -1000.0f : -8.0f; }

void BM_KeywordBoost(benchmark::State& state) {
  const auto& input = boosterInput();
  const auto& b = booster(boosterMinScore(state));
  std::size_t applied = 0;
  for (auto _ : state) {
    const auto result = b.boost(input.transcript, input.audio, input.vocabulary);
    applied = result.applied.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["applied"] = static_cast<double>(applied);
}
BENCHMARK(BM_KeywordBoost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Baseline: the spotter's pass alone, over the vocabulary already tokenised.
void BM_KeywordSpotBaseline(benchmark::State& state) {
  const auto& input = boosterInput();
  const float minScore = boosterMinScore(state);
  const auto& b = booster(minScore);
  const auto vocabulary = b.prepareVocabulary(input.vocabulary);
  const CtcKeywordSpotter spotter(CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m), 1024);
  for (auto _ : state) benchmark::DoNotOptimize(spotter.spotKeywordsWithLogProbs(input.audio, vocabulary, minScore));
}
BENCHMARK(BM_KeywordSpotBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
