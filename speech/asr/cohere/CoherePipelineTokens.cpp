// The pure token steps: budget, repetition penalty, n-gram block, ids to text and the join of
// two windows' tokens.
#include <algorithm>
#include <cctype>
#include <set>

#include "platform/text/Unicode.h"
#include "speech/asr/cohere/CoherePipeline.h"

namespace sonwick {
namespace {

// The three UTF-8 bytes of the mark that pieces carry in place of a space.
constexpr std::string_view wordMark = "\xE2\x96\x81";  // U+2581
// Large and negative but finite, so a banned id loses to any ordinary score while the row stays
// free of infinities.
constexpr float banned = -1e9f;

// Line breaks are not included, so a transcript ending in "a\n" keeps its newline.
bool isTrimmedBlank(char32_t c) { return c == U'\t' || quillory::text::isSpaceSeparator(c); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of a "<0xNN>" piece.
std::optional<unsigned char> bytePiece(const std::string& piece) {
  // The length must be exactly 6, which also makes the reads at positions 3 and 4 valid. "<0xE2>"
  // gives 14 * 16 + 2 = 226, while "<0xZZ>" has no hex digits and is left to be treated as
  // ordinary text.
  if (piece.size() != 6 || piece.compare(0, 3, "<0x") != 0 || piece.back() != '>') return std::nullopt;
  const int high = hexDigit(piece[3]), low = hexDigit(piece[4]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned char>(high * 16 + low);
}

// The history may hold ids with no score in this row; both scoring steps pass over them instead of
// writing outside the span.
bool withinScores(std::int64_t id, std::span<float> scores) {
  return id >= 0 && id < static_cast<std::int64_t>(scores.size());
}

}  // namespace

// Limits new tokens to the room the cache leaves after the prompt, never below 0. With a prompt of
// 10, 108 slots allow 108 - 10 + 1 = 99 tokens; a request can lower that but not raise it, and a
// negative request gives 0.
std::int64_t CoherePipeline::tokenBudget(std::int64_t cacheLength, std::optional<std::int64_t> maxNewTokens) {
  const std::int64_t room =
      std::max<std::int64_t>(0, cacheLength - static_cast<std::int64_t>(CohereAsrConfig::promptLength) + 1);
  if (!maxNewTokens) return room;
  if (*maxNewTokens < 0) return 0;
  return std::min(room, *maxNewTokens);
}

void CoherePipeline::applyRepetitionPenalty(std::span<float> scores, std::span<const std::int64_t> history,
                                            float penalty) {
  if (penalty == 1.0f || history.empty()) return;
  // The set reduces the history to distinct ids, so a token seen five times is penalised as much
  // as one seen once.
  const std::set<std::int64_t> seen(history.begin(), history.end());
  for (const std::int64_t id : seen) {
    if (!withinScores(id, scores)) continue;
    float& x = scores[static_cast<std::size_t>(id)];
    // The sign decides the operation so that a penalty above 1 always lowers the score: at 1.2,
    // 2.4 becomes 2.0 and -1.0 becomes -1.2. Dividing a negative score would raise it.
    x = x >= 0 ? x / penalty : x * penalty;
  }
}

void CoherePipeline::applyNgramBlock(std::span<float> scores, std::span<const std::int64_t> history,
                                     std::int64_t size) {
  const auto length = static_cast<std::int64_t>(history.size());
  // The second test keeps the start of the tail below from going negative. A size under 1 turns
  // the block off.
  if (size < 1 || length < size - 1) return;
  // With size 1 there is no preceding context to match, so every id already in the history is
  // banned.
  if (size == 1) {
    for (const std::int64_t id : history) {
      if (withinScores(id, scores)) scores[static_cast<std::size_t>(id)] = banned;
    }
    return;
  }
  // The last size - 1 ids, which the next token would complete into an n-gram. Each earlier place
  // where they occur bans the id that followed. For size 3 and 1 2 3 1 2 4 1 2 the tail is 1 2,
  // and ids 3 and 4 are banned.
  const auto tail = history.subspan(static_cast<std::size_t>(length - (size - 1)));
  // The bound keeps the following id inside the history, which also stops the tail from matching
  // itself.
  for (std::int64_t i = 0; i + size <= length; ++i) {
    if (std::equal(tail.begin(), tail.end(), history.begin() + i)) {
      const std::int64_t id = history[static_cast<std::size_t>(i + size - 1)];
      if (withinScores(id, scores)) scores[static_cast<std::size_t>(id)] = banned;
    }
  }
}

std::string CoherePipeline::decodeTokens(std::span<const std::int64_t> ids,
                                         const std::unordered_map<std::int64_t, std::string>& vocabulary) {
  std::string text, bytes;
  // Byte pieces are collected until a text piece or the end, because one character may be spread
  // over several of them. Converting them singly would turn each part of a multi-byte character
  // into a replacement character.
  auto flushBytes = [&] {
    if (bytes.empty()) return;
    text += quillory::text::sanitizedUtf8(bytes);
    bytes.clear();
  };
  for (const std::int64_t id : ids) {
    // Ids skipped here or by the checks below don't flush the pending bytes, so a character's
    // bytes still join across them.
    if (id < CohereAsrConfig::SpecialTokens::pnc) continue;
    const auto found = vocabulary.find(id);
    if (found == vocabulary.end() || found->second.empty() || found->second.starts_with("<|")) continue;
    if (const auto byte = bytePiece(found->second)) {
      bytes.push_back(static_cast<char>(*byte));
      continue;
    }
    // Pending bytes came before this piece and must be written out first to keep the order.
    flushBytes();
    text += found->second;
  }
  flushBytes();
  std::string spaced;
  spaced.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, wordMark.size(), wordMark) == 0) {
      spaced.push_back(' ');
      at += wordMark.size();
    } else {
      spaced.push_back(text[at++]);
    }
  }
  return quillory::text::trimmedWhere(spaced, isTrimmedBlank);
}

std::vector<std::int64_t> CoherePipeline::mergeOverlappingTokens(std::vector<std::int64_t> previous,
                                                                 std::span<const std::int64_t> next, std::int64_t span,
                                                                 std::int64_t shortestRun) {
  if (previous.empty()) return {next.begin(), next.end()};
  if (next.empty()) return previous;
  const auto tailLength = std::min<std::int64_t>(span, static_cast<std::int64_t>(previous.size()));
  const auto headLength = std::min<std::int64_t>(span, static_cast<std::int64_t>(next.size()));
  // Points into previous, so it may be used only until that vector is changed at the end.
  const std::int64_t* tail = previous.data() + previous.size() - tailLength;
  // Longest common run: run[i][j] is the length of the run ending at tail[i - 1] and next[j - 1].
  // Among equal lengths the one ending later in the tail wins, then the one ending earlier in
  // the head.
  std::vector<std::int64_t> row(static_cast<std::size_t>(headLength + 1), 0), above(row);
  std::int64_t best = 0, bestTail = 0, bestHead = 0;
  for (std::int64_t i = 1; i <= tailLength; ++i) {
    for (std::int64_t j = 1; j <= headLength; ++j) {
      // A match extends the run that ended one token earlier in both lists; a mismatch resets it
      // to 0. Only the preceding row is needed, so two rows take the place of a full table, and
      // column 0 stays 0 in both.
      row[j] = tail[i - 1] == next[j - 1] ? above[j - 1] + 1 : 0;
      if (row[j] > best || (row[j] == best && best > 0 && (i > bestTail || (i == bestTail && j < bestHead)))) {
        best = row[j];
        bestTail = i;
        bestHead = j;
      }
    }
    std::swap(row, above);
  }
  const std::int64_t after = tailLength - bestTail;  // tokens of `previous` after the run
  // Joining discards the tokens after the run in previous and those up to its end in next. If the
  // run is too short, or the discarded count would exceed span, nothing is dropped and the lists
  // are concatenated.
  if (best < shortestRun || after + bestHead > span) {
    previous.insert(previous.end(), next.begin(), next.end());
    return previous;
  }
  // Keeps the run as it stands in previous and continues with what follows it in next, so the
  // shared tokens appear once.
  previous.resize(previous.size() - static_cast<std::size_t>(after));
  previous.insert(previous.end(), next.begin() + bestHead, next.end());
  return previous;
}

}  // namespace sonwick
