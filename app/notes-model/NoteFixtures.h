#pragma once
// Test support: dates written plainly and a fixed calendar (Berlin, one hour east of UTC in
// winter), for the tests of the notes and what lists them.
#include <chrono>
#include <vector>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/Transcript.h"
#include "platform/json/Dates.h"

namespace quillory::testing {

// A date given as seconds since 2001-01-01T00:00:00Z, as the notes file stores it.
inline Date at(double referenceSeconds) { return *fromReferenceSeconds(referenceSeconds); }

inline Date utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
  using namespace std::chrono;
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

inline const Calendar& berlin() {
  static const Calendar calendar("Europe/Berlin", "en_US");
  return calendar;
}

// The notes' addresses, as the lists take them.
inline std::vector<const Transcript*> pointers(const std::vector<Transcript>& notes) {
  std::vector<const Transcript*> out;
  for (const Transcript& note : notes) out.push_back(&note);
  return out;
}

}  // namespace quillory::testing
