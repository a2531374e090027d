/*
 * Groups notes into one section per calendar day and picks each section's title. sections() orders
 * the notes by creation time, buckets them by the start of their day and hands each day start to
 * dayTitle(). The calendar settles where days begin, and the caller passes in the current time, so
 * no clock is read here.
 */
#include "app/notes-model/TranscriptSection.h"

#include <algorithm>

#include "app/i18n/Localized.h"

namespace quillory {

std::vector<TranscriptSection> TranscriptSection::sections(const std::vector<Transcript>& notes,
                                                           const Calendar& calendar, Date now) {
  // Sorting pointers avoids moving whole notes about; the stable sort keeps notes with equal times
  // in their given order.
  std::vector<const Transcript*> sorted;
  sorted.reserve(notes.size());
  for (const auto& note : notes) sorted.push_back(&note);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Transcript* a, const Transcript* b) { return a->createdAt > b->createdAt; });

  std::vector<Date> days;
  std::vector<std::vector<Transcript>> notesOfDay;
  for (const Transcript* note : sorted) {
    const Date day = calendar.startOfDay(note->createdAt);
    // Days are first met newest first, so `days` needs no sort of its own.
    auto found = std::find(days.begin(), days.end(), day);
    if (found == days.end()) {
      days.push_back(day);
      notesOfDay.emplace_back();
      found = days.end() - 1;
    }
    notesOfDay[static_cast<std::size_t>(found - days.begin())].push_back(*note);
  }

  std::vector<TranscriptSection> result;
  result.reserve(days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    result.push_back(TranscriptSection{toIso8601(days[i]), dayTitle(days[i], calendar, now), std::move(notesOfDay[i])});
  }
  return result;
}

std::string TranscriptSection::dayTitle(Date date, const Calendar& calendar, Date now) {
  if (calendar.isSameDay(date, now)) return localized("Earlier today");
  if (auto yesterday = calendar.addingDays(now, -1); yesterday && calendar.isSameDay(date, *yesterday)) {
    return localized("Yesterday");
  }
  auto days = calendar.daysBetween(date, calendar.startOfDay(now));
  // With today the 14th, the 8th is 6 days back and shows its weekday; the 7th is 7 days back and
  // shows a date, as its weekday would equal today's.
  if (!days || *days < 7) return calendar.weekdayName(date);
  if (calendar.isSameYear(date, now)) return calendar.monthAndDay(date);
  return calendar.shortMonthDayYear(date);
}

}  // namespace quillory
