#include "textnorm/core/Pretoken.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm {
namespace {

// Beside the ASCII marks, the quotation marks of English, German, Spanish and French typography
// ("“”", "„“", "»«", "«»", "‹›", "‚‘"), the Spanish opening "¡" and "¿" and the ellipsis sign
// "…": a mark glued to a word is no part of it.
constexpr std::u32string_view kEdgeMarks =
    U"!\"(),.:;?[]`{}\u00A1\u00AB\u00BB\u00BF\u2018\u201A\u201C\u201D\u201E\u2026\u2032\u2033\u2039\u203A";
constexpr std::u32string_view kInnerMarks = U"!'()?[]{}\u00A7\u2013\u2014";

bool isEdge(char32_t c) { return kEdgeMarks.find(c) != std::u32string_view::npos; }
bool isInner(char32_t c) { return kInnerMarks.find(c) != std::u32string_view::npos; }

// The typographic apostrophe inside a word ("j’ai") parts it as "'" does; at a word's edge it is a
// quote or a year written short ("’99") and stays with the word.
bool isInnerAt(std::u32string_view w, std::size_t i) {
  return isInner(w[i]) || (w[i] == U'\u2019' && i > 0 && i + 1 < w.size() && quillory::text::isLetter(w[i - 1]) &&
                           quillory::text::isLetter(w[i + 1]));
}

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) quillory::text::appendUtf8(out, c);
  return out;
}

}  // namespace

std::vector<Pretoken> pretokenize(std::string_view text) {
  std::vector<Pretoken> tokens;
  bool firstWord = true;
  // Whether a word before opened a quote with "‘" that no "’" has closed yet.
  bool quoteOpen = false;
  for (const auto word : quillory::text::splitAtWhiteSpace(text)) {
    const std::u32string w = quillory::text::scalars(word);
    if (w.empty()) continue;
    bool firstOfWord = true;
    const auto add = [&](std::u32string_view piece) {
      tokens.push_back({utf8(piece), firstOfWord && !firstWord ? " " : ""});
      firstOfWord = false;
    };
    std::size_t begin = static_cast<std::size_t>(std::find_if_not(w.begin(), w.end(), isEdge) - w.begin());
    std::size_t end = w.size();
    if (begin == end) {
      for (std::size_t i = 0; i < w.size(); ++i) add(std::u32string_view(w).substr(i, 1));
    } else {
      while (end > begin && isEdge(w[end - 1])) --end;
      // A typographic quote closed by "’" ("‘5’", "’5’", "‘five dollars’" over two words): the
      // closing mark is a mark of its own, and so is an opening "’", which alone begins a year
      // written short ("’99"). Without a "‘" open before it, a "’" that ends a word is its
      // apostrophe ("the students’").
      const bool openedHere = std::find(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(begin), U'\u2018') !=
                              w.begin() + static_cast<std::ptrdiff_t>(begin);
      const bool opened = openedHere || quoteOpen;
      if (end > begin + 1 && w[end - 1] == U'\u2019' && (opened || (w[begin] == U'\u2019' && end > begin + 2))) {
        if (!opened) ++begin;
        --end;
        while (end > begin && isEdge(w[end - 1])) --end;
        quoteOpen = false;
      } else if (openedHere) {
        quoteOpen = true;
      }
      for (std::size_t i = 0; i < begin; ++i) add(std::u32string_view(w).substr(i, 1));
      std::size_t run = begin;
      for (std::size_t i = begin; i < end; ++i) {
        if (!isInnerAt(w, i)) continue;
        if (i > run) add(std::u32string_view(w).substr(run, i - run));
        add(std::u32string_view(w).substr(i, 1));
        run = i + 1;
      }
      if (end > run) add(std::u32string_view(w).substr(run, end - run));
      for (std::size_t i = end; i < w.size(); ++i) add(std::u32string_view(w).substr(i, 1));
    }
    firstWord = false;
  }
  return tokens;
}

bool is_apostrophe(const Pretoken& token) { return token.text == "'" || token.text == "\u2019"; }

std::string join_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  std::string out = tokens[start].text;
  for (std::size_t i = start + 1; i < end; ++i) out += tokens[i].separator + tokens[i].text;
  return out;
}

void push_with_separator(std::string& output, std::string_view separator, std::string_view piece) {
  if (!separator.empty()) {
    output += separator;
    output += piece;
    return;
  }
  if (!output.empty() && !piece.empty()) {
    const char first = piece.front();
    const bool alnum = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
    const bool afterClosing = std::string_view("!)?]}").find(output.back()) != std::string_view::npos ||
                              (output.size() >= 3 && output.compare(output.size() - 3, 3, "\xE2\x80\x93") == 0);
    if (alnum && afterClosing) output += ' ';
  }
  output += piece;
}

}  // namespace textnorm
