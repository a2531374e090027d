#pragma once
// Pure text functions around a rewrite request: the user message of a typed or spoken request,
// the clean-up of a model reply (code fence, wrapper tags, quotes the source did not have), the
// form two texts are compared in to tell an unchanged result, and the word-level comparison the
// result panel shows. No state; any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::commandtext {

struct Segment {
  enum class Kind { same, removed, added };
  Kind kind = Kind::same;
  std::string text;  // never empty in a diff
  bool operator==(const Segment&) const = default;
};

// "<request>\n" + the trimmed instruction + "\n</request>\n\n<text>\n" + text +
// "\n</text>\n\nReply with the edited text only."
std::string envelope(std::string_view text, std::string_view instruction);
// The reply without a leading code fence, a "<text>" or "<result>" wrapper, or one pair of
// quotes around it that the source itself did not have.
std::string stripEnvelope(std::string_view reply, std::string_view source);
// Lower-cased, white space runs collapsed to one space, trimmed.
std::string comparisonKey(std::string_view text);
// Maximal runs of white space and of other characters; joined they give the text back.
std::vector<std::string> tokenize(std::string_view text);
// A diff of the words and white space of two texts. When n × m tokens exceed limit², no table is
// built: the whole old text removed, then the whole new text added. Limits above 65535 count as
// 65535.
std::vector<Segment> wordDiff(std::string_view oldText, std::string_view newText, std::int64_t limit);
// The number of runs of non-white-space characters.
int wordCount(std::string_view text);
// Appends to the last segment when it has the same kind, else adds a segment.
void appendSegment(Segment::Kind kind, std::string_view text, std::vector<Segment>& segments);

// The limit the result panel compares with.
inline constexpr std::int64_t kDiffLimit = 1600;

}  // namespace quillory::commandtext
