#pragma once
// The two texts of a sliding-window recogniser: the confirmed transcript, no longer revised, and
// the volatile one after it, which later windows may still change. A confident window with enough
// audio behind it confirms the volatile text and becomes the new volatile text; other windows add
// to the volatile text. Also the join of a word split across two windows and the repair after a
// window decoded the previous window's last tokens again. Not thread-safe: its owner serialises.
#include <optional>
#include <string>
#include <vector>

#include "speech/asr/parakeet/WindowVocabularyBoosting.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

struct SlidingWindowTranscript {
  std::string confirmed;
  std::string volatileText;
  // The previous window's last word as it stands in the transcript, and the vocabulary
  // replacements put into that window's text.
  std::optional<std::string> lastRenderedWord;
  std::vector<VocabularyRescoringResult> lastReplacements;

  // `separator` is empty for Japanese, else a space; `receivedSeconds` is the audio received so far.
  void update(float confidence, const std::string& windowText, bool shouldConfirm, const std::string& separator,
              double receivedSeconds, double minContextForConfirmation, const AppLogger& logger);
  // A window that starts inside the word the transcript ends with: its first word (`rendered`, as
  // decoded in `decoded`) finishes that word; returns the rest of the window text.
  std::string mergeSplitWord(const std::string& rendered, const std::string& decoded, const std::string& previousWord);
  // Takes the text of the previous window's re-decoded trailing tokens off the end, as decoded
  // or as the previous window's replacements rendered it.
  void removeDroppedText(const std::string& droppedText, bool japanese, const WindowVocabularyBoosting* boosting);

  // The applied replacements put into `text`: each replaces the last run of words equal to its
  // original words, keeping their outer punctuation; words are joined by single spaces.
  static std::string applyReplacements(const std::string& text,
                                       const std::vector<VocabularyRescoringResult>& replacements,
                                       const WindowVocabularyBoosting* boosting);
  // The window's last word as the transcript shows it: a replacement's word when the decoded last
  // word was replaced, else the rendered text's last word.
  static std::optional<std::string> renderedLastWord(const std::string& decoded, const std::string& rendered,
                                                     const std::vector<VocabularyRescoringResult>& applied);
};

}  // namespace sonwick
