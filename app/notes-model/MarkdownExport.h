#pragma once
// All notes as one Markdown document: grouped by day, newest first, each with its title, a line
// of facts, its text and its earlier versions folded in a details element.
#include <string>
#include <vector>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/Transcript.h"

namespace quillory {

// "Quillory Notes 2026-12-17.md", the date in UTC.
std::string exportFileName(Date date);

std::string notesMarkdown(const std::vector<Transcript>& notes, Date now, const Calendar& calendar);

}  // namespace quillory
