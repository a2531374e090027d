#include "app/shell/ProgramNotices.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "app/i18n/Localized.h"
#include "platform/files/AtomicFile.h"

namespace quillory {

ProgramNotices::ProgramNotices(Notify notify, std::filesystem::path memory, QObject* parent)
    : QObject(parent), notify_(std::move(notify)), memory_(std::move(memory)) {
  if (memory_.empty()) return;
  // A line per key: the key, a tab, the text.
  std::ifstream in(memory_);
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    said_[QString::fromStdString(line.substr(0, tab))] = QString::fromStdString(line.substr(tab + 1));
  }
}

bool ProgramNotices::place(const QString& key, const QString& text) {
  auto found = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.key == key; });
  if (found != notices_.end()) {
    if (found->text == text) return false;
    found->text = text;
  } else {
    notices_.push_back({key, text});
  }
  return true;
}

void ProgramNotices::post(const QString& key, const QString& text) {
  if (!place(key, text)) return;
  if (notify_ && said_[key] != text) notify_(localizedQ("Quillory"), text);
  remember(key, text);
  emit changed();
}

void ProgramNotices::inform(const QString& key, const QString& text) {
  if (place(key, text)) emit changed();
}

void ProgramNotices::remember(const QString& key, const QString& text) {
  if (said_[key] == text) return;
  said_[key] = text;
  if (memory_.empty()) return;
  std::string lines;
  for (const auto& [k, t] : said_) {
    if (t.isEmpty()) continue;
    QString one = t;
    one.replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines += k.toStdString() + '\t' + one.toStdString() + '\n';
  }
  try {
    files::writeAtomically(memory_, lines);
  } catch (const std::system_error&) {
    // Without the file, the next start tells it once more.
  }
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
