#include "speech/vocabulary/ARPALanguageModel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "speech/runtime/AppLogger.h"

namespace sonwick {
namespace {

const AppLogger& logger() {
  static const AppLogger instance("ARPALanguageModel");
  return instance;
}

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  while (i < s.size()) {
    const unsigned char c = b[i];
    std::size_t len;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

// A C-locale float: the whole field must be a number, with no leading white space.
std::optional<float> parseFloat(std::string_view field) {
  if (field.empty()) return std::nullopt;
  float value = 0;
  const char* begin = field.data();
  const char* end = begin + field.size();
  if (*begin == '+') ++begin;  // strtof accepts a leading plus; from_chars does not
  if (begin == end) return std::nullopt;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range) {
    // strtof saturates to infinity or flushes to zero; keep that reading of the field.
    const std::string copy(field);
    char* stop = nullptr;
    errno = 0;
    const float wide = std::strtof(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size()) return std::nullopt;
    return wide;
  }
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Splits at runs of spaces and tabs.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
}

// Reads a file in chunks and hands out its lines, trimmed. A line that is not valid UTF-8 is
// reported as such rather than ending the input, so that one bad line cannot cut a model short.
class ARPALineReader {
 public:
  // A folder opens but cannot be read: it counts as a file that cannot be opened, not as an
  // empty model.
  explicit ARPALineReader(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~ARPALineReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  ARPALineReader(const ARPALineReader&) = delete;
  ARPALineReader& operator=(const ARPALineReader&) = delete;

  bool opened() const { return fd_ >= 0; }

  // The file's length in bytes; 0 when it cannot be told.
  std::size_t length() const {
    struct stat info {};
    return fd_ >= 0 && ::fstat(fd_, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  }

  enum class Result { line, invalid, end };

  // `line` stays valid until the next call.
  Result readLine(std::string_view& line) {
    for (;;) {
      const std::size_t lf = buffer_.find('\n', start_);
      if (lf != std::string::npos) {
        const std::string_view raw(buffer_.data() + start_, lf - start_);
        start_ = lf + 1;
        return finish(raw, line);
      }
      if (eof_) {
        if (start_ >= buffer_.size()) return Result::end;
        const std::string_view raw(buffer_.data() + start_, buffer_.size() - start_);
        start_ = buffer_.size();
        return finish(raw, line);
      }
      fill();
    }
  }

 private:
  static constexpr std::size_t chunkSize = 65536;

  static Result finish(std::string_view raw, std::string_view& line) {
    if (!validUtf8(raw)) {
      line = raw;
      return Result::invalid;
    }
    line = trim(raw);
    return Result::line;
  }

  void fill() {
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + chunkSize);
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data() + old, chunkSize);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      eof_ = true;
      got = 0;
    }
    buffer_.resize(old + static_cast<std::size_t>(got));
  }

  int fd_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool eof_ = false;
};

// The most entries a file of `bytes` can hold: each takes a line of at least a value, a blank and
// a word ("0 a") and its line break. The counts a header declares size the tables only up to
// this, so a short file declaring millions of entries sets nothing aside for them.
std::size_t entriesThatFit(std::size_t bytes) { return bytes / 4 + 1; }

}  // namespace

ARPALanguageModel ARPALanguageModel::load(const std::filesystem::path& file) {
  ARPALineReader reader(file);
  if (!reader.opened()) throw ARPAError::cannotOpen(file.string());

  ARPALanguageModel model;
  const std::size_t mostEntries = entriesThatFit(reader.length());
  std::string section;
  std::size_t bigramHint = 0;
  std::vector<std::string_view> fields;
  std::string_view line;
  for (;;) {
    const auto result = reader.readLine(line);
    if (result == ARPALineReader::Result::end) break;
    if (result == ARPALineReader::Result::invalid) {
      logger().warning("Skipping malformed ARPA line: " + std::string(line.size() > 200 ? line.substr(0, 200) : line));
      continue;
    }
    if (line.empty() || line.starts_with("\\data\\")) continue;
    if (line == "\\end\\") break;
    if (line.front() == '\\') {
      section = line;
      continue;
    }
    if (line.starts_with("ngram ")) {
      // The counts size the tables, no larger than the file can fill; entries are still read from
      // the sections themselves.
      std::size_t order = 0, count = 0;
      if (std::sscanf(std::string(line).c_str(), "ngram %zu=%zu", &order, &count) == 2) {
        count = std::min(count, mostEntries);
        if (order == 1) model.unigrams.reserve(count);
        if (order == 2) bigramHint = count;
      }
      continue;
    }
    splitFields(line, fields);
    const auto logProb = parseFloat(fields.front());
    if (!logProb) {
      logger().warning("Skipping malformed ARPA line: " + std::string(line));
      continue;
    }
    const auto backoffAt = [&](std::size_t index) {
      if (fields.size() <= index) return 0.0f;
      const auto value = parseFloat(fields[index]);
      return value ? *value * log10ToNat : 0.0f;
    };
    const Entry entry{*logProb * log10ToNat, 0};
    if (section == "\\1-grams:" && fields.size() >= 2) {
      model.unigrams.insert_or_assign(std::string(fields[1]), Entry{entry.logProb, backoffAt(2)});
    } else if (section == "\\2-grams:" && fields.size() >= 3) {
      auto it = model.bigrams.find(fields[1]);
      if (it == model.bigrams.end()) {
        if (model.bigrams.empty() && bigramHint > 0) model.bigrams.reserve(std::min(bigramHint, model.unigrams.size() + 1));
        it = model.bigrams.emplace(std::string(fields[1]), WordMap<Entry>{}).first;
        it->second.reserve(8);
      }
      it->second.insert_or_assign(std::string(fields[2]), Entry{entry.logProb, backoffAt(3)});
    }
  }
  return model;
}

float ARPALanguageModel::score(std::string_view word, std::optional<std::string_view> prev) const {
  float backoff = 0;
  if (prev) {
    if (const auto outer = bigrams.find(*prev); outer != bigrams.end()) {
      if (const auto inner = outer->second.find(word); inner != outer->second.end()) return inner->second.logProb;
    }
    if (const auto p = unigrams.find(*prev); p != unigrams.end()) backoff = p->second.backoff;
  }
  const auto w = unigrams.find(word);
  return backoff + (w != unigrams.end() ? w->second.logProb : unkLogProb);
}

}  // namespace sonwick
