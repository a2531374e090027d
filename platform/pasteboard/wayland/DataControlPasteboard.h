#pragma once
// The clipboard of a Wayland session through zwlr_data_control_v1. A program in the background
// cannot set the Wayland clipboard through its toolkit (the compositor gives the selection only
// to the client with the keyboard focus); the data-control protocol lets it read and write both
// the clipboard and the primary selection of the seat at any time.
//
// Change counts follow what the compositor announces: each new selection counts, except the
// announcement of our own write, which was counted when it was made. Reading the selection of
// another program waits up to a second per type for that program to send it; the selection we
// hold ourselves is answered from memory. Runs on the thread of the connection's event loop.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/pasteboard/Pasteboard.h"

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace quillory {

class WaylandConnection;

class DataControlPasteboard final : public Pasteboard {
 public:
  explicit DataControlPasteboard(WaylandConnection& connection);
  ~DataControlPasteboard() override;

  // Whether the compositor offers the protocol (wlroots compositors and KWin do; GNOME does not).
  bool isAvailable() const { return device_ != nullptr; }

  bool canWrite() const override { return isAvailable(); }
  std::int64_t changeCount() const override { return boards_[kClipboard].count; }
  PasteboardSnapshot snapshot() const override;
  void clear() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;
  void writeItems(const PasteboardSnapshot& items) override;
  std::optional<std::string> primarySelection() const override;
  void setPrimarySelection(const std::string& text) override;
  void clearPrimarySelection() override;
  std::int64_t primaryChangeCount() const override { return boards_[kPrimary].count; }
  std::int64_t fetchCount() const override { return fetchCount_; }

  struct Listeners;

 private:
  static constexpr int kClipboard = 0;
  static constexpr int kPrimary = 1;
  // An offer announced by the compositor, with the types it offers.
  struct Offer {
    zwlr_data_control_offer_v1* offer = nullptr;
    std::vector<std::string> types;
  };
  // What we offer.
  struct Source {
    zwlr_data_control_source_v1* source = nullptr;
    PasteboardItem item;
    DataControlPasteboard* owner = nullptr;
  };
  struct Board {
    std::int64_t count = 0;
    std::shared_ptr<Offer> current;   // what the selection holds, as announced
    std::shared_ptr<Source> own;      // ours while we hold the selection
    int pendingEchoes = 0;            // our writes not yet announced back
  };

  void write(int board, PasteboardItem item);
  void announced(int board, zwlr_data_control_offer_v1* offer);
  std::optional<std::string> read(int board, const std::string& type) const;
  std::optional<std::string> text(int board) const;
  void dropSource(Source* source);

  WaylandConnection& connection_;
  zwlr_data_control_device_v1* device_ = nullptr;
  std::vector<std::shared_ptr<Offer>> offers_;   // announced, not yet made a selection or dropped
  std::vector<std::shared_ptr<Source>> sources_;  // alive until the compositor cancels them
  std::array<Board, 2> boards_;
  std::int64_t fetchCount_ = 0;  // sends to other programs (we read our own from memory)
  bool primarySupported_ = false;
};

}  // namespace quillory
