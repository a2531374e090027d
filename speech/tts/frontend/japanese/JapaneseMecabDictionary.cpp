/*
 * Opens the four dictionary files, checks their sizes and answers lookups straight from the mapped
 * bytes. The constructor goes through sys.dic, unk.dic, char.bin and matrix.bin in that order,
 * then compares the context counts of both lexicons with the matrix. Headers are read separately
 * from the mapping, and the section offsets taken from them serve every later read. A lookup walks
 * the double array over the key's bytes, unpacks each match into a range of tokens and returns
 * them as entries; an entry's feature offset then leads to its strings.
 */
#include "speech/tts/frontend/japanese/JapaneseMecabDictionary.h"

#include <algorithm>
#include <fstream>

#include "platform/text/Unicode.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace {

constexpr std::size_t kHeaderSize = 72;
constexpr std::uint32_t kVersion = 102;
// One word for each code point from 0 to U+FFFE; charInfo sends the higher ones to word 0, so it
// stays inside the map.
constexpr std::size_t kCharMapWords = 65535;
constexpr std::size_t kCategoryNameSize = 32;

std::uint32_t u32(JapaneseMecabDictionary::Bytes data, std::uint64_t at) { return JapaneseMecabDictionary::readU32(data, at); }
std::uint16_t u16(JapaneseMecabDictionary::Bytes data, std::uint64_t at) { return JapaneseMecabDictionary::readU16(data, at); }
std::int16_t i16(JapaneseMecabDictionary::Bytes data, std::uint64_t at) { return static_cast<std::int16_t>(u16(data, at)); }

[[noreturn]] void notLoaded(std::string message) { throw KokoroAneError::modelNotLoaded(std::move(message)); }

std::string contexts(std::uint64_t left, std::uint64_t right) {
  return std::to_string(left) + "\u00d7" + std::to_string(right);
}

// The first `count` bytes of a file (fewer when it is shorter), read rather than taken from its
// mapping: a mapped page touched at load brings the page cache's whole block (up to 2 MiB) into
// the process's resident memory, where the lookups would bring in only what they read.
std::vector<std::uint8_t> head(const std::filesystem::path& path, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::ifstream file(path, std::ios::binary);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  // A short read sets the stream's fail state, and gcount then tells how many bytes arrived. A
  // file that cannot be opened gives an empty vector, which the checks report as truncated.
  bytes.resize(file ? count : static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return bytes;
}

}  // namespace

void JapaneseMecabDictionary::validateHeader(Bytes data, std::uint64_t fileSize, std::string_view name) {
  const std::string prefix = "MeCab dictionary " + std::string(name);
  // The file size and the header bytes can come from separate reads, so both must cover the header
  // before any field is read.
  if (fileSize < kHeaderSize || data.size() < kHeaderSize) notLoaded(prefix + " is truncated");
  const std::uint32_t version = u32(data, 4);
  if (version != kVersion) notLoaded(prefix + " has version " + std::to_string(version) + ", expected 102");
  const std::uint32_t entries = u32(data, 12), lsize = u32(data, 16), rsize = u32(data, 20);
  const std::uint32_t dsize = u32(data, 24), tsize = u32(data, 28), fsize = u32(data, 32);
  // An array unit takes 8 bytes and a token 16, so these remainders keep the later divisions
  // exact. The test comes before the length check, so a misaligned size is reported as an empty
  // section even if the length is wrong too.
  if (entries == 0 || lsize == 0 || rsize == 0 || dsize == 0 || tsize == 0 || fsize == 0 || dsize % 8 != 0 ||
      tsize % 16 != 0) {
    notLoaded(prefix + " has an empty section");
  }
  // The sum is made in 64 bits because three 32-bit sizes could wrap. Exact equality means the
  // three sections fill the file after the header, with no gap or tail.
  const std::uint64_t expected = kHeaderSize + std::uint64_t{dsize} + tsize + fsize;
  if (fileSize != expected) {
    notLoaded(prefix + " is " + std::to_string(fileSize) + " bytes, header implies " + std::to_string(expected));
  }
}

void JapaneseMecabDictionary::validateCharBin(Bytes data, std::uint64_t fileSize) {
  if (fileSize < 4 || data.size() < 4) notLoaded("MeCab char.bin is truncated");
  const std::uint32_t n = u32(data, 0);
  // The file holds the count, 32 bytes for each name and 4 for each map word; the 64-bit product
  // keeps a huge count from wrapping into a plausible size.
  if (n == 0 || fileSize != kCategoryNameSize * std::uint64_t{n} + 4 + 4 * kCharMapWords) {
    notLoaded("MeCab char.bin is " + std::to_string(fileSize) + " bytes with " + std::to_string(n) + " categories");
  }
}

void JapaneseMecabDictionary::validateMatrix(Bytes data, std::uint64_t fileSize) {
  if (fileSize < 4 || data.size() < 4) notLoaded("MeCab matrix.bin is truncated");
  const std::uint16_t lsize = u16(data, 0), rsize = u16(data, 2);
  if (lsize == 0 || rsize == 0 || fileSize != 4 + 2 * std::uint64_t{lsize} * rsize) {
    notLoaded("MeCab matrix.bin is " + std::to_string(fileSize) + " bytes for " + contexts(lsize, rsize) +
              " contexts");
  }
}

void JapaneseMecabDictionary::validateAssetFile(std::string_view name, const std::filesystem::path& path) {
  // The mapping supplies the size here, and opening it is also what fails for an absent file. The
  // check is chosen by `name`, not by the file name in `path`.
  const quillory::files::MappedFile file(path);
  if (name == "sys.dic" || name == "unk.dic") {
    validateHeader(head(path, kHeaderSize), file.size(), name);
  } else if (name == "char.bin") {
    validateCharBin(head(path, 4), file.size());
  } else if (name == "matrix.bin") {
    validateMatrix(head(path, 4), file.size());
  } else if (file.size() == 0) {
    throw KokoroAneError::modelNotLoaded("Japanese G2P asset " + std::string(name) + " is empty");
  }
}

// data_ is a view of file_'s bytes, so file_ has to be declared, and thus initialized, before it.
JapaneseMecabDictionary::Lexicon::Lexicon(const std::filesystem::path& path) : file_(path), data_(file_.bytes()) {
  const auto header = head(path, kHeaderSize);
  validateHeader(header, data_.size(), path.filename().string());
  leftSize_ = u32(header, 16);
  rightSize_ = u32(header, 20);
  const std::uint64_t dsize = u32(header, 24), tsize = u32(header, 28);
  dartsUnits_ = dsize / 8;
  // The sections lie back to back: array at 72, then tokens, then features. With sizes 8, 16 and 4
  // the tokens start at 80 and the features at 96.
  tokensOffset_ = kHeaderSize + dsize;
  tokenCount_ = tsize / 16;
  featuresOffset_ = tokensOffset_ + tsize;
  featuresLength_ = u32(header, 32);
}

JapaneseMecabDictionary::Entry JapaneseMecabDictionary::Lexicon::entry(std::uint64_t index) const {
  // The caller keeps `index` below tokenCount_, as nothing is checked here. The cost is signed,
  // unlike the two context IDs.
  const std::uint64_t at = tokensOffset_ + 16 * index;
  return {0, u16(data_, at), u16(data_, at + 2), i16(data_, at + 6), u32(data_, at + 8)};
}

// Walks the double array from the root, with `b` as the base of the current state. Byte c leads to
// unit b + c + 1, which belongs to this state only if its check equals b. A key that ends here has
// its value in unit b itself, stored as a negative base: -258 stands for the value 257.
template <typename Emit>
void JapaneseMecabDictionary::Lexicon::forEachPrefix(const std::uint8_t* bytes, std::size_t length, std::size_t start,
                                                     Emit&& emit) const {
  if (dartsUnits_ == 0) return;
  const auto units = static_cast<std::int64_t>(dartsUnits_);
  std::int64_t b = unit(0).base;
  const auto emitAt = [&](std::size_t i) {
    if (b >= 0 && b < units) {
      const Unit u = unit(static_cast<std::uint64_t>(b));
      if (u.check == static_cast<std::uint64_t>(b) && u.base < 0) {
        emit(Match{-std::int64_t{u.base} - 1, static_cast<std::int64_t>(i - start)});
      }
    }
  };
  for (std::size_t i = start; i < length; ++i) {
    // Testing before byte i is consumed makes the match length i - start, and reports shorter keys
    // first.
    emitAt(i);
    // The added 1 keeps slot b free for the end of a key, even when the byte is 0. The sum is
    // 64-bit, so a large base cannot overflow before the range check.
    const std::int64_t p = b + bytes[i] + 1;
    if (p < 0 || p >= units) return;
    const Unit u = unit(static_cast<std::uint64_t>(p));
    if (static_cast<std::int64_t>(u.check) != b) return;
    b = u.base;
    if (b < 0) return;
  }
  // The loop tests only in front of a byte, so a key ending exactly at `length` is found here.
  emitAt(length);
}

std::vector<JapaneseMecabDictionary::Lexicon::Match> JapaneseMecabDictionary::Lexicon::commonPrefixSearch(
    const std::uint8_t* bytes, std::size_t length, std::size_t start) const {
  std::vector<Match> matches;
  forEachPrefix(bytes, length, start, [&](const Match& match) { matches.push_back(match); });
  return matches;
}

std::vector<JapaneseMecabDictionary::Entry> JapaneseMecabDictionary::Lexicon::lookup(const std::uint8_t* bytes,
                                                                                     std::size_t length,
                                                                                     std::size_t start) const {
  std::vector<Entry> entries;
  lookup(bytes, length, start, entries);
  return entries;
}

void JapaneseMecabDictionary::Lexicon::lookup(const std::uint8_t* bytes, std::size_t length, std::size_t start,
                                              std::vector<Entry>& out) const {
  forEachPrefix(bytes, length, start, [&](const Match& match) {
    // The low 8 bits count the tokens sharing this key and the rest is the index of the first: 257
    // is 0x101, one token starting at token 1. The bound on tokenCount_ stops a range that runs
    // past the token section.
    const std::uint64_t count = static_cast<std::uint64_t>(match.value) & 0xff;
    const std::uint64_t first = static_cast<std::uint64_t>(match.value) >> 8;
    for (std::uint64_t t = first; t < first + count && t < tokenCount_; ++t) {
      Entry e = entry(t);
      e.byteLength = match.length;
      out.push_back(e);
    }
  });
}

std::vector<JapaneseMecabDictionary::Entry> JapaneseMecabDictionary::Lexicon::exactMatch(std::string_view key) const {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
  std::vector<Entry> entries = lookup(bytes, key.size(), 0);
  // A lookup also returns shorter keys that begin `key`; only entries covering all of its bytes
  // stay.
  std::erase_if(entries, [&](const Entry& e) { return e.byteLength != static_cast<std::int64_t>(key.size()); });
  return entries;
}

std::array<std::string, 3> JapaneseMecabDictionary::Lexicon::feature(std::int64_t featureOffset) const {
  std::array<std::string, 3> fields;
  // An offset outside the section gives three empty fields, not an error.
  if (featureOffset < 0 || static_cast<std::uint64_t>(featureOffset) >= featuresLength_) return fields;
  const auto* begin = data_.data() + featuresOffset_ + featureOffset;
  const auto* sectionEnd = data_.data() + featuresOffset_ + featuresLength_;
  // The search is bounded by the section, so a last string without a zero byte ends there.
  const auto* end = std::find(begin, sectionEnd, std::uint8_t{0});
  const std::string_view raw(reinterpret_cast<const char*>(begin), end - begin);
  // Nearly every feature is valid UTF-8 and is cut in place: only the others pay for a copy
  // with the replacements.
  std::string sanitized;
  std::string_view text = raw;
  if (!quillory::text::isValidUtf8(raw)) {
    sanitized = quillory::text::sanitizedUtf8(raw);
    text = sanitized;
  }
  std::size_t from = 0;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::size_t comma = text.find(',', from);
    fields[k] = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    // Fields that are absent stay empty, and text after a third comma is ignored.
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  // Only the third field treats "*" as empty; the first two keep it.
  if (fields[2] == "*") fields[2].clear();
  return fields;
}

JapaneseMecabDictionary::JapaneseMecabDictionary(const std::filesystem::path& directory)
    : system_(directory / "sys.dic"), unknown_(directory / "unk.dic"), charFile_(directory / "char.bin") {
  charData_ = charFile_.bytes();
  const auto charHead = head(directory / "char.bin", 4);
  validateCharBin(charHead, charData_.size());
  // The category names are read, like the headers, without touching the mapping.
  const std::uint32_t n = u32(charHead, 0);
  const auto names = head(directory / "char.bin", 4 + kCategoryNameSize * std::size_t{n});
  // This is a second read of the file, so its length is checked again before pointers into it are
  // formed.
  if (names.size() != 4 + kCategoryNameSize * std::size_t{n}) notLoaded("MeCab char.bin is truncated");
  for (std::uint32_t k = 0; k < n; ++k) {
    const auto* name = reinterpret_cast<const char*>(names.data() + 4 + kCategoryNameSize * k);
    const std::string_view padded(name, kCategoryNameSize);
    // Names are padded with zeros; one that fills all 32 bytes has none, and is then taken whole.
    categoryNames_.push_back(quillory::text::sanitizedUtf8(padded.substr(0, padded.find('\0'))));
  }
  charMapOffset_ = 4 + kCategoryNameSize * std::uint64_t{n};
  matrixFile_ = quillory::files::MappedFile(directory / "matrix.bin");
  matrix_ = matrixFile_.bytes();
  const auto matrixHead = head(directory / "matrix.bin", 4);
  validateMatrix(matrixHead, matrix_.size());
  leftSize_ = u16(matrixHead, 0);
  rightSize_ = u16(matrixHead, 2);
  for (const Lexicon* lexicon : {&system_, &unknown_}) {
    // connectionCost turns a pair of context IDs into an offset using the matrix's own sizes, so a
    // lexicon built for other sizes would silently get wrong costs.
    if (lexicon->leftSize() != leftSize_ || lexicon->rightSize() != rightSize_) {
      notLoaded("MeCab dictionary contexts " + contexts(lexicon->leftSize(), lexicon->rightSize()) +
                " do not match matrix.bin " + contexts(leftSize_, rightSize_));
    }
  }
}

}  // namespace sonwick
