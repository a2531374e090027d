#pragma once
// Unicode helpers on UTF-8 strings, backed by ICU. "Characters" are user-perceived characters
// (extended grapheme clusters) unless a function says otherwise.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::text {

// Removes white space and line breaks (the Unicode White_Space property) at both ends.
std::string trimmed(std::string_view text);
// Removes the scalars `drop` picks at both ends (an invalid UTF-8 sequence ends the trimming).
std::string trimmedWhere(std::string_view text, bool (*drop)(char32_t));
bool isBlank(std::string_view text);
// Whether a scalar of the text is a letter (L*) or a number (N*): text a voice can speak, unlike
// white space, punctuation, symbols such as emoji and the marks and joiners between them.
bool hasLetterOrNumber(std::string_view text);
// The maximal runs of characters that are not white space, in order; never an empty piece.
std::vector<std::string_view> splitAtWhiteSpace(std::string_view text);

std::size_t graphemeCount(std::string_view text);
// The same, counted no further than `limit`: a text with more characters gives `limit`.
std::size_t graphemeCount(std::string_view text, std::size_t limit);
// Byte offsets of the character boundaries: 0, the end of each character, ... the text's size.
std::vector<std::size_t> graphemeBoundaries(std::string_view text);
// The same, ending `extra` boundaries past the first one at or after byte `offset` (at the text's
// size when it ends sooner): what a window around a place needs, without reading the whole text.
std::vector<std::size_t> graphemeBoundaries(std::string_view text, std::size_t offset, std::size_t extra);
// The characters themselves, in order.
std::vector<std::string> graphemes(std::string_view text);
// The first `count` characters (all of them when there are fewer).
std::string graphemePrefix(std::string_view text, std::size_t count);

// Length in UTF-16 code units, and conversions between UTF-16 offsets and byte offsets.
std::size_t utf16Length(std::string_view text);
std::size_t byteOffsetForUtf16(std::string_view text, std::size_t utf16Offset);
std::size_t utf16OffsetForByte(std::string_view text, std::size_t byteOffset);

std::string toLower(std::string_view text);  // locale-independent full lower-casing
std::string toUpper(std::string_view text);
std::string caseFolded(std::string_view text);  // for case-insensitive comparison
// Case-folded with the diacritics removed (no locale): "Café" and "CAFE" fold alike. For search.
std::string foldedForSearch(std::string_view text);
// The same, with where each folded byte came from: `sourceOffsets[k]` is the byte offset in
// `text` of the character that folded byte k was made from; one more entry holds text.size().
std::string foldedForSearch(std::string_view text, std::vector<std::size_t>& sourceOffsets);
std::string nfc(std::string_view text);

// Replaces invalid UTF-8 sequences with U+FFFD.
std::string sanitizedUtf8(std::string_view text);

// Appends one scalar as UTF-8 (nothing for a value that is not a scalar).
void appendUtf8(std::string& out, char32_t c);

std::string nfkc(std::string_view text);
std::string nfkd(std::string_view text);  // compatibility decomposition
// The text with its combining marks removed (no case folding, no locale): "Zoë" -> "Zoe".
std::string withoutDiacritics(std::string_view text);

// The Unicode scalars of a UTF-8 text; an invalid sequence reads as U+FFFD.
std::u32string scalars(std::string_view text);
// The same, each with the byte offset and length of its UTF-8 sequence in `text`.
struct ScalarAt {
  std::size_t offset = 0;
  std::size_t length = 0;
  char32_t scalar = 0;
};
std::vector<ScalarAt> scalarsWithOffsets(std::string_view text);
// Whether the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool isValidUtf8(std::string_view text);

// Classes of one scalar by its general category (and, for white space, its property).
bool isLetter(char32_t c);        // L*
bool isMark(char32_t c);          // M*
bool isNumber(char32_t c);        // N*
bool isDecimalDigit(char32_t c);  // Nd
bool isPunctuation(char32_t c);   // P*
bool isControl(char32_t c);       // Cc and Cf
bool isSpaceSeparator(char32_t c);  // Zs
bool isWhiteSpace(char32_t c);    // the White_Space property, line breaks included
bool isAlphanumeric(char32_t c);  // L*, M* and N*
bool isMathSymbol(char32_t c);    // Sm
bool isCurrencySymbol(char32_t c);  // Sc
bool isUppercase(char32_t c);     // the Uppercase property
bool isLowercase(char32_t c);     // the Lowercase property

}  // namespace quillory::text
