#pragma once
// Notes grouped by the calendar day they were made, newest day first, with day titles such as
// "Earlier today", "Yesterday", a weekday or a date.
#include <string>
#include <vector>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/Transcript.h"

namespace quillory {

struct TranscriptSection {
  std::string id;  // the start of the day, ISO-8601 in UTC
  std::string title;
  std::vector<Transcript> items;  // newest first
  bool operator==(const TranscriptSection&) const = default;

  static std::vector<TranscriptSection> sections(const std::vector<Transcript>& notes, const Calendar& calendar,
                                                 Date now);
  static std::string dayTitle(Date date, const Calendar& calendar, Date now);
};

}  // namespace quillory
