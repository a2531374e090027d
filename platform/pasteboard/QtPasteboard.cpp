#include "platform/pasteboard/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace quillory {

class QtPasteboard::ServedData final : public QMimeData {
 public:
  explicit ServedData(QtPasteboard* owner) : owner_(owner) {}

 protected:
  // Called when the data of a type is asked for: by another program through the window system,
  // or by this program's own reads of the clipboard.
  QVariant retrieveData(const QString& type, QMetaType preferred) const override {
    if (owner_ && !owner_->readingOwn_) ++owner_->fetchCount_;
    return QMimeData::retrieveData(type, preferred);
  }

 private:
  // The clipboard keeps the data past the pasteboard's end (until the program quits).
  QPointer<QtPasteboard> owner_;
};

QtPasteboard::QtPasteboard(QObject* parent) : QObject(parent) {
  // Our own writes are counted where they happen; a change while we own the clipboard is the echo
  // of such a write. A change while another program owns it is that program's write.
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) ++count_;
    if (mode == QClipboard::Selection && !clipboard->ownsSelection()) ++primaryCount_;
  });
}

QMimeData* QtPasteboard::served() { return new ServedData(this); }

template <typename Read>
auto QtPasteboard::readOwn(Read read) const {
  readingOwn_ = true;
  auto result = read();
  readingOwn_ = false;
  return result;
}

PasteboardSnapshot QtPasteboard::snapshot() const {
  return readOwn([]() -> PasteboardSnapshot {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr) return {};
    const QStringList formats = data->formats();
    if (formats.isEmpty()) return {};
    PasteboardItem item;
    for (const QString& format : formats) {
      const QByteArray bytes = data->data(format);
      // Types whose data cannot be read are left out.
      if (bytes.isNull()) continue;
      item[format.toStdString()] = bytes.toStdString();
    }
    return {item};
  });
}

void QtPasteboard::clear() {
  QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
  ++count_;
}

void QtPasteboard::setString(const std::string& text) {
  QMimeData* data = served();
  data->setText(QString::fromStdString(text));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
  ++count_;
}

std::optional<std::string> QtPasteboard::string() const {
  return readOwn([]() -> std::optional<std::string> {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
  });
}

void QtPasteboard::writeItems(const PasteboardSnapshot& items) {
  for (const auto& item : items) {
    if (item.empty()) continue;
    QMimeData* data = served();
    for (const auto& [type, bytes] : item) {
      data->setData(QString::fromStdString(type), QByteArray::fromStdString(bytes));
    }
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    ++count_;
    return;
  }
}

std::optional<std::string> QtPasteboard::primarySelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) return std::nullopt;
  const QString text = readOwn([clipboard] { return clipboard->text(QClipboard::Selection); });
  if (text.isNull()) return std::nullopt;
  return text.toStdString();
}

void QtPasteboard::setPrimarySelection(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) return;
  QMimeData* data = served();
  data->setText(QString::fromStdString(text));
  clipboard->setMimeData(data, QClipboard::Selection);
  ++primaryCount_;
}

void QtPasteboard::clearPrimarySelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) return;
  clipboard->clear(QClipboard::Selection);
  ++primaryCount_;
}

}  // namespace quillory
