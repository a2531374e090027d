/*
 * Reads release notes in one pass over their lines and sets a bold opening apart from a block's
 * text. Plain lines wait in a pending list, which becomes one paragraph when a blank line, a
 * heading, a bullet or the end of the text arrives. Headings and bullets go straight into the
 * result, so the last bullet can still grow there. The splitting works on one block's finished
 * text and shares no state with the parser.
 */
#include "app/updater/NoteBlock.h"

namespace quillory {

namespace {

// Without spaces and tabs at both ends.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::vector<NoteBlock> NoteBlock::parse(std::string_view notes) {
  std::vector<NoteBlock> blocks;
  std::vector<std::string_view> pending;
  auto flush = [&] {
    if (pending.empty()) return;
    std::string joined;
    for (std::string_view line : pending) {
      if (!joined.empty()) joined += ' ';
      joined += line;
    }
    blocks.push_back({Kind::paragraph, std::move(joined)});
    pending.clear();
  };
  std::size_t start = 0;
  while (start <= notes.size()) {
    // Without a further line feed `find` gives npos, which the minimum turns into the text's
    // length; `start` then lands one past it and ends the loop.
    const std::size_t end = std::min(notes.find('\n', start), notes.size());
    std::string_view raw = notes.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = end + 1;
    const std::string_view line = trimmed(raw);
    if (line.empty()) {
      flush();
    } else if (line.front() == '#') {
      flush();
      const auto afterMarks = line.find_first_not_of('#');
      const std::string_view heading = afterMarks == std::string_view::npos ? std::string_view() : line.substr(afterMarks);
      blocks.push_back({Kind::heading, std::string(trimmed(heading))});
    } else if (startsWith(line, "- ") || startsWith(line, "* ")) {
      flush();
      blocks.push_back({Kind::bullet, std::string(line.substr(2))});
    } else if (raw.front() == ' ' && !blocks.empty() && blocks.back().kind == Kind::bullet && pending.empty()) {
      // The indent is looked up in `raw` because `line` has lost it. Pending lines mean a
      // paragraph has begun since the bullet, so the line belongs to that instead.
      blocks.back().text += ' ';
      blocks.back().text += line;
    } else {
      pending.push_back(line);
    }
  }
  flush();
  return blocks;
}

std::pair<std::optional<std::string>, std::string> NoteBlock::splitLead(const std::string& text) {
  const std::pair<std::optional<std::string>, std::string> none{std::nullopt, text};
  if (!startsWith(text, "**")) return none;
  const auto close = text.find("**", 2);
  if (close == std::string::npos) return none;
  std::string lead(trimmed(std::string_view(text).substr(2, close - 2)));
  std::string_view rest = trimmed(std::string_view(text).substr(close + 2));
  // Such a mark after the closing asterisks means the bold words are part of a sentence, so
  // "**Bold**, then more" stays whole. A full stop there is dropped and the lead-in kept.
  if (!rest.empty() && (rest.front() == ',' || rest.front() == ';' || rest.front() == ':')) return none;
  if (!rest.empty() && rest.front() == '.') rest = trimmed(rest.substr(1));
  if (!lead.empty() && (lead.back() == '.' || lead.back() == ':')) lead.pop_back();
  if (lead.empty()) return none;
  return {lead, std::string(rest)};
}

}  // namespace quillory
