/*
 * Converts pinyin syllables to the voice's symbols and catalog labels back to pinyin, through one
 * set of tables built on first use. encode() undoes the y and w spellings, splits off the initial,
 * restores the full form of the final and looks up both parts. decode() splits a label the same
 * way and then applies the spelling rules in reverse. The two are not inverses: encode() writes
 * most compound finals as one symbol, while decode() expects them spelled out in Zhuyin letters.
 */
#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "speech/tts/frontend/mandarin/MandarinPolyphoneCatalog.h"

namespace sonwick::MandarinBopomofoMap {

namespace {

using Map = std::unordered_map<std::string, std::string>;

// Tried in this order as prefixes of a base, so zhang takes zh and not z.
constexpr std::array<std::string_view, 21> initialOrder = {"zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l",
                                                           "g",  "k",  "h",  "j", "q", "x", "r", "z", "c", "s"};

struct Tables {
  Map initialSymbols, finalSymbols, zhuyinFinals, zeroInitialSpellings, zeroInitialFinals, initialsBySymbol;
  std::unordered_set<std::string> punctuation, symbols;
};

const Tables& tables() {
  static const Tables* built = [] {
    // Allocated once and not freed, so the references given out by allowedPunctuation() and
    // alphabetSymbols() stay valid until the program ends.
    auto* t = new Tables;
    t->initialSymbols = {{"b", "ㄅ"}, {"p", "ㄆ"}, {"m", "ㄇ"}, {"f", "ㄈ"},  {"d", "ㄉ"},  {"t", "ㄊ"},  {"n", "ㄋ"},
                         {"l", "ㄌ"}, {"g", "ㄍ"}, {"k", "ㄎ"}, {"h", "ㄏ"},  {"j", "ㄐ"},  {"q", "ㄑ"},  {"x", "ㄒ"},
                         {"zh", "ㄓ"}, {"ch", "ㄔ"}, {"sh", "ㄕ"}, {"r", "ㄖ"}, {"z", "ㄗ"}, {"c", "ㄘ"}, {"s", "ㄙ"}};
    t->finalSymbols = {{"a", "ㄚ"},    {"o", "ㄛ"},   {"e", "ㄜ"},   {"ie", "ㄝ"},   {"ai", "ㄞ"},  {"ei", "ㄟ"},
                       {"ao", "ㄠ"},   {"ou", "ㄡ"},  {"an", "ㄢ"},  {"en", "ㄣ"},   {"ang", "ㄤ"}, {"eng", "ㄥ"},
                       {"er", "ㄦ"},   {"i", "ㄧ"},   {"u", "ㄨ"},   {"v", "ㄩ"},    {"ii", "ㄭ"},  {"iii", "十"},
                       {"ve", "月"},   {"ia", "压"},  {"ian", "言"}, {"iang", "阳"}, {"iao", "要"}, {"in", "阴"},
                       {"ing", "应"},  {"iou", "又"}, {"ong", "中"}, {"ua", "穵"},   {"uai", "外"}, {"uan", "万"},
                       {"uang", "王"}, {"uei", "为"}, {"uen", "文"}, {"ueng", "瓮"}, {"uo", "我"}, {"van", "元"},
                       {"vn", "云"},   {"iong", "用"}};
    // ong has no entry of its own: ㄨㄥ is read as ueng, and decode() turns that into ong after an
    // initial.
    t->zhuyinFinals = {{"ㄚ", "a"},     {"ㄛ", "o"},     {"ㄜ", "e"},     {"ㄞ", "ai"},    {"ㄟ", "ei"},
                       {"ㄠ", "ao"},    {"ㄡ", "ou"},    {"ㄢ", "an"},    {"ㄣ", "en"},    {"ㄤ", "ang"},
                       {"ㄥ", "eng"},   {"ㄧ", "i"},     {"ㄧㄚ", "ia"},  {"ㄧㄝ", "ie"},  {"ㄧㄠ", "iao"},
                       {"ㄧㄡ", "iou"}, {"ㄧㄢ", "ian"}, {"ㄧㄣ", "in"},  {"ㄧㄤ", "iang"}, {"ㄧㄥ", "ing"},
                       {"ㄨ", "u"},     {"ㄨㄚ", "ua"},  {"ㄦ", "er"},    {"ㄨㄛ", "uo"},  {"ㄨㄞ", "uai"},
                       {"ㄨㄟ", "uei"}, {"ㄨㄢ", "uan"}, {"ㄨㄣ", "uen"}, {"ㄨㄤ", "uang"}, {"ㄨㄥ", "ueng"},
                       {"ㄩ", "v"},     {"ㄩㄝ", "ve"},  {"ㄩㄢ", "van"}, {"ㄩㄣ", "vn"},  {"ㄩㄥ", "iong"}};
    t->zeroInitialSpellings = {{"i", "yi"},     {"ia", "ya"},   {"ie", "ye"},     {"iao", "yao"},   {"iou", "you"},
                               {"ian", "yan"},  {"in", "yin"},  {"iang", "yang"}, {"ing", "ying"},  {"iong", "yong"},
                               {"u", "wu"},     {"ua", "wa"},   {"uo", "wo"},     {"uai", "wai"},   {"uei", "wei"},
                               {"uan", "wan"},  {"uen", "wen"}, {"uang", "wang"}, {"ueng", "weng"}, {"v", "yu"},
                               {"ve", "yue"},   {"van", "yuan"}, {"vn", "yun"}};
    // Gives encode() the reverse direction, such as yue -> ve. It has to run after the spellings
    // are filled in.
    for (const auto& [final, spelling] : t->zeroInitialSpellings) t->zeroInitialFinals[spelling] = final;
    for (const auto& [initial, symbol] : t->initialSymbols) {
      t->initialsBySymbol[symbol] = initial;
      t->symbols.insert(symbol);
    }
    for (const auto& [final, symbol] : t->finalSymbols) t->symbols.insert(symbol);
    t->punctuation = {";", ":", ",", ".", "!", "?", "/", "—", "…", "\"", "(", ")", "“", "”", " "};
    return t;
  }();
  return *built;
}

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> options) {
  for (const auto option : options) {
    if (value == option) return true;
  }
  return false;
}

}  // namespace

const std::unordered_set<std::string>& allowedPunctuation() { return tables().punctuation; }
const std::unordered_set<std::string>& alphabetSymbols() { return tables().symbols; }

std::optional<std::string> encode(std::string_view baseText, int tone, bool erhua) {
  if (baseText.empty()) return std::nullopt;
  const Tables& t = tables();
  std::string base(baseText);
  // The whole base is matched before any initial is split off, because y and w are not in
  // initialOrder: wen becomes uen and yi becomes i. Bases such as a or er aren't in the map and
  // pass through as they are.
  if (const auto zero = t.zeroInitialFinals.find(base); zero != t.zeroInitialFinals.end()) base = zero->second;
  std::string initial;
  for (const auto candidate : initialOrder) {
    if (base.starts_with(candidate)) {
      initial = candidate;
      break;
    }
  }
  std::string final = base.substr(initial.size());
  // Written i has three symbols, chosen by the initial: zi with tone 4 gives ㄗㄭ4, zhi with tone 4
  // gives ㄓ十4, and after other initials or none it stays ㄧ.
  if (final == "i") {
    if (isOneOf(initial, {"z", "c", "s"})) final = "ii";
    if (isOneOf(initial, {"zh", "ch", "sh", "r"})) final = "iii";
  }
  // After j, q and x a written u stands for v. This must come before un is expanded: jun becomes
  // vn and gives 云, where the other order would make it uen and give 文.
  if (isOneOf(initial, {"j", "q", "x"}) && final.starts_with('u')) final[0] = 'v';
  // Pinyin shortens these finals only after an initial, so gui is looked up as uei and liu as iou.
  // Without an initial the spelling map has already given the full form.
  if (!initial.empty()) {
    if (final == "ui") final = "uei";
    else if (final == "un") final = "uen";
    else if (final == "iu") final = "iou";
  }
  bool addsR = false;
  // An e after an initial merges with the erhua into er, so ge gives ㄍㄦ with no R. Other finals
  // keep their symbol and get R before the tone digit: hua with tone 1 gives ㄏ穵R1.
  if (erhua) {
    if (final == "e" && !initial.empty()) final = "er";
    else addsR = true;
  }
  std::string out;
  if (!initial.empty()) out += t.initialSymbols.at(initial);
  if (!final.empty()) {
    const auto symbol = t.finalSymbols.find(final);
    // Also rejects what is left when a base isn't valid pinyin: ng splits into n and g, and g is
    // no final. A bare n has no final to look up and gives ㄋ alone.
    if (symbol == t.finalSymbols.end()) return std::nullopt;
    out += symbol->second;
  }
  if (addsR) out += 'R';
  if (tone >= 1 && tone <= 5) out += static_cast<char>('0' + tone);
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<MandarinPinyinNormalizer::Syllable> decode(std::string_view bopomofo) {
  const std::string form = MandarinPolyphoneCatalog::toneDigitForm(bopomofo);
  if (form.empty()) return std::nullopt;
  const char last = form.back();
  if (last < '1' || last > '5') return std::nullopt;
  const std::string body = form.substr(0, form.size() - 1);
  if (body.empty()) return std::nullopt;
  const Tables& t = tables();
  std::string initial;
  std::string rest = body;
  // Every Zhuyin letter is three bytes of UTF-8.
  if (body.size() >= 3) {
    // A label without an initial, such as ㄧㄚ, isn't found here and stays whole as the final.
    if (const auto found = t.initialsBySymbol.find(body.substr(0, 3)); found != t.initialsBySymbol.end()) {
      initial = found->second;
      rest = body.substr(3);
    }
  }
  std::string final;
  if (!rest.empty()) {
    const auto found = t.zhuyinFinals.find(rest);
    if (found == t.zhuyinFinals.end()) return std::nullopt;
    final = found->second;
  } else if (isOneOf(initial, {"zh", "ch", "sh", "r", "z", "c", "s"})) {
    // These seven initials can stand alone in Zhuyin, where pinyin writes an i: ㄓ is zhi and ㄗ is
    // zi. A lone ㄅ is no syllable and gives none.
    final = "i";
  } else {
    return std::nullopt;
  }
  if (!initial.empty()) {
    // The short spellings apply only after an initial: ㄉㄨㄥ goes from ueng to dong, while ㄨㄥ alone
    // takes the spelling map below and becomes weng.
    if (final == "ueng") final = "ong";
    else if (final == "iou") final = "iu";
    else if (final == "uei") final = "ui";
    else if (final == "uen") final = "un";
    // ㄒㄩㄝ reads as x and ve and is written xue. After n and l the v stays, so ㄋㄩ is nv and remains
    // distinct from nu.
    if (isOneOf(initial, {"j", "q", "x"}) && final.starts_with('v')) final[0] = 'u';
  } else if (const auto spelling = t.zeroInitialSpellings.find(final); spelling != t.zeroInitialSpellings.end()) {
    final = spelling->second;
  }
  MandarinPinyinNormalizer::Syllable syllable;
  syllable.base = initial + final;
  syllable.tone = last - '0';
  return syllable;
}

}  // namespace sonwick::MandarinBopomofoMap
