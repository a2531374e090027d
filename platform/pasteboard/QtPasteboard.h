#pragma once
// Pasteboard on the application's QClipboard (needs a QGuiApplication). What it writes is served
// from its own mime data, which counts the fetches of other programs: they arrive on the main
// thread, from the event loop, when a program asks for the data.
#include <QObject>

class QMimeData;

#include "platform/pasteboard/Pasteboard.h"

namespace quillory {

class QtPasteboard final : public QObject, public Pasteboard {
  Q_OBJECT
 public:
  explicit QtPasteboard(QObject* parent = nullptr);

  bool canWrite() const override { return true; }
  std::int64_t changeCount() const override { return count_; }
  PasteboardSnapshot snapshot() const override;
  void clear() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;
  void writeItems(const PasteboardSnapshot& items) override;
  std::optional<std::string> primarySelection() const override;
  void setPrimarySelection(const std::string& text) override;
  void clearPrimarySelection() override;
  std::int64_t primaryChangeCount() const override { return primaryCount_; }
  std::int64_t fetchCount() const override { return fetchCount_; }

 private:
  class ServedData;
  // Mime data that counts fetches into this pasteboard, for as long as it lives.
  QMimeData* served();
  // Runs a read of the clipboard by this program: what it fetches from its own data is no peer's.
  template <typename Read>
  auto readOwn(Read read) const;

  std::int64_t count_ = 0;
  std::int64_t primaryCount_ = 0;
  std::int64_t fetchCount_ = 0;
  mutable bool readingOwn_ = false;
};

}  // namespace quillory
