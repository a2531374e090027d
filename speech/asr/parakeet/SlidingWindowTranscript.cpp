// How each sliding window's text moves into the confirmed and volatile transcripts: the
// confirmation rule, a word split across two windows, and the repair after trailing tokens were
// decoded again.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>

#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/SlidingWindowTranscript.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick {

namespace {

// Keeps the two transcript texts in step with the windows as they arrive. For each window
// removeDroppedText first takes off words that were decoded again, mergeSplitWord then joins a
// first word that continues the previous one, and update files what is left. applyReplacements and
// renderedLastWord work out how decoded words look after vocabulary replacement, because the
// transcript holds the replaced form while dropped tokens give the decoded one. lastRenderedWord
// and lastReplacements must still describe the previous window when removeDroppedText runs.
bool isPunctuationOrSymbol(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

// White space is trimmed as well, so that spaces around a replacement's original word do not spoil
// the comparison in renderedLastWord.
bool isPunctuationOrWhiteSpace(char32_t c) { return quillory::text::isPunctuation(c) || quillory::text::isWhiteSpace(c); }

// Lower-cased, with the characters `trim` picks taken off both ends.
std::string normalised(std::string_view word, bool (*trim)(char32_t) = isPunctuationOrSymbol) {
  return quillory::text::trimmedWhere(quillory::text::toLower(word), trim);
}

// The words of a text split at spaces, without empty ones.
std::vector<std::string> spaceSeparatedWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further space `find` gives npos, which `min` turns into the end of the text. In
    // "cube  netties" the second space gives end == at == 5, so no empty word is stored.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The first space-separated word and the rest after it, without leading spaces.
std::pair<std::string, std::string> splitFirstWord(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(' ', start);
  if (end == std::string_view::npos) return {std::string(text.substr(start)), ""};
  const std::size_t rest = text.find_first_not_of(' ', end);
  return {std::string(text.substr(start, end - start)),
          rest == std::string_view::npos ? "" : std::string(text.substr(rest))};
}

std::string seconds1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

// Confirmation lags one window: the older volatile text is confirmed, not the text just passed in.
// Confirmed "a b", volatile "c" and window "d" become "a b c" and "d". The confidence and the two
// context values only feed the log, since the caller has already decided.
void SlidingWindowTranscript::update(float confidence, const std::string& windowText, bool shouldConfirm,
                                     const std::string& separator, double received, double minContextForConfirmation,
                                     const AppLogger& logger) {
  const std::string level = StringUtils::shortestDecimal(confidence);
  if (shouldConfirm) {
    if (!volatileText.empty()) {
      confirmed =
          confirmed.empty() ? volatileText : confirmed + separator + volatileText;
    }
    // Has to follow the promotion above, because it overwrites the text being confirmed. An empty
    // window text leaves nothing volatile.
    volatileText = windowText;
    logger.debug("CONFIRMED (" + level + ", " + seconds1(received) + "s context): promoted to confirmed; new volatile '" +
                  windowText + "'");
    return;
  }
  if (!windowText.empty()) {
    volatileText = volatileText.empty() ? windowText : volatileText + separator + windowText;
  }
  // When confidence and context both fall short, the log names the context.
  const std::string reason = received >= minContextForConfirmation
                                 ? "low confidence"
                                 : "insufficient context (" + seconds1(received) + "s)";
  logger.debug("VOLATILE (" + level + "): " + reason + " - updated volatile '" + windowText + "'");
}

// The word is appended without a space, to the confirmed text when nothing is volatile. Getting
// `rendered` back unchanged means nothing was joined; an empty result means the window held just
// that one word.
std::string SlidingWindowTranscript::mergeSplitWord(const std::string& rendered, const std::string& decoded,
                                                    const std::string& previousWord) {
  std::string* target = !volatileText.empty()    ? &volatileText
                        : !confirmed.empty() ? &confirmed
                                                        : nullptr;
  if (!target) return rendered;
  const auto [word, rest] = splitFirstWord(rendered);
  // A first word that vocabulary replacement has altered no longer continues the split word, so it
  // stays a word of its own.
  if (word.empty() || word != splitFirstWord(decoded).first) return rendered;
  // The leading run of the word that is neither punctuation nor a symbol.
  std::int32_t coreEnd = 0;
  const auto length = static_cast<std::int32_t>(word.size());
  // coreEnd moves only past accepted characters, so it stays a byte offset on a character
  // boundary: 7 for "berries,", which leaves "," for the substr below.
  while (coreEnd < length) {
    std::int32_t next = coreEnd;
    UChar32 c = 0;
    U8_NEXT(word.data(), next, length, c);
    if (isPunctuationOrSymbol(c)) break;
    coreEnd = next;
  }
  const std::size_t lastSpace = target->find_last_of(' ');
  const std::string lastWord = lastSpace == std::string::npos ? *target : target->substr(lastSpace + 1);
  // "Straw" and "straw" agree here, so the whole word is joined. "Strawbs" does not, and joining
  // "berries" would give "Strawbsberries". A word that opens with a mark has no core and is joined
  // whole.
  if (coreEnd == 0 || normalised(lastWord) == normalised(previousWord)) {
    *target += word;
  } else {
    // The transcript already ends in another form of the word: only its trailing punctuation goes on.
    *target += word.substr(static_cast<std::size_t>(coreEnd));
  }
  return rest;
}

// Candidates are tried in order, each on the volatile text before the confirmed one, and the first
// hit ends the search, so one call shortens at most one text. Without a hit both stay as they are.
void SlidingWindowTranscript::removeDroppedText(const std::string& droppedText, bool japanese,
                                                const WindowVocabularyBoosting* boosting) {
  std::vector<std::string> candidates{droppedText};
  if (std::string rendered = applyReplacements(droppedText, lastReplacements, boosting); rendered != droppedText) {
    candidates.push_back(std::move(rendered));
  }
  if (lastRenderedWord && !japanese) candidates.push_back(*lastRenderedWord);
  for (const std::string& candidate : candidates) {
    // The leading space makes a match start at a word: " river" comes off "the river" (9 - 6 = 3
    // bytes stay) but not off "driver".
    const std::string suffix = japanese ? candidate : " " + candidate;
    for (std::string* text : {&volatileText, &confirmed}) {
      if (*text == candidate) {
        text->clear();
        return;
      }
      if (text->ends_with(suffix)) {
        text->resize(text->size() - suffix.size());
        return;
      }
    }
  }
}

std::string SlidingWindowTranscript::applyReplacements(const std::string& text,
                                                       const std::vector<VocabularyRescoringResult>& replacements,
                                                       const WindowVocabularyBoosting* boosting) {
  std::vector<std::string> words = spaceSeparatedWords(text);
  // Each replacement works on the result of those before it. It goes in as one element, so a later
  // original cannot match part of a replacement that contains spaces.
  for (const VocabularyRescoringResult& r : replacements) {
    if (!r.shouldReplace || !r.replacementWord || r.replacementWord->empty()) continue;
    const std::vector<std::string> original = spaceSeparatedWords(r.originalWord);
    const std::size_t n = original.size();
    if (n == 0 || words.size() < n) continue;
    // Runs backwards so that the last match wins: with five words and n = 2 the first `at` is 3.
    // The size check above keeps the unsigned subtraction from wrapping.
    for (std::size_t at = words.size() - n + 1; at-- > 0;) {
      if (!std::equal(original.begin(), original.end(), words.begin() + static_cast<std::ptrdiff_t>(at))) continue;
      std::string word = boosting ? boosting->preservingOuterPunctuation(*r.replacementWord, original) : *r.replacementWord;
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(at), words.begin() + static_cast<std::ptrdiff_t>(at + n));
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), std::move(word));
      break;
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) joined += (i ? " " : "") + words[i];
  return joined;
}

std::optional<std::string> SlidingWindowTranscript::renderedLastWord(
    const std::string& decoded, const std::string& rendered, const std::vector<VocabularyRescoringResult>& applied) {
  const std::vector<std::string> decodedWords = spaceSeparatedWords(decoded);
  if (decodedWords.empty()) return std::nullopt;
  const std::string last = normalised(decodedWords.back(), isPunctuationOrWhiteSpace);
  // The latest matching replacement decides; if it has no word, the rendered text is used. An
  // original of several words, such as "quill aura", does not equal the last word "aura" and is
  // passed over.
  for (auto r = applied.rbegin(); r != applied.rend(); ++r) {
    if (normalised(r->originalWord, isPunctuationOrWhiteSpace) != last) continue;
    if (r->replacementWord && !r->replacementWord->empty()) return *r->replacementWord;
    break;
  }
  const std::vector<std::string> renderedWords = spaceSeparatedWords(rendered);
  if (renderedWords.empty()) return std::nullopt;
  return renderedWords.back();
}

}  // namespace sonwick
