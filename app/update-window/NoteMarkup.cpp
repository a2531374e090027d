#include "app/update-window/NoteMarkup.h"

#include <QUrl>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace quillory {

namespace {

// The first position at or after a start where a test holds. The starts of one text's searches
// only grow, so an answer that still lies ahead is reused and "none" stays "none": each part of
// the text is tested once, however many marks are left open (a note from the feed may hold a
// hundred thousand of them).
class ForwardSearch {
 public:
  ForwardSearch(qsizetype size, std::function<bool(qsizetype)> matches) : size_(size), matches_(std::move(matches)) {}

  // -1 when there is none.
  qsizetype from(qsizetype start) {
    if (start < scannedFrom_ || (found_ >= 0 && found_ < start)) {
      scannedFrom_ = start;
      found_ = -1;
      for (qsizetype at = start; at < size_; ++at) {
        if (matches_(at)) {
          found_ = at;
          break;
        }
      }
    }
    return found_;
  }

 private:
  qsizetype size_;
  std::function<bool(qsizetype)> matches_;
  qsizetype scannedFrom_ = std::numeric_limits<qsizetype>::max();  // nothing scanned yet
  qsizetype found_ = -1;
};

void appendEscaped(QString& out, QChar c) {
  switch (c.unicode()) {
    case '<': out += QLatin1String("&lt;"); break;
    case '>': out += QLatin1String("&gt;"); break;
    case '&': out += QLatin1String("&amp;"); break;
    case '"': out += QLatin1String("&quot;"); break;
    default: out += c;
  }
}

// One span of text being rendered, with the searches its marks need.
class Renderer {
 public:
  explicit Renderer(const QString& text) : text_(text), n_(text.size()) {}

  QString render() {
    QString out;
    qsizetype i = 0;
    while (i < n_) {
      const QChar c = text_[i];
      if (c == '\\' && i + 1 < n_ && text_[i + 1].isPunct()) {
        appendEscaped(out, text_[i + 1]);
        i += 2;
        continue;
      }
      if (c == '`') {
        const qsizetype end = backtick_.from(i + 1);
        if (end > i + 1) {
          out += "<tt>" + plainMarkup(text_.mid(i + 1, end - i - 1)) + "</tt>";
          i = end + 1;
          continue;
        }
      }
      if ((c == '*' || c == '_') && emphasis(out, i)) continue;
      if (c == '[' && link(out, i)) continue;
      appendEscaped(out, c);
      ++i;
    }
    return out;
  }

 private:
  // A closing mark follows a character that is not a blank, and a single "*" is not half of a
  // "**". The position right after the opening mark never closes it.
  bool closes(qsizetype at, QChar mark, bool strong) const {
    if (at < 1 || text_[at] != mark || text_[at - 1].isSpace() || text_[at - 1] == '\\') return false;
    if (strong) return at + 1 < n_ && text_[at + 1] == mark;
    return !(at + 1 < n_ && text_[at + 1] == mark) && text_[at - 1] != mark;
  }

  ForwardSearch& closingSearch(QChar mark, bool strong) {
    const int index = (mark == '_' ? 2 : 0) + (strong ? 1 : 0);
    auto& search = closings_[index];
    if (!search) search.emplace(n_, [this, mark, strong](qsizetype at) { return closes(at, mark, strong); });
    return *search;
  }

  bool emphasis(QString& out, qsizetype& i) {
    const QChar c = text_[i];
    const bool strong = i + 1 < n_ && text_[i + 1] == c;
    const qsizetype length = strong ? 2 : 1;
    const qsizetype open = i + length;
    // "_" marks only at word edges, so snake_case names stay as they are.
    const bool edge = c == '*' || i == 0 || !text_[i - 1].isLetterOrNumber();
    if (!edge || open >= n_ || text_[open].isSpace()) return false;
    const qsizetype end = closingSearch(c, strong).from(open + 1);
    if (end < 0) return false;
    const bool endsWord = c == '*' || end + length >= n_ || !text_[end + length].isLetterOrNumber();
    if (!endsWord) return false;
    const char* tag = strong ? "b" : "i";
    out += QStringLiteral("<%1>").arg(tag) + Renderer(text_.mid(open, end - open)).render() +
           QStringLiteral("</%1>").arg(tag);
    i = end + length;
    return true;
  }

  bool link(QString& out, qsizetype& i) {
    const qsizetype middle = linkMiddle_.from(i + 1);
    const qsizetype end = middle < 0 ? -1 : closingParenthesis(middle + 2);
    if (middle <= i + 1 || end <= middle + 2) return false;
    const QString label = Renderer(text_.mid(i + 1, middle - i - 1)).render();
    const QString address = text_.mid(middle + 2, end - middle - 2).trimmed();
    if (isNoteLinkAddress(address)) {
      out += "<a href=\"" + plainMarkup(QUrl(address).toString(QUrl::FullyEncoded)) + "\">" + label + "</a>";
    } else {
      out += label;
    }
    i = end + 1;
    return true;
  }

  // The ")" that closes a link's address starting at `from`, parentheses inside it balanced; -1
  // without one. The first ")" at which the parentheses counted from the start of the text fall
  // below their count at `from`, found in one pass backwards, made at the first link.
  qsizetype closingParenthesis(qsizetype from) {
    if (closer_.empty()) {
      std::vector<qsizetype> depth(static_cast<std::size_t>(n_) + 1, 0);  // before each position
      for (qsizetype at = 0; at < n_; ++at) {
        depth[at + 1] = depth[at] + (text_[at] == '(' ? 1 : text_[at] == ')' ? -1 : 0);
      }
      // The nearest ")" ahead that leaves each depth, by depth (offset by the text's length).
      std::vector<qsizetype> nextLeaving(2 * static_cast<std::size_t>(n_) + 2, -1);
      closer_.assign(static_cast<std::size_t>(n_) + 1, -1);
      for (qsizetype at = n_ - 1; at >= 0; --at) {
        if (text_[at] == ')') nextLeaving[depth[at + 1] + n_ + 1] = at;
        closer_[at] = nextLeaving[depth[at] - 1 + n_ + 1];
      }
    }
    return from < n_ ? closer_[from] : -1;
  }

  const QString& text_;
  const qsizetype n_;
  ForwardSearch backtick_{n_, [this](qsizetype at) { return text_[at] == '`'; }};
  ForwardSearch linkMiddle_{n_, [this](qsizetype at) { return text_[at] == ']' && at + 1 < n_ && text_[at + 1] == '('; }};
  std::optional<ForwardSearch> closings_[4];
  std::vector<qsizetype> closer_;
};

}  // namespace

QString plainMarkup(const QString& text) {
  QString escaped = text.toHtmlEscaped();
  // Runs of blanks are kept as written.
  escaped.replace("  ", "&nbsp; ");
  return escaped;
}

QString noteMarkup(const QString& text) { return Renderer(text).render(); }

bool isNoteLinkAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && ((scheme == "http" || scheme == "https") ? !url.host().isEmpty() : scheme == "mailto");
}

}  // namespace quillory
