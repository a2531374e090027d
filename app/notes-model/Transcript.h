#pragma once
// The note: one dictation, imported file or rewritten text, with its earlier versions, where
// its text went and how long it took.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notes-model/DateForm.h"
#include "app/notes-model/TodoPlan.h"

namespace quillory {

// An earlier text of a note; the raw dictation, when kept, carries the label "Dictated".
struct Revision {
  std::string text;
  std::string label;
  Date date;
  bool operator==(const Revision&) const = default;
};

inline constexpr std::string_view kDictatedLabel = "Dictated";

struct Transcript {
  struct Delivery {
    enum class Result { checked, pasted, copied, dropped };
    std::string appName;
    std::optional<std::string> bundleID;
    Result result = Result::pasted;
    Date date = std::chrono::system_clock::now();
    bool operator==(const Delivery&) const = default;
  };

  // Seconds of one dictation; `total` is the sum of the other two.
  struct Latency {
    double total = 0;
    double transcription = 0;
    double cleanup = 0;
    bool operator==(const Latency&) const = default;
  };

  Uuid id;
  std::string text;
  Date createdAt;
  Date updatedAt;
  double duration = 0;  // seconds of recorded audio
  std::string model;
  std::optional<std::string> customTitle;
  std::vector<Revision> versions;
  std::vector<std::string> audioFiles;  // plain file names inside the recordings folder
  std::optional<TodoPlan> plan;
  std::optional<Delivery> delivery;
  std::optional<Latency> latency;
  bool isStarred = false;
  std::optional<Date> starredAt;

  bool operator==(const Transcript&) const = default;

  // A new dictation note. With a raw text, `versions` holds it as the "Dictated" revision.
  static Transcript make(std::string text, Date createdAt, double duration, std::string model,
                         std::optional<Latency> latency = std::nullopt,
                         std::optional<std::string> rawText = std::nullopt, Uuid id = Uuid::random());

  // A copy with a further dictation appended; unchanged when the new text is blank. The caller
  // adds the new take's recording to `audioFiles` itself.
  Transcript dictated(std::string_view newText, const std::optional<std::string>& rawText, Date at,
                      double seconds) const;

  // A copy with `newText` as its text, made now: the text it replaces is kept as the last revision,
  // labelled with what made the new text (a rewrite's title) and dated when that text was made.
  Transcript rewritten(std::string newText, std::string label, Date now) const;

  // The custom title as stored when it is not blank, else autoTitle().
  std::string title() const;
  std::string autoTitle() const;
  // Minutes and seconds, "62:05"; no hour field.
  std::string durationText() const;
  // The name of the action that made the current text: the last revision's label, unless that is
  // the raw dictation's.
  std::optional<std::string> actionLabel() const;

  nlohmann::json toJson(DateForm form) const;
  // Throws json::DecodeError when the note cannot be read. Recording names that are not plain
  // file names are refused (left out), so that nothing can later address a file elsewhere.
  // A delivery or latency that cannot be read is left out; null members count as absent.
  static Transcript fromJson(const nlohmann::json& value, DateForm form);
  // The same, streamed: the note whose first token was just read. After a DecodeError the reader
  // stands somewhere inside the note (JsonReader::skipTo goes on to its end).
  static Transcript read(json::JsonReader& reader, json::JsonReader::Token token, DateForm form);
};

std::string_view deliveryResultName(Transcript::Delivery::Result result);
std::optional<Transcript::Delivery::Result> deliveryResultFromName(std::string_view name);

// "%d:%02d" of seconds rounded half away from zero ("--:--" for a value that is no number of
// seconds at all).
std::string minutesAndSeconds(double seconds);

}  // namespace quillory
