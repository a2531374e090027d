#pragma once
// What the Transcribe Lite recogniser returns: words with their start times (and, when speaker
// turns were asked for, a speaker column), the recording's length and the call's timings.
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace sonwick {

struct NemotronTranscribeLiteWord {
  std::string text;  // without the word-start mark
  double start = 0;  // seconds from the beginning of the audio
  std::optional<int> speaker;

  bool operator==(const NemotronTranscribeLiteWord&) const = default;

  // {"text", "start"} and "speaker" only when present.
  quillory::json::Json toJson() const;
  // A missing or null "speaker" reads as absent; a missing or mistyped "text" or "start" throws
  // quillory::json::DecodeError.
  static NemotronTranscribeLiteWord fromJson(const quillory::json::Json& json);
};

struct NemotronTranscribeLiteResult {
  struct Timings {
    double encoderSeconds = 0;  // mel front end, normalisation and every encoder window
    double ctcSeconds = 0;      // every CTC-head window and the collapse into words
    std::optional<double> diarizerSeconds;
    double totalSeconds = 0;
  };

  // Consecutive words of one speaker (absent equals absent).
  struct Turn {
    std::optional<int> speaker;
    double start = 0;  // the first word's start
    std::vector<NemotronTranscribeLiteWord> words;

    bool operator==(const Turn&) const = default;
    std::string text() const;
  };

  std::vector<NemotronTranscribeLiteWord> words;  // in time order
  double durationSeconds = 0;                     // samples / 16000
  Timings timings;

  // The words' texts joined with single spaces.
  std::string text() const;
  // A new turn at every change of speaker; a speaker who returns starts another turn.
  std::vector<Turn> turns() const;
  // durationSeconds / totalSeconds, or 0 when no time was measured.
  double rtfx() const;
};

}  // namespace sonwick
