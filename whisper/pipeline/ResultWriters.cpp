/*
 * Turns a transcription result into the text of a JSON, SubRip or WebVTT file and stores it in the
 * writer's folder. The two subtitle writers pass a cue formatter to one shared walk over segments
 * and words, then hand the finished text to the atomic helper. The JSON writer checks the numbers
 * first and writes through its own stream. Errors raised while checking, encoding to JSON or
 * storing are caught and come back inside the WriteResult.
 */
#include "whisper/pipeline/ResultWriters.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/files/AtomicFile.h"
#include "whisper/core/Logging.h"

namespace murmel {

namespace fs = std::filesystem;

namespace {

// A relative folder is resolved against the current directory, since the URL needs a full path.
std::string fileUrl(const fs::path& target) { return "file://" + fs::absolute(target).string(); }

// The cues of a result: one per word of segments with words, else one per segment.
template <class Cue>
std::string cues(const TranscriptionResult& result, Cue cue) {
  std::string text;
  // The number runs on across segments: a segment with two words and then one without words give
  // cues 1, 2 and 3.
  long long index = 1;
  for (const auto& segment : result.segments()) {
    // An empty word list counts as no words, so the segment still gets a cue with its own text.
    if (segment.words && !segment.words->empty()) {
      for (const auto& word : *segment.words) text += cue(index++, word.start, word.end, word.word);
    } else {
      text += cue(index++, segment.start, segment.end, segment.text);
    }
  }
  return text;
}

// JSON has no form for infinities and NaN: a result holding one cannot be encoded.
void requireFinite(const nlohmann::ordered_json& json) {
  // The JSON library's dump would write such a number as null without an error, so it has to be
  // caught beforehand.
  if (json.is_number_float() && !std::isfinite(json.get<double>())) {
    throw std::domain_error("Unable to encode a number that is not finite as JSON");
  }
  // Iterating an object yields its values, so one loop serves objects and arrays at any depth.
  if (json.is_structured()) {
    for (const auto& item : json) requireFinite(item);
  }
}

WriteResult writeAtomically(const fs::path& target, const std::string& text) {
  try {
    // The writers create no folders.
    if (!fs::is_directory(target.parent_path())) {
      // Thrown inside the try so that a missing folder is returned the same way as a failed write.
      throw fs::filesystem_error("No such folder", target.parent_path(), std::make_error_code(std::errc::no_such_file_or_directory));
    }
    quillory::files::writeAtomically(target, text);
    return fileUrl(target);
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

// Each part is cut to a whole number on its own. For 3725.5 s, the remainder after 3600 is 125.5,
// which gives 2 minutes, and the remainder after 60 gives 5 seconds.
std::string ResultWriting::formatTime(float seconds, bool alwaysIncludeHours, const std::string& decimalMarker) const {
  const auto hours = static_cast<long long>(seconds / 3600.0f);
  const auto minutes = static_cast<long long>(std::fmod(seconds, 3600.0f) / 60.0f);
  const auto wholeSeconds = static_cast<long long>(std::fmod(seconds, 60.0f));
  // Cutting instead of rounding means no carry into the seconds. 2.3f is stored just below 2.3 and
  // gives 299.
  const auto milliseconds = static_cast<long long>((seconds - std::floor(seconds)) * 1000.0f);
  if (hours > 0 || alwaysIncludeHours) {
    return format("%02lld:%02lld:%02lld", hours, minutes, wholeSeconds) + decimalMarker + format("%03lld", milliseconds);
  }
  return format("%02lld:%02lld", minutes, wholeSeconds) + decimalMarker + format("%03lld", milliseconds);
}

// SubRip wants hours in every time and a comma before the milliseconds; the blank line ends the
// cue.
std::string ResultWriting::formatSegment(long long index, float start, float end, const std::string& text) const {
  return std::to_string(index) + "\n" + formatTime(start, true, ",") + " --> " + formatTime(end, true, ",") + "\n" + text + "\n\n";
}

// WebVTT uses a dot and lets times under an hour leave the hours out.
std::string ResultWriting::formatTiming(float start, float end, const std::string& text) const {
  return formatTime(start, false, ".") + " --> " + formatTime(end, false, ".") + "\n" + text + "\n\n";
}

WriteResult WriteJSON::write(const TranscriptionResult& result, const std::string& file,
                             const std::optional<std::map<std::string, std::string>>&) const {
  const fs::path target = fs::path(outputDir_) / (file + ".json");
  try {
    const auto json = toJson(result);
    // Must run before the file is opened, so that a refused result leaves an existing file
    // untouched.
    requireFinite(json);
    const std::string text = json.dump(2);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write " + target.string());
    out << text;
    // Flushing here brings out errors of buffered writes, which the stream's destructor would
    // swallow.
    if (!out.flush()) throw std::runtime_error("Cannot write " + target.string());
    return fileUrl(target);
  } catch (...) {
    return std::current_exception();
  }
}

WriteResult WriteSRT::write(const TranscriptionResult& result, const std::string& file,
                            const std::optional<std::map<std::string, std::string>>&) const {
  return writeAtomically(fs::path(outputDir_) / (file + ".srt"),
                         cues(result, [this](long long i, float s, float e, const std::string& t) { return formatSegment(i, s, e, t); }));
}

WriteResult WriteVTT::write(const TranscriptionResult& result, const std::string& file,
                            const std::optional<std::map<std::string, std::string>>&) const {
  return writeAtomically(fs::path(outputDir_) / (file + ".vtt"),
                         "WEBVTT\n\n" + cues(result, [this](long long, float s, float e, const std::string& t) {
                           // The cue number is dropped, as WebVTT cues need no identifier.
                           return formatTiming(s, e, t);
                         }));
}

}  // namespace murmel
