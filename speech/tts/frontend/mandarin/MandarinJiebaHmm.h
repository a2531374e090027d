#pragma once
// Cuts a run of Chinese characters into words with a four-state hidden Markov model over
// characters (each one the begin, middle or end of a word, or a word of its own), decoded by
// Viterbi. The tables are three small binary files of the Mandarin assets.
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace sonwick {

enum class JiebaHmmState { begin = 0, middle = 1, end = 2, single = 3 };

// A raw value's state; nothing outside 0 to 3.
std::optional<JiebaHmmState> jiebaHmmState(int rawValue);

struct MandarinJiebaHmmTables {
  using Row = std::array<double, 4>;  // one value per state, in the order of JiebaHmmState

  // A table file that does not hold what its format says.
  class LoadError : public std::runtime_error {
   public:
    enum class Kind { truncated, wrongSize };
    static LoadError truncated(std::string detail);
    static LoadError wrongSize(std::string name, std::size_t expected, std::size_t actual);
    Kind kind() const { return kind_; }

   private:
    LoadError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
  };

  // The emission of a character without an entry, in every state.
  static constexpr double unknownCharLogProb = -3.14e38;

  Row start{};
  std::array<Row, 4> trans{};
  std::unordered_map<std::string, Row> emit;  // by character

  // Decodes the three blobs: start exactly 16 bytes, trans 64, emit records of 20 bytes (a code
  // point and four values), values as little-endian 32-bit floats.
  static MandarinJiebaHmmTables decode(std::string_view startData, std::string_view transData,
                                       std::string_view emitData);
  // Reads "jieba_hmm_start.bin", "jieba_hmm_trans.bin" and "jieba_hmm_emit.bin" of `directory`;
  // throws std::system_error for a file that cannot be read, else what decode throws.
  static MandarinJiebaHmmTables load(const std::filesystem::path& directory);
  // The three blobs in the same layout, emit records by ascending code point; values are
  // rounded to the nearest float.
  std::tuple<std::string, std::string, std::string> encoded() const;
};

class MandarinJiebaHmm {
 public:
  explicit MandarinJiebaHmm(MandarinJiebaHmmTables tables) : tables_(std::move(tables)) {}

  // The words of `text`, in order; every character lands in exactly one word.
  std::vector<std::string> segment(std::string_view text) const;

  const MandarinJiebaHmmTables& tables() const { return tables_; }

 private:
  MandarinJiebaHmmTables tables_;
};

}  // namespace sonwick
