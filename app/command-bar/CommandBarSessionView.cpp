// The session's properties for the views, over CommandBarPresentation.
#include <QDateTime>
#include <QLocale>

#include "app/command-bar/CommandBarPresentation.h"
#include "app/command-bar/CommandBarSession.h"
#include "app/i18n/Localized.h"

namespace quillory {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// These words are keys for the views, not shown text, so they are not localised. The switch has no
// default: a value outside the enumerators falls through to the null string at the end.
QString groupName(CommandMenu::Group group) {
  switch (group) {
    case CommandMenu::Group::clean: return "clean";
    case CommandMenu::Group::tone: return "tone";
    case CommandMenu::Group::format: return "format";
    case CommandMenu::Group::language: return "language";
    case CommandMenu::Group::combine: return "combine";
    case CommandMenu::Group::mine: return "mine";
    case CommandMenu::Group::recent: return "recent";
    case CommandMenu::Group::instruction: return "instruction";
  }
  return {};
}

// "3 hours ago", "yesterday": the date in words against now.
QString relativeDate(Date date, Date now) {
  // The cast drops fractions of a second, and a date later than now gives a negative count, which
  // the first test turns into "just now". Each limit belongs to the next wording: 59 seconds is
  // "just now", 60 is "1 min. ago", and 7260 seconds divides down to "2 hr. ago".
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - date).count();
  if (seconds < 60) return localizedQ("just now");
  if (seconds < 3600) return localizedQ("%1 min. ago").arg(seconds / 60);
  if (seconds < 86400) return localizedQ("%1 hr. ago").arg(seconds / 3600);
  // This means 24 to 48 hours of elapsed time, not the previous calendar day: something from 23
  // hours ago still reads in hours, even if midnight has passed since.
  if (seconds < 2 * 86400) return localizedQ("yesterday");
  // The count is at least 2 here, since anything below 172800 seconds has returned already; 200000
  // seconds gives 2 days.
  return localizedN("%n day ago", "%n days ago", int(seconds / 86400));
}

// Builds the map for one row, used by both the menu columns and the match list, so the two carry
// the same keys. The date is an empty string for an item without one, which keeps the key present
// in every row.
QVariantMap rowOf(const CommandMenu::Item& item, Date now) {
  return {{"id", q(item.id)},
          {"group", groupName(item.group)},
          {"title", q(commandbar::rowTitle(item))},
          {"symbol", item.group == CommandMenu::Group::instruction ? QString("sparkles") : q(item.symbol)},
          {"detail", q(item.detail)},
          {"keys", q(commandbar::rowKeys(item))},
          {"suggested", item.suggested},
          {"date", item.date ? relativeDate(*item.date, now) : QString()}};
}

QVariantMap noticeOf(const commandbar::Notice& notice) {
  return {{"symbol", q(notice.symbol)}, {"tint", q(notice.tint)}, {"title", q(notice.title)}, {"message", q(notice.message)}};
}

}  // namespace

QString CommandBarSession::sourceLabelQ() const { return q(commandbar::sourceLabel(*this)); }

// With no line to quote the result is an invalid QVariant, so a view can tell "nothing" from a
// quoted line that is empty.
QVariant CommandBarSession::quotedLineQ() const {
  const auto line = commandbar::quotedLine(*this);
  return line ? QVariant(q(*line)) : QVariant();
}

QVariantList CommandBarSession::keyHintsQ() const {
  QVariantList hints;
  for (const auto& hint : commandbar::keyHints(*this)) hints.append(QVariantMap{{"keys", q(hint.keys)}, {"label", q(hint.label)}});
  return hints;
}

// True once the instruction holds a character other than a space or tab: " \t" gives false, " a"
// gives true.
bool CommandBarSession::showsMatches() const {
  const auto first = instruction_.find_first_not_of(" \t");
  return first != std::string::npos;
}

QVariantList CommandBarSession::menuColumnsQ() const {
  // The time is read once, so all rows of one call are dated against the same instant.
  const Date now = host_.scheduler().wallNow();
  QVariantList columns;
  for (const auto& column : commandbar::menuColumns(menu_)) {
    QVariantList sections;
    for (const auto& section : column) {
      QVariantList rows;
      for (const auto& item : section.items) rows.append(rowOf(item, now));
      sections.append(QVariantMap{{"title", q(section.title)}, {"rows", rows}});
    }
    // The explicit QVariant keeps the nesting. Appending the bare QVariantList would pick the
    // overload that adds its elements one by one, and the columns would merge into one flat list
    // of sections.
    columns.append(QVariant(sections));
  }
  return columns;
}

QVariantList CommandBarSession::matchItemsQ() const {
  const Date now = host_.scheduler().wallNow();
  QVariantList rows;
  for (const auto& item : menu_.visibleItems(instruction_)) rows.append(rowOf(item, now));
  return rows;
}

QVariantMap CommandBarSession::unchangedNoticeQ() const {
  bool retry = false;
  // The call fills `retry` through its reference parameter, so it has to come before the flag is
  // inserted below.
  auto notice = noticeOf(commandbar::unchangedNotice(*this, retry));
  notice.insert("retryOffered", retry);
  // The title is present whether or not a retry is offered; `retryOffered` is what tells the view
  // to show it.
  notice.insert("retryTitle", localizedQ("Retry with %1").arg(q(strongerModelName())));
  return notice;
}

QVariantMap CommandBarSession::deliveredNoticeQ() const {
  // Outside the delivered phase the map is empty, and outcome_ is not read.
  if (phase_ != Phase::delivered) return {};
  return noticeOf(commandbar::deliveredNotice(outcome_, appName_));
}

QString CommandBarSession::wordCountsQ() const { return q(commandbar::wordCounts(*this)); }
bool CommandBarSession::resultScrolls() const { return commandbar::resultScrolls(*this); }

QVariantList CommandBarSession::changeSegmentsQ() const {
  QVariantList segments;
  for (const auto& segment : changes()) {
    const char* kind = segment.kind == commandtext::Segment::Kind::same      ? "same"
                       : segment.kind == commandtext::Segment::Kind::removed ? "removed"
                                                                             : "added";
    segments.append(QVariantMap{{"kind", kind}, {"text", q(segment.text)}});
  }
  return segments;
}

// The footer shows the label of the first key hint and falls back to the item's own title when
// there are no hints. Without a highlighted item the result is an invalid QVariant.
QVariant CommandBarSession::highlightedEntryQ() const {
  const auto item = highlightedItem();
  if (!item) return {};
  const auto hints = commandbar::keyHints(*this);
  return QVariantMap{{"footerLabel", q(hints.empty() ? item->title : hints.front().label)}, {"detail", q(item->detail)}};
}

QString CommandBarSession::changesMarkup(const QColor& removedText, const QColor& removedBack, const QColor& addedText,
                                         const QColor& addedBack) const {
  // Red, green and blue go out as 0 to 255 but alpha as 0 to 1, so opaque red becomes
  // rgba(255,0,0,1).
  auto rgba = [](const QColor& c) {
    return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
  };
  QString markup;
  for (const auto& segment : changes()) {
    // Escaping comes first: done after the replacement it would turn the inserted break tags into
    // visible text. "a<b" followed by a newline ends as "a&lt;b<br>".
    QString text = q(segment.text).toHtmlEscaped().replace("\n", "<br>");
    switch (segment.kind) {
      case commandtext::Segment::Kind::same: markup += text; break;
      case commandtext::Segment::Kind::removed:
        // The three values go into one arg call, which fills the places in a single pass. With
        // chained calls a "%1" or "%2" inside the user's text could be taken for a place to fill.
        markup += QString("<span style=\"text-decoration:line-through;color:%1;background-color:%2\">%3</span>")
                      .arg(rgba(removedText), rgba(removedBack), text);
        break;
      case commandtext::Segment::Kind::added:
        markup += QString("<span style=\"color:%1;background-color:%2\">%3</span>").arg(rgba(addedText), rgba(addedBack), text);
        break;
    }
  }
  return markup;
}

void CommandBarSession::pasteSource() {
  const auto text = host_.clipboardText();
  // A missing clipboard text and an empty one both leave the current source as it was.
  if (text && !text->empty()) setSource(*text);
}

}  // namespace quillory
