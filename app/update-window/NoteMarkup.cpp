#include "app/update-window/NoteMarkup.h"

#include <QUrl>

namespace quillory {

namespace {

// Where the closing `mark` of a span opened before `from` lies; -1 without one. A closing mark
// follows a character that is not a blank, and a single "*" is not half of a "**".
qsizetype closing(const QString& text, qsizetype from, const QString& mark) {
  for (qsizetype at = text.indexOf(mark, from); at >= 0; at = text.indexOf(mark, at + 1)) {
    if (at == from || text[at - 1].isSpace() || text[at - 1] == '\\') continue;
    if (mark.size() == 1 && ((at + 1 < text.size() && text[at + 1] == mark[0]) || text[at - 1] == mark[0])) continue;
    return at;
  }
  return -1;
}

// The ")" that closes a link's address starting at `from`, parentheses inside it balanced; -1
// without one.
qsizetype closingParenthesis(const QString& text, qsizetype from) {
  int depth = 0;
  for (qsizetype at = from; at < text.size(); ++at) {
    if (text[at] == '(') ++depth;
    if (text[at] == ')' && depth-- == 0) return at;
  }
  return -1;
}

QString render(const QString& text) {
  QString out;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const QChar c = text[i];
    if (c == '\\' && i + 1 < n && text[i + 1].isPunct()) {
      out += plainMarkup(QString(text[i + 1]));
      i += 2;
      continue;
    }
    if (c == '`') {
      const qsizetype end = text.indexOf('`', i + 1);
      if (end > i + 1) {
        out += "<tt>" + plainMarkup(text.mid(i + 1, end - i - 1)) + "</tt>";
        i = end + 1;
        continue;
      }
    }
    if (c == '*' || c == '_') {
      const bool strong = i + 1 < n && text[i + 1] == c;
      const QString mark = strong ? QString(2, c) : QString(c);
      const qsizetype open = i + mark.size();
      // "_" marks only at word edges, so snake_case names stay as they are.
      const bool edge = c == '*' || i == 0 || !text[i - 1].isLetterOrNumber();
      if (edge && open < n && !text[open].isSpace()) {
        const qsizetype end = closing(text, open, mark);
        const bool endsWord = c == '*' || end + mark.size() >= n || !text[end + mark.size()].isLetterOrNumber();
        if (end > open && endsWord) {
          const char* tag = strong ? "b" : "i";
          out += QStringLiteral("<%1>").arg(tag) + render(text.mid(open, end - open)) + QStringLiteral("</%1>").arg(tag);
          i = end + mark.size();
          continue;
        }
      }
    }
    if (c == '[') {
      const qsizetype middle = text.indexOf("](", i + 1);
      const qsizetype end = middle < 0 ? -1 : closingParenthesis(text, middle + 2);
      if (middle > i + 1 && end > middle + 2) {
        const QString label = render(text.mid(i + 1, middle - i - 1));
        const QString address = text.mid(middle + 2, end - middle - 2).trimmed();
        if (isNoteLinkAddress(address)) {
          out += "<a href=\"" + plainMarkup(QUrl(address).toString(QUrl::FullyEncoded)) + "\">" + label + "</a>";
        } else {
          out += label;
        }
        i = end + 1;
        continue;
      }
    }
    out += plainMarkup(QString(c));
    ++i;
  }
  return out;
}

}  // namespace

QString plainMarkup(const QString& text) {
  QString escaped = text.toHtmlEscaped();
  // Runs of blanks are kept as written.
  escaped.replace("  ", "&nbsp; ");
  return escaped;
}

QString noteMarkup(const QString& text) { return render(text); }

bool isNoteLinkAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && ((scheme == "http" || scheme == "https") ? !url.host().isEmpty() : scheme == "mailto");
}

}  // namespace quillory
