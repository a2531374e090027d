#include "app/shell/ProgramNotices.h"

#include <algorithm>
#include <utility>

#include "app/i18n/Localized.h"

namespace quillory {

ProgramNotices::ProgramNotices(Notify notify, QObject* parent) : QObject(parent), notify_(std::move(notify)) {}

void ProgramNotices::post(const QString& key, const QString& text) {
  auto found = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.key == key; });
  if (found != notices_.end()) {
    if (found->text == text) return;
    found->text = text;
  } else {
    notices_.push_back({key, text});
  }
  if (notify_) notify_(localizedQ("Quillory"), text);
  emit changed();
}

void ProgramNotices::clear(const QString& key) {
  const auto before = notices_.size();
  std::erase_if(notices_, [&](const Notice& n) { return n.key == key; });
  if (notices_.size() != before) emit changed();
}

QString ProgramNotices::text(const QString& key) const {
  auto found = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.key == key; });
  return found != notices_.end() ? found->text : QString();
}

QStringList ProgramNotices::texts() const {
  QStringList texts;
  for (const Notice& n : notices_) texts << n.text;
  return texts;
}

QString ProgramNotices::tooltipText(int columns) const {
  QStringList paragraphs;
  for (const Notice& n : notices_) {
    QStringList lines;
    QString line;
    for (const QString& word : n.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (!line.isEmpty() && line.size() + 1 + word.size() > columns) lines << std::exchange(line, QString());
      if (!line.isEmpty()) line += QLatin1Char(' ');
      line += word;
    }
    if (!line.isEmpty()) lines << line;
    paragraphs << lines.join(QLatin1Char('\n'));
  }
  return paragraphs.join(QLatin1Char('\n'));
}

}  // namespace quillory
