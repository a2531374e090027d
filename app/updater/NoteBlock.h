#pragma once
// Release notes as the feed writes them, a small line-based subset of Markdown, turned into the
// blocks the notes views lay out: headings ("#"), bullets ("- " or "* ", with lines indented by a
// space continuing them) and paragraphs (other runs of lines, joined by single spaces). A block's
// text can open with a bold lead-in ("**Faster start.** The rest"), which `splitLead` sets apart.
// Nothing else of Markdown is interpreted. Plain values, usable from any thread.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillory {

struct NoteBlock {
  enum class Kind { heading, bullet, paragraph };
  Kind kind = Kind::paragraph;
  std::string text;
  bool operator==(const NoteBlock&) const = default;

  // Never fails; a blank text gives no blocks. Lines end at a line feed, with or without a
  // carriage return before it.
  static std::vector<NoteBlock> parse(std::string_view notes);
  // (lead-in, body); no lead-in when the text does not open with one.
  static std::pair<std::optional<std::string>, std::string> splitLead(const std::string& text);
};

}  // namespace quillory
