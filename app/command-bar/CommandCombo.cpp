/*
 * Turns a set of choices into two texts and steps the choices for the arrow keys. instruction()
 * builds the English request for the model, and summary() builds the localised sentence for the
 * user. Both walk the fields in the same order, length, tone, format, language, and add nothing
 * for a field left at `keep`, so a new choice needs a phrase in each of them and a new count in
 * cycle().
 */
#include "app/command-bar/CommandCombo.h"

#include <QString>
#include <QStringList>
#include <cctype>
#include <vector>

#include "app/i18n/Localized.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// Moves an enumerator by `step` and wraps at both ends. It relies on the enumerators running from
// 0 without gaps and on `count` being their number. In C++ the remainder of a negative number is
// negative, hence the added count: from 0 with step -1 and count 3, -1 becomes 2.
template <typename E>
E stepped(E value, int count, int step) {
  const int at = static_cast<int>(value);
  return static_cast<E>(((at + step) % count + count) % count);
}

}  // namespace

std::string CommandCombo::instruction(const CommandCombo& combo, std::string_view extra) {
  std::vector<std::string> phrases;
  if (combo.length == Length::shorter) phrases.emplace_back("make it shorter and tighter");
  if (combo.length == Length::longer) phrases.emplace_back("make it a little longer and fuller");
  if (combo.tone == Tone::casual) phrases.emplace_back("make the tone more casual");
  if (combo.tone == Tone::formal) phrases.emplace_back("make the tone more formal and professional");
  if (combo.format == Format::bullets) phrases.emplace_back("format it as a bullet list, one point per line starting with \"- \"");
  if (combo.format == Format::actionItems) phrases.emplace_back("keep only the action items, one per line starting with \"- \"");
  if (combo.format == Format::email) phrases.emplace_back("lay it out as a plain email body in short paragraphs");
  if (combo.language == Language::english) phrases.emplace_back("write it in English");
  if (combo.language == Language::german) phrases.emplace_back("write it in German");
  std::string result;
  if (phrases.empty()) {
    result = "Fix punctuation, capitalisation, and filler only";
  } else {
    // The separator goes before each phrase but the first, so none trails at the end.
    for (std::size_t i = 0; i < phrases.size(); ++i) result += (i ? "; " : "") + phrases[i];
    // Phrases are stored in lower case because any of them can come first. The branch guarantees a
    // first character, and the cast keeps std::toupper within its valid range.
    result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  }
  result += ". Keep every concrete detail and do not add facts.";
  // Typed words of nothing but white space add no "Also:" part.
  if (const std::string e = text::trimmed(extra); !e.empty()) result += " Also: " + e;
  return result;
}

std::string CommandCombo::summary(const CommandCombo& combo, std::string_view typed) {
  QStringList phrases;
  if (combo.length == Length::shorter) phrases << localizedQ("shorter");
  if (combo.length == Length::longer) phrases << localizedQ("longer");
  if (combo.tone == Tone::casual) phrases << localizedQ("more casual");
  if (combo.tone == Tone::formal) phrases << localizedQ("more formal");
  if (combo.format == Format::bullets) phrases << localizedQ("as bullets");
  if (combo.format == Format::actionItems) phrases << localizedQ("as to-dos");
  if (combo.format == Format::email) phrases << localizedQ("as an email");
  if (combo.language == Language::english) phrases << localizedQ("in English");
  if (combo.language == Language::german) phrases << localizedQ("in German");
  const std::string t = text::trimmed(typed);
  // The "nothing set" text needs both parts missing; typed words alone still give an "Also:"
  // sentence.
  if (phrases.isEmpty() && t.empty()) return localized("Nothing set yet. Pick a change, or type one above.");
  QString sentence;
  if (!phrases.isEmpty()) sentence = localizedQ("Makes it %1, keeping every detail.").arg(phrases.join(", "));
  if (!t.empty()) {
    if (!sentence.isEmpty()) sentence += ' ';
    sentence += localizedQ("Also: “%1”.").arg(QString::fromStdString(t));
  }
  return sentence.toStdString();
}

void CommandCombo::cycle(int row, int step) {
  switch (row) {
    case 0: length = stepped(length, 3, step); break;
    case 1: tone = stepped(tone, 3, step); break;
    case 2: format = stepped(format, 4, step); break;
    // Any other row lands here, negative ones included. The counts in these calls have to match
    // the enumerators of each field.
    default: language = stepped(language, 3, step); break;
  }
}

}  // namespace quillory
