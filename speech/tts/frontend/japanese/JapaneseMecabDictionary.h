#pragma once
// The four files of a compiled MeCab dictionary ("sys.dic", "unk.dic", "char.bin",
// "matrix.bin"), mapped read-only and read in place: lexicon lookups through the double array,
// feature strings, character categories and connection costs. Every section is checked to lie
// inside its file when the files are opened, and every read stays inside them afterwards.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/MappedFile.h"

namespace sonwick {

class JapaneseMecabDictionary {
 public:
  using Bytes = std::span<const std::uint8_t>;

  struct Entry {
    std::int64_t byteLength = 0;
    std::int64_t leftID = 0;
    std::int64_t rightID = 0;
    std::int64_t cost = 0;
    std::int64_t featureOffset = 0;
    bool operator==(const Entry&) const = default;
  };

  struct CharInfo {
    std::uint32_t type = 0;         // bit k: the character belongs to category k
    std::uint32_t defaultType = 0;  // its own category
    std::uint32_t length = 0;       // longest unknown word to propose, in characters
    bool group = false;             // propose the whole run of the category as one word
    bool invoke = false;            // propose unknown words even beside lexicon entries
    bool operator==(const CharInfo&) const = default;
  };

  class Lexicon {
   public:
    // Maps and checks "sys.dic" or "unk.dic"; the file's name goes into the messages.
    explicit Lexicon(const std::filesystem::path& path);

    struct Unit {
      std::int32_t base = 0;
      std::uint32_t check = 0;
    };
    struct Match {
      std::int64_t value = 0;
      std::int64_t length = 0;
    };

    // Every entry whose key is a prefix of bytes[start, length), shorter keys first.
    std::vector<Entry> lookup(const std::uint8_t* bytes, std::size_t length, std::size_t start) const;
    // The same, appended to `out` (the tokenizer reuses one list for every position).
    void lookup(const std::uint8_t* bytes, std::size_t length, std::size_t start, std::vector<Entry>& out) const;
    std::vector<Entry> exactMatch(std::string_view key) const;
    // The first three comma fields of an entry's feature string; a third field "*" reads empty.
    std::array<std::string, 3> feature(std::int64_t featureOffset) const;

    Unit unit(std::uint64_t index) const {
      const std::uint64_t at = 72 + 8 * index;
      return {static_cast<std::int32_t>(readU32(data_, at)), readU32(data_, at + 4)};
    }
    Entry entry(std::uint64_t index) const;  // byteLength left 0
    std::vector<Match> commonPrefixSearch(const std::uint8_t* bytes, std::size_t length, std::size_t start) const;

    std::uint32_t leftSize() const { return leftSize_; }
    std::uint32_t rightSize() const { return rightSize_; }
    std::uint64_t tokenCount() const { return tokenCount_; }

   private:
    template <typename Emit>
    void forEachPrefix(const std::uint8_t* bytes, std::size_t length, std::size_t start, Emit&& emit) const;

    quillory::files::MappedFile file_;
    Bytes data_;
    std::uint64_t dartsUnits_ = 0;
    std::uint64_t tokensOffset_ = 0;
    std::uint64_t tokenCount_ = 0;
    std::uint64_t featuresOffset_ = 0;
    std::uint64_t featuresLength_ = 0;
    std::uint32_t leftSize_ = 0;
    std::uint32_t rightSize_ = 0;
  };

  // Opens the four files of `directory`, stopping at the first error.
  explicit JapaneseMecabDictionary(const std::filesystem::path& directory);

  // Checks one downloaded Japanese asset file by its name; throws what the checks below throw.
  static void validateAssetFile(std::string_view name, const std::filesystem::path& path);
  static void validateHeader(Bytes data, std::string_view name) { validateHeader(data, data.size(), name); }
  static void validateCharBin(Bytes data) { validateCharBin(data, data.size()); }
  static void validateMatrix(Bytes data) { validateMatrix(data, data.size()); }
  // The same checks on the first bytes of a file of `fileSize` bytes (as many as the header holds).
  static void validateHeader(Bytes head, std::uint64_t fileSize, std::string_view name);
  static void validateCharBin(Bytes head, std::uint64_t fileSize);
  static void validateMatrix(Bytes head, std::uint64_t fileSize);

  // Code points from U+FFFF on read as code point 0.
  CharInfo charInfo(std::uint32_t codePoint) const {
    const std::uint32_t word = readU32(charData_, charMapOffset_ + 4 * std::uint64_t{codePoint >= 0xffff ? 0 : codePoint});
    return {word & 0x3ffff, (word >> 18) & 0xff, (word >> 26) & 0xf, ((word >> 30) & 1) != 0, ((word >> 31) & 1) != 0};
  }
  // 0 outside the matrix.
  std::int64_t connectionCost(std::int64_t rightID, std::int64_t leftID) const {
    if (rightID < 0 || leftID < 0 || rightID >= leftSize_ || leftID >= rightSize_) return 0;
    return static_cast<std::int16_t>(readU16(matrix_, 4 + 2 * static_cast<std::uint64_t>(rightID + std::int64_t{leftSize_} * leftID)));
  }

  // Little-endian integers of the files (the compiler makes one load of each); the callers keep
  // `at` inside the bytes.
  static std::uint32_t readU32(Bytes data, std::uint64_t at) {
    const std::uint8_t* p = data.data() + at;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
  }
  static std::uint16_t readU16(Bytes data, std::uint64_t at) {
    const std::uint8_t* p = data.data() + at;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }

  const Lexicon& system() const { return system_; }
  const Lexicon& unknown() const { return unknown_; }
  const std::vector<std::string>& categoryNames() const { return categoryNames_; }
  std::uint32_t leftSize() const { return leftSize_; }
  std::uint32_t rightSize() const { return rightSize_; }

 private:
  Lexicon system_;
  Lexicon unknown_;
  quillory::files::MappedFile charFile_;
  Bytes charData_;
  std::vector<std::string> categoryNames_;
  std::uint64_t charMapOffset_ = 0;
  quillory::files::MappedFile matrixFile_;
  Bytes matrix_;
  std::uint32_t leftSize_ = 0;
  std::uint32_t rightSize_ = 0;
};

}  // namespace sonwick
