/*
 * Unpacks three binary blobs into start, transition and emission scores, and uses them to cut text
 * into words along the best-scoring path of states. Decoding checks sizes and code points before
 * the scores reach the tables, and encoding writes the same layout back. Segmenting goes over the
 * characters three times: forwards to score each state and record its best predecessor, backwards
 * to read off the states, and forwards again to cut. Scores add up along a path and the highest
 * total wins, so a forbidden step is a hugely negative number.
 */
#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

constexpr std::size_t kStartSize = 16;
constexpr std::size_t kTransSize = 64;
constexpr std::size_t kEmitRecordSize = 20;
constexpr auto kStates = 4;

// Going through unsigned char keeps bytes above 0x7f from being sign-extended, and the shifts give
// the same value on any host byte order. The caller must make sure that four bytes exist at this
// offset.
std::uint32_t u32(std::string_view data, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

double f32(std::string_view data, std::size_t at) { return std::bit_cast<float>(u32(data, at)); }

// Lowest byte first, the mirror of u32: 0x4EBA becomes BA 4E 00 00.
void putU32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k)));
}
void putF32(std::string& out, double v) { putU32(out, std::bit_cast<std::uint32_t>(static_cast<float>(v))); }

MandarinJiebaHmmTables::Row row(std::string_view data, std::size_t at) {
  return {f32(data, at), f32(data, at + 4), f32(data, at + 8), f32(data, at + 12)};
}

// Predecessors allowed before each state, in the order that wins ties.
constexpr std::array<std::array<int, 2>, kStates> kPredecessors = {{
    {2, 3},  // begin: end, single
    {1, 0},  // middle: middle, begin
    {0, 1},  // end: begin, middle
    {3, 2},  // single: single, end
}};

// Turns a failed read into an exception that names the path, so loading stops at the first
// unreadable file.
std::string readWhole(const std::filesystem::path& path) {
  std::error_code error;
  auto bytes = quillory::files::readFile(path, error);
  if (!bytes) throw std::system_error(error, "cannot read " + path.string());
  return std::move(*bytes);
}

}  // namespace

std::optional<JiebaHmmState> jiebaHmmState(int rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<JiebaHmmState>(rawValue);
}

MandarinJiebaHmmTables::LoadError MandarinJiebaHmmTables::LoadError::truncated(std::string detail) {
  return {Kind::truncated, "Jieba HMM table " + detail + " is truncated"};
}

MandarinJiebaHmmTables::LoadError MandarinJiebaHmmTables::LoadError::wrongSize(std::string name, std::size_t expected,
                                                                              std::size_t actual) {
  return {Kind::wrongSize, "Jieba HMM table " + name + " has size " + std::to_string(actual) + " bytes, expected " +
                               std::to_string(expected)};
}

MandarinJiebaHmmTables MandarinJiebaHmmTables::decode(std::string_view startData, std::string_view transData,
                                                      std::string_view emitData) {
  if (startData.size() != kStartSize) throw LoadError::wrongSize("start", kStartSize, startData.size());
  if (transData.size() != kTransSize) throw LoadError::wrongSize("trans", kTransSize, transData.size());
  // Whole records let the loop below read without further bounds checks. An empty blob passes and
  // leaves no emissions, so every character then counts as unknown.
  if (emitData.size() % kEmitRecordSize != 0) throw LoadError::truncated("emit (size not a multiple of 20)");
  MandarinJiebaHmmTables tables;
  tables.start = row(startData, 0);
  // Rows are the state left, columns the state entered: the step from end (2) to single (3) lies
  // at byte 16 * 2 + 12 = 44.
  for (int from = 0; from < kStates; ++from) tables.trans[from] = row(transData, 16 * from);
  for (std::size_t at = 0; at < emitData.size(); at += kEmitRecordSize) {
    const std::uint32_t codePoint = u32(emitData, at);
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they could not become a
    // key.
    if (codePoint >= 0x110000 || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", codePoint);
      throw LoadError::truncated(std::string("emit codepoint U+") + hex);
    }
    std::string character;
    quillory::text::appendUtf8(character, codePoint);
    // The four values follow the code point's four bytes. A repeated code point overwrites the
    // earlier record.
    tables.emit[character] = row(emitData, at + 4);
  }
  return tables;
}

MandarinJiebaHmmTables MandarinJiebaHmmTables::load(const std::filesystem::path& directory) {
  const std::string start = readWhole(directory / "jieba_hmm_start.bin");
  const std::string trans = readWhole(directory / "jieba_hmm_trans.bin");
  const std::string emitData = readWhole(directory / "jieba_hmm_emit.bin");
  // All three files are read before any is checked, so a missing file is reported ahead of a wrong
  // size.
  return decode(start, trans, emitData);
}

std::tuple<std::string, std::string, std::string> MandarinJiebaHmmTables::encoded() const {
  std::string startData, transData, emitData;
  for (const double v : start) putF32(startData, v);
  for (const Row& r : trans) {
    for (const double v : r) putF32(transData, v);
  }
  std::vector<std::pair<char32_t, const Row*>> records;
  for (const auto& [character, values] : emit) {
    const std::u32string scalars = quillory::text::scalars(character);
    if (!scalars.empty()) records.emplace_back(scalars[0], &values);
  }
  // The map's iteration order is unspecified; sorting keeps it from deciding the order of the
  // records.
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [codePoint, values] : records) {
    putU32(emitData, codePoint);
    for (const double v : *values) putF32(emitData, v);
  }
  return {startData, transData, emitData};
}

std::vector<std::string> MandarinJiebaHmm::segment(std::string_view text) const {
  const std::vector<std::size_t> bounds = quillory::text::graphemeBoundaries(text);
  // The boundaries include both ends of the text, so n characters have n + 1 entries and an empty
  // text has one.
  const std::size_t n = bounds.size() - 1;
  const auto character = [&](std::size_t t) { return text.substr(bounds[t], bounds[t + 1] - bounds[t]); };
  if (n == 0) return {};
  if (n == 1) return {std::string(text)};

  using Row = MandarinJiebaHmmTables::Row;
  // The same value in every state favours none. It is so large that score differences of ordinary
  // size round away once it is added, and the order of predecessors then settles the ties.
  const Row unknown = {MandarinJiebaHmmTables::unknownCharLogProb, MandarinJiebaHmmTables::unknownCharLogProb,
                       MandarinJiebaHmmTables::unknownCharLogProb, MandarinJiebaHmmTables::unknownCharLogProb};
  // The explicit reference type avoids copying a row for each lookup; the result points into the
  // tables or at the local row above.
  const auto emission = [&](std::size_t t) -> const Row& {
    const auto found = tables_.emit.find(std::string(character(t)));
    return found == tables_.emit.end() ? unknown : found->second;
  };
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  constexpr int begin = 0, end = 2, single = 3;

  // Only the previous scores are needed; the back pointers take one bit a state (whether the
  // best predecessor is the second listed), so a long run costs a byte a character.
  const Row& first = emission(0);
  // A text cannot open in the middle or at the end of a word. Minus infinity survives every later
  // addition, so no finite path passes through those two states here.
  Row previous = {tables_.start[begin] + first[begin], kNone, kNone, tables_.start[single] + first[single]};
  std::vector<std::uint8_t> back(n, 0);
  for (std::size_t t = 1; t < n; ++t) {
    const Row& e = emission(t);
    Row current{};
    std::uint8_t bits = 0;
    for (int s = 0; s < kStates; ++s) {
      const int p0 = kPredecessors[s][0], p1 = kPredecessors[s][1];
      const double viaFirst = previous[p0] + tables_.trans[p0][s] + e[s];
      const double viaSecond = previous[p1] + tables_.trans[p1][s] + e[s];
      // Only a strictly greater score replaces: the first listed stays on ties, and when no
      // score beats minus infinity.
      double best = kNone;
      if (viaFirst > best) best = viaFirst;
      if (viaSecond > best) {
        best = viaSecond;
        // Bit s belongs to state s: when end (2) is best reached from middle, its second
        // predecessor, the bits gain the value 4.
        bits |= static_cast<std::uint8_t>(1u << s);
      }
      current[s] = best;
    }
    back[t] = bits;
    // Replaced only after all four states are scored, since each of them reads the previous
    // character's scores.
    previous = current;
  }
  // The decoded state of each character, written over its back pointers.
  int state = previous[end] >= previous[single] ? end : single;
  // The index is unsigned, so a test for t >= 0 would always hold; the break at zero ends the
  // loop.
  for (std::size_t t = n - 1;; --t) {
    // The bits must be copied out before the state overwrites them, as the step back still needs
    // them.
    const std::uint8_t bits = back[t];
    back[t] = static_cast<std::uint8_t>(state);
    if (t == 0) break;
    // With state end (2) and bits 4, the shift gives 1 and the second predecessor, middle, comes
    // next.
    state = kPredecessors[state][(bits >> state) & 1u];
  }
  const auto& states = back;

  std::vector<std::string> words;
  std::size_t wordStart = 0;
  for (std::size_t t = 0; t < n; ++t) {
    // Begin and middle only extend the open word. The last state is end or single, so the final
    // word is closed here too.
    if (states[t] == end || states[t] == single) {
      // For states begin, end, single, the end at 1 yields characters 0 to 1 and moves the start
      // to 2, then the single yields character 2 alone.
      const std::size_t from = states[t] == end ? wordStart : t;
      words.emplace_back(text.substr(bounds[from], bounds[t + 1] - bounds[from]));
      wordStart = t + 1;
    }
  }
  if (wordStart < n) words.emplace_back(text.substr(bounds[wordStart]));
  return words;
}

}  // namespace sonwick
