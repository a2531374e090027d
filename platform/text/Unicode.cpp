/*
 * Trims, splits, counts, folds, normalizes and classifies UTF-8 text with ICU. Scans by scalar
 * decode the bytes in place with ICU's U8 macros, which give a negative value for malformed input,
 * while normalization and full case mapping go through a UTF-16 string and back. The grapheme
 * functions share one walker that reports cluster ends to a callback, and a false from the
 * callback stops it. Many functions hold lengths and positions as int32_t, so a text must stay
 * under 2 GiB.
 */
#include "platform/text/Unicode.h"

#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace quillory::text {
namespace {

// Malformed sequences become U+FFFD here, so what is built on this conversion sees only
// well-formed text.
icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool allAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII's white space by the Unicode property: tab to carriage return and the space.
bool isAsciiWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Calls `visit(offset + byteEnd)` for the end of each grapheme cluster of `text`, by ICU's break
// iterator, until it returns false; false when it did.
template <typename Visit>
bool visitClusterEnds(std::string_view text, std::size_t offset, Visit& visit) {
  UErrorCode status = U_ZERO_ERROR;
  // Making a break iterator costs far more than using one: each thread keeps its own.
  thread_local std::unique_ptr<icu::BreakIterator> iterator(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  icu::BreakIterator* it = iterator.get();
  // A missing iterator or a failed open also returns false, and the caller then ends its walk as
  // if `visit` had asked for it.
  if (it == nullptr) return false;
  // The initializer above writes `status` only on a thread's first call; the UText calls need it
  // to start clean each time.
  status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status)) {
    if (ut) utext_close(ut);
    return false;
  }
  it->setText(ut, status);
  it->first();
  bool going = true;
  for (int32_t end = it->next(); going && end != icu::BreakIterator::DONE; end = it->next()) {
    // The iterator counts from the start of its stretch, so `offset` turns the end into a position
    // in the whole text. `visit` must not start another grapheme walk, which could reset this
    // thread's one iterator midway.
    going = visit(offset + static_cast<std::size_t>(end));
  }
  utext_close(ut);
  return going;
}

// Calls `visit(byteEnd)` for the end of each grapheme cluster until it returns false.
//
// Two ASCII characters in a row always have a cluster boundary between them, except CR before
// LF: an ASCII character followed by another (or by nothing) is a cluster of its own, and only the
// stretches around other characters, each from one such boundary to the next, go through the
// break iterator. Most text never does.
template <typename Visit>
void forEachGraphemeEnd(std::string_view text, Visit visit) {
  const std::size_t size = text.size();
  const auto ascii = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) < 0x80; };
  const auto crlf = [&](std::size_t i) { return text[i] == '\r' && text[i + 1] == '\n'; };
  std::size_t at = 0;
  while (at < size) {
    if (ascii(at)) {
      // CR LF is taken as one step: "ab\r\nc" gives the ends 1, 2, 4 and 5 without the break
      // iterator.
      const std::size_t end = at + 1 < size && crlf(at) ? at + 2 : at + 1;
      // A following byte that is not ASCII may begin a combining mark or joiner that extends this
      // character, so that case falls through to the break iterator.
      if (end == size || ascii(end)) {
        if (!visit(end)) return;
        at = end;
        continue;
      }
    }
    std::size_t stop = at + 1;
    while (stop < size && !(ascii(stop - 1) && ascii(stop) && !crlf(stop - 1))) ++stop;
    if (!visitClusterEnds(text.substr(at, stop - at), at, visit)) return;
    at = stop;
  }
}

// Steps over the scalar before or after `index` when `drop` picks it.
bool dropScalarAt(std::string_view text, int32_t& index, bool forward, bool (*drop)(char32_t)) {
  // Going forward `index` must be below the size, going backward above 0; the callers' loop
  // conditions see to both.
  const auto at = static_cast<std::size_t>(forward ? index : index - 1);
  if (static_cast<unsigned char>(text[at]) < 0x80) {  // one byte, one scalar
    if (!drop(static_cast<char32_t>(text[at]))) return false;
    index += forward ? 1 : -1;
    return true;
  }
  UChar32 c;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t i = index;
  if (forward) {
    U8_NEXT(bytes, i, length, c);
  } else {
    U8_PREV(bytes, 0, i, c);
  }
  // `index` is written only once the scalar is accepted, so a false return leaves it in place and
  // ends the callers' trimming loops.
  if (c < 0 || !drop(static_cast<char32_t>(c))) return false;
  index = i;
  return true;
}

bool isWhiteSpaceAt(std::string_view text, int32_t& index, bool forward) {
  return dropScalarAt(text, index, forward, isWhiteSpace);
}

}  // namespace

// The second loop is bounded by the new `begin`, so the ends cannot cross: "..." with
// isPunctuation moves `begin` to 3, the second loop does not run, and the result is empty.
std::string trimmedWhere(std::string_view text, bool (*drop)(char32_t)) {
  int32_t begin = 0;
  int32_t end = static_cast<int32_t>(text.size());
  while (begin < end && dropScalarAt(text, begin, true, drop)) {}
  while (end > begin && dropScalarAt(text, end, false, drop)) {}
  return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

std::string trimmed(std::string_view text) { return trimmedWhere(text, isWhiteSpace); }

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

// Malformed bytes read as U+FFFD, which is a symbol, so they do not count as a letter or number.
bool hasLetterOrNumber(std::string_view text) {
  const std::u32string all = scalars(text);
  return std::any_of(all.begin(), all.end(), [](char32_t c) { return isLetter(c) || isNumber(c); });
}

// The pieces are views into `text` and are valid only while its bytes are. `start` is the first
// byte of the word being read, or -1 between words; malformed bytes are not white space and stay
// in their word.
std::vector<std::string_view> splitAtWhiteSpace(std::string_view text) {
  std::vector<std::string_view> words;
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t start = -1;
  for (int32_t i = 0; i < length;) {
    const int32_t at = i;
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    bool space;
    if (byte < 0x80) {
      space = isAsciiWhiteSpace(byte);
      if (space) ++i;
    } else {
      // Moves `i` only past white space. Otherwise U8_FWD_1 below takes the step, so each pass
      // advances by exactly one scalar.
      space = isWhiteSpaceAt(text, i, true);
    }
    if (!space) {
      if (start < 0) start = at;
      const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
      U8_FWD_1(bytes, i, length);
    } else if (start >= 0) {
      words.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
      start = -1;
    }
  }
  // A word that runs to the end has no white space after it to close it.
  if (start >= 0) words.push_back(text.substr(static_cast<std::size_t>(start)));
  return words;
}

// The byte size is a limit that cannot cut the count short, since each cluster has at least one
// byte.
std::size_t graphemeCount(std::string_view text) { return graphemeCount(text, text.size()); }

std::size_t graphemeCount(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  // The callback counts before it compares, so a limit of 0 would otherwise give 1 for any text
  // with a character.
  if (limit == 0) return 0;
  forEachGraphemeEnd(text, [&](std::size_t) { return ++count < limit; });
  return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
  // `seen` is at least 1 when compared, so a count of 0 would never match and the whole text would
  // come back.
  if (count == 0) return {};
  std::size_t seen = 0;
  std::size_t cut = text.size();
  forEachGraphemeEnd(text, [&](std::size_t end) {
    if (++seen == count) {
      cut = end;
      return false;
    }
    return true;
  });
  return std::string(text.substr(0, cut));
}

std::size_t utf16Length(std::string_view text) { return static_cast<std::size_t>(fromUtf8(text).length()); }

// A scalar from U+10000 up counts as two units, anything else, malformed sequences included, as
// one. An offset inside a surrogate pair gives the byte after that scalar: in "a\U0001F600b" the
// offsets 2 and 3 both give 5. An offset past the end gives the text's size.
std::size_t byteOffsetForUtf16(std::string_view text, std::size_t utf16Offset) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  std::size_t units = 0;
  while (i < length && units < utf16Offset) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    units += (c >= 0x10000) ? 2 : 1;
  }
  return static_cast<std::size_t>(i);
}

// An offset past the end counts as the end. One inside a scalar cuts its sequence, and the cut
// part is counted as U+FFFD.
std::size_t utf16OffsetForByte(std::string_view text, std::size_t byteOffset) {
  return utf16Length(text.substr(0, std::min(byteOffset, text.size())));
}

std::string toLower(std::string_view text) {
  if (allAscii(text)) {  // the root locale lowers ASCII letter by letter
    std::string out(text);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
  }
  // The text is lowered as a whole because the result can depend on the neighbours, as with the
  // Greek final sigma.
  return toUtf8(fromUtf8(text).toLower(icu::Locale::getRoot()));
}
std::string toUpper(std::string_view text) { return toUtf8(fromUtf8(text).toUpper(icu::Locale::getRoot())); }
std::string caseFolded(std::string_view text) { return toUtf8(fromUtf8(text).foldCase()); }

namespace {

// ASCII is lowered in place; each other character is folded and decomposed on its own, and its
// combining marks dropped. Text is mostly ASCII, so ICU is asked only now and then.
std::string foldForSearch(std::string_view text, std::vector<std::size_t>* sourceOffsets) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  icu::UnicodeString decomposed;
  for (int32_t i = 0; i < length;) {
    const uint8_t byte = bytes[i];
    const std::size_t before = out.size();
    const auto source = static_cast<std::size_t>(i);
    if (byte < 0x80) {
      if (sourceOffsets) sourceOffsets->push_back(source);
      out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : static_cast<char>(byte));
      ++i;
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // A malformed sequence is kept as U+FFFD, so it still leaves bytes in the result.
    if (c < 0) c = 0xFFFD;
    // Folding comes first and may give several characters (`ß` gives `ss`), each then decomposed
    // on its own. `É` folds to `é`, which decomposes to `e` and U+0301, and the mark is dropped.
    const icu::UnicodeString folded = icu::UnicodeString(c).foldCase();
    for (int32_t j = 0; j < folded.length();) {
      const UChar32 f = folded.char32At(j);
      j += U16_LENGTH(f);
      // False when the character has no decomposition; it is then kept as it is, unless it is
      // itself a mark.
      if (U_SUCCESS(status) && nfd->getDecomposition(f, decomposed)) {
        for (int32_t k = 0; k < decomposed.length();) {
          const UChar32 d = decomposed.char32At(k);
          k += U16_LENGTH(d);
          if (u_charType(d) != U_NON_SPACING_MARK) appendUtf8(out, d);
        }
      } else if (u_charType(f) != U_NON_SPACING_MARK) {
        appendUtf8(out, f);
      }
    }
    // All bytes made from one character share its offset, and a dropped mark adds none: "AÉx"
    // folds to "aex" with the offsets 0, 1, 3 and the closing 4.
    if (sourceOffsets) sourceOffsets->insert(sourceOffsets->end(), out.size() - before, source);
  }
  if (sourceOffsets) sourceOffsets->push_back(text.size());
  return out;
}

}  // namespace

std::string foldedForSearch(std::string_view text) { return foldForSearch(text, nullptr); }

std::string foldedForSearch(std::string_view text, std::vector<std::size_t>& sourceOffsets) {
  // The fold only appends, so entries from an earlier call would shift the mapping.
  sourceOffsets.clear();
  return foldForSearch(text, &sourceOffsets);
}

std::string nfc(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  // When ICU fails, here or below, the text comes back unchanged, not empty.
  if (U_FAILURE(status)) return std::string(text);
  auto result = normalizer->normalize(fromUtf8(text), status);
  return U_FAILURE(status) ? std::string(text) : toUtf8(result);
}

std::string sanitizedUtf8(std::string_view text) { return toUtf8(fromUtf8(text)); }

std::vector<std::size_t> graphemeBoundaries(std::string_view text) {
  // The leading 0 is there even for an empty text, so the result is never empty.
  std::vector<std::size_t> boundaries{0};
  forEachGraphemeEnd(text, [&](std::size_t end) {
    boundaries.push_back(end);
    return true;
  });
  return boundaries;
}

std::vector<std::size_t> graphemeBoundaries(std::string_view text, std::size_t offset, std::size_t extra) {
  std::vector<std::size_t> boundaries{0};
  std::size_t past = 0;  // boundaries seen at or after `offset`, the first one included
  // At offset 0 the boundary 0 is itself the first one counted; with `extra` 0 it is the whole
  // answer.
  if (offset == 0) ++past;
  if (past > extra) return boundaries;
  forEachGraphemeEnd(text, [&](std::size_t end) {
    boundaries.push_back(end);
    if (end >= offset) ++past;
    return past <= extra;
  });
  return boundaries;
}

std::vector<std::string> graphemes(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  forEachGraphemeEnd(text, [&](std::size_t end) {
    out.emplace_back(text.substr(start, end - start));
    start = end;
    return true;
  });
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  uint8_t buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  UBool error = false;
  // Surrogates and values above U+10FFFF set `error`, which leaves `out` as it was.
  U8_APPEND(buffer, length, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
  if (!error) out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

namespace {

// Takes the status of the instance lookup along with the pointer, which is used only if that
// lookup succeeded. Either failure returns the text as it came.
std::string normalizedWith(const icu::Normalizer2* normalizer, UErrorCode status, std::string_view text) {
  if (U_FAILURE(status)) return std::string(text);
  const icu::UnicodeString normalized = normalizer->normalize(fromUtf8(text), status);
  return U_SUCCESS(status) ? toUtf8(normalized) : std::string(text);
}

}  // namespace

std::string nfkc(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
  return normalizedWith(normalizer, status, text);
}

std::string nfkd(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKDInstance(status);
  return normalizedWith(normalizer, status, text);
}

// Decomposing first turns an accented letter into a base letter and separate marks, which can then
// be filtered out. Only non-spacing marks go. Composing again restores what decomposition split
// for other reasons, such as Hangul syllables.
std::string withoutDiacritics(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfcNormalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(text);
  const icu::UnicodeString decomposed = nfd->normalize(fromUtf8(text), status);
  if (U_FAILURE(status)) return std::string(text);
  icu::UnicodeString kept;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    i += U16_LENGTH(c);
    if (u_charType(c) != U_NON_SPACING_MARK) kept.append(c);
  }
  const icu::UnicodeString recomposed = nfcNormalizer->normalize(kept, status);
  // If only the last step fails, the marks are still gone but the text stays decomposed.
  return U_SUCCESS(status) ? toUtf8(recomposed) : toUtf8(kept);
}

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::vector<ScalarAt> scalarsWithOffsets(std::string_view text) {
  std::vector<ScalarAt> out;
  // The byte count is an upper bound, as each scalar takes at least one byte.
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // Each range starts where the last one ended, malformed sequences included: a text ending in
    // the bytes E3 81 closes with one U+FFFD of length 2.
    out.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(i - start),
                   c < 0 ? U'\uFFFD' : static_cast<char32_t>(c)});
  }
  return out;
}

// Decodes exactly as scalarsWithOffsets does, so the same index names the same scalar in both
// results.
std::u32string scalars(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

namespace {
// Turns the general category into a single bit, so a class made of several categories is tested
// with one AND.
uint32_t categoryMask(char32_t c) { return U_GET_GC_MASK(static_cast<UChar32>(c)); }
}  // namespace

bool isLetter(char32_t c) { return categoryMask(c) & U_GC_L_MASK; }
bool isMark(char32_t c) { return categoryMask(c) & U_GC_M_MASK; }
bool isNumber(char32_t c) { return categoryMask(c) & U_GC_N_MASK; }
bool isDecimalDigit(char32_t c) { return categoryMask(c) & U_GC_ND_MASK; }
bool isPunctuation(char32_t c) { return categoryMask(c) & U_GC_P_MASK; }
// Format characters count too, among them the zero-width joiner U+200D.
bool isControl(char32_t c) { return categoryMask(c) & (U_GC_CC_MASK | U_GC_CF_MASK); }
bool isSpaceSeparator(char32_t c) { return categoryMask(c) & U_GC_ZS_MASK; }
bool isWhiteSpace(char32_t c) { return c < 0x80 ? isAsciiWhiteSpace(static_cast<unsigned char>(c)) : u_isUWhiteSpace(static_cast<UChar32>(c)); }
// Marks are included, so a decomposed accent does not split a word in wordAround.
bool isAlphanumeric(char32_t c) { return categoryMask(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK); }
bool isMathSymbol(char32_t c) { return categoryMask(c) & U_GC_SM_MASK; }
bool isCurrencySymbol(char32_t c) { return categoryMask(c) & U_GC_SC_MASK; }
// The property is wider than the category Lu: the Roman numeral U+2160 has it, though its category
// is a number.
bool isUppercase(char32_t c) { return u_isUUppercase(static_cast<UChar32>(c)); }
bool isLowercase(char32_t c) { return u_isULowercase(static_cast<UChar32>(c)); }

}  // namespace quillory::text
