// The Japanese reader and whole-text passes against the examples and edge cases of their
// definitions: one table per pass, "-" standing for "no value".
#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"
#include "textnorm/itn/ja/Date.h"
#include "textnorm/itn/ja/Decimal.h"
#include "textnorm/itn/ja/Fraction.h"
#include "textnorm/itn/ja/Ordinal.h"
#include "textnorm/itn/ja/Percent.h"
#include "textnorm/itn/ja/Pipeline.h"
#include "textnorm/itn/ja/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace textnorm::itn::ja {
namespace {

struct Rewrite {
  const char* input;
  const char* output;
};

void check(const std::function<std::string(std::string_view)>& pass, std::initializer_list<Rewrite> cases) {
  for (const auto& c : cases) EXPECT_EQ(pass(c.input), c.output) << "input: " << c.input;
}

using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

// Each form in each frame through the whole pipeline: the frame stays, the form is written.
void checkInFrames(Pairs frames, Pairs forms) {
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_ja(text), std::string(before) + written + after) << text;
    }
  }
}

std::string valueOf(std::string_view text) {
  const auto value = cardinal::kanji_to_number(text);
  return value ? std::to_string(*value) : "-";
}

TEST(JapaneseCardinal, ReadsKanjiNumerals) {
  const std::pair<const char*, const char*> cases[] = {
      {"千", "1000"}, {"二千", "2000"}, {"千百十一", "1111"}, {"百二", "102"}, {"二十一", "21"},
      {"〇", "0"}, {"零", "0"}, {"三百五十", "350"}, {"十二万三千四百五十六", "123456"},
      {"万", "10000"}, {"十万", "100000"}, {"一億二千万", "120000000"}, {"三兆", "3000000000000"},
      {"一兆", "1000000000000"}, {"千九百八十四", "1984"},
      // The largest value: every group at 9999.
      {"九千九百九十九兆九千九百九十九億九千九百九十九万九千九百九十九", "9999999999999999"},
      // Digits in a row, a unit twice, a unit out of order, a unit after its digits.
      {"一二三", "-"}, {"二〇二四", "-"}, {"一二", "-"}, {"二千千", "-"}, {"三十五百", "-"},
      {"九九", "-"}, {"十十", "-"}, {"百千", "-"}, {"一万二万", "-"}, {"一万二億", "-"},
      {"", "-"}, {"三つ", "-"}, {"3", "-"},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(valueOf(text), value) << "text: " << text;
  // Every numeral character, a digit alone and before a unit, a unit after a digit.
  const std::pair<const char*, const char*> characters[] = {
      {"〇", "0"}, {"零", "0"}, {"一", "1"}, {"二", "2"}, {"三", "3"}, {"四", "4"}, {"五", "5"}, {"六", "6"},
      {"七", "7"}, {"八", "8"}, {"九", "9"}, {"九百", "900"}, {"四十", "40"}, {"六十七", "67"}, {"八百", "800"},
      {"九十九", "99"}, {"五千", "5000"}, {"七万", "70000"}, {"八億", "800000000"}, {"六兆", "6000000000000"},
      {"四百四十四", "444"},
  };
  for (const auto& [text, value] : characters) EXPECT_EQ(valueOf(text), value) << "text: " << text;
  EXPECT_EQ(cardinal::parse_group(U"九千九百九十九").value_or(-1), 9999);
  EXPECT_FALSE(cardinal::parse_group(U"万").has_value());
}

TEST(JapaneseCardinal, WritesThousandsCommas) {
  EXPECT_EQ(cardinal::format_with_commas(0), "0");
  EXPECT_EQ(cardinal::format_with_commas(5), "5");
  EXPECT_EQ(cardinal::format_with_commas(1000), "1,000");
  EXPECT_EQ(cardinal::format_with_commas(1000005), "1,000,005");
  EXPECT_EQ(cardinal::format_with_commas(1234567), "1,234,567");
  EXPECT_EQ(cardinal::format_with_commas(-12005), "-12,005");
  EXPECT_EQ(cardinal::format_with_commas(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(JapaneseCardinal, ReplacesEveryReadableRun) {
  check(cardinal::replace_kanji_numbers, {
      {"第三章", "第3章"},
      {"一万二千円", "12,000円"},
      {"一二三", "一二三"},
      {"数字なし", "数字なし"},
      {"", ""},
      {"三と四と一億", "3と4と100,000,000"},
      // A numeral that is part of a word stays; the same numeral as a count, or beside other
      // characters, reads.
      {"一緒に行く", "一緒に行く"}, {"二緒", "2緒"}, {"一個", "1個"}, {"一人", "1人"}, {"十一番", "11番"},
      {"統一", "統一"}, {"統五", "統5"}, {"二統", "2統"}, {"万が一", "万が一"}, {"万が二", "万が2"},
      {"二が一", "2が1"}, {"一万", "10,000"}, {"八百屋", "八百屋"}, {"八百円", "800円"}, {"九百屋", "900屋"},
      {"千差万別", "千差万別"}, {"千差", "1,000差"},
  });
  for (const char* word : {"一緒", "一番", "一応", "一般", "一体", "一生", "一層", "一斉", "一瞬", "一旦", "一切",
                           "一気", "一概", "一致", "一定", "一方", "一部", "一覧", "一種", "一連", "一段", "一流",
                           "一見", "一言", "一括", "一律", "一同", "一貫", "統一", "唯一", "同一", "均一", "画一",
                           "万一", "万が一", "八百屋", "百貨", "千差万別", "一昨日", "一昨年", "一筋", "一帯",
                           "一寸", "一先ず", "一休み", "七夕", "三味線", "万全", "万能", "万歳", "八百長", "一石二鳥"}) {
    EXPECT_EQ(cardinal::replace_kanji_numbers(word), word);
  }
  // The same numerals inside a longer number, or before another character, read.
  check(cardinal::replace_kanji_numbers, {
      {"二昨日", "2昨日"}, {"十一昨日", "11昨日"}, {"八夕", "8夕"}, {"二味線", "2味線"}, {"一万全", "10,000全"},
      {"九百長", "900長"}, {"二石二鳥", "2石2鳥"}, {"一石三鳥", "1石3鳥"},
  });
}

// 数 or 何 before a numeral, or 数 after it, make an approximate count that stays in every frame and
// pass; the same numerals beside other words read.
TEST(JapanesePipeline, ApproximateCountsWithSuOrNanStay) {
  const Pairs frames = {{"", ""}, {"会場には", "がいた。"}, {"もう", "も"}};
  const Pairs forms = {
      {"数百人", "数百人"}, {"数千円", "数千円"}, {"数十万円", "数十万円"}, {"何百人", "何百人"}, {"何十年", "何十年"},
      {"十数人", "十数人"}, {"十数年", "十数年"}, {"何千", "何千"}, {"数十日", "数十日"},
      {"百人", "100人"}, {"三千円", "3,000円"}, {"十人", "10人"}, {"数人と三人", "数人と3人"},
  };
  checkInFrames(frames, forms);
}

// Large units alone are said in no number, so a run of them is part of a word in every frame and
// pass; the same units after a digit or a smaller unit read.
TEST(JapanesePipeline, LargeUnitsAloneStay) {
  const Pairs frames = {{"", ""}, {"地震の", "です。"}, {"それは", "と言う"}, {"", "が見える"}};
  const Pairs forms = {
      {"前兆", "前兆"}, {"兆候", "兆候"}, {"万人受け", "万人受け"}, {"億万長者", "億万長者"}, {"万灯", "万灯"},
      {"万円", "万円"}, {"兆円", "兆円"}, {"億", "億"}, {"万億兆", "万億兆"}, {"万年筆", "万年筆"},
      {"一万人", "10,000人"}, {"三兆円", "3,000,000,000,000円"}, {"百万円", "1,000,000円"}, {"十億", "1,000,000,000"},
      {"千万", "10,000,000"},
  };
  checkInFrames(frames, forms);
}

// ゼロ across 対 from a number is a score's or a ratio's side, 0, in every frame; beside no number, or
// without 対, it stays a word.
TEST(JapanesePipeline, ZeroAcrossVersusIsAScoreSide) {
  const Pairs frames = {{"", ""}, {"日本は", "で勝った"}, {"結果は", "です。"}};
  const Pairs forms = {
      {"三対ゼロ", "3対0"}, {"ゼロ対三", "0対3"}, {"十対ゼロ", "10対0"}, {"3対ゼロ", "3対0"}, {"ゼロ対12", "0対12"},
      {"一対一", "一対一"}, {"三対一", "3対1"},
      // Kept: no number across 対, no 対.
      {"ゼロ対ゼロ", "ゼロ対ゼロ"}, {"対ゼロ", "対ゼロ"}, {"ゼロ対", "ゼロ対"}, {"ゼロから", "ゼロから"}, {"三ゼロ", "3ゼロ"},
      {"三とゼロ", "3とゼロ"}, {"a対ゼロ", "a対ゼロ"},
  };
  checkInFrames(frames, forms);
}

// A numeral inside a word of the dictionary (an idiom, a compound, a name) stays as written in
// any frame, through every pass, where a numeral that counts (a number before a counter, after
// 第 or on its own) reads; none of these words is in the table above.
TEST(JapanesePipeline, NumeralsInsideDictionaryWordsStay) {
  const Pairs frames = {{"", ""}, {"彼は", "だ"}, {"まさに", "です。"}, {"それは", "と言う"}};
  const Pairs forms = {
      {"三日坊主", "三日坊主"}, {"一石二鳥", "一石二鳥"}, {"七転八倒", "七転八倒"}, {"十人十色", "十人十色"},
      {"一期一会", "一期一会"}, {"二人三脚", "二人三脚"}, {"三日月", "三日月"}, {"四苦八苦", "四苦八苦"},
      {"一生懸命", "一生懸命"}, {"千載一遇", "千載一遇"}, {"十中八九", "十中八九"}, {"一日中", "一日中"},
      {"一時しのぎ", "一時しのぎ"}, {"五月雨", "五月雨"}, {"第三者", "第三者"}, {"誠一郎", "誠一郎"},
      {"七転び八起き", "七転び八起き"}, {"三日天下", "三日天下"}, {"二度と", "二度と"}, {"一段と", "一段と"},
      // Counts, in the dictionary too: a run before a counter alone, after 第, or on its own.
      {"三日", "3日"}, {"三人", "3人"}, {"一時", "1時"}, {"二十日", "20日"}, {"三日間", "3日間"},
      {"一人前", "1人前"}, {"十月三日", "10月3日"}, {"三時間", "3時間"}, {"第三回", "第3回"}, {"第一", "第1"},
      {"十五", "15"}, {"四十分", "40分"},
  };
  checkInFrames(frames, forms);
  // Each pass leaves the numeral of a word and reads the count beside it.
  check(date::process, {{"三日坊主の三日", "三日坊主の3日"}, {"三日月と三月", "三日月と3月"}});
  check(time::process, {{"一時しのぎの一時", "一時しのぎの1時"}});
  check(ordinal::process, {{"第三者の第三", "第三者の第3"}});
  // A word never starts or ends inside a numeral run: the run reads, and so does the numeral the
  // word would have kept.
  check(normalize_ja, {{"三十一石二鳥", "31石2鳥"}, {"十三日坊主", "13日坊主"}, {"一石二十鳥", "1石20鳥"}});
}

// A common noun of a numeral and a counter that the dictionary weighs far below the counter alone is
// one word whatever stands around it ("四季折々", "五輪", "三塁打"); the same counters said as counts, and
// the common counts, still read.
TEST(JapanesePipeline, CommonNounsOfANumeralAndACounterStay) {
  const Pairs frames = {{"", ""}, {"日本の", "です。"}, {"彼は", "と言った"}};
  const Pairs forms = {
      {"四季折々", "四季折々"}, {"四季", "四季"}, {"五輪", "五輪"}, {"三塁打", "三塁打"}, {"四球", "四球"},
      {"一連の", "一連の"}, {"一流", "一流"}, {"一言", "一言"}, {"一筋", "一筋"},
      {"二季", "2季"}, {"五回", "5回"}, {"三人", "3人"}, {"三枚", "3枚"}, {"千円", "1,000円"},
  };
  checkInFrames(frames, forms);
}

// A word of a numeral and a counter that is read as a whole (十八番 おはこ, 百合 ゆり) and a saying
// whose count counts nothing stay in every frame; the same counters said as counts, beside them or
// with an ordinal suffix, and the counts of time and age read whole (二十歳 はたち) still read.
TEST(JapanesePipeline, WordsReadWholeAndSayingsStay) {
  const Pairs frames = {{"", ""}, {"まさに", "だ。"}, {"彼は", "と言った"}};
  const Pairs forms = {
      {"十八番", "十八番"}, {"百合", "百合"}, {"百足", "百足"}, {"十六夜", "十六夜"}, {"一寸", "一寸"},
      {"六合", "六合"}, {"六体", "六体"},
      {"一か八か", "一か八か"}, {"一を聞いて十を知る", "一を聞いて十を知る"}, {"一姫二太郎", "一姫二太郎"},
      {"一富士二鷹三茄子", "一富士二鷹三茄子"}, {"一寸の虫にも五分の魂", "一寸の虫にも五分の魂"},
      {"三つ子の魂百まで", "三つ子の魂百まで"}, {"三人寄れば文殊の知恵", "三人寄れば文殊の知恵"},
      {"三十六計逃げるに如かず", "三十六計逃げるに如かず"}, {"三度目の正直", "三度目の正直"}, {"九死に一生", "九死に一生"},
      {"二兎を追う者は一兎をも得ず", "二兎を追う者は一兎をも得ず"}, {"二度あることは三度ある", "二度あることは三度ある"},
      {"人の噂も七十五日", "人の噂も七十五日"}, {"仏の顔も三度", "仏の顔も三度"}, {"十把一絡げ", "十把一絡げ"},
      {"千里の道も一歩から", "千里の道も一歩から"}, {"四十にして惑わず", "四十にして惑わず"},
      {"悪事千里を走る", "悪事千里を走る"}, {"早起きは三文の徳", "早起きは三文の徳"}, {"桃栗三年柿八年", "桃栗三年柿八年"},
      {"百聞は一見に如かず", "百聞は一見に如かず"}, {"石の上にも三年", "石の上にも三年"},
      // Counts: the same counters beside them, an ordinal suffix, time and age.
      {"三度目に", "3度目に"}, {"三度目", "3度目"}, {"三度", "3度"}, {"十八番目", "18番目"}, {"十八人", "18人"},
      {"百個", "100個"}, {"十六日", "16日"}, {"二十歳", "20歳"}, {"三年", "3年"}, {"二度目の正直", "2度目の正直"},
      {"十九番", "19番"},
  };
  checkInFrames(frames, forms);
}

// A place whose name holds a numeral and a counter stays as written where its name goes on past
// the counter ("六本木", "九州大学") or is followed by the kind of place it is ("千葉県", "八戸駅"),
// in any frame; a count of the same counter, a date and an address still read, also where a
// place is named like one ("五月台", "東二十八条南"), and so does a count after a word that ends in
// a counter ("毎日三回", though "日三" is a name).
TEST(JapanesePipeline, PlacesNamedPastACounterStay) {
  const Pairs frames = {{"", ""}, {"私は", "に行った"}, {"昨日", "で会った。"}};
  const Pairs forms = {
      {"九州大学", "九州大学"}, {"十勝岳", "十勝岳"}, {"六本木", "六本木"}, {"五反田駅", "五反田駅"},
      {"千歳空港", "千歳空港"}, {"九十九里浜", "九十九里浜"}, {"七人の侍", "七人の侍"}, {"千葉県", "千葉県"},
      {"千葉市", "千葉市"}, {"三重県", "三重県"}, {"八戸駅", "八戸駅"}, {"十勝地方", "十勝地方"},
      // Counts, dates and addresses.
      {"十勝", "10勝"}, {"二名", "2名"}, {"三本線", "3本線"}, {"五月台風", "5月台風"}, {"東二十八条南", "東28条南"},
      {"第三条", "第3条"}, {"十日間", "10日間"},
      // A count after a word that ends in a counter, where a name of that counter and the numeral is.
      {"毎日三回", "毎日3回"}, {"百円一個", "100円1個"}, {"毎年一回", "毎年1回"}, {"四時三十分", "4時30分"},
  };
  checkInFrames(frames, forms);
}

// A place named by a numeral, a counter of a day or an address and more, which the segmenter reads as
// no number, stays in every frame; the same characters with more of a word after them, a count of a
// market day, a month or a year, and a place of the numeral and the counter alone still read.
TEST(JapanesePipeline, PlacesTheSegmenterReadsWholeStay) {
  const Pairs frames = {{"", ""}, {"", "に行きました"}, {"昨日", "で会った。"}};
  checkInFrames(frames, {
      {"四日市", "四日市"}, {"二条城", "二条城"}, {"十日町", "十日町"}, {"五日市", "五日市"}, {"八丁堀", "八丁堀"},
      {"九日市", "九日市"}, {"一番町", "一番町"}, {"四条畷", "四条畷"}, {"八日市場", "八日市場"},
      {"三日市", "3日市"}, {"五月台風", "5月台風"}, {"十年目", "10年目"},
      {"二条", "2条"}, {"十日", "10日"}, {"四日", "4日"},
  });
}

// A thousand or more before 歳 or 才 names or wishes and is no age; below it an age reads.
TEST(JapanesePipeline, AThousandYearsIsNoAge) {
  const Pairs frames = {{"", ""}, {"", "に行きました"}, {"彼は", "です。"}};
  checkInFrames(frames, {
      {"千歳", "千歳"}, {"万歳", "万歳"}, {"万才", "万才"}, {"二千歳", "二千歳"}, {"千年", "1000年"},
      {"九百九十九歳", "999歳"}, {"百歳", "100歳"}, {"百二十才", "120才"}, {"千", "1,000"},
  });
}

// The places ipadic weighs as common that are named by a numeral and a counter stay alone too, in
// every frame; a count of a record ("十勝") and of a common counter still reads.
TEST(JapanesePipeline, CommonPlacesNamedLikeACountStayAlone) {
  const Pairs frames = {{"", ""}, {"私は", "に行った"}, {"昨日", "で会った。"}, {"", "の人"}};
  const Pairs forms = {
      {"千葉", "千葉"}, {"九州", "九州"}, {"三重", "三重"}, {"八戸", "八戸"}, {"八尾", "八尾"},
      {"十勝", "10勝"}, {"三歳", "3歳"}, {"二階", "2階"}, {"七州", "7州"}, {"九回", "9回"},
  };
  checkInFrames(frames, forms);
}

// 十分 (enough) and 一口 (a mouthful) are words, unless what stands beside them counts: a time
// word for the minutes, an amount or a share word after the mouthfuls. Other numerals before the
// same counters count.
TEST(JapanesePipeline, ACountWordIsACountOnlyBesideWhatCounts) {
  const Pairs frames = {{"", ""}, {"それは", "です。"}, {"もう", "だ"}};
  checkInFrames(frames, {
      {"十分", "十分"}, {"十分な", "十分な"}, {"十分に", "十分に"}, {"不十分", "不十分"},
      {"一口", "一口"}, {"一口食べる", "一口食べる"}, {"一口サイズ", "一口サイズ"}, {"一口に", "一口に"},
      {"三時十分", "3時10分"}, {"約十分", "約10分"}, {"あと十分", "あと10分"}, {"毎十分", "毎10分"},
      {"残り十分", "残り10分"}, {"各十分", "各10分"},
      {"十分間", "10分間"}, {"十分前", "10分前"}, {"十分後", "10分後"}, {"十分過ぎ", "10分過ぎ"},
      {"十分すぎ", "10分すぎ"}, {"十分以内", "10分以内"}, {"十分以上", "10分以上"}, {"十分程度", "10分程度"},
      {"十分ほど", "10分ほど"}, {"十分くらい", "10分くらい"}, {"十分ぐらい", "10分ぐらい"}, {"十分頃", "10分頃"},
      {"十分ごろ", "10分ごろ"}, {"十分おき", "10分おき"}, {"十分遅れ", "10分遅れ"}, {"十分早く", "10分早く"},
      {"十分遅く", "10分遅く"},
      {"一口千円", "1口1,000円"}, {"一口5円", "1口5円"}, {"一口0円", "1口0円"}, {"一口9円", "1口9円"}, {"一口あたり", "1口あたり"}, {"一口当たり", "1口当たり"},
      {"一口につき", "1口につき"}, {"一口以上", "1口以上"}, {"一口から", "1口から"},
      {"二十分", "20分"}, {"五分", "5分"}, {"二口", "2口"}, {"三口食べる", "3口食べる"},
  });
}

// Both sides of a range count alike: 十分 with a number on the other side of から or 〜 is ten
// minutes, the counter said on that side or not; without a number there it stays "enough".
TEST(JapanesePipeline, ACountWordIsACountAsASideOfARange) {
  const Pairs frames = {{"", ""}, {"それは", "です。"}, {"ここで", "待つ"}};
  checkInFrames(frames, {
      {"五分から十分", "5分から10分"}, {"五から十分", "5から10分"}, {"十分から十五分", "10分から15分"},
      {"十分から十五", "10分から15"}, {"五分〜十分", "5分〜10分"}, {"十分～二十分", "10分～20分"},
      {"5分から十分", "5分から10分"}, {"十分から5分", "10分から5分"},
      {"十分から", "十分から"}, {"から十分", "から十分"}, {"これから十分", "これから十分"},
      {"十分から始める", "十分から始める"}, {"分から十分", "分から十分"},
  });
}

// A lone digit, 、 and the next digit with units is a pair of approximate numbers sharing the units.
TEST(JapanesePipeline, AnApproximatePairSharesItsUnits) {
  const Pairs frames = {{"", ""}, {"約", "の人"}};
  checkInFrames(frames, {
      {"五、六十歳", "50、60歳"}, {"二十、三十歳", "20、30歳"}, {"二、三百人", "200、300人"}, {"三、四千円", "3,000、4,000円"},
      {"五、六万", "50,000、60,000"}, {"一，二十", "10，20"}, {"二、三十万", "200,000、300,000"},
      {"二、三人", "2、3人"}, {"五、七十歳", "5、70歳"}, {"六、五十", "6、50"}, {"五、六十五", "5、65"},
      {"十、二十", "10、20"}, {"五。六十", "5。60"},
  });
}

// A counter said twice after 一 is one by one, no count, in every pass, while the same counter
// after another number, or once, counts.
TEST(JapanesePipeline, CountersSaidTwiceAfterOneStay) {
  const Pairs frames = {{"", ""}, {"彼は", "に聞く"}, {"まさに", "です。"}};
  const Pairs forms = {
      {"一人一人", "一人一人"}, {"一歩一歩", "一歩一歩"}, {"一日一日", "一日一日"}, {"一枚一枚", "一枚一枚"},
      {"一回一回", "一回一回"}, {"一時一時", "一時一時"}, {"一円一円", "一円一円"}, {"一つ一つ", "一つ一つ"},
      {"一人いる", "1人いる"}, {"二人二人", "2人2人"}, {"一人二人三人", "1人2人3人"}, {"十一人十一人", "11人11人"},
  };
  checkInFrames(frames, forms);
}

// A lone 一 and a counter of a set phrase stay in every frame: 一度 "once" and 一杯 "full", "a drink" with
// no noun they count after them, no object before them and no heat for 度, 一人前 "full-fledged" before
// に or な, a lone 一 and a counter before ずつ "one at a time", 一通り "through" before no noun, the sayings
// and set phrases "一本取られた", "一枚上手", "一足先", "一目置く", "一文無し", and the words whose numeral names a kind. Beside each, the count of the same counter.
TEST(JapanesePipeline, OneAndACounterOfASetPhraseStay) {
  const Pairs frames = {{"", ""}, {"彼は", "。"}, {"昨日、", "よ"}};
  const Pairs forms = {
      {"一度だけ行った", "一度だけ行った"}, {"もう一度", "もう一度"}, {"毎年一度", "毎年一度"}, {"一度行った", "一度行った"},
      {"お腹が一杯", "お腹が一杯"}, {"一杯やろう", "一杯やろう"}, {"一杯飲んだ", "一杯飲んだ"}, {"一杯", "一杯"},
      {"一杯のコーヒー", "1杯のコーヒー"}, {"水を一杯ください", "水を1杯ください"}, {"を一杯", "を1杯"}, {"三杯飲んだ", "3杯飲んだ"},
      {"一度の失敗", "1度の失敗"}, {"一度目", "1度目"}, {"気温が一度上がった", "気温が1度上がった"}, {"三度行った", "3度行った"},
      // A word of heat up to three characters before the 一 makes 度 its degree; one further it is "once".
      {"気温がまた一度", "気温がまた1度"}, {"気温がまたも一度", "気温がまたも一度"},
      {"一人前になった", "一人前になった"}, {"一人前に扱う", "一人前に扱う"}, {"一人前のラーメン", "1人前のラーメン"},
      {"三人前になった", "3人前になった"}, {"一人前", "1人前"},
      {"一歩ずつ進む", "一歩ずつ進む"}, {"一人ずつ入る", "一人ずつ入る"}, {"一枚ずつ", "一枚ずつ"}, {"三個ずつ", "3個ずつ"},
      {"一本取られた", "一本取られた"}, {"一枚上手だ", "一枚上手だ"}, {"一足先に帰る", "一足先に帰る"}, {"一足早く", "一足早く"},
      {"一本の鉛筆", "1本の鉛筆"}, {"一枚の紙", "1枚の紙"}, {"一足の靴", "1足の靴"}, {"三本取られた", "3本取られた"},
      {"一通り読んだ", "一通り読んだ"}, {"一通りの方法", "1通りの方法"}, {"二通り", "2通り"}, {"一通の手紙", "1通の手紙"},
      {"一杯食わされた", "一杯食わされた"}, {"一役買った", "一役買った"}, {"一筆書く", "一筆書く"}, {"一手間かける", "一手間かける"},
      {"一目置いている", "一目置いている"}, {"一文無し", "一文無し"}, {"三度の飯より好き", "三度の飯より好き"},
      {"十五夜", "十五夜"}, {"二子玉川", "二子玉川"}, {"一人旅", "一人旅"}, {"腹八分目", "腹八分目"},
      {"一日一善", "一日一善"}, {"十年一昔", "十年一昔"}, {"一日一回", "1日1回"}, {"十年前", "10年前"},
      {"一年一度のお祭り", "一年一度のお祭り"}, {"一日一歩", "一日一歩"}, {"一年に一度", "1年に一度"},
      // 一X一Y of two parallel things and two numerals before one counter said roughly stay; a rate, a date,
      // a clock and a count-off read.
      {"一進一退", "一進一退"}, {"一分一秒", "一分一秒"}, {"一人一個", "1人1個"}, {"一月一日", "1月1日"}, {"一時一分", "1時1分"},
      {"十年八年", "十年八年"}, {"三日五日", "3日5日"}, {"一人二人", "一人二人"}, {"一人二人三人", "1人2人3人"},
      {"窓口を一本化する", "窓口を一本化する"}, {"二極化", "二極化"}, {"一本", "1本"}, {"一様に驚いた", "一様に驚いた"},
      {"一線を画す", "一線を画す"}, {"一回り大きい", "一回り大きい"}, {"一件落着", "一件落着"}, {"一手に引き受ける", "一手に引き受ける"},
      {"一件の事故", "1件の事故"}, {"一回休む", "1回休む"},
      {"三男の太郎", "三男の太郎"}, {"四男", "四男"}, {"三女", "三女"}, {"二女", "二女"}, {"三男一女", "3男1女"},
      {"三男二女", "3男2女"},
      {"一から始める", "一から始める"}, {"一から出直す", "一から出直す"}, {"一からやり直す", "一からやり直す"},
      {"一から十まで説明する", "一から十まで説明する"}, {"一から三まで", "1から3まで"}, {"三から始める", "3から始める"},
      {"一から", "1から"}, {"一からです", "1からです"},
      {"三役", "3役"}, {"一文字", "一文字"}, {"三度目に", "3度目に"}, {"十五日", "15日"}, {"二子", "2子"}, {"一人分", "1人分"},
      {"一面", "一面"}, {"一面の雪", "一面の雪"}, {"三毛猫", "三毛猫"}, {"三角関係", "三角関係"}, {"四字熟語", "四字熟語"},
      {"三種の神器", "三種の神器"}, {"五月人形", "五月人形"}, {"九十九里", "九十九里"},
      {"三面", "3面"}, {"三毛", "3毛"}, {"四字", "4字"}, {"三種の本", "3種の本"}, {"五月の人形", "5月の人形"}, {"九十九人", "99人"},
  };
  checkInFrames(frames, forms);
}

// A numeral and a counter before 的 make an adjective, no count, in every pass; the same counter
// without 的, or 的 after a counter of three kanji, of anything but kanji or after the numeral
// itself, counts.
TEST(JapanesePipeline, CountersBeforeTheAdjectiveSuffixStay) {
  const Pairs frames = {{"", ""}, {"それは", "な問題だ"}, {"まさに", "に。"}};
  const Pairs forms = {
      {"一時的", "一時的"}, {"二次的", "二次的"}, {"一面的", "一面的"}, {"三次元的", "三次元的"}, {"一元的", "一元的"},
      {"一時", "1時"}, {"二次", "2次"}, {"三次元", "3次元"}, {"三日間", "3日間"}, {"一的", "1的"}, {"一コマ的", "1コマ的"},
      {"十の的", "10の的"}, {"一時間帯的", "1時間帯的"},
  };
  checkInFrames(frames, forms);
}

// A lone 一, a counter or none, and a verb's continuative form before する, a particle or the end are a
// noun of one act and stay; a count goes on as a verb, counts a unit of time or age, or has another numeral.
TEST(JapanesePipeline, OneAndAVerbsContinuativeFormStay) {
  const Pairs frames = {{"", ""}, {"彼は", "。"}, {"昨日、", "だった"}};
  const Pairs forms = {
      {"一目惚れ", "一目惚れ"}, {"一目惚れした", "一目惚れした"}, {"一儲けする", "一儲けする"}, {"一眠りして", "一眠りして"},
      {"一押しの店", "一押しの店"}, {"一人勝ちが", "一人勝ちが"}, {"一走りを", "一走りを"}, {"一働きも", "一働きも"},
      // Counts.
      {"一個買いました", "1個買いました"}, {"一枚下さい", "1枚下さい"}, {"一日休み", "1日休み"}, {"一年働き", "1年働き"},
      {"三人勝ち", "3人勝ち"}, {"一冊読み終えた", "1冊読み終えた"}, {"一が上がり", "1が上がり"},
  };
  checkInFrames(frames, forms);
}

// 一時 "for a while" before a noun of kanji or は, a numeral of folds before 重, 一 and a noun of one act
// before で or に, 一人 and 二人 before きり or ぼっち and 一人 before で (not です) stay, whatever the noun; the hour with a clock word
// beside it, other counts and 重 of another word read.
TEST(JapanesePipeline, NumeralsOfAWhileFoldsOneActAndBeingAloneStay) {
  const Pairs frames = {{"", ""}, {"彼は", "。"}, {"昨日、", "ね"}};
  const Pairs forms = {
      {"一時停止して", "一時停止して"}, {"一時帰国した", "一時帰国した"}, {"一時保存", "一時保存"}, {"一時停車", "一時停車"},
      {"一時中断", "一時中断"}, {"一時預かり", "一時預かり"}, {"一時は危なかった", "一時は危なかった"},
      {"一時に会う", "1時に会う"}, {"午後一時帰宅", "午後1時帰宅"}, {"深夜一時出発", "深夜1時出発"}, {"一時間", "1時間"},
      {"一時半", "1時半"}, {"一時頃", "1時頃"}, {"一時過ぎ", "1時過ぎ"}, {"一時前", "1時前"}, {"一時以降", "1時以降"},
      {"十一時停止", "11時停止"}, {"二時帰国", "2時帰国"},
      {"二重に確認する", "二重に確認する"}, {"三重構造", "三重構造"}, {"八重桜", "八重桜"}, {"五重の塔", "五重の塔"},
      {"二重", "二重"}, {"二重要", "2重要"}, {"五重量", "5重量"},
      {"一目で分かった", "一目で分かった"}, {"一息で", "一息で"}, {"一言で言えば", "一言で言えば"}, {"一気に", "一気に"},
      {"一発で合格", "一発で合格"}, {"二目で", "2目で"}, {"一目見る", "1目見る"},
      {"二人きりで", "二人きりで"}, {"一人っきり", "一人っきり"}, {"一人ぼっち", "一人ぼっち"}, {"三人きりで", "3人きりで"},
      {"二人で", "2人で"}, {"一人で行く", "一人で行く"}, {"一人でできる", "一人でできる"}, {"一人です", "1人です"},
      {"一人でした", "1人でした"}, {"三人で行く", "3人で行く"}, {"十一人で", "11人で"},
  };
  checkInFrames(frames, forms);
}

// A lone 一 and a counter before も with a negation later in the sentence say "not a single one" and
// stay; without the negation, past the sentence's end, past a noun of two kanji or with another numeral
// they count. A year said
// digit by digit, four digits, is written in them; fewer or more digits, or a unit among them, are no
// such year.
TEST(JapanesePipeline, NotASingleOneStaysAndYearsSaidDigitByDigitAreWritten) {
  const Pairs frames = {{"", ""}, {"彼は", "。"}, {"昨日、", "よ"}};
  const Pairs forms = {
      {"一人もいない", "一人もいない"}, {"一度も行ったことがない", "一度も行ったことがない"}, {"一円も払わない", "一円も払わない"},
      {"一回も見なかった", "一回も見なかった"}, {"一枚もありません", "一枚もありません"}, {"一言も言わず", "一言も言わず"},
      {"一人も二人も来た", "1人も2人も来た"}, {"一人もいる", "1人もいる"}, {"三人もいない", "3人もいない"},
      {"一人も来た。誰もいない", "1人も来た。誰もいない"},
      {"一九八五年", "1985年"}, {"二〇二四年一月一日", "2024年1月1日"}, {"一九九〇年に", "1990年に"}, {"二零零零年", "2000年"},
      {"一九八〇年代", "1980年代"}, {"二千二十四年", "2024年"}, {"十年", "10年"}, {"一九八年", "一九八年"},
      {"一九八五五年", "一九八五五年"}, {"百も承知だ", "百も承知だ"}, {"問題が百もある", "問題が100もある"},
      {"一時間半も待たない", "1時間半も待たない"},
      // All through: a lone 一, a counter of one kanji and 中.
      {"一晩中", "一晩中"}, {"一夏中", "一夏中"}, {"一冬中起きていた", "一冬中起きていた"}, {"一晩で", "1晩で"},
      {"三晩中", "3晩中"}, {"一時間中", "1時間中"},
  };
  checkInFrames(frames, forms);
}

// A year after each era's name is written in digits whatever word of the dictionary would start
// inside the name ("和七"); a numeral after the era with no 年 after it, or after a word that only ends
// like an era, is left to the other rules.
TEST(JapanesePipeline, YearsOfAnEraAreWritten) {
  const Pairs frames = {{"", ""}, {"それは", "のことだ"}};
  const Pairs forms = {
      {"令和七年", "令和7年"},   {"昭和七年五月", "昭和7年5月"}, {"明治七年", "明治7年"},     {"大正七年", "大正7年"},
      {"平成七年", "平成7年"},   {"令和六年", "令和6年"},       {"昭和六十四年", "昭和64年"}, {"平成三十一年", "平成31年"},
      {"昭和七", "昭和七"},     {"和七年", "和七年"},
  };
  checkInFrames(frames, forms);
}

// Digits said one by one after a telephone word are a telephone number, の saying its hyphens, in
// each grouping and with every way of saying a digit, all in kanji or all in kana (a kana after
// kanji digits is a particle: "内線…に"); a count after the word, a run of fewer than
// three or more than eleven digits, a group of more than five and digits with no telephone word
// before them stay for the other passes.
TEST(JapanesePipeline, TelephoneNumbersAreSaidDigitByDigitAfterATelephoneWord) {
  const Pairs cues = {{"電話番号は", "です"}, {"携帯番号は", "。"}, {"電話", "まで"}, {"携帯の番号は", "です"},
                      {"内線", "に"}, {"ファックス番号：", ""}, {"TEL ", ""}, {"電話番号に", "までお願いします"}};
  checkInFrames(cues, {
      {"零九零の一二三四の五六七八", "090-1234-5678"}, {"〇三の一二三四の五六七八", "03-1234-5678"},
      {"零九零一二三四五六七八", "09012345678"}, {"一二三四の五六七八", "1234-5678"}, {"一一〇", "110"},
      {"〇四五の六七八の九〇一二", "045-678-9012"}, {"ゼロキュウゼロのいちにさんよんのごろくななはち", "090-1234-5678"},
      // の or the comma of a pause joins the groups: the number ends before another character.
      {"零九零の一二三四、五六七八", "090-1234-5678"}, {"ゼロキューゼロ、いちにさんよん、ごろくななはち", "090-1234-5678"},
      {"〇三，一二三四，五六七八", "03-1234-5678"}, {"零九零の一二三四と五六七八", "090-1234と五六七八"},
  });
  // A zero in katakana stands among kanji digits, in each place; a zero in hiragana does not.
  checkInFrames(cues, {
      {"ゼロ九ゼロ", "090"}, {"ゼロ九ゼロの一二三四の五六七八", "090-1234-5678"}, {"マル三の一二三四の五六七八", "03-1234-5678"},
      {"一レイ四", "104"}, {"九九ゼロ", "990"}, {"ゼロゼロ一", "001"}, {"九九ぜろ", "九九ぜろ"}, {"一イチ三", "1イチ3"},
  });
  // Each way of saying a digit, three times over.
  checkInFrames({{"電話番号は", "です"}}, {
      {"零零零", "000"}, {"〇〇〇", "000"}, {"ゼロゼロゼロ", "000"}, {"ぜろぜろぜろ", "000"}, {"れいれいれい", "000"},
      {"レイレイレイ", "000"}, {"まるまるまる", "000"}, {"マルマルマル", "000"}, {"一一一", "111"}, {"いちいちいち", "111"},
      {"イチイチイチ", "111"}, {"二二二", "222"}, {"ににに", "222"}, {"ニニニ", "222"}, {"にいにいにい", "222"},
      {"にーにーにー", "222"}, {"ニーニーニー", "222"}, {"三三三", "333"}, {"さんさんさん", "333"}, {"サンサンサン", "333"},
      {"四四四", "444"}, {"よんよんよん", "444"}, {"ヨンヨンヨン", "444"}, {"ししし", "444"}, {"シシシ", "444"},
      {"五五五", "555"}, {"ごごご", "555"}, {"ゴゴゴ", "555"}, {"ごおごおごお", "555"}, {"ごーごーごー", "555"},
      {"ゴーゴーゴー", "555"}, {"六六六", "666"}, {"ろくろくろく", "666"}, {"ロクロクロク", "666"}, {"七七七", "777"},
      {"なななななな", "777"}, {"ナナナナナナ", "777"}, {"しちしちしち", "777"}, {"シチシチシチ", "777"}, {"八八八", "888"},
      {"はちはちはち", "888"}, {"ハチハチハチ", "888"}, {"九九九", "999"}, {"きゅうきゅうきゅう", "999"},
      {"キュウキュウキュウ", "999"}, {"きゅーきゅーきゅー", "999"}, {"キューキューキュー", "999"}, {"くくく", "999"},
      {"ククク", "999"},
  });
  checkInFrames({{"", ""}, {"昨日", "。"}}, {
      {"電話を三回かけた", "電話を3回かけた"}, {"電話で二人と話した", "電話で2人と話した"}, {"番号は三百件", "番号は300件"},
      {"電話番号は三つ", "電話番号は三つ"}, {"電話にいちいち出る", "電話にいちいち出る"},
      {"電話番号はごくろうさま", "電話番号はごくろうさま"}, {"電話は一一", "電話は一一"},
      {"電話番号は一二三四五六七八九〇一二", "電話番号は一二三四五六七八九〇一二"},
      {"電話番号は一二三四五六の七八", "電話番号は一二三四五六の七八"},
      // With no telephone word: a zero first and ten or eleven digits in one run or three groups make one.
      {"ゼロキューゼロのいちにさんよんのごろくななはち", "090-1234-5678"}, {"零九零の一二三四の五六七八", "090-1234-5678"},
      {"〇九〇一二三四五六七八に電話して", "09012345678に電話して"}, {"ゼロキューゼロいちにさんよんごろくななはちです", "09012345678です"},
      {"〇三一二三四五六七八", "0312345678"}, {"〇三一二三四五六七", "〇三一二三四五六七"}, {"一九〇一二三四五六七八", "一九〇一二三四五六七八"},
      {"〇九〇一二三四五六七八九", "〇九〇一二三四五六七八九"},
      {"まるさん、いちにさんよん、ごろくななはち", "03-1234-5678"}, {"〇四五の六七八の九〇一二", "045-678-9012"},
      {"一二三四の五六七八の九〇一二", "一二三四の五六七八の九〇一二"}, {"〇九〇の一二三四五六七八", "〇九〇の一二三四五六七八"},
      {"〇三の一二三の四五六七", "〇三の一二三の四五六七"}, {"ゼロキューゼロのいちにさんよんのごろくななはちく", "ゼロキューゼロのいちにさんよんのごろくななはちく"},
      {"一〇九〇の一二三四の五六七八", "一〇九〇の一二三四の五六七八"},
      {"電話番号は〇三の一二三四の五六七八の九〇", "電話番号は〇三の一二三四の五六七八の九〇"},
      // At most two joins between the word and the number.
      {"電話番号は、一二三四の五六七八", "電話番号は、1234-5678"},
      {"電話番号は、、一二三四の五六七八", "電話番号は、、一二三四の五六七八"},
  });
}

// After the name of a code the digits said one by one are the code, in counting order too, where there
// are as many as such a code has (a password's 4 to 16, a postcode's 7 after 〒); too few digits, or a
// count with no name before it, stay.
TEST(JapanesePipeline, DigitsAfterTheNameOfACodeAreTheCode) {
  checkInFrames({{"", ""}, {"私の", "です"}, {"えっと、", "。"}}, {
      {"パスワードは一二三四", "パスワードは1234"}, {"パスワードは一二三四五六七八", "パスワードは12345678"},
      {"認証コードは一二三四五六", "認証コードは123456"}, {"コード：九八七六", "コード：9876"}, {"PINは一二三四", "PINは1234"},
      {"パスワードはいちにさんよん", "パスワードは1234"}, {"〒一二三の四五六七", "〒123-4567"},
      {"パスワードは一二三", "パスワードは一二三"}, {"〒一二三の四五六", "〒一二三の四五六"}, {"一二三四", "一二三四"},
      // Each name's fewest and most digits, and one past them.
      {"PINは一二三", "PINは一二三"}, {"PINは一二三四五六七八", "PINは12345678"}, {"PINは一二三四五六七八九", "PINは一二三四五六七八九"},
      {"〒一二三の四五六七八", "〒一二三の四五六七八"}, {"コードは一二三", "コードは123"}, {"コードは一二", "コードは一二"},
      {"パスワードを三回間違えた", "パスワードを3回間違えた"},
      // The word right after a code is read again: a telephone word there names the next number.
      {"PIN一二三四電話一一〇", "PIN1234電話110"}, {"電話一一〇電話一一九", "電話110電話119"},
  });
}

TEST(JapaneseTime, WritesHoursAndMinutes) {
  check(time::process, {
      {"三時十五分", "3時15分"},
      {"十二時三十分です", "12時30分です"},
      {"零時", "0時"},
      {"午後十二時", "午後12時"},
      {"三分の一", "三分の一"},
      {"五分の二と三分", "五分の二と3分"},
      {"一二時", "一二時"},
      {"時間", "時間"},
      {"分", "分"},
      {"三時間", "3時間"},
      {"十分", "十分"},
      {"一時と二時", "1時と2時"},
      {"二十時分", "20時分"},
  });
}

TEST(JapaneseFraction, WritesFractions) {
  check(fraction::process, {
      {"三分の一", "1/3"},
      {"二と三分の一", "2 1/3"},
      {"マイナス三分の一", "-1/3"},
      {"マイナス二と三分の一", "-2 1/3"},
      {"二荷三分の一", "2 1/3"},
      {"百分の九十九", "99/100"},
      {"三分の二十一", "21/3"},
      {"約三分の二です", "約2/3です"},
      {"三分の一と四分の三", "1/3と3/4"},
      {"二と三と四分の一", "二と3 1/4"},
      {"マイナスマイナス三分の一", "マイナス-1/3"},
      {"〇分の一", "1/0"},
      // A decimal on either side is read whole, with the sign and the whole part beside it.
      {"三分の五点二", "5.2/3"}, {"五点二分の一", "1/5.2"}, {"二点五分の一点五", "1.5/2.5"},
      {"マイナス三分の五点二", "-5.2/3"}, {"二と三分の一点五", "2 1.5/3"}, {"三分の五点", "5/3点"},
      {"三分の五点二五点", "5.25/3点"}, {"点二分の一", "点1/2"}, {"三分の一点二点三点四", "1/3点二点三点四"},
      {"分の一", "分の一"},
      {"三分の", "三分の"},
      {"二と分の一", "二と分の一"},
      {"一二分の一", "一二分の一"},
      {"三分の一二", "三分の一二"},
      {"五分", "五分"},
      {"半分", "半分"},
      {"と三分の一", "と1/3"},
      {"マイナス 三分の一", "マイナス 1/3"},
      {"二と約三分の一", "二と約1/3"},
      // A failed phrase is passed over and the next one still converts.
      {"一二分の一、三分の一", "一二分の一、1/3"},
  });
}

// パーセント after a number is "%", whole or decimal, on each number that has it; after a word
// it stays.
TEST(JapanesePipeline, PercentagesAreWrittenWithTheirSign) {
  const Pairs frames = {{"", ""}, {"約", "です"}, {"売上が", "増えた。"}};
  const Pairs forms = {
      {"五十パーセント", "50%"}, {"百パーセント", "100%"}, {"十二点五パーセント", "12.5%"}, {"零パーセント", "0%"},
      {"十から二十パーセント", "10から20%"}, {"十パーセントから二十パーセント", "10%から20%"},
      {"千二百パーセント", "1,200%"}, {"パーセント", "パーセント"}, {"数パーセント", "数パーセント"},
  };
  checkInFrames(frames, forms);
  check(percent::process, {{"5パーセント", "5%"}, {"aパーセント", "aパーセント"}, {"パーセント5", "パーセント5"}, {"0パーセント", "0%"},
                           {"9パーセント", "9%"}, {"/パーセント", "/パーセント"}, {":パーセント", ":パーセント"}});
}

TEST(JapaneseDecimal, WritesDecimals) {
  check(decimal::process, {
      {"三点一四", "3.14"},
      {"零点五", "0.5"},
      {"二十点〇五", "20.05"},
      {"十三点零零", "13.00"},
      {"一億点二", "100000000.2"},
      {"マイナス三点一四", "-3.14"},
      // Several dotted groups are one address: digits only are read whole, any other is left.
      {"十点五点六", "十点五点六"}, {"一九二点一六八点零点一", "192.168.0.1"}, {"一点二点三です", "1.2.3です"},
      {"一点二点", "1.2点"}, {"一点二点三点十", "一点二点三点十"}, {"三点五と一点二点三", "3.5と1.2.3"},
      {"一二点五", "一2.5"},
      {"三点", "三点"},
      {"点五", "点五"},
      {"三点十", "三点十"},
      {"マイナス点五", "マイナス点五"},
      {"〇点〇〇一", "0.001"},
      // A unit after the digits moves the point: the digits never join a later number.
      {"三点五千", "3500"}, {"三点五十", "35"}, {"三点二五十", "32.5"}, {"零点五百", "50"}, {"三点五万", "3.5万"},
  });
  const auto parsed = decimal::parse_decimal_at("三点一四です");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->first, "3.14");
  EXPECT_EQ(parsed->second, std::string("三点一四").size());
  EXPECT_FALSE(decimal::parse_decimal_at("です三点一四").has_value());
}

TEST(JapaneseDate, WritesDates) {
  check(date::process, {
      {"二千二十四年三月五日", "2024年3月5日"},
      {"二千二十四年三月五日月曜日", "2024年3月5日(月)"},
      {"平成三十一年四月三十日", "平成31年4月30日"},
      {"二〇二四年三月五日", "2024年3月5日"},
      {"令和元年", "令和元年"},
      {"十三月", "13月"},
      {"三十二日", "32日"},
      {"三年三組", "3年三組"},
      {"十月十日十時", "10月10日十時"},
      {"二十一世紀", "21世紀"},
      {"九十年代", "90年代"},
      // Ranges.
      {"五から十日", "5〜10日"}, {"一二から十日", "一二から10日"}, {"五から一二日", "五から一二日"},
      // Every weekday.
      {"火曜日", "(火)"}, {"水曜日", "(水)"}, {"木曜日", "(木)"}, {"金曜日", "(金)"}, {"土曜日", "(土)"}, {"日曜日", "(日)"},
      {"三から五月", "3〜5月"},
      {"九十から百年代", "90〜100年代"},
      {"五から十年", "五から10年"},
      {"十九から二十世紀", "十九から20世紀"},
      {"一月から三月", "1月から3月"},
      // Weekdays.
      {"月曜日", "(月)"},
      {"三月三日火曜日", "3月3日(火)"},
      {"三月五日(月曜日)", "3月5日((月))"},
      {"十日（日）", "10日（日）"},
      {"日曜日と土曜日", "(日)と(土)"},
      {"水曜日木曜日金曜日", "(水)(木)(金)"},
  });
}

TEST(JapaneseOrdinal, WritesOrdinals) {
  check(ordinal::process, {
      {"第一番目", "第1番目"},
      {"百二十三番目の人", "123番目の人"},
      {"一億番目", "100000000番目"},
      {"第零", "第0"},
      {"第二十一回", "第21回"},
      {"三番目", "3番目"},
      {"一二番目", "一二番目"},
      {"第二〇二四", "第二〇二四"},
      {"番目", "番目"},
      {"第", "第"},
      {"第3", "第3"},
      {"第一と第二", "第1と第2"},
  });
}

TEST(JapanesePipeline, RunsThePassesInOrder) {
  // The ordinal pass reads 番目 before the cardinals leave 一番 (the most) as a word.
  check(normalize_ja, {{"一番目", "1番目"}, {"一番好き", "一番好き"}, {"一緒に三時", "一緒に3時"},
                       {"一昨日は三時に", "一昨日は3時に"}, {"一昨年", "一昨年"}});
  check(normalize_ja, {
      // Date before the final cardinals: the year is not grouped.
      {"二千二十四年三月五日月曜日", "2024年3月5日(月)"},
      // Fraction before time: 分の is the fraction's, the 分 of a time is the time's.
      {"三時十五分に三分の一", "3時15分に1/3"},
      {"三点一四と一万二千円", "3.14と12,000円"},
      {"第三章", "第3章"},
      {"こんにちは", "こんにちは"},
      {"三点五千キロメートル", "3500キロメートル"},
      {"三点五万キロメートル", "3.5万キロメートル"},
  });
}

// Long runs of numerals have no value and pass unchanged, in linear time: the decimal pass
// tries a number at every numeral and must not read the rest of the run each time. Only the
// run's last character, which reads alone, takes part in a decimal.
TEST(JapanesePipeline, LongNumeralRunsStayLinear) {
  std::string run;
  for (int i = 0; i < 1000000; ++i) run += "一";
  const std::string allButLast = run.substr(0, run.size() - std::string("一").size());
  check(normalize_ja, {{run.c_str(), run.c_str()}});
  EXPECT_EQ(decimal::process(run + "点五"), allButLast + "1.5");
  EXPECT_EQ(fraction::process(run + "分の" + run), run + "分の" + run);
  EXPECT_EQ(time::process(run + "時" + run + "分"), run + "時" + run + "分");
  EXPECT_EQ(date::process(run + "から" + run + "日"), run + "から" + run + "日");
  EXPECT_EQ(ordinal::process("第" + run + "番目"), "第" + run + "番目");
  EXPECT_FALSE(cardinal::kanji_to_number(std::u32string(cjk::kLongestNumeral + 1, U'十')).has_value());
}

}  // namespace
}  // namespace textnorm::itn::ja
