#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/textnorm/PlainLayeredSearch.h"
#include "textnorm/api/Nemo.h"
#include "textnorm/core/EnglishSentence.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/core/WrittenToSpoken.h"
#include "textnorm/fst/Driver.h"
#include "textnorm/fst/Engine.h"
#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/fst/TaggedTokens.h"
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"
#include "textnorm/pipelines/Pipelines.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <vector>

namespace {

using textnorm::fst::Grammar;
using textnorm::fst::Slot;
using textnorm::grammars::embedded_grammars;

// Each language's grammars and prose with numbers, money, times, dates and measures.
struct Language {
  const char* code;
  Slot classify, verbalize;
  std::optional<Slot> postprocess;
  std::vector<const char*> sentences;
};

const std::vector<Language>& languages() {
  static const std::vector<Language> all{
      {"en", Slot::EN_CLASSIFY, Slot::EN_VERBALIZE, Slot::EN_POSTPROCESS,
       {"I have 25 apples and 3 pears in the kitchen.", "It costs $5.50 , ok ?",
        "The train leaves at 5:30 pm on 3/15/2020 from platform 12.", "She ran 10 km in 1984 and again in 2001.",
        "About 1/2 of the 1,234 people paid $12 each.", "The temperature fell to -5 today, the 21st coldest day.",
        "We walked 3 miles before the rain came down hard."}},
      {"de", Slot::DE_CLASSIFY, Slot::DE_VERBALIZE, std::nullopt,
       {"Ich habe 21 Äpfel und 3 Birnen gekauft.", "Das kostet 5,50 € pro Stück.", "Am 3. März 2024 um 10:30 Uhr fährt der Zug.",
        "Er läuft 42,195 km in 3 Stunden.", "Es wohnen 1.000.000 Menschen in der Stadt.", "Heute sind es -5 °C draußen."}},
      {"es", Slot::ES_CLASSIFY, Slot::ES_VERBALIZE, std::nullopt,
       {"Tengo 25 manzanas y 3 peras en la cocina.", "Cuesta 5,50 € cada una.", "El 3 de marzo de 2024 a las 10:30 sale el tren.",
        "Corrió 10 km en 1984 y otra vez en 2001.", "Son 1.234.567 personas en total.", "Hoy hace -5 grados y un 50 % de humedad."}},
      {"fr", Slot::FR_CLASSIFY, Slot::FR_VERBALIZE, std::nullopt,
       {"J'ai 25 pommes et 3 poires dans la cuisine.", "Ça coûte 5,50 € la pièce.", "Le 1er mars 2024 à 10h30 part le train.",
        "Elle a couru 10 km en 1984 et en 2001.", "Il y a 200 000 habitants et 71 écoles.", "Il fait -3 °C et 80 % d'humidité."}},
      {"hi", Slot::HI_CLASSIFY, Slot::HI_VERBALIZE, Slot::HI_POSTPROCESS,
       {"मेरे पास 25 आम और 3 केले हैं।", "इसकी कीमत ₹500 है।", "ट्रेन 15/08/2024 को 10:30 बजे चलेगी।", "वह 10 km दौड़ी।",
        "शहर में १,२५,००० लोग रहते हैं।", "आज -5 डिग्री है।"}},
      {"it", Slot::IT_CLASSIFY, Slot::IT_VERBALIZE, std::nullopt,
       {"Ho 23 mele e 3 pere in cucina.", "Costa 5,50 € al pezzo.", "Il 3 marzo 2024 alle 10:30 parte il treno.",
        "Ha corso 10 km nel 1984 e nel 2001.", "Sono 1.100 euro in tutto.", "Oggi fa -5 °C con il 50 % di umidità."}},
      {"ja", Slot::JA_CLASSIFY, Slot::JA_VERBALIZE, std::nullopt,
       {"台所にりんごが25個あります。", "一つ100円です。", "2024年3月5日(火)10:30に出発します。", "5kmを走りました。",
        "人口は1,000,000人です。", "今日は-5度で湿度は50%です。"}},
      {"zh", Slot::ZH_CLASSIFY, Slot::ZH_VERBALIZE, std::nullopt,
       {"厨房里有25个苹果。", "每个¥12.50。", "2024年3月5日下午12:30出发。", "她跑了5km。", "人口有100005人。",
        "今天-5度，湿度50%。"}},
  };
  return all;
}

const Language& language(const std::string& code) {
  for (const auto& l : languages()) {
    if (code == l.code) return l;
  }
  throw std::invalid_argument("no such language");
}

// Prose of the language, at least `bytes` long.
std::string prose(std::size_t bytes, const Language& l) {
  std::string out;
  for (std::size_t i = 0; out.size() < bytes; ++i) {
    out += l.sentences[i % l.sentences.size()];
    out += ' ';
  }
  return out;
}

std::string normalize(const std::string& text, const Language& l) {
  return textnorm::fst::normalize_lang(embedded_grammars(), text, l.code).value();
}

// The grammar applications one normalisation of `text` makes, with their inputs: the classify
// grammar on the text, the verbalize grammar on each token's first serialisation, the
// post-process grammar on the joined text.
struct Applications {
  std::vector<std::pair<const Grammar*, std::string>> calls;

  Applications(const std::string& text, const Language& l) {
    auto& grammars = embedded_grammars();
    const Grammar& classify = grammars.get(l.classify);
    const Grammar& verbalize = grammars.get(l.verbalize);
    calls.emplace_back(&classify, text);
    const auto tagged = textnorm::fst::engine::apply(classify, text).value();
    std::string joined;
    for (const auto& field : textnorm::fst::driver::parse_tagged_tokens(tagged)) {
      textnorm::fst::driver::serialize_candidates({field}, [&](const std::string& candidate) {
        calls.emplace_back(&verbalize, candidate);
        joined += textnorm::fst::engine::apply(verbalize, candidate).value_or("") + " ";
        return true;
      });
    }
    if (l.postprocess) calls.emplace_back(&grammars.get(*l.postprocess), joined);
  }

  void run() const {
    for (const auto& [grammar, input] : calls) benchmark::DoNotOptimize(textnorm::fst::engine::apply(*grammar, input));
  }
};

void BM_DriverOverApplications(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& l : languages()) {
      for (const std::size_t bytes : {std::size_t{1024}, std::size_t{10240}}) {
        if (bytes > 1024 && std::string(l.code) != "en") continue;
        const std::string text = prose(bytes, l);
        const Applications applications(text, l);
        // A few milliseconds a round. The driver's share is a few percent, so the median is
        // settled to a few tenths of a percent (up to 301 rounds, half a minute a line), not the
        // percent that would leave a line within 1.05 to chance.
        const auto result = quillory::bench::pairedRuns(
            quillory::bench::Settling{25, 301, 0.003, 30}, [&] { applications.run(); },
            [&] { benchmark::DoNotOptimize(normalize(text, l)); });
        const std::string goal = std::string("nemo_tn_fst ") + l.code + " on " + std::to_string(bytes / 1024) +
                                 " KB, time outside the grammar applications under 5 % of them (ratio under 1.05)";
        quillory::bench::reportPaired(state, result, goal, "bare applications");
      }
    }
  }
}
BENCHMARK(BM_DriverOverApplications)->Iterations(1)->Unit(benchmark::kMillisecond);

// The kinds of text every language is measured on: its prose, a run of digits, a run of
// spaces, and its number words between spaces.
const char* const kKinds[] = {"prose", "digits", "spaces", "words"};

const char* numberWords(const Language& l) {
  const std::string code = l.code;
  if (code == "de") return "fünfundzwanzig ";
  if (code == "es") return "veinticinco ";
  if (code == "fr") return "vingt-cinq ";
  if (code == "hi") return "पच्चीस ";
  if (code == "it") return "venticinque ";
  if (code == "ja" || code == "zh") return "二十五 ";
  return "twenty five ";
}

std::string textOf(const std::string& kind, std::size_t bytes, const Language& l) {
  if (kind == "prose") return prose(bytes, l);
  std::string unit = kind == "digits" ? "1234567890" : kind == "spaces" ? " " : numberWords(l);
  std::string out;
  while (out.size() < bytes) out += unit;
  return out;
}

// One classify application against the plain layered search over the same grammar and text,
// which keeps the back-pointers its states still lead back to and prints its best path as the
// application must: a search that only costs the text leaves out work no application can skip.
// Its output is the application's on every line, which the first search of each line checks; that
// search also grows its store of back-pointers, as the application's thread has grown its own in
// the calls before.
void BM_ApplicationOverPlainLayeredSearch(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& l : languages()) {
      const Grammar& classify = embedded_grammars().get(l.classify);
      quillory::bench::PlainLayeredSearch floor(classify);
      for (const std::string kind : kKinds) {
        const std::string text = textOf(kind, 10240, l);
        if (floor.bestOutput(text) != textnorm::fst::engine::apply(classify, text).value_or("")) {
          state.SkipWithError("the plain layered search's output differs from the application's");
          return;
        }
        // From 3 ms to over a second a round: as many rounds as the median needs to settle, within
        // half a minute a line.
        const auto result = quillory::bench::pairedRuns(
            quillory::bench::Settling{9, 61, 0.01, 30}, [&] { benchmark::DoNotOptimize(floor.bestOutput(text)); },
            [&] { benchmark::DoNotOptimize(textnorm::fst::engine::apply(classify, text)); });
        quillory::bench::reportPaired(state, result, std::string("one ") + l.code + " classify application on 10 KB of " +
                                      kind + " within 1.2x of the plain layered search", "plain layered search");
      }
    }
  }
}
BENCHMARK(BM_ApplicationOverPlainLayeredSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

// nemo_tn_fst's time per kilobyte at 100 KB against that at 1 KB: one call on 100 KB against
// a hundred calls on 1 KB, in paired rounds.
void BM_TimePerKilobyte(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& l : languages()) {
      for (const std::string kind : kKinds) {
        const std::string small = textOf(kind, 1024, l), large = textOf(kind, 102400, l);
        const auto result = quillory::bench::pairedRuns(
            3, [&] { for (int k = 0; k < 100; ++k) benchmark::DoNotOptimize(normalize(small, l)); },
            [&] { benchmark::DoNotOptimize(normalize(large, l)); });
        quillory::bench::reportPaired(state, result, std::string("nemo_tn_fst ") + l.code + " time per KB of " + kind +
                                      " at 100 KB over that at 1 KB, at most 1.5x", "100 x 1 KB");
      }
    }
  }
}
BENCHMARK(BM_TimePerKilobyte)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same for texts whose best path costs pass 2^15 before 100 KB (a count of a noun it agrees
// with, and a date), where a float no longer tells a step of a thousandth apart: past that, paths
// tie everywhere and the application's ties are settled by the ordered search.
void BM_TimePerKilobytePastTiedCosts(benchmark::State& state) {
  const struct {
    const char* code;
    const char* unit;
  } texts[] = {{"es", "21 libras "}, {"es", "21 libras el 1 de mayo "}, {"fr", "21 livres sterling 1er mai "},
               {"it", "21 sterline il 1º maggio "}};
  for (auto _ : state) {
    for (const auto& t : texts) {
      std::string small, large;
      while (small.size() < 1024) small += t.unit;
      while (large.size() < 102400) large += t.unit;
      const Language& l = language(t.code);
      const auto result = quillory::bench::pairedRuns(
          3, [&] { for (int k = 0; k < 100; ++k) benchmark::DoNotOptimize(normalize(small, l)); },
          [&] { benchmark::DoNotOptimize(normalize(large, l)); });
      quillory::bench::reportPaired(state, result, std::string("nemo_tn_fst ") + t.code + " time per KB of \"" + t.unit +
                                    "\" at 100 KB over that at 1 KB, at most 1.5x", "100 x 1 KB");
    }
  }
}
BENCHMARK(BM_TimePerKilobytePastTiedCosts)->Iterations(1)->Unit(benchmark::kMillisecond);

// The hand-written English road's time per kilobyte at 100 KB against that at 1 KB: one call on
// 100 KB of each kind of English text against a hundred calls on 1 KB, in paired rounds.
void BM_SentenceRoadPerKilobyte(benchmark::State& state) {
  const auto run = [](const std::string& text) {
    char* spoken = nemo_tn_normalize_sentence(text.c_str());
    benchmark::DoNotOptimize(spoken);
    nemo_free_string(spoken);
  };
  for (auto _ : state) {
    for (const std::string kind : kKinds) {
      const std::string small = textOf(kind, 1024, language("en")), large = textOf(kind, 102400, language("en"));
      const auto result = quillory::bench::pairedRuns(
          3, [&] { for (int k = 0; k < 100; ++k) run(small); }, [&] { run(large); });
      quillory::bench::reportPaired(state, result, "nemo_tn_normalize_sentence time per KB of " + kind +
                                    " at 100 KB over that at 1 KB, at most 1.5x", "100 x 1 KB");
    }
  }
}
BENCHMARK(BM_SentenceRoadPerKilobyte)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstLoadOverBareRead(benchmark::State& state) {
  for (auto _ : state) {
   for (const auto& l : languages()) {
    const std::string_view member = textnorm::grammars::embedded_members()[static_cast<std::size_t>(l.classify)];
    const auto result = quillory::bench::pairedRuns(
        5,
        [&] {
          std::string bytes(1 << 20, '\0');
          z_stream stream{};
          inflateInit2(&stream, 16 + MAX_WBITS);
          stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
          stream.avail_in = static_cast<uInt>(member.size());
          std::string out;
          int status = Z_OK;
          while (status == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
            stream.avail_out = static_cast<uInt>(bytes.size());
            status = inflate(&stream, Z_NO_FLUSH);
            out.append(bytes.data(), bytes.size() - stream.avail_out);
          }
          inflateEnd(&stream);
          std::istringstream in(out);
          std::unique_ptr<Grammar> grammar(Grammar::Read(in, ::fst::FstReadOptions("bench")));
          benchmark::DoNotOptimize(grammar->NumStates());
        },
        [&] { benchmark::DoNotOptimize(textnorm::fst::load_embedded_fst(member)->NumStates()); });
    quillory::bench::reportPaired(state, result, std::string("first load of the ") + l.code +
                                  " classify grammar within 1.3x of a bare inflate and OpenFst read", "inflate and read");
   }
  }
}
BENCHMARK(BM_FirstLoadOverBareRead)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh process's peak resident memory (the grammars loaded, everything it holds) over one
// case on `bytes` of a kind of text, what the case added to what the process held before, its
// time and the bytes of its output: the whole normalisation or one classify application.
int memoryChild(const std::string& what, const std::string& code, const std::string& kind, std::size_t bytes) {
  const Language& l = language(code);
  const std::string text = textOf(kind, bytes, l);
  normalize("1", l);  // the grammars are loaded before the case begins
  const Grammar& classify = embedded_grammars().get(l.classify);
  const quillory::bench::PeakMemory peak;
  std::size_t written = 0;
  const double milliseconds = quillory::bench::millisecondsOf([&] {
    if (what == "normalize") written = normalize(text, l).size();
    if (what == "apply") written = textnorm::fst::engine::apply(classify, text).value_or("").size();
  });
  std::printf("%f %f %f %zu\n", peak.peakMegabytes(), peak.addedPeakMegabytes(), milliseconds, written);
  return 0;
}

// The memory a case adds is compared, not the process's peak: the loaded grammars (33 to 255 MiB)
// would hide any difference. What one application adds is compared with the least memory a
// search that prints the same output holds (PlainLayeredSearch::leastMemory, counted, not
// measured): the nodes its states still lead back to at the worst moment, the bytes all of them
// share written out, the output and the largest layer. Both leave out the table of every grammar
// state's entry, which the application's thread and the plain search have before the case.
//
// Within 1.2x of that cannot be met by a search that drops what its states no longer lead back to
// only now and then, nor by one that returns its output as one string: between two compactions
// the store holds the nodes written since, a compaction after every layer would read the store
// once a byte, and bytes written out before the end is known are held in pieces and once more
// when they are joined. The application's store grows by half of what it kept before it
// compacts, the bytes all paths share are joined once at the end (twice the output then), and a
// fixed part besides: it never compacts below 65,536 nodes (320 KiB), and the process pages in
// about 0.3 MiB around a case (measured on 100 KB of spaces, whose least is nothing: 0.27 to
// 0.29 MiB). The goal is twice the least and 0.75 MiB: an application that gathered those bytes
// in one string that doubled was over it on 3 of 32 lines (up to 1.24x of it: 6.1 MiB on 100 KB
// of Japanese spaces, 2.9x the least).
void BM_PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& l : languages()) {
      const Grammar& classify = embedded_grammars().get(l.classify);
      quillory::bench::PlainLayeredSearch floor(classify);
      for (const std::string kind : kKinds) {
        const auto whole = quillory::bench::runChildCase({"normalize", l.code, kind, "102400"});
        const auto application = quillory::bench::runChildCase({"apply", l.code, kind, "102400"});
        if (!whole || !application || whole->size() < 4 || application->size() < 4) {
          state.SkipWithError("memory child failed");
          return;
        }
        const auto least = floor.leastMemory(textOf(kind, 102400, l));
        if (static_cast<double>(least.output.size()) != (*application)[3]) {
          state.SkipWithError("the plain layered search's output differs from the application's");
          return;
        }
        std::printf("GOAL nemo_tn_fst %s peak memory at 100 KB of %s, added under 64 MB: %.1f MiB (the process %.1f MiB)\n",
                    l.code, kind.c_str(), (*whole)[1], (*whole)[0]);
        const double leastMegabytes = static_cast<double>(least.bytes) / 1048576.0;
        const double allowed = 2 * leastMegabytes + 0.75;
        std::printf("GOAL one %s classify application's added memory at 100 KB of %s within twice the least a search "
                    "printing its output holds and 0.75 MiB: %.2fx of that (application %.2f MiB added, least %.2f MiB, "
                    "%.2fx it; output %.2f MiB)\n",
                    l.code, kind.c_str(), (*application)[1] / allowed, (*application)[1], leastMegabytes,
                    leastMegabytes > 0 ? (*application)[1] / leastMegabytes : 0.0, (*application)[3] / 1048576.0);
        std::fflush(stdout);
      }
    }
  }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string tokens(std::size_t count) {
  std::string out;
  const char* const kWords[] = {"I", "paid", "$5", "for", "12", "apples", "at", "5:30", "pm,", "ok."};
  for (std::size_t i = 0; i < count; ++i) out += std::string(kWords[i % 10]) + " ";
  return out;
}

// The English written-to-spoken sentence loop as the text grows. The loop tries at most 16
// tokens from each position, so the last 15 positions of any text try fewer spans: at 100
// tokens they are a large share, and an exactly linear loop costs 10.7 times as much for 1,000
// tokens as for 100 (counted: 17,392 span tries against 1,642). Measured at 10,000 tokens over
// 1,000 the share is small (174,892 tries against 17,392, 10.06x), so the goal there is that of
// a linear loop with a little room.
void BM_SentenceDriverGrowth(benchmark::State& state) {
  const std::string thousand = tokens(1000), tenThousand = tokens(10000);
  for (auto _ : state) {
    // The 1,000 tokens are normalised ten times a round, so that both sides run about as long and
    // the load of a shared machine falls on them alike; the ratio is to one of the ten.
    const auto result = quillory::bench::pairedMeasures(
        7,
        [&] {
          return quillory::bench::millisecondsOf([&] {
                   for (int k = 0; k < 10; ++k) {
                     benchmark::DoNotOptimize(textnorm::tn_normalize_sentence_with_max_span(thousand, 16));
                   }
                 }) /
                 10;
        },
        [&] {
          return quillory::bench::millisecondsOf(
              [&] { benchmark::DoNotOptimize(textnorm::tn_normalize_sentence_with_max_span(tenThousand, 16)); });
        });
    quillory::bench::reportPaired(state, result,
                                  "tn_normalize_sentence_with_max_span of 10,000 tokens over 1,000, at most 10.5x",
                                  "1,000 tokens");
  }
}
BENCHMARK(BM_SentenceDriverGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// Spoken English: an amount and a date between plain words, then a dictated sixteen-digit
// number, 25 words a sentence, so that both sizes hold whole sentences alike.
std::string spokenTokens(std::size_t count) {
  const char* const kWords[] = {"i",     "paid", "twenty", "five", "dollars", "on",  "may",   "fifth", "call",
                                "one",   "two",  "three",  "four", "five",    "six", "seven", "eight", "nine",
                                "oh",    "one",  "two",    "three", "four",   "five", "six"};
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += std::string(kWords[i % std::size(kWords)]) + " ";
  return out;
}

// Here the span search makes as many tries a token at 100 tokens as at 1,000 (counted: 376
// against 3,760), so 1,000 over 100 is a fair measure of growth.
void BM_SpokenSentenceGrowth(benchmark::State& state) {
  const std::string hundred = spokenTokens(100), thousand = spokenTokens(1000);
  const auto run = [](const std::string& text) {
    char* written = nemo_normalize_sentence(text.c_str());
    benchmark::DoNotOptimize(written);
    nemo_free_string(written);
  };
  for (auto _ : state) {
    // The 100 tokens are normalised ten times a round, so that both sides run about as long and
    // the load of a shared machine falls on them alike; the ratio is to one of the ten.
    const auto result = quillory::bench::pairedMeasures(
        9,
        [&] {
          return quillory::bench::millisecondsOf([&] {
                   for (int k = 0; k < 10; ++k) run(hundred);
                 }) /
                 10;
        },
        [&] { return quillory::bench::millisecondsOf([&] { run(thousand); }); });
    quillory::bench::reportPaired(state, result, "nemo_normalize_sentence of 1,000 tokens over 100, at most 10.5x",
                                  "100 tokens");
  }
}
BENCHMARK(BM_SpokenSentenceGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// Spoken German, Spanish and French, plain words around a clock and a price, one call on 100 KB
// against a hundred on 1 KB: a pass that looks back over the whole clause at each word would show
// here as a growing time per KB.
void BM_SpokenPerKilobyteByLanguage(benchmark::State& state) {
  const std::pair<const char*, std::string> sentences[] = {
      {"de", "die katze schläft auf dem sofa um halb neun für zwanzig euro "},
      {"es", "el gato duerme en el sofá a las nueve y media por veinte euros "},
      {"fr", "le chat dort sur le canapé à neuf heures et demie pour vingt euros "}};
  const auto textOfBytes = [](const std::string& sentence, std::size_t bytes) {
    std::string text;
    while (text.size() + sentence.size() <= bytes) text += sentence;
    return text;
  };
  for (auto _ : state) {
    for (const auto& [code, sentence] : sentences) {
      const std::string small = textOfBytes(sentence, 1024), large = textOfBytes(sentence, 102400);
      const auto run = [&, code = code](const std::string& text) {
        char* written = nemo_normalize_sentence_lang_with_options(text.c_str(), code, 0, 0, 0, 0);
        benchmark::DoNotOptimize(written);
        nemo_free_string(written);
      };
      const auto result = quillory::bench::pairedRuns(
          1, [&] { for (int k = 0; k < 100; ++k) run(small); }, [&] { run(large); });
      quillory::bench::reportPaired(state, result, std::string("nemo_normalize_sentence_lang ") + code +
                                    " time per KB of spoken prose at 100 KB over that at 1 KB, at most 1.5x", "100 x 1 KB");
    }
  }
}
BENCHMARK(BM_SpokenPerKilobyteByLanguage)->Iterations(1)->Unit(benchmark::kMillisecond);

// The English span search stopping at the first acceptable span (the longest, as it tries the
// longest first) against the plain full scan that classifies every length at every position.
void BM_EarlyStopOverFullScan(benchmark::State& state) {
  // Dictated amounts and numbers: long expressions side by side, where the full scan reads every
  // shorter span of each one again.
  std::string text;
  for (int i = 0; i < 20; ++i) {
    text += "one two three four five six seven eight nine oh one two three four five six "
            "one hundred twenty three thousand four hundred fifty six dollars and seventy eight cents ";
  }
  const textnorm::EnglishFlags flags;
  const auto fullScan = [&](const std::vector<textnorm::Pretoken>& tokens, std::size_t start, std::size_t end) {
    std::optional<textnorm::SpanMatch> best;
    for (std::size_t e = end; e > start; --e) {
      const std::string span = textnorm::join_span(tokens, start, e);
      auto classified = textnorm::classify_span(span, flags);
      if (classified && textnorm::acceptable(classified->first, span) && !best) {
        best = textnorm::SpanMatch{std::move(classified->first), e, classified->second};
      }
    }
    return best;
  };
  std::string early, full;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { full = textnorm::english_sentence(text, 16, flags, fullScan); },
        [&] { early = textnorm::normalize_sentence_with_options(text, 16, false, false, false); });
    quillory::bench::reportPaired(state, result, "English sentence early stop over the full scan at span 16, at least 3x",
                                  "full scan", true);
    std::printf("GOAL English sentence early stop gives the full scan's output: %s\n", early == full ? "same" : "DIFFERENT");
  }
}
BENCHMARK(BM_EarlyStopOverFullScan)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--child") == 0) {
    return memoryChild(argv[2], argv[3], argv[4], static_cast<std::size_t>(std::atol(argv[5])));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
