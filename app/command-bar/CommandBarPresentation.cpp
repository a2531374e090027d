/*
 * Turns the state of a session, its menu and a delivery's outcome into the words, key names and
 * notices the bar shows. The functions keep nothing between calls and read the session without
 * changing it, so the view has to ask again after a change. The key hints name what
 * handleCommandBarKey does in the same phase, so the two must be changed together. Sentences are
 * translated with their placeholders in place and filled in afterwards, which lets a translation
 * move them.
 */
#include "app/command-bar/CommandBarPresentation.h"

#include <QString>

#include "app/i18n/Localized.h"
#include "platform/text/Unicode.h"

namespace quillory::commandbar {
namespace {

using Phase = CommandBarSession::Phase;
using Group = CommandMenu::Group;

std::string withArg(const char* english, const std::string& argument) {
  return localizedQ(english).arg(QString::fromStdString(argument)).toStdString();
}

// Both values go into one arg call, which fills the placeholders in a single pass. With two
// chained calls, a first value that itself held %2 would be filled by the second.
std::string withArgs(const char* english, const std::string& first, const std::string& second) {
  return localizedQ(english).arg(QString::fromStdString(first), QString::fromStdString(second)).toStdString();
}

// Line feed, vertical tab, form feed and carriage return, then next line, line separator and
// paragraph separator. All fit in one UTF-16 unit, so a caller may test a string unit by unit.
bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

}  // namespace

// Joins the kind of source, its word count and the application: a selected "Good morning team" in
// Editor gives "Selection · 3 words · Editor". With nothing typed yet the count is left out,
// giving "Text · Editor".
std::string sourceLabel(const CommandBarSession& session) {
  std::string label;
  switch (session.target().kind) {
    case CommandBarSession::TargetKind::lastDictation: label = localized("Last dictation"); break;
    case CommandBarSession::TargetKind::selection: label = localized("Selection"); break;
    case CommandBarSession::TargetKind::typed: label = localized("Text"); break;
  }
  if (session.target().kind == CommandBarSession::TargetKind::typed && session.source().empty()) {
    return label + " · " + session.appName();
  }
  return label + " · " + localizedN("%n word", "%n words", int(commandtext::wordCount(session.source()))).toStdString() + " · " +
         session.appName();
}

// Gives the first line that has any characters: "\n\nHello\nBye" gives "Hello". A line of spaces
// counts as one. Typed text has no quote at all, while a source of nothing but line breaks gives
// an empty string, not none.
std::optional<std::string> quotedLine(const CommandBarSession& session) {
  if (session.target().kind == CommandBarSession::TargetKind::typed) return std::nullopt;
  const QString source = QString::fromStdString(session.source());
  QString line;
  for (const QChar c : source) {
    if (isLineBreak(c.unicode())) {
      // Breaks before the first character are skipped; the first one after it ends the line.
      if (!line.isEmpty()) break;
      continue;
    }
    line += c;
  }
  return line.toStdString();
}

std::string rowTitle(const CommandMenu::Item& item) {
  if (item.group == Group::instruction) return withArg("Run “%1” as an instruction", item.title);
  return item.title;
}

std::string rowKeys(const CommandMenu::Item& item) {
  // A number wins over the group's own key, so a numbered item shows its digit whatever its group.
  if (item.shortcut) return localizedQ("Ctrl+%1").arg(*item.shortcut).toStdString();
  if (item.group == Group::combine) return "Ctrl+K";
  if (item.group == Group::instruction) return "⇧↵";
  return {};
}

std::vector<KeyHint> keyHints(const CommandBarSession& session) {
  const auto close = KeyHint{"esc", localized("Close")};
  switch (session.phase()) {
    case Phase::failed: return {{"↵", localized("Edit")}, close};
    case Phase::delivered: return {};
    case Phase::composing:
      // The combine panel takes over Escape and the arrows, so it is tested before the highlighted
      // item.
      if (session.combining()) {
        return {{"↵", localized("Run")}, {"↑↓", localized("Choose")}, {"←→", localized("Change")},
                {"esc", localized("Back")}};
      }
      // Return runs the highlighted item, so the hint carries that item's title; without a
      // highlight it falls back to the general hints.
      if (const auto item = session.highlightedItem()) {
        return {{"↵", item->group == Group::instruction ? localized("Run instruction") : item->title}, close};
      }
      return {{"↵", localized("Run")}, {"⇧↵", localized("Run as typed")}, close};
    case Phase::listening: return {{"↵", localized("Run")}, {"esc", localized("Cancel")}};
    case Phase::transcribing:
    case Phase::generating: return {{"", localized("Working…")}, close};
    case Phase::preview:
      return {{"↵", session.target().kind == CommandBarSession::TargetKind::typed ? localized("Insert")
                                                                                   : localized("Replace")},
              {"Ctrl+↵", localized("Insert below")},
              {"Ctrl+C", localized("Copy")},
              {"Ctrl+R", localized("Retry")},
              {"tab", localized("Edit")}};
    case Phase::unchanged: return {{"↵", localized("Retry")}, {"Ctrl+↵", localized("Use anyway")}, close};
  }
  return {};
}

// Sorts the menu's items into three columns of titled sections. Items keep their menu order within
// a group, and the groups follow the order asked for, so in the language section the combine item
// comes after the languages. Items of the instruction group are in none of the columns.
std::vector<std::vector<MenuSection>> menuColumns(const CommandMenu& menu) {
  auto itemsOf = [&](std::initializer_list<Group> groups) {
    std::vector<CommandMenu::Item> items;
    for (const Group group : groups) {
      for (const auto& item : menu.items) {
        if (item.group == group) items.push_back(item);
      }
    }
    return items;
  };
  auto column = [&](std::vector<std::pair<const char*, std::vector<CommandMenu::Item>>> sections) {
    std::vector<MenuSection> out;
    for (auto& [title, items] : sections) {
      // An empty section is dropped with its title, but its column stays, so the result has three
      // columns even for an empty menu.
      if (!items.empty()) out.push_back({text::toUpper(localized(title)), std::move(items)});
    }
    return out;
  };
  return {column({{"Clean up", itemsOf({Group::clean})}, {"Format", itemsOf({Group::format})}}),
          column({{"Tone", itemsOf({Group::tone})},
                  {"Language", itemsOf({Group::language, Group::combine})},
                  {"Your modes", itemsOf({Group::mine})}}),
          column({{"Recent", itemsOf({Group::recent})}})};
}

// Words the notice and also sets retryOffered, whatever it held before, so that the text and the
// retry offer agree.
Notice unchangedNotice(const CommandBarSession& session, bool& retryOffered) {
  const std::string stronger = session.strongerModelName();
  // A retry on the stronger model is offered once, and only if that model isn't the one that has
  // just answered.
  retryOffered = !session.usedRetryModel() && stronger != session.modelName();
  Notice notice{"equal.circle.fill", "amber", localized("The rewrite came back unchanged"), {}};
  notice.message = retryOffered
                       ? withArgs("%1 returned your text as it was. Try a more specific instruction, or run it again on %2.",
                                  session.modelName(), stronger)
                       : withArg("%1 returned your text as it was. Try a more specific instruction.", session.modelName());
  return notice;
}

// Chooses the notice by how the text was delivered and by whether it could be read back. Only a
// paste that was verified, or a replacement, claims to be checked; an unverified paste asks the
// user to look, and a copy tells them to paste.
Notice deliveredNotice(const DeliveryOutcome& outcome, const std::string& appName) {
  const std::string undo =
      withArg("Checked: the new text is there. Ctrl+Z in %1 undoes it; the original is kept in your notes.", appName);
  switch (outcome.kind) {
    case DeliveryOutcome::Kind::Pasted:
      if (outcome.verified) return {"checkmark.circle.fill", "green", withArg("Pasted into %1", appName), undo};
      return {"arrow.turn.down.right", "green", withArg("Pasted into %1", appName),
              withArg("%1 doesn't let Quillory read the field back, so check it landed. The result is also in your "
                      "notes.",
                      appName)};
    case DeliveryOutcome::Kind::Replaced:
      // Written through accessibility: the application undoes the deletion and the insertion
      // one by one.
      if (outcome.undoSteps > 1) {
        return {"checkmark.circle.fill", "green", withArg("Changed in %1", appName),
                withArg("Checked: the new text is there. Press Ctrl+Z twice in %1 to undo it; the original is kept "
                        "in your notes.",
                        appName)};
      }
      return {"checkmark.circle.fill", "green", withArg("Changed in %1", appName), undo};
    case DeliveryOutcome::Kind::Copied:
      return {"doc.on.clipboard.fill", "amber", localized("Copied — press Ctrl+V to paste"),
              localized("The result is on your clipboard and in your notes.")};
  }
  return {};
}

// The source's count comes first and the result's second: 12 words cut to 8 read "12 → 8 words".
// The plural follows the result's count, because that is the number given as %n.
std::string wordCounts(const CommandBarSession& session) {
  return localizedN("%1 → %n word", "%1 → %n words", int(commandtext::wordCount(session.result())))
      .arg(session.sourceWords())
      .toStdString();
}

bool resultScrolls(const CommandBarSession& session) {
  // Source and result share the space, so their lengths are added: 400 and 300 graphemes still
  // fit, one more makes the result scroll.
  return text::graphemeCount(session.result()) + text::graphemeCount(session.source()) > 700;
}

}  // namespace quillory::commandbar
