#include <gtest/gtest.h>

#include "platform/log/Logger.h"
#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinG2P.h"
#include "speech/tts/frontend/mandarin/MandarinTestModels.h"
#include "speech/tts/shared/KokoroAneError.h"
#include "tests/support/SharedUntilTestsEnd.h"

namespace sonwick {
namespace {

using Segment = MandarinG2P::Segment;
using Syllable = MandarinPinyinNormalizer::Syllable;
using Sources = std::map<std::size_t, std::string>;
const std::filesystem::path kFixtures = MANDARIN_FIXTURES;

MandarinPinyinDict fixtureDict() {
  return MandarinPinyinDict::load(kFixtures / "pinyin_single.bin", kFixtures / "pinyin_phrases.bin");
}

// The generated dictionary and HMM tables, with the table model when asked.
MandarinG2P fixturePipeline(std::shared_ptr<const MandarinG2pwModel> model = nullptr) {
  return MandarinG2P(fixtureDict(), MandarinJiebaHmm(MandarinJiebaHmmTables::load(kFixtures)), std::move(model));
}

auto& mandarinTableModel = quillory::testing::SharedUntilTestsEnd<std::shared_ptr<const MandarinG2pwModel>>::make(
    [] { return MandarinG2pwModel::load(kFixtures); });

std::shared_ptr<const MandarinG2pwModel> tableModel() { return mandarinTableModel.get(); }

std::string failure(const MandarinG2P& g2p, const std::string& text) {
  try {
    g2p.phonemizeWithPunctuation(text);
  } catch (const KokoroAneError& e) {
    EXPECT_EQ(e.kind(), KokoroAneError::Kind::inputProcessingFailed);
    return e.message();
  }
  return "phonemized";
}

TEST(MandarinG2P, GeneratedAssetsEndToEnd) {
  const auto g2p = fixturePipeline(tableModel());
  const struct {
    std::string text;
    std::string phonemes;
    Sources sources;
  } cases[] = {
      {"你好。", "ㄋㄧ2ㄏㄠ3.", {{6, "。"}}},
      {"。", ".", {{0, "。"}}},
      {"你好，我们", "ㄋㄧ2ㄏㄠ3, 我3ㄇㄣ5", {{6, "，"}}},
      {"你好, 我们", "ㄋㄧ2ㄏㄠ3, 我3ㄇㄣ5", {{6, ","}}},
      {"我用Python写", "我3用4Pythonㄒㄝ3", {}},
      {"中国 \t\n 北京", "ㄓ中1ㄍ我2 ㄅㄟ3ㄐ应1", {}},
      {"3个", "ㄙㄢ1ㄍㄜ4", {}},
      {"😀", "😀", {}},
      {"  你好  ", "ㄋㄧ2ㄏㄠ3", {}},
      {"《你》", "“ㄋㄧ3”", {{0, "《"}, {4, "》"}}},
  };
  for (const auto& c : cases) {
    const auto result = g2p.phonemizeWithPunctuation(c.text);
    EXPECT_EQ(result.phonemes, c.phonemes) << c.text;
    EXPECT_EQ(result.punctuationSources, c.sources) << c.text;
    EXPECT_EQ(g2p.phonemize(c.text), result.phonemes);
  }
  // Every full-width and CJK mark between two words.
  const std::pair<const char*, const char*> marks[] = {
      {"好，好", "ㄏㄠ3, ㄏㄠ3"},
      {"好、好", "ㄏㄠ3, ㄏㄠ3"},
      {"好。好", "ㄏㄠ3. ㄏㄠ3"},
      {"好．好", "ㄏㄠ3. ㄏㄠ3"},
      {"好！好", "ㄏㄠ3! ㄏㄠ3"},
      {"好？好", "ㄏㄠ3? ㄏㄠ3"},
      {"好；好", "ㄏㄠ3; ㄏㄠ3"},
      {"好：好", "ㄏㄠ3: ㄏㄠ3"},
      {"好（好", "ㄏㄠ3 (ㄏㄠ3"},
      {"好）好", "ㄏㄠ3) ㄏㄠ3"},
      {"好／好", "ㄏㄠ3/ㄏㄠ3"},
      {"好«好", "ㄏㄠ3 “ㄏㄠ3"},
      {"好《好", "ㄏㄠ3 “ㄏㄠ3"},
      {"好「好", "ㄏㄠ3 “ㄏㄠ3"},
      {"好『好", "ㄏㄠ3 “ㄏㄠ3"},
      {"好【好", "ㄏㄠ3 “ㄏㄠ3"},
      {"好»好", "ㄏㄠ3” ㄏㄠ3"},
      {"好》好", "ㄏㄠ3” ㄏㄠ3"},
      {"好」好", "ㄏㄠ3” ㄏㄠ3"},
      {"好』好", "ㄏㄠ3” ㄏㄠ3"},
      {"好】好", "ㄏㄠ3” ㄏㄠ3"},
  };
  for (const auto& [text, phonemes] : marks) EXPECT_EQ(g2p.phonemize(text), phonemes) << text;
  EXPECT_EQ(failure(g2p, ""), "(empty input)");
  EXPECT_EQ(failure(g2p, " \t\r\n\u3000"), "(empty input)");
}

TEST(MandarinG2P, PolyphoneModelChangesOneReading) {
  const auto dictOnly = fixturePipeline();
  const auto withModel = fixturePipeline(tableModel());
  // The table model reads 行 as hang2 where the dictionary's first reading is xing2, and agrees
  // with the dictionary elsewhere.
  EXPECT_EQ(dictOnly.phonemize("行。"), "ㄒ应2.");
  EXPECT_EQ(withModel.phonemize("行。"), "ㄏㄤ2.");
  EXPECT_EQ(withModel.phonemize("他很好"), dictOnly.phonemize("他很好"));
  // A throwing model gives the dictionary's output and one warning.
  auto failing = testing::g2pwModel(std::vector<float>(tableModel()->catalog().labels.size()));
  failing->failNextPrediction("session lost");
  const auto broken = fixturePipeline(std::make_shared<MandarinG2pwModel>(
      failing, MandarinBertTokenizer::load(kFixtures / "vocab.txt"), tableModel()->catalog(), 512));
  quillory::ScopedLogCapture capture;
  EXPECT_EQ(broken.phonemize("行。"), "ㄒ应2.");
  const auto messages = capture.sink().messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "g2pW disambiguation failed (session lost) — falling back to dict pick");
}

TEST(MandarinG2P, CountsAndCallsOfThePolyphoneModel) {
  auto fake = testing::g2pwModel(std::vector<float>(tableModel()->catalog().labels.size(), 0.1f));
  const auto g2p = fixturePipeline(std::make_shared<MandarinG2pwModel>(
      fake, MandarinBertTokenizer::load(kFixtures / "vocab.txt"), tableModel()->catalog(), 512));
  g2p.phonemize("你们很");  // no character with two readings
  EXPECT_EQ(fake->predictionCount(), 0);
  g2p.phonemize("ab, 行");
  ASSERT_EQ(fake->predictionCount(), 1);
  // The model sees the whole normalised text: a, b, the comma and the space come first.
  ASSERT_FALSE(fake->recordedInputs().empty());
  EXPECT_EQ(fake->recordedInputs()[0].at("position_ids").value(0), 4);
}

TEST(MandarinG2P, DictReadingsAreTheDictionarysForEveryTargetInsideTheText) {
  // 行 (háng, xíng) twice around a letter the dictionary lacks; positions before, past and at the
  // end of the text are skipped.
  const auto g2p = fixturePipeline();
  const auto found = g2p.dict().singles.find(U'\u884C');
  ASSERT_NE(found, g2p.dict().singles.end());
  ASSERT_GE(found->second.size(), 2u);
  std::vector<Syllable> readings;
  for (const auto& reading : found->second) readings.push_back(MandarinPinyinNormalizer::normalize(reading));
  const std::vector<std::string> chars{"\u884C", "a", "\u884C"};
  EXPECT_EQ(g2p.collectDictReadings({-1, 0, 1, 2, 3, 4}, chars), (MandarinG2pwModel::DictReadings{{0, readings}, {2, readings}}));
}

TEST(MandarinG2P, HanDetection) {
  // Each end of every block of ideographs, and just past it.
  for (const char* text : {"中", "〇", "\U00020000", "a中", "\U0003134F", "\u4E00", "\u9FFF", "\u3400", "\u4DBF", "\uF900",
                           "\uFAFF", "\U0002FA1F", "\U00030000"}) {
    EXPECT_TRUE(MandarinG2P::looksLikeHanzi(text)) << text;
  }
  for (const char* text : {"", "abc", "ㄅ", "かな", "，", "\U00031350", "\u4DFF", "\uA000", "\u33FF", "\u4DC0", "\uF8FF",
                           "\uFB00", "\U0001FFFF", "\U0002FA20", "\U0002FFFF", "\u3006", "\u3008"}) {
    EXPECT_FALSE(MandarinG2P::looksLikeHanzi(text)) << text;
  }
}

// A small dictionary of the readings the segmentation tests use.
MandarinPinyinDict smallDict(std::unordered_map<std::string, MandarinPinyinDict::Readings> phrases = {}) {
  return MandarinPinyinDict(std::move(phrases), {{0x4E2D, {"zhōng", "zhòng"}},
                                                 {0x56FD, {"guó"}},
                                                 {0x4EBA, {"rén"}},
                                                 {0x4F60, {"nǐ"}},
                                                 {0x4EEC, {"men"}},
                                                 {0x597D, {"hǎo", "hào"}}});
}

MandarinG2P::Segmentation segment(const MandarinG2P& g2p, const std::string& text) {
  const auto chars = quillory::text::graphemes(text);
  return g2p.buildSegments(chars, std::vector<std::optional<std::string>>(chars.size()));
}

TEST(MandarinG2P, Segmentation) {
  const MandarinG2P plain(smallDict(), MandarinCustomLexicon::empty());
  EXPECT_TRUE(segment(plain, "").segments.empty());
  EXPECT_EQ(segment(plain, "abc").segments, (std::vector<Segment>{Segment::literal("abc")}));
  const auto mixed = segment(plain, "x中y");
  EXPECT_EQ(mixed.segments, (std::vector<Segment>{Segment::literal("x"), Segment::pinyin({"zhōng"}, "中"), Segment::literal("y")}));
  EXPECT_EQ(mixed.targets, (std::vector<MandarinG2P::PolyphoneTarget>{{1, 1}}));
  // Without phrases or HMM every character is a word of its own; a missing one is plain text.
  const auto single = segment(plain, "你们好😀");
  EXPECT_EQ(single.segments, (std::vector<Segment>{Segment::pinyin({"nǐ"}, "你"), Segment::pinyin({"men"}, "们"),
                                                   Segment::pinyin({"hǎo"}, "好"), Segment::literal("😀")}));
  EXPECT_EQ(single.wordStarts, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(single.targets, (std::vector<MandarinG2P::PolyphoneTarget>{{2, 2}}));
  // Phrases from the main loop; a short maxPhraseCharCount still tries two characters.
  MandarinPinyinDict phrased = smallDict({{"中国", {"zhōng", "guó"}}});
  phrased.maxPhraseCharCount = 1;
  const MandarinG2P withPhrases(phrased, MandarinCustomLexicon::empty());
  const auto phrase = segment(withPhrases, "中国人, 好");
  EXPECT_EQ(phrase.segments, (std::vector<Segment>{Segment::pinyin({"zhōng", "guó"}, "中国"), Segment::pinyin({"rén"}, "人"),
                                                   Segment::punctuation(",", std::nullopt),
                                                   Segment::punctuation(" ", std::nullopt), Segment::pinyin({"hǎo"}, "好")}));
  EXPECT_EQ(phrase.wordStarts, (std::vector<bool>{true, true, false, false, true}));
  EXPECT_EQ(phrase.targets, (std::vector<MandarinG2P::PolyphoneTarget>{{4, 5}}));
  // Text before a phrase keeps its place.
  EXPECT_EQ(segment(withPhrases, "x中国").segments,
            (std::vector<Segment>{Segment::literal("x"), Segment::pinyin({"zhōng", "guó"}, "中国")}));
}

TEST(MandarinG2P, SegmentationWithHmmWordsAndCustomEntries) {
  // HMM tables that join every pair of characters: a polyphone at index 1 of a word at offset 2
  // of a run starting at 5 is character 8.
  MandarinJiebaHmmTables tables;
  tables.start = {0, -100, -100, -100};
  tables.trans = {{{-100, -100, 0, -100}, {-100, -100, 0, -100}, {0, -100, -100, -1}, {0, -100, -100, -1}}};
  const MandarinG2P hmm(smallDict(), MandarinJiebaHmm(tables), nullptr);
  const auto words = segment(hmm, "abcd,你们国好");
  EXPECT_EQ(words.targets, (std::vector<MandarinG2P::PolyphoneTarget>{{5, 8}}));
  EXPECT_EQ(words.segments[5], Segment::pinyin({"hǎo"}, "好"));
  EXPECT_EQ(words.wordStarts, (std::vector<bool>{false, false, true, false, true, false}));
  // Custom entries: syllables grouped, alphabet text joined, the word named once.
  MandarinG2P custom(smallDict(), MandarinCustomLexicon::parse("中国 a1 ba2 @ㄅ @ㄆ1 ca3\n好 hao4\n"));
  const auto entry = segment(custom, "中国好");
  EXPECT_EQ(entry.segments, (std::vector<Segment>{Segment::ofSyllables({{"a", 1}, {"ba", 2}}, "中国"), Segment::literal("ㄅㄆ1"),
                                                  Segment::ofSyllables({{"ca", 3}}, ""),
                                                  Segment::ofSyllables({{"hao", 4}}, "好")}));
  EXPECT_EQ(entry.wordStarts, (std::vector<bool>{true, false, false, true}));
  EXPECT_TRUE(entry.targets.empty());
  // Text before an entry keeps its place.
  EXPECT_EQ(segment(custom, "x好").segments,
            (std::vector<Segment>{Segment::literal("x"), Segment::ofSyllables({{"hao", 4}}, "好")}));
}

Segment pinyin(std::vector<std::string> readings, std::string word) { return Segment::pinyin(std::move(readings), std::move(word)); }

TEST(MandarinG2P, Assembly) {
  const auto text = [](const std::vector<Segment>& segments, std::vector<bool> flags = {}) {
    if (flags.empty()) flags = MandarinG2P::boundaryFlags(segments, std::vector<bool>(segments.size(), true));
    return MandarinG2P::assemble(segments, flags).phonemes;
  };
  EXPECT_EQ(MandarinG2P::assemble({Segment::punctuation(",", "，")}, {false}).punctuationSources, (Sources{{0, "，"}}));
  EXPECT_EQ(MandarinG2P::assemble({Segment::punctuation(",", std::nullopt)}, {false}).punctuationSources, (Sources{{0, ","}}));
  const auto space = MandarinG2P::assemble({Segment::punctuation(" ", std::nullopt)}, {false});
  EXPECT_EQ(space.phonemes, " ");
  EXPECT_TRUE(space.punctuationSources.empty());
  EXPECT_EQ(text({pinyin({"nǐ", "hǎo"}, "你好")}), "ㄋㄧ2ㄏㄠ3");
  // Words kept apart get "/"; a literal or punctuation between them ends the run instead.
  EXPECT_EQ(text({pinyin({"zhōng", "guó"}, "中国"), pinyin({"rén"}, "人")}), "ㄓ中1ㄍ我2/ㄖㄣ2");
  EXPECT_EQ(text({pinyin({"zhōng", "guó"}, "中国"), Segment::literal("x"), pinyin({"rén"}, "人")}), "ㄓ中1ㄍ我2xㄖㄣ2");
  // The "/" goes before a word's first syllable, whichever kind of segment the word is.
  const std::vector<std::pair<Segment, std::string>> words = {
      {pinyin({"nǐ", "hǎo"}, "你好"), "ㄋㄧ2ㄏㄠ3"},
      {Segment::ofSyllables({{"ren", 2}}, "人"), "ㄖㄣ2"},
      {Segment::ofSyllables({{"ni", 2}, {"hao", 3}}, "你好"), "ㄋㄧ2ㄏㄠ3"},
      {Segment::disambiguated({"ren", 2}, "人"), "ㄖㄣ2"}};
  for (const auto& [word, written] : words) {
    EXPECT_EQ(text({pinyin({"zhōng", "guó"}, "中国"), word}, {false, true}), "ㄓ中1ㄍ我2/" + written) << written;
  }
  // A dropped syllable passes its boundary on to the next written one, or loses it at the end.
  const auto dropped = std::vector<Segment>{pinyin({"zhōng", "guó"}, "中国"), pinyin({"ng"}, "嗯"), pinyin({"rén"}, "人")};
  EXPECT_EQ(text(dropped, {false, true, false}), "ㄓ中1ㄍ我2/ㄖㄣ2");
  EXPECT_EQ(text({pinyin({"zhōng"}, "中"), pinyin({"ng"}, "嗯")}, {false, true}), "ㄓ中1");
  EXPECT_EQ(text({pinyin({"ng"}, "嗯"), Segment::punctuation(",", std::nullopt), pinyin({"rén"}, "人")}), ",ㄖㄣ2");
  // Readings that do not match the characters are written in full.
  EXPECT_EQ(text({pinyin({"zhōng", "guó", "rén"}, "中国")}), "ㄓ中1ㄍ我2ㄖㄣ2");
  // Erhua: 一点儿 merges its er; a lone 儿 after a custom entry has no context to be a suffix.
  EXPECT_EQ(text({pinyin({"yī", "diǎn", "er"}, "一点儿")}), "ㄧ4ㄉ言R3");
  EXPECT_EQ(text({Segment::ofSyllables({{"hua", 1}}, "花"), pinyin({"ér"}, "儿")}, {false, false}), "ㄏ穵1ㄦ2");
  EXPECT_EQ(text({pinyin({"wán"}, "玩"), pinyin({"ér"}, "儿")}, {false, false}), "万R2");
  EXPECT_EQ(text({pinyin({"wán"}, "玩"), Segment::disambiguated({"er", 2}, "儿")}, {false, false}), "万R2");
}

TEST(MandarinG2P, BoundaryFlagsGroupWordsPerStretch) {
  const std::vector<Segment> segments = {pinyin({"bù"}, "不"), pinyin({"duì"}, "对"), Segment::literal("x"),
                                         pinyin({"nǐ"}, "你"), pinyin({"hǎo"}, "好"), pinyin({"rén"}, "人")};
  EXPECT_EQ(MandarinG2P::boundaryFlags(segments, std::vector<bool>(6, true)),
            (std::vector<bool>{false, false, false, false, false, true}));
  // Segments without a word start join the open word.
  EXPECT_EQ(MandarinG2P::boundaryFlags(segments, {true, false, false, true, false, false}),
            (std::vector<bool>{false, false, false, false, false, false}));
}

}  // namespace
}  // namespace sonwick
