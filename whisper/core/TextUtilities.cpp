/*
 * Measures how far text or tokens compress, joins several transcription results into one, and
 * compares and trims words. Both ratio functions end in the same DEFLATE helper, whose failure
 * turns into an infinite ratio. Merging works on copies of the segments and timings, so the input
 * results stay as they were. The prefix and suffix functions compare words in normalized form, so
 * case and punctuation do not separate two hypotheses.
 */
#include "whisper/core/TextUtilities.h"

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <zlib.h>

#include "whisper/core/Logging.h"

namespace murmel {

namespace {

// Raw DEFLATE at the default level, as the platform's zlib algorithm writes it.
std::optional<std::size_t> deflatedSize(const unsigned char* data, std::size_t size) {
  z_stream stream{};
  // Negative window bits make zlib write a bare stream without header or checksum, so those bytes
  // do not weigh on the ratio of short inputs.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // Sizing the buffer from deflateBound lets a single Z_FINISH call take the whole input; a status
  // other than Z_STREAM_END counts as failure.
  std::vector<unsigned char> out(deflateBound(&stream, size) + 16);
  stream.next_in = const_cast<unsigned char*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  const std::size_t written = stream.total_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return written;
}

// Repetitive input gives a higher ratio: 300 bytes packed into 100 give 3. A failed compression
// gives infinity, above every finite threshold.
float ratioOf(const unsigned char* data, std::size_t size) {
  const auto compressed = deflatedSize(data, size);
  if (!compressed) {
    Logging::debug("Compression error: the data could not be compressed");
    return std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(size) / static_cast<float>(*compressed);
}

// Takes in the Unicode space separators, such as the no-break space, but not line breaks, which
// belong to other categories.
bool isTrimmedSpace(char32_t c) { return c == U'\t' || u_charType(c) == U_SPACE_SEPARATOR; }

}  // namespace

float TextUtilities::compressionRatio(const std::vector<std::int64_t>& tokens) {
  std::vector<unsigned char> bytes;
  bytes.reserve(tokens.size() * 4);
  for (std::int64_t token : tokens) {
    // Each token is cut to 32 bits and written lowest byte first, whatever the machine's byte
    // order: 258 becomes 2, 1, 0, 0.
    const auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(token));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
  return ratioOf(bytes.data(), bytes.size());
}

float TextUtilities::compressionRatio(const std::string& text) {
  // Without this early return an empty text would come out as 0, since its size is the numerator.
  if (text.empty()) return std::numeric_limits<float>::infinity();
  return ratioOf(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Confirmed words, when given, replace the results' own texts and are joined without a separator,
// so they must carry their own blanks. Null results are left out of segments and timings. The
// language is that of the first non-null result, or "en" when there is none.
std::shared_ptr<TranscriptionResult> TranscriptionUtilities::mergeTranscriptionResults(
    const std::vector<std::shared_ptr<TranscriptionResult>>& results,
    const std::optional<std::vector<WordTiming>>& confirmedWords) {
  std::string text;
  if (confirmedWords) {
    for (const auto& w : *confirmedWords) text += w.word;
  } else {
    for (std::size_t i = 0; i < results.size(); ++i) text += (i ? " " : "") + (results[i] ? results[i]->text() : "");
  }
  std::vector<std::shared_ptr<TranscriptionResult>> present;
  for (const auto& r : results) {
    if (r) present.push_back(r);
  }
  std::vector<TranscriptionSegment> segments;
  std::vector<TranscriptionTimings> timings;
  for (std::size_t i = 0; i < present.size(); ++i) {
    const auto list = present[i]->segments();
    for (std::size_t j = 0; j < list.size(); ++j) {
      TranscriptionSegment copy = list[j];
      copy.id = static_cast<std::int64_t>(i + j);
      segments.push_back(copy);
    }
    timings.push_back(present[i]->timings());
  }
  const std::string language = present.empty() ? "en" : present.front()->language();
  TranscriptionTimings merged;
  const std::vector<std::string> maxima = {"modelLoading", "prewarmLoadTime", "encoderLoadTime", "decoderLoadTime",
                                           "tokenizerLoadTime"};
  // Each timing follows one of four rules: the earliest value for the two points in time, the
  // largest for the load times, zero for the specialization times, and the sum for the rest.
  // `fullPipeline` is zeroed here and set after the loop.
  for (const auto& [name, field] : TranscriptionTimings::fields()) {
    const std::string key = name;
    double value = 0;
    if (key == "pipelineStart" || key == "firstTokenTime") {
      if (!timings.empty()) {
        // The minimum starts from the first entry, because starting from 0 would hide every
        // positive time.
        value = timings.front().*field;
        for (const auto& t : timings) value = std::min(value, t.*field);
      }
    } else if (std::find(maxima.begin(), maxima.end(), key) != maxima.end()) {
      for (const auto& t : timings) value = std::max(value, t.*field);
    } else if (key == "encoderSpecializationTime" || key == "decoderSpecializationTime" || key == "fullPipeline") {
      value = 0;
    } else {
      for (const auto& t : timings) value += t.*field;
    }
    merged.*field = value;
  }
  double sum = 0, latestEnd = 0;
  for (std::size_t i = 0; i < timings.size(); ++i) {
    sum += timings[i].fullPipeline;
    const double end = timings[i].pipelineStart + timings[i].fullPipeline;
    latestEnd = i ? std::max(latestEnd, end) : end;
  }
  // Takes the smaller of the summed durations and the span from earliest start to latest end. Runs
  // starting at 100 and 102 that last 5 and 6 sum to 11 but span 8, so overlap gives 8; with a gap
  // between runs the sum is the smaller. It relies on `merged.pipelineStart` from the loop above.
  merged.fullPipeline = timings.empty() ? 0 : std::min(sum, latestEnd - merged.pipelineStart);
  return std::make_shared<TranscriptionResult>(text, segments, language, merged);
}

// Shifts a copy of the segment and its words by the same offset, so they stay aligned. `seek`
// moves by the offset times 16000, cut to a whole number: 1.5 adds 24000.
TranscriptionSegment TranscriptionUtilities::updateSegmentTimings(const TranscriptionSegment& segment, float seekTime) {
  TranscriptionSegment s = segment;
  s.seek += static_cast<std::int64_t>(seekTime * 16000.0f);
  s.start += seekTime;
  s.end += seekTime;
  if (s.words) {
    for (auto& w : *s.words) {
      w.start += seekTime;
      w.end += seekTime;
    }
  }
  return s;
}

std::vector<std::string> TranscriptionUtilities::formatSegments(const std::vector<TranscriptionSegment>& segments,
                                                                bool withTimestamps) {
  std::vector<std::string> lines;
  for (const auto& s : segments) {
    lines.push_back(withTimestamps ? "[" + format("%.2f", s.start) + " --> " + format("%.2f", s.end) + "] " + s.text
                                   : s.text);
  }
  return lines;
}

// Stops at the first differing pair or at the end of the shorter list. The words returned come
// from `b`, so they carry its timings and spelling.
std::vector<WordTiming> TranscriptionUtilities::findLongestCommonPrefix(const std::vector<WordTiming>& a,
                                                                        const std::vector<WordTiming>& b) {
  std::vector<WordTiming> prefix;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (normalized(a[i].word) != normalized(b[i].word)) break;
    prefix.push_back(b[i]);
  }
  return prefix;
}

// The common prefix is never longer than `b`, so the start stays in range; if all of `b` matches,
// the result is empty.
std::vector<WordTiming> TranscriptionUtilities::findLongestDifferentSuffix(const std::vector<WordTiming>& a,
                                                                           const std::vector<WordTiming>& b) {
  const std::size_t k = findLongestCommonPrefix(a, b).size();
  return std::vector<WordTiming>(b.begin() + static_cast<std::ptrdiff_t>(k), b.end());
}

// Turns " Well-Known, " into "well known" and "Don't" into "dont". The root locale keeps
// lower-casing independent of the machine's language settings.
std::string normalized(const std::string& text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  u.toLower(icu::Locale::getRoot());
  icu::UnicodeString kept;
  for (int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    i += U16_LENGTH(c);
    // The hyphen is itself punctuation, so it must be handled before the mask test, which would
    // drop it and join the two words.
    if (c == U'-') {
      kept.append(UChar32(U' '));
      continue;
    }
    if (U_GET_GC_MASK(c) & U_GC_P_MASK) continue;
    kept.append(c);
  }
  std::string s;
  kept.toUTF8String(s);
  std::string squeezed;
  // Working on bytes is sound here, since in UTF-8 the blank's byte never occurs inside a longer
  // character.
  for (char c : s) {
    if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
    squeezed += c;
  }
  const auto isTrim = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  std::size_t begin = 0, end = squeezed.size();
  while (begin < end && isTrim(squeezed[begin])) ++begin;
  while (end > begin && isTrim(squeezed[end - 1])) --end;
  return squeezed.substr(begin, end - begin);
}

// Turns "<|en|>" into "en"; marks inside the text stay, and a text made only of marks becomes
// empty.
std::string trimmingSpecialTokenCharacters(const std::string& text) {
  const auto isMark = [](char c) { return c == '<' || c == '|' || c == '>'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && isMark(text[begin])) ++begin;
  while (end > begin && isMark(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string trimmingSpacesAndTabs(const std::string& text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  int32_t begin = 0, end = u.length();
  while (begin < end && isTrimmedSpace(u.char32At(begin))) begin += U16_LENGTH(u.char32At(begin));
  // Steps back by whole code points, so a surrogate pair at the end is not split.
  while (end > begin) {
    const int32_t last = u.moveIndex32(end, -1);
    if (!isTrimmedSpace(u.char32At(last))) break;
    end = last;
  }
  std::string out;
  u.tempSubStringBetween(begin, end).toUTF8String(out);
  return out;
}

bool contains(const std::vector<TranscriptionSegment>& segments, const TranscriptionSegment& segment) {
  return std::any_of(segments.begin(), segments.end(), [&](const TranscriptionSegment& s) { return s.start == segment.start; });
}

// Keeps one entry per outcome in the same order, so positions still match the inputs; an error
// becomes an empty optional and its details are dropped.
std::vector<std::optional<ResultList>> resultsAsOptionals(const std::vector<TranscriptionOutcome>& outcomes) {
  std::vector<std::optional<ResultList>> out;
  for (const auto& o : outcomes) {
    if (const auto* list = std::get_if<ResultList>(&o)) {
      out.emplace_back(*list);
    } else {
      out.emplace_back(std::nullopt);
    }
  }
  return out;
}

}  // namespace murmel
