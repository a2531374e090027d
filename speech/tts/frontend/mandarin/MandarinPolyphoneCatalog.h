#pragma once
// The polyphone model's classes: every polyphonic character of "POLYPHONIC_CHARS.txt" with the
// readings (standard Zhuyin with tone marks) it may take. A label's number is its position in
// code-point order, which is what the model's outputs mean.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonwick {

struct MandarinPolyphoneCatalog {
  class LoadError : public std::runtime_error {
   public:
    // "POLYPHONIC_CHARS.txt parse error: " + message
    explicit LoadError(const std::string& message);
    const std::string& message() const { return message_; }

   private:
    std::string message_;
  };

  std::vector<std::string> chars;   // sorted by code points
  std::vector<std::string> labels;  // sorted by code points
  std::unordered_map<std::string, std::vector<int>> candidatesByChar;  // in file order
  std::unordered_map<std::string, int> charIndex;

  // Lines of "<character><spaces or tabs><reading>", comments after "#"; LF, CR or CR LF.
  static MandarinPolyphoneCatalog parse(std::string_view text);
  // Throws std::system_error when the file cannot be read or is not UTF-8.
  static MandarinPolyphoneCatalog load(const std::filesystem::path& file);

  const std::vector<int>* candidates(const std::string& character) const;
  std::optional<std::string> bopomofo(int label) const;
  std::optional<std::string> bopomofoDigitForm(int label) const;

  // The reading with its tone as a trailing digit: a final mark ˊ ˇ ˋ ˙ becomes 2 3 4 5, a final
  // digit 1 to 5 stays, anything else gains a 1; the empty text stays empty.
  static std::string toneDigitForm(std::string_view reading);
};

}  // namespace sonwick
