/*
 * Builds the document as a list of lines and joins them at the end. A heading with the note count
 * comes first, then the sections that TranscriptSection makes from the notes, the calendar and the
 * current time. Each block is followed by an empty entry, which becomes the blank line that
 * Markdown needs between blocks.
 */
#include "app/notes-model/MarkdownExport.h"

#include <QString>

#include "app/i18n/Localized.h"
#include "app/notes-model/TranscriptSection.h"

namespace quillory {

// The first ten characters of the ISO form are the date, as in 2026-12-16.
std::string exportFileName(Date date) { return "Quillory Notes " + toIso8601(date).substr(0, 10) + ".md"; }

std::string notesMarkdown(const std::vector<Transcript>& notes, Date now, const Calendar& calendar) {
  std::vector<std::string> lines;
  lines.push_back(localized("# Quillory notes"));
  lines.emplace_back();
  lines.push_back(localizedN("%n note, exported %1.", "%n notes, exported %1.", static_cast<int>(notes.size()))
                      .arg(QString::fromStdString(calendar.dateAndTime(now)))
                      .toStdString());
  lines.emplace_back();

  for (const auto& section : TranscriptSection::sections(notes, calendar, now)) {
    lines.push_back("## " + section.title);
    lines.emplace_back();
    for (const auto& note : section.items) {
      lines.push_back("### " + note.title());
      lines.emplace_back();
      std::string facts = "*" + calendar.dateAndTime(note.createdAt) + " \u00b7 " + note.durationText() + " \u00b7 " + note.model;
      // A note not changed since its creation gets no "continued" part.
      if (note.updatedAt > note.createdAt) {
        facts += " \u00b7 " + localized("continued ") + calendar.dateAndTime(note.updatedAt);
      }
      lines.push_back(facts + "*");
      lines.emplace_back();
      lines.push_back(note.text);
      lines.emplace_back();
      if (!note.versions.empty()) {
        lines.push_back("<details><summary>" + localized("Earlier versions") + "</summary>");
        lines.emplace_back();
        // Versions are stored oldest first, so walking backwards puts the newest on top.
        for (auto revision = note.versions.rbegin(); revision != note.versions.rend(); ++revision) {
          lines.push_back("**" + revision->label + "** \u00b7 " + calendar.dateAndTime(revision->date));
          lines.emplace_back();
          lines.push_back(revision->text);
          lines.emplace_back();
        }
        lines.push_back("</details>");
        lines.emplace_back();
      }
    }
  }

  std::string document;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The break goes between entries only; the empty last entry therefore ends the document with
    // exactly one line break.
    if (i > 0) document += '\n';
    document += lines[i];
  }
  return document;
}

}  // namespace quillory
