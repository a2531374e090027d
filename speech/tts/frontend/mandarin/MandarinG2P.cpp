/*
 * Turns input text into phonemes by running the stages in order and letting the polyphone model
 * correct single characters on the way. The characters and their sources are parallel lists, and
 * each target points into both the characters and the segments, so neither may change length
 * between segmentation and the model's answers. The model is optional: when it is absent, fails or
 * gives an unknown label, the dictionary's reading stands. Only blank input and an empty result
 * are reported as errors here.
 */
#include "speech/tts/frontend/mandarin/MandarinG2P.h"

#include <unordered_map>

#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"
#include "speech/tts/frontend/mandarin/MandarinNumberNormalizer.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace {

// Full-width and CJK punctuation -> what the voice reads, each with its spacing.
const std::unordered_map<std::string, std::string>& punctuationReplacements() {
  // Spaces in a replacement are not copied directly but go through normalizePunctuation's space
  // rule, so they never double up with spaces already in the text.
  static const std::unordered_map<std::string, std::string> table = {
      {"，", ", "}, {"、", ", "}, {"。", ". "}, {"．", ". "}, {"！", "! "}, {"？", "? "}, {"；", "; "},
      {"：", ": "}, {"（", " ("}, {"）", ") "}, {"／", "/"},  {"«", " “"},  {"《", " “"}, {"「", " “"},
      {"『", " “"}, {"【", " “"}, {"»", "” "},  {"》", "” "}, {"」", "” "}, {"』", "” "}, {"】", "” "}};
  return table;
}

// Only the first scalar is tested, so a carriage return and line feed, which form one grapheme,
// count as white space.
bool isWhiteSpaceCharacter(std::string_view character) {
  const auto scalars = quillory::text::scalars(character);
  return !scalars.empty() && quillory::text::isWhiteSpace(scalars[0]);
}

}  // namespace

const AppLogger& MandarinG2P::logger() {
  static const AppLogger instance("MandarinG2P");
  return instance;
}

// These factories fill Segment by position (kind, readings, syllables, text, source), so
// reordering its fields means changing all of them.
MandarinG2P::Segment MandarinG2P::Segment::pinyin(std::vector<std::string> readings, std::string word) {
  return {Kind::pinyin, std::move(readings), {}, std::move(word), std::nullopt};
}
MandarinG2P::Segment MandarinG2P::Segment::ofSyllables(std::vector<Syllable> syllables, std::string word) {
  return {Kind::syllables, {}, std::move(syllables), std::move(word), std::nullopt};
}
MandarinG2P::Segment MandarinG2P::Segment::punctuation(std::string mark, std::optional<std::string> source) {
  return {Kind::punctuation, {}, {}, std::move(mark), std::move(source)};
}
MandarinG2P::Segment MandarinG2P::Segment::literal(std::string text) {
  return {Kind::literal, {}, {}, std::move(text), std::nullopt};
}
// Always holds exactly one syllable; assemble takes the front one without checking.
MandarinG2P::Segment MandarinG2P::Segment::disambiguated(Syllable syllable, std::string hanzi) {
  return {Kind::disambiguated, {}, {std::move(syllable)}, std::move(hanzi), std::nullopt};
}

MandarinG2P::MandarinG2P(MandarinPinyinDict dict, std::optional<MandarinJiebaHmm> jiebaHmm,
                         std::shared_ptr<const MandarinG2pwModel> g2pw)
    : dict_(std::move(dict)), jiebaHmm_(std::move(jiebaHmm)), g2pw_(std::move(g2pw)) {}

// Leaves the HMM and the polyphone model unset, so phonemizeWithPunctuation skips the model step
// and keeps the dictionary's readings.
MandarinG2P::MandarinG2P(MandarinPinyinDict dict, MandarinCustomLexicon customLexicon)
    : dict_(std::move(dict)), customLexicon_(std::move(customLexicon)) {}

// One ideograph is enough, so mixed text such as "A好" counts. The ranges are compared with whole
// scalars because many ideographs lie above 0xFFFF.
bool MandarinG2P::looksLikeHanzi(std::string_view text) {
  for (const char32_t c : quillory::text::scalars(text)) {
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x2FA1F) || (c >= 0x30000 && c <= 0x3134F) || c == 0x3007) {
      return true;
    }
  }
  return false;
}

std::vector<MandarinG2P::Pair> MandarinG2P::normalizePunctuation(std::string_view text) {
  std::vector<Pair> pairs;
  // Adds a space only after a character that is not one, which drops leading space and shrinks
  // runs to a single space. "（" at the start therefore gives "(" with no space before it.
  const auto appendSpace = [&] {
    if (!pairs.empty() && !isWhiteSpaceCharacter(pairs.back().first)) pairs.emplace_back(" ", std::nullopt);
  };
  const auto& replacements = punctuationReplacements();
  for (auto& c : quillory::text::graphemes(text)) {
    if (const auto found = replacements.find(c); found != replacements.end()) {
      // Only the mark carries the source character, not its spacing: "好，  你" becomes 好, "," with
      // source "，", one space and 你.
      for (const auto& m : quillory::text::graphemes(found->second)) {
        if (m == " ") appendSpace();
        else pairs.emplace_back(m, c);
      }
    } else if (isWhiteSpaceCharacter(c)) {
      appendSpace();
    } else {
      pairs.emplace_back(std::move(c), std::nullopt);
    }
  }
  while (!pairs.empty() && isWhiteSpaceCharacter(pairs.back().first)) pairs.pop_back();
  return pairs;
}

MandarinG2pwModel::DictReadings MandarinG2P::collectDictReadings(const std::vector<int>& positions,
                                                                 const std::vector<std::string>& chars) const {
  MandarinG2pwModel::DictReadings readings;
  if (dict_.singles.empty()) return readings;
  for (const int p : positions) {
    // The sign is tested before the cast, since a negative position would become a huge index.
    if (p < 0 || static_cast<std::size_t>(p) >= chars.size()) continue;
    const auto scalars = quillory::text::scalars(chars[static_cast<std::size_t>(p)]);
    if (scalars.empty()) continue;
    const auto found = dict_.singles.find(scalars[0]);
    if (found == dict_.singles.end()) continue;
    // The entry is created only once the character is found, so characters the dictionary lacks
    // have no key in the result. Readings are normalised to base and tone.
    auto& list = readings[p];
    for (const auto& reading : found->second) list.push_back(MandarinPinyinNormalizer::normalize(reading));
  }
  return readings;
}

MandarinG2P::Result MandarinG2P::phonemizeWithPunctuation(std::string_view input) const {
  const std::string numbers = MandarinNumberNormalizer::normalize(input);
  const auto pairs = normalizePunctuation(numbers);
  // Leading and trailing space has been dropped, so the list is empty just when the input held
  // nothing but white space.
  if (pairs.empty()) throw KokoroAneError::inputProcessingFailed("(empty input)");
  std::vector<std::string> chars;
  std::vector<std::optional<std::string>> sources;
  chars.reserve(pairs.size());
  sources.reserve(pairs.size());
  for (const auto& [character, source] : pairs) {
    chars.push_back(character);
    sources.push_back(source);
  }
  Segmentation segmentation = buildSegments(chars, sources);
  // Must follow segmentation but comes before the model step, so units are grouped by the
  // dictionary's tones. The flags still fit afterwards because the model step swaps segments in
  // place without adding or removing any.
  const std::vector<bool> boundaries = boundaryFlags(segmentation.segments, segmentation.wordStarts);
  if (g2pw_ && !segmentation.targets.empty()) {
    std::vector<int> positions;
    positions.reserve(segmentation.targets.size());
    for (const auto& target : segmentation.targets) positions.push_back(static_cast<int>(target.charPos));
    try {
      // All labels are fetched before any segment is replaced, so if this call throws, every
      // dictionary pick is still in place.
      const auto labels = g2pw_->disambiguate(chars, positions, collectDictReadings(positions, chars));
      for (const auto& target : segmentation.targets) {
        const auto label = labels.find(static_cast<int>(target.charPos));
        // A target without a label keeps its dictionary reading silently; only labels that cannot
        // be decoded are logged.
        if (label == labels.end()) continue;
        const std::string& character = chars[target.charPos];
        if (const auto syllable = MandarinBopomofoMap::decode(label->second)) {
          segmentation.segments[target.segmentIdx] = Segment::disambiguated(*syllable, character);
        } else {
          logger().warning("g2pW label '" + label->second + "' for '" + character + "' " +
                           "is not a known syllable — keeping dict pick");
        }
      }
    } catch (const std::exception& error) {
      logger().warning(std::string("g2pW disambiguation failed (") + error.what() + ") — " + "falling back to dict pick");
    }
  }
  Result result = assemble(segmentation.segments, boundaries);
  // Can happen when every syllable was dropped as untranslatable and there was no punctuation or
  // literal text to write.
  if (result.phonemes.empty()) {
    throw KokoroAneError::inputProcessingFailed("Mandarin G2P produced no phonemes for input '" + std::string(input) + "'");
  }
  return result;
}

}  // namespace sonwick
