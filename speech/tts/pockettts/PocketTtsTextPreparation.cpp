/*
 * Turns a piece of text into the string, frame counts and small tensors that a synthesis step
 * takes. normalizeText has to run first: prepareNormalizedText capitalises the very first scalar
 * and counts words by plain blanks, so leading whitespace or a tab between words would mislead it.
 * Text is decoded to scalars wherever single characters are inspected, since quotes and accented
 * letters take several bytes in UTF-8. The functions share no state but the logger, and the errors
 * raised here are PocketTTSError.
 */
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick::PocketTtsSynthesizer {

namespace text = quillory::text;

namespace {

const AppLogger& preparationLogger() {
  static const AppLogger instance("PocketTtsSynthesizer");
  return instance;
}

bool isClosingMark(char32_t c) {
  return c == U'"' || c == U'\'' || c == U')' || c == U']' || c == U'\u00BB' || c == U'\u201D' || c == U'\u2019';
}
bool isTerminal(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026'; }
// Marks that leave a sentence open. At the end of a text they are replaced by a period, not
// followed by one.
bool isContinuation(char32_t c) {
  return c == U',' || c == U';' || c == U':' || c == U'\u2014' || c == U'\u2013' || c == U'-';
}

std::string utf8(const std::u32string& scalars) {
  std::string out;
  for (char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

// Only the plain blank separates words here, so "a b\tc" counts as two. Leading blanks add
// nothing, which is why padding a short text does not change its count.
int blankWordCount(std::string_view value) {
  int words = 0;
  bool inWord = false;
  for (char c : value) {
    if (c == ' ') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

void replaceAll(std::u32string& s, char32_t from, char32_t to) { std::replace(s.begin(), s.end(), from, to); }

}  // namespace

std::string normalizeText(std::string_view input, PocketTtsLanguage language) {
  std::u32string s = text::scalars(text::trimmedWhere(input, text::isWhiteSpace));
  replaceAll(s, U'\u2018', U'\'');
  replaceAll(s, U'\u2019', U'\'');
  replaceAll(s, U'\u201C', U'"');
  replaceAll(s, U'\u201D', U'"');
  if (language == PocketTtsLanguage::french24L) {
    replaceAll(s, U'\u00AB', U'"');
    replaceAll(s, U'\u00BB', U'"');
    replaceAll(s, U'\u00A0', U' ');
    replaceAll(s, U'\u202F', U' ');
  }
  // The French no-break spaces are already blanks at this point, so one that stands beside an
  // ordinary blank merges with it.
  std::u32string collapsed;
  for (char32_t c : s) {
    if (!text::isWhiteSpace(c)) {
      collapsed.push_back(c);
    } else if (collapsed.empty() || collapsed.back() != U' ') {
      collapsed.push_back(U' ');  // a run of whitespace becomes one blank
    }
  }
  return utf8(collapsed);
}

// Looks past trailing blanks and closing marks for the last character that counts. A text made of
// nothing else comes back unchanged, a terminal mark is left alone, and any other character gets a
// period at the very end, outside the brackets or quotes.
std::string ensureTerminalPunctuation(std::string_view input) {
  const std::u32string s = text::scalars(input);
  std::size_t end = s.size();
  while (end > 0 && (s[end - 1] == U' ' || isClosingMark(s[end - 1]))) --end;
  if (end == 0) return std::string(input);
  const char32_t last = s[end - 1];
  if (isTerminal(last)) return std::string(input);
  if (!isContinuation(last)) return std::string(input) + ".";
  // Everything from core on is the open ending: its continuation marks and blanks go, its closing
  // marks move behind the new period. For "(yes,)" core stops after "(yes", the comma is dropped
  // and ")" is put back, giving "(yes.)". A lone "," leaves no core and becomes empty.
  std::size_t core = end;
  while (core > 0 && (isContinuation(s[core - 1]) || s[core - 1] == U' ')) --core;
  if (core == 0) return {};
  std::u32string out = s.substr(0, core) + U".";
  for (std::size_t i = core; i < s.size(); ++i) {
    if (isClosingMark(s[i])) out.push_back(s[i]);
  }
  return utf8(out);
}

PreparedText prepareText(std::string_view input, bool isMidSentence, PocketTtsLanguage language) {
  return prepareNormalizedText(normalizeText(input, language), isMidSentence);
}

PreparedText prepareNormalizedText(std::string t, bool isMidSentence) {
  if (!isMidSentence) {
    const std::u32string s = text::scalars(t);
    if (!s.empty() && text::isLetter(s.front())) {
      std::string first;
      text::appendUtf8(first, s.front());
      // The rest of the text is cut by the byte length of the original letter, as its capital may
      // be longer or shorter in UTF-8.
      t = text::toUpper(first) + t.substr(first.size());
    }
    t = ensureTerminalPunctuation(t);
  }
  if (!isMidSentence && blankWordCount(t) < PocketTtsConstants::shortTextWordThreshold) {
    return {std::string(8, ' ') + t, PocketTtsConstants::shortTextPadFrames};
  }
  return {t, PocketTtsConstants::longTextExtraFrames};
}

// Splits at any whitespace, unlike maxGenerationFrames, and rounds up: one word gives 2.5 * 12.5 =
// 31.25, so 32.
int estimateMaxFrames(std::string_view value) {
  const double words = static_cast<double>(text::splitAtWhiteSpace(value).size());
  return std::max(1, static_cast<int>(std::ceil((words * 0.5 + 2) * 12.5)));
}

int maxGenerationFrames(std::string_view value) {
  return static_cast<int>((static_cast<double>(blankWordCount(value)) + 2) * 12.5);
}

int chunkTokenBudget(int maxTokensPerChunk, std::int64_t position, int kvCacheMaxLen) {
  if (maxTokensPerChunk < 1) {
    throw PocketTTSError::processingFailed("PocketTTS maxTokensPerChunk must be greater than zero");
  }
  if (position < 0) throw PocketTTSError::processingFailed("PocketTTS voice cache position cannot be negative");
  // One position is always held back: a voice at 125 of 512 leaves 386, one at 510 leaves 1, and
  // one at 511 is refused. The minimum is taken in 64 bits, so the narrowing cast below cannot
  // overflow.
  const std::int64_t room = kvCacheMaxLen - position - 1;
  if (room > 0) return static_cast<int>(std::min<std::int64_t>(maxTokensPerChunk, room));
  throw PocketTTSError::processingFailed("PocketTTS voice conditioning uses " + std::to_string(position) + " of " +
                                         std::to_string(kvCacheMaxLen) +
                                         " cache positions, leaving too little room for generation");
}

void requireSpeech(std::string_view text) {
  if (!text::hasLetterOrNumber(text)) throw PocketTTSError::processingFailed("PocketTTS text has nothing to speak");
}

// A snapshot takes precedence over the prompt length. Its layers may stand at different offsets,
// and the largest is used so that the room computed from it holds for every layer.
std::int64_t voiceCachePosition(const PocketTtsVoiceData& voice) {
  if (voice.cacheSnapshot) {
    const auto& layers = voice.cacheSnapshot->layers;
    if (layers.empty()) return voice.cacheSnapshot->cacheSeqLen;
    std::int64_t largest = std::numeric_limits<std::int64_t>::min();
    for (const auto& layer : layers) largest = std::max(largest, layer.offset);
    return largest;
  }
  return voice.promptLength >= 1 ? voice.promptLength + 1 : 0;
}

std::vector<std::vector<float>> embedTokens(const std::vector<int>& ids, const PocketTtsConstantsBundle& constants) {
  constexpr std::size_t width = PocketTtsConstants::embeddingDim;
  // The table is one flat array, row after row; the division leaves an incomplete last row out of
  // reach.
  const auto rows = static_cast<std::int64_t>(constants.textEmbedTable.size() / width);
  std::vector<std::vector<float>> out;
  if (rows == 0) {
    // No row to clamp to: the table of a loaded pack never is empty.
    if (!ids.empty()) throw PocketTTSError::processingFailed("PocketTTS text embedding table is empty");
    return out;
  }
  out.reserve(ids.size());
  for (int id : ids) {
    if (id < 0 || id >= rows) {
      preparationLogger().warning("Token ID " + std::to_string(id) + " out of range [0, " + std::to_string(rows) + "), clamping");
    }
    // Needs the empty-table return above: with no rows the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    const auto row = static_cast<std::size_t>(std::clamp<std::int64_t>(id, 0, rows - 1));
    const auto begin = constants.textEmbedTable.begin() + static_cast<std::ptrdiff_t>(row * width);
    out.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(width));
  }
  return out;
}

namespace {
// Copies at most 32 floats, whatever the vector's length, so the copy overruns neither the vector
// nor the array.
quillory::ml::MultiArray first32(const quillory::ml::Shape& shape, const std::vector<float>& values) {
  quillory::ml::MultiArray array(shape, quillory::ml::ElementType::float32);
  std::memcpy(array.data(), values.data(), std::min<std::size_t>(values.size(), 32) * sizeof(float));
  return array;
}
}  // namespace

quillory::ml::MultiArray makeLatentInput(const std::vector<float>& values) { return first32({1, 1, 32}, values); }

quillory::ml::MultiArray makeBosLatentInput() {
  return first32({1, 1, 32}, std::vector<float>(32, std::numeric_limits<float>::quiet_NaN()));
}

quillory::ml::MultiArray makeVectorInput(const std::vector<float>& values) { return first32({32}, values); }

}  // namespace sonwick::PocketTtsSynthesizer
