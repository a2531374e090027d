#pragma once
// Pasteboard on the application's QClipboard (needs a QGuiApplication).
#include <QObject>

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

 private:
  std::int64_t count_ = 0;
  std::int64_t primaryCount_ = 0;
};

}  // namespace quillory
