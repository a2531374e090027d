#pragma once
// Asking a question of the user's own notes: the question's keywords, the notes sent with it
// (scored by shared keywords weighted by rarity, plus a bonus for recent notes; at most 10 within
// a budget of 9,000 characters), the request's messages, and the note numbers an answer cites.
// Pure functions: any thread.
#include <string>
#include <string_view>
#include <vector>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/Transcript.h"

namespace quillory::asknotes {

inline constexpr std::size_t kMostNotes = 10;
inline constexpr std::size_t kCharacterBudget = 9000;
inline constexpr std::size_t kExcerptCharacters = 2000;

// The system message of every request.
extern const char* const kSystemPrompt;

// Lower-cased words of at least three characters split at everything that is not a letter, mark
// or digit, stop words left out; in order, repeats kept.
std::vector<std::string> keywords(std::string_view text);
// The notes to send, best first.
std::vector<const Transcript*> selection(const std::vector<const Transcript*>& notes, std::string_view question,
                                         std::size_t limit, std::size_t budget, Date now);
// The user message: today's date, the numbered notes (their first 2,000 characters) and the
// question. Dates are written by `english`, a calendar of the user's time zone in the locale
// "en_US_POSIX" ("Dec 16, 2026 at 3:05 PM").
std::string prompt(std::string_view question, const std::vector<const Transcript*>& notes, Date now,
                   const Calendar& english);
// The distinct note numbers "[n]" the answer cites, 1 to `count`, in the order first cited.
std::vector<int> citations(std::string_view answer, int count);

}  // namespace quillory::asknotes
