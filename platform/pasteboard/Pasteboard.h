#pragma once
// The desktop clipboard as the delivery code needs it: a change counter that moves with every
// write (our own and other programs'), snapshots of everything it holds, plain text, and a
// counter of the times other programs fetched what we put there.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

// One item: the bytes of each type (MIME type) it offers.
using PasteboardItem = std::map<std::string, std::string>;
using PasteboardSnapshot = std::vector<PasteboardItem>;

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  // Whether a write reaches the desktop's clipboard now; without that a write changes nothing
  // (the desktop refused the clipboard or offers no way to it).
  virtual bool canWrite() const = 0;
  virtual std::int64_t changeCount() const = 0;
  // Every item with every type whose data could be read.
  virtual PasteboardSnapshot snapshot() const = 0;
  virtual void clear() = 0;
  virtual void setString(const std::string& text) = 0;
  virtual std::optional<std::string> string() const = 0;
  // Puts these items on the clipboard in one write (the clipboard holds one item on this desktop;
  // the first is written).
  virtual void writeItems(const PasteboardSnapshot& items) = 0;
  // The text of the primary selection (the text selected last in any application), if any.
  virtual std::optional<std::string> primarySelection() const = 0;
  // Makes this text the primary selection (what Shift+Insert and the middle button paste in
  // terminals of the xterm family); the clipboard is not touched.
  virtual void setPrimarySelection(const std::string& text) = 0;
  // Leaves the primary selection empty.
  virtual void clearPrimarySelection() = 0;
  // Moves with every write to the primary selection, ours and other programs' (a new selection).
  virtual std::int64_t primaryChangeCount() const = 0;
  // Moves each time another program fetches the data of what this program put on the clipboard
  // or the primary selection (an application that pastes it does so while it handles the paste
  // key). Our own reads do not count.
  virtual std::int64_t fetchCount() const = 0;
};

// Test double: an in-memory clipboard.
class MemoryPasteboard final : public Pasteboard {
 public:
  bool canWrite() const override { return writable; }
  std::int64_t changeCount() const override { return count_; }
  PasteboardSnapshot snapshot() const override { return items_; }
  void clear() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;
  void writeItems(const PasteboardSnapshot& items) override;
  std::optional<std::string> primarySelection() const override { return primary; }
  void setPrimarySelection(const std::string& text) override {
    primary = text;
    ++primaryCount_;
  }
  void clearPrimarySelection() override {
    primary.reset();
    ++primaryCount_;
  }
  std::int64_t primaryChangeCount() const override { return primaryCount_; }
  std::int64_t fetchCount() const override { return fetchCount_; }
  // Plays another program fetching what is on the clipboard.
  void fetchByPeer() { ++fetchCount_; }

  std::optional<std::string> primary;
  // False: the clipboard refuses writes, which then change nothing.
  bool writable = true;

 private:
  std::int64_t count_ = 0;
  std::int64_t primaryCount_ = 0;
  std::int64_t fetchCount_ = 0;
  PasteboardSnapshot items_;
};

}  // namespace quillory
