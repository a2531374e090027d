/*
 * Turns kana into phoneme symbols. wordPhonemes splits a word's hiragana reading into characters
 * and calls kanaPhonemes for each one with its two neighbours. A two-kana combination is emitted
 * at its second kana while the first yields nothing, so the sound comes out once. Characters of a
 * reading that have neither a rule nor a table entry vanish without an error.
 */
#include <unordered_map>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/japanese/JapaneseCutlet.h"

namespace sonwick::JapaneseCutlet {

namespace {

using Table = std::unordered_map<std::string, std::string>;

// Kana (single and two-kana combinations) and Japanese punctuation to phoneme symbols.
const Table& kanaPhonemeTable() {
  // ん, っ and ー have no entry, as kanaPhonemes handles them itself. Small kana have entries of
  // their own because their sound is appended to a preceding kana when the pair has none.
  static const Table table = {
    {"ぁ", "a"}, {"あ", "a"}, {"ぃ", "i"}, {"い", "i"}, {"ぅ", "ɯ"}, {"う", "ɯ"}, {"ぇ", "e"}, {"え", "e"},
    {"ぉ", "o"}, {"お", "o"}, {"か", "ka"}, {"が", "ɡa"}, {"き", "kʲi"}, {"ぎ", "ɡʲi"}, {"く", "kɯ"}, {"ぐ", "ɡɯ"},
    {"け", "ke"}, {"げ", "ɡe"}, {"こ", "ko"}, {"ご", "ɡo"}, {"さ", "sa"}, {"ざ", "ʣa"}, {"し", "ɕi"}, {"じ", "ʥi"},
    {"す", "sɨ"}, {"ず", "zɨ"}, {"せ", "se"}, {"ぜ", "ʣe"}, {"そ", "so"}, {"ぞ", "ʣo"}, {"た", "ta"}, {"だ", "da"},
    {"ち", "ʨi"}, {"ぢ", "ʥi"}, {"つ", "ʦɨ"}, {"づ", "zɨ"}, {"て", "te"}, {"で", "de"}, {"と", "to"}, {"ど", "do"},
    {"な", "na"}, {"に", "ɲi"}, {"ぬ", "nɯ"}, {"ね", "ne"}, {"の", "no"}, {"は", "ha"}, {"ば", "ba"}, {"ぱ", "pa"},
    {"ひ", "çi"}, {"び", "bʲi"}, {"ぴ", "pʲi"}, {"ふ", "ɸɯ"}, {"ぶ", "bɯ"}, {"ぷ", "pɯ"}, {"へ", "he"}, {"べ", "be"},
    {"ぺ", "pe"}, {"ほ", "ho"}, {"ぼ", "bo"}, {"ぽ", "po"}, {"ま", "ma"}, {"み", "mʲi"}, {"む", "mɯ"}, {"め", "me"},
    {"も", "mo"}, {"ゃ", "ja"}, {"や", "ja"}, {"ゅ", "jɯ"}, {"ゆ", "jɯ"}, {"ょ", "jo"}, {"よ", "jo"}, {"ら", "ɾa"},
    {"り", "ɾʲi"}, {"る", "ɾɯ"}, {"れ", "ɾe"}, {"ろ", "ɾo"}, {"ゎ", "βa"}, {"わ", "βa"}, {"ゐ", "i"}, {"ゑ", "e"},
    {"を", "o"}, {"ゔ", "vɯ"}, {"ゕ", "ka"}, {"ゖ", "ke"}, {"ヷ", "va"}, {"ヸ", "vʲi"}, {"ヹ", "ve"}, {"ヺ", "vo"},
    {"いぇ", "je"}, {"うぃ", "βi"}, {"うぇ", "βe"}, {"うぉ", "βo"}, {"きぇ", "kʲe"}, {"きゃ", "kʲa"}, {"きゅ", "kʲɨ"},
    {"きょ", "kʲo"}, {"ぎゃ", "ɡʲa"}, {"ぎゅ", "ɡʲɨ"}, {"ぎょ", "ɡʲo"}, {"くぁ", "kᵝa"}, {"くぃ", "kᵝi"}, {"くぇ", "kᵝe"},
    {"くぉ", "kᵝo"}, {"ぐぁ", "ɡᵝa"}, {"ぐぃ", "ɡᵝi"}, {"ぐぇ", "ɡᵝe"}, {"ぐぉ", "ɡᵝo"}, {"しぇ", "ɕe"}, {"しゃ", "ɕa"},
    {"しゅ", "ɕɨ"}, {"しょ", "ɕo"}, {"じぇ", "ʥe"}, {"じゃ", "ʥa"}, {"じゅ", "ʥɨ"}, {"じょ", "ʥo"}, {"ちぇ", "ʨe"},
    {"ちゃ", "ʨa"}, {"ちゅ", "ʨɨ"}, {"ちょ", "ʨo"}, {"ぢゃ", "ʥa"}, {"ぢゅ", "ʥɨ"}, {"ぢょ", "ʥo"}, {"つぁ", "ʦa"},
    {"つぃ", "ʦʲi"}, {"つぇ", "ʦe"}, {"つぉ", "ʦo"}, {"てぃ", "tʲi"}, {"てゅ", "tʲɨ"}, {"でぃ", "dʲi"}, {"でゅ", "dʲɨ"},
    {"とぅ", "tɯ"}, {"どぅ", "dɯ"}, {"にぇ", "ɲe"}, {"にゃ", "ɲa"}, {"にゅ", "ɲɨ"}, {"にょ", "ɲo"}, {"ひぇ", "çe"},
    {"ひゃ", "ça"}, {"ひゅ", "çɨ"}, {"ひょ", "ço"}, {"びゃ", "bʲa"}, {"びゅ", "bʲɨ"}, {"びょ", "bʲo"}, {"ぴゃ", "pʲa"},
    {"ぴゅ", "pʲɨ"}, {"ぴょ", "pʲo"}, {"ふぁ", "ɸa"}, {"ふぃ", "ɸʲi"}, {"ふぇ", "ɸe"}, {"ふぉ", "ɸo"}, {"ふゅ", "ɸʲɨ"},
    {"ふょ", "ɸʲo"}, {"みゃ", "mʲa"}, {"みゅ", "mʲɨ"}, {"みょ", "mʲo"}, {"りゃ", "ɾʲa"}, {"りゅ", "ɾʲɨ"}, {"りょ", "ɾʲo"},
    {"ゔぁ", "va"}, {"ゔぃ", "vʲi"}, {"ゔぇ", "ve"}, {"ゔぉ", "vo"}, {"ゔゅ", "bʲɨ"}, {"ゔょ", "bʲo"}, {"。", "."},
    {"、", ","}, {"？", "?"}, {"！", "!"}, {"「", "“"}, {"」", "”"}, {"『", "“"}, {"』", "”"}, {"：", ":"},
    {"；", ";"}, {"（", "("}, {"）", ")"}, {"《", "("}, {"》", ")"}, {"【", "["}, {"】", "]"}, {"・", " "},
    {"，", ","}, {"～", "—"}, {"〜", "—"}, {"—", "—"}, {"«", "“"}, {"»", "”"}, {"\u309a", ""}, {"\u3099", ""},
  };
  return table;
}

// っ and ゎ are left out: っ has its own rule in kanaPhonemes, and ゎ is read through its table entry.
const std::unordered_set<std::string>& smallKana() {
  static const std::unordered_set<std::string> set = {"ゃ", "ゅ", "ょ", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ"};
  return set;
}

// The result is empty both for a missing key and for one mapped to nothing, such as the combining
// voice marks; hasEntry tells the two apart.
std::string entry(std::string_view key) {
  const auto& table = kanaPhonemeTable();
  const auto found = table.find(std::string(key));
  return found == table.end() ? std::string() : found->second;
}

bool hasEntry(std::string_view key) { return kanaPhonemeTable().contains(std::string(key)); }

// Phoneme strings are sequences of single-scalar symbols.
std::u32string symbols(std::string_view phonemes) { return quillory::text::scalars(phonemes); }

// Cuts a whole scalar instead of a byte, since vowels such as ɯ take two bytes in UTF-8: `nɯ`
// becomes `n`. Empty input stays empty.
std::string withoutLastSymbol(std::string_view phonemes) {
  std::u32string s = symbols(phonemes);
  if (!s.empty()) s.pop_back();
  std::string out;
  for (const char32_t c : s) quillory::text::appendUtf8(out, c);
  return out;
}

// ん takes its sound from the first symbol of the next kana: before ぽ (`po`) it is `m`, before ず
// (`zɨ`) `n`. With no next kana, or one without an entry such as ー, it stays ɴ.
std::string moraicNasal(std::optional<std::string_view> next) {
  if (!next) return "ɴ";
  const std::u32string s = symbols(entry(*next));
  if (s.empty()) return "ɴ";
  switch (s[0]) {
    case U'm': case U'p': case U'b': return "m";
    case U'k': case U'ɡ': return "ŋ";
    case U'ɲ': case U'ʨ': case U'ʥ': return "ɲ";
    case U'n': case U't': case U'd': case U'ɾ': case U'z': return "n";
    default: return "ɴ";
  }
}

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string katakanaToHiragana(std::string_view text) {
  std::string out;
  for (char32_t c : quillory::text::scalars(text)) {
    // The two blocks run in parallel 0x60 apart: ァ (U+30A1) becomes ぁ (U+3041). ー, ヽ and ヷ lie
    // outside the range and stay; kanaPhonemes knows them in that form.
    if (c >= 0x30a1 && c <= 0x30f6) c -= 0x60;
    quillory::text::appendUtf8(out, c);
  }
  return out;
}

std::optional<std::string> voicedKana(std::string_view character) {
  static const std::unordered_map<std::string, std::string> pairs = [] {
    // Both strings are paired by position, so they must keep the same length and order: the third
    // of each gives く and ぐ.
    const std::vector<std::string_view> plain = characters("かきくけこさしすせそたちつてとはひふへほ");
    const std::vector<std::string_view> voiced = characters("がぎぐげござじずぜぞだぢづでどばびぶべぼ");
    std::unordered_map<std::string, std::string> map;
    for (std::size_t k = 0; k < plain.size(); ++k) map.emplace(plain[k], voiced[k]);
    return map;
  }();
  const auto found = pairs.find(std::string(character));
  if (found == pairs.end()) return std::nullopt;
  return found->second;
}

std::string kanaPhonemes(std::optional<std::string_view> previous, std::string_view current,
                         std::optional<std::string_view> next) {
  if (current == "ゝ" || current == "ヽ") return previous ? entry(*previous) : "";
  if (current == "ゞ" || current == "ヾ") {
    if (!previous) return "";
    const auto voiced = voicedKana(*previous);
    // A kana without a voiced partner makes the mark silent: かゞ reads `kaɡa`, あゞ just `a`.
    return voiced ? entry(*voiced) : "";
  }
  if (current == "〃" || current == "々") return "";
  // For きゃ, the call for き finds the pair ahead and returns nothing, and the call for ゃ emits
  // `kʲa` here. This has to come before the rule that silences small kana, or the combination
  // would be lost.
  if (previous && hasEntry(std::string(*previous) + std::string(current))) {
    return entry(std::string(*previous) + std::string(current));
  }
  if (next) {
    if (hasEntry(std::string(current) + std::string(*next))) return "";
    if (smallKana().contains(std::string(*next))) {
      // っ has no entry to take a vowel from, so without this line っゃ would read `ja`.
      if (current == "っ") return "";
      // The small kana replaces the vowel: みぇ is `mʲi` without its `i`, plus `e`.
      return withoutLastSymbol(entry(current)) + entry(*next);
    }
  }
  // Its sound already came out with the kana before it; あぁ therefore gives a single `a`.
  if (smallKana().contains(std::string(current))) return "";
  if (current == "ー") return "ː";
  if (current == "っ") return "ʔ";
  if (current == "ん") return moraicNasal(next);
  return entry(current);
}

std::string wordPhonemes(const Word& word) {
  // An empty surface passes this test as well, so its reading is not looked at.
  if (isAscii(word.surface)) return word.surface;
  std::string out;
  if (word.charType == kSymbolCategory) {
    // Marks without an entry, such as ☆, pass through unchanged. Testing hasEntry and not for an
    // empty result lets marks mapped to nothing disappear.
    for (const std::string_view c : characters(word.surface)) out += hasEntry(c) ? entry(c) : std::string(c);
    return out;
  }
  // Non-ASCII words of other categories have no pronunciation here, even when they carry a
  // reading.
  if (word.charType != kHiraganaCategory) return out;
  const std::vector<std::string_view> kana = characters(word.hira);
  for (std::size_t i = 0; i < kana.size(); ++i) {
    // Neighbours come from the same word, so ん at its end stays ɴ whatever the next word starts
    // with; phonemeTokens merges words beforehand for this reason to matter across them.
    const std::optional<std::string_view> previous = i > 0 ? std::optional(kana[i - 1]) : std::nullopt;
    const std::optional<std::string_view> next = i + 1 < kana.size() ? std::optional(kana[i + 1]) : std::nullopt;
    out += kanaPhonemes(previous, kana[i], next);
  }
  return out;
}

}  // namespace sonwick::JapaneseCutlet
