/*
 * Converts recognition results to and from JSON and joins token pieces into timed words. Writing
 * goes through ordered objects, so keys come out in the order they are assigned. Reading goes
 * through the require and optional helpers, which throw json::DecodeError; nothing here catches
 * it, so one bad nested element fails the whole result. The word grouping is separate from the
 * JSON code and needs its tokens in spoken order.
 */
#include "speech/asr/parakeet/ASRResult.h"

#include "speech/asr/parakeet/AsrConstants.h"

namespace sonwick {
namespace json = quillory::json;

namespace {

// A number with a fraction is refused rather than rounded: a tokenId of 1.5 throws.
std::int64_t requireInteger(const json::Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    throw json::DecodeError("missing or non-integer member \"" + std::string(key) + "\"");
  }
  return it->get<std::int64_t>();
}

// Missing and null both give nullopt, while an empty array gives a present, empty vector, so "not
// run" and "found nothing" stay distinct after a round trip.
std::optional<std::vector<std::string>> optionalStrings(const json::Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw json::DecodeError("member \"" + std::string(key) + "\" is not an array");
  std::vector<std::string> values;
  for (const auto& item : *it) {
    if (!item.is_string()) throw json::DecodeError("member \"" + std::string(key) + "\" holds a non-string");
    values.push_back(item.get<std::string>());
  }
  return values;
}

// Same rules as optionalStrings, with each element decoded by T::fromJson, whose exception passes
// straight through.
template <class T>
std::optional<std::vector<T>> optionalObjects(const json::Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw json::DecodeError("member \"" + std::string(key) + "\" is not an array");
  std::vector<T> values;
  for (const auto& item : *it) values.push_back(T::fromJson(item));
  return values;
}

template <class T>
json::OrderedJson arrayOf(const std::vector<T>& values) {
  // Starting from an explicit array makes an empty vector come out as [], which optionalObjects
  // reads back as present; null would be read as absent.
  json::OrderedJson array = json::OrderedJson::array();
  for (const auto& v : values) array.push_back(v.toJson());
  return array;
}

// Horizontal whitespace at both ends (space, tab and the other blanks; not line breaks).
std::string trimHorizontal(std::string_view text) {
  // For the front, `at` is where the blank must start; for the back, it is the offset just past
  // where it must end. Whole UTF-8 sequences are compared, so a multi-byte blank is removed
  // entirely or not at all.
  auto blank = [](std::string_view s, std::size_t at, bool front) -> std::size_t {
    // Returns the byte length of a horizontal blank at the front or back, 0 when none.
    static const std::string_view blanks[] = {" ", "\t", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
                                              "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
                                              "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
                                              "\xE2\x80\x8A", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (auto b : blanks) {
      if (front ? s.substr(at).starts_with(b) : s.substr(0, at).ends_with(b)) return b.size();
    }
    return 0;
  };
  // Offsets are in bytes: a no-break space, "ab" and a space make 5 bytes, begin moves to 2, end
  // to 4, and "ab" remains. If everything is blank, begin reaches end and the result is empty.
  std::size_t begin = 0, end = text.size();
  while (begin < end) {
    const std::size_t n = blank(text.substr(0, end), begin, true);
    if (n == 0) break;
    begin += n;
  }
  while (end > begin) {
    const std::size_t n = blank(text, end, false);
    if (n == 0) break;
    end -= n;
  }
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

json::OrderedJson TokenTiming::toJson() const {
  json::OrderedJson j;
  j["token"] = token;
  j["tokenId"] = tokenId;
  j["startTime"] = startTime;
  j["endTime"] = endTime;
  j["confidence"] = confidence;
  return j;
}

TokenTiming TokenTiming::fromJson(const json::Json& j) {
  // The cast is required because braces do not allow a double to narrow to float implicitly.
  return {json::requireString(j, "token"), requireInteger(j, "tokenId"), json::requireNumber(j, "startTime"),
          json::requireNumber(j, "endTime"), static_cast<float>(json::requireNumber(j, "confidence"))};
}

json::OrderedJson WordTiming::toJson() const {
  json::OrderedJson j;
  j["word"] = word;
  j["startTime"] = startTime;
  j["endTime"] = endTime;
  return j;
}

WordTiming WordTiming::fromJson(const json::Json& j) {
  return {json::requireString(j, "word"), json::requireNumber(j, "startTime"), json::requireNumber(j, "endTime")};
}

float ASRResult::rtfx() const { return static_cast<float>(duration) / static_cast<float>(processingTime); }

// All three term lists are replaced, so passing nullopt clears the old one. The token timings are
// kept and still describe the decoded tokens, not newText.
ASRResult ASRResult::withRescoring(std::string newText, std::optional<std::vector<std::string>> detected,
                                   std::optional<std::vector<std::string>> applied,
                                   std::optional<std::vector<VocabularyRescoringResult>> replacements) const {
  ASRResult copy = *this;
  copy.text = std::move(newText);
  copy.ctcDetectedTerms = std::move(detected);
  copy.ctcAppliedTerms = std::move(applied);
  copy.ctcReplacements = std::move(replacements);
  return copy;
}

json::OrderedJson ASRResult::toJson() const {
  json::OrderedJson j;
  j["text"] = text;
  j["confidence"] = confidence;
  j["duration"] = duration;
  j["processingTime"] = processingTime;
  if (tokenTimings) j["tokenTimings"] = arrayOf(*tokenTimings);
  if (performanceMetrics) j["performanceMetrics"] = performanceMetrics->toJson();
  if (ctcDetectedTerms) j["ctcDetectedTerms"] = *ctcDetectedTerms;
  if (ctcAppliedTerms) j["ctcAppliedTerms"] = *ctcAppliedTerms;
  if (ctcReplacements) j["ctcReplacements"] = arrayOf(*ctcReplacements);
  return j;
}

ASRResult ASRResult::fromJson(const json::Json& j) {
  ASRResult r;
  r.text = json::requireString(j, "text");
  r.confidence = static_cast<float>(json::requireNumber(j, "confidence"));
  r.duration = json::requireNumber(j, "duration");
  r.processingTime = json::requireNumber(j, "processingTime");
  r.tokenTimings = optionalObjects<TokenTiming>(j, "tokenTimings");
  // An explicit null counts as absent here too, as in the list helpers.
  if (auto it = j.find("performanceMetrics"); it != j.end() && !it->is_null()) {
    r.performanceMetrics = ASRPerformanceMetrics::fromJson(*it);
  }
  r.ctcDetectedTerms = optionalStrings(j, "ctcDetectedTerms");
  r.ctcAppliedTerms = optionalStrings(j, "ctcAppliedTerms");
  r.ctcReplacements = optionalObjects<VocabularyRescoringResult>(j, "ctcReplacements");
  return r;
}

// `open` collects the current word until a marked piece or the end of the input closes it. With a
// mark on "ab" (0.0 to 0.2) and "ef" (0.4 to 0.6) and none on "cd" (0.2 to 0.3), the result is
// "abcd" from 0.0 to 0.3 and "ef" from 0.4 to 0.6.
std::vector<WordTiming> buildWordTimings(const std::vector<TokenTiming>& tokens) {
  const std::string_view mark = ASRConstants::sentencePieceWordBoundary;
  std::vector<WordTiming> words;
  std::string open;
  double start = 0, end = 0;
  // Words that trim to nothing are dropped. `open` is not reset here; the caller overwrites it or
  // is finished.
  auto close = [&] {
    std::string trimmed = trimHorizontal(open);
    if (!trimmed.empty()) words.push_back({std::move(trimmed), start, end});
  };
  for (const auto& t : tokens) {
    const std::string_view piece = t.token;
    // Skipped before the times are touched, so a special token inside a word cannot stretch it.
    if (piece.empty() || piece == "<blank>" || piece == "<pad>" || piece == "<unk>") continue;
    const bool marked = piece.starts_with(mark) || piece.starts_with(' ');
    // An empty `open` means no text has been collected: either this is the first piece, or the
    // last one was a lone mark. The piece then starts the word with its own start time, even
    // without a mark.
    if (marked || open.empty()) {
      close();
      std::string_view rest = piece;
      if (rest.starts_with(mark)) {
        rest.remove_prefix(mark.size());
      } else if (rest.starts_with(' ')) {
        rest.remove_prefix(1);
      }
      open = std::string(rest);
      start = t.startTime;
      end = t.endTime;
    } else {
      open += piece;
      end = t.endTime;
    }
  }
  // No later mark closes the last word, so it has to be closed here.
  close();
  return words;
}

}  // namespace sonwick
