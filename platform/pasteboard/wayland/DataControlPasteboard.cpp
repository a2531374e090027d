/*
 * Reads and writes the clipboard and the primary selection through the compositor's data-control
 * device. Events arrive in the static callbacks of Listeners: an offer gathers its types in
 * `offers_` until announced() makes it the current one of a board. write() sets up a source of our
 * own and notes that its announcement is still to come; send() then serves other programs from it
 * until dropSource() discards it. Reads answer from our own source when there is one, and
 * otherwise ask the other program for the data through a pipe.
 */
#include "platform/pasteboard/wayland/DataControlPasteboard.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>

#include "platform/pasteboard/SelectionData.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/wlr-data-control-unstable-v1-client.h"

namespace quillory {
namespace {

using selection::kTextTypes;
using selection::textItem;

}  // namespace

struct DataControlPasteboard::Listeners {
  static void offerType(void* data, zwlr_data_control_offer_v1*, const char* type) {
    static_cast<Offer*>(data)->types.emplace_back(type);
  }
  static void dataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    auto* self = static_cast<DataControlPasteboard*>(data);
    auto entry = std::make_shared<Offer>();
    entry->offer = offer;
    // The listener keeps this bare pointer. It stays valid when the vector grows, because the
    // vector holds shared pointers and not the offers themselves.
    zwlr_data_control_offer_v1_add_listener(offer, &kOffer, entry.get());
    self->offers_.push_back(std::move(entry));
  }
  static void selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    static_cast<DataControlPasteboard*>(data)->announced(kClipboard, offer);
  }
  static void primarySelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    static_cast<DataControlPasteboard*>(data)->announced(kPrimary, offer);
  }
  static void finished(void* data, zwlr_data_control_device_v1* device) {
    auto* self = static_cast<DataControlPasteboard*>(data);
    zwlr_data_control_device_v1_destroy(device);
    self->device_ = nullptr;
  }
  static void send(void* data, zwlr_data_control_source_v1*, const char* type, int fd) {
    auto* source = static_cast<Source*>(data);
    auto it = source->item.find(type);
    if (it != source->item.end()) selection::writeAll(fd, it->second);
    ::close(fd);
    // Counted even when the type is not one we offer; the reader then gets the end of the pipe and
    // no bytes.
    if (source->owner != nullptr) ++source->owner->fetchCount_;
  }
  static void cancelled(void* data, zwlr_data_control_source_v1*) {
    // `data` is the source; its owner is found through the list that keeps it.
    auto* source = static_cast<Source*>(data);
    if (source->owner != nullptr) source->owner->dropSource(source);
  }

  static constexpr zwlr_data_control_offer_v1_listener kOffer = {&offerType};
  static constexpr zwlr_data_control_device_v1_listener kDevice = {&dataOffer, &selection, &finished,
                                                                   &primarySelection};
  static constexpr zwlr_data_control_source_v1_listener kSource = {&send, &cancelled};
};

DataControlPasteboard::DataControlPasteboard(WaylandConnection& connection) : connection_(connection) {
  if (connection.dataControl() == nullptr || connection.seat() == nullptr) return;
  // The primary selection came with version 2 of the protocol; below that, write() ignores the
  // primary board.
  primarySupported_ = zwlr_data_control_manager_v1_get_version(connection.dataControl()) >= 2;
  device_ = zwlr_data_control_manager_v1_get_data_device(connection.dataControl(), connection.seat());
  zwlr_data_control_device_v1_add_listener(device_, &Listeners::kDevice, this);
  // The current selections are announced at once: count from them.
  connection_.roundtrip();
  for (auto& board : boards_) board.count = 0;
}

DataControlPasteboard::~DataControlPasteboard() {
  for (auto& board : boards_) {
    if (board.current && board.current->offer != nullptr) zwlr_data_control_offer_v1_destroy(board.current->offer);
  }
  // announced() empties `offers_` when it makes an offer current, so no offer is destroyed here a
  // second time.
  for (auto& offer : offers_) zwlr_data_control_offer_v1_destroy(offer->offer);
  for (auto& source : sources_) zwlr_data_control_source_v1_destroy(source->source);
  if (device_ != nullptr) zwlr_data_control_device_v1_destroy(device_);
  connection_.flush();
}

// A null `offer` means that the selection is now empty: it matches no entry, and the board is left
// without a current offer.
void DataControlPasteboard::announced(int index, zwlr_data_control_offer_v1* offer) {
  Board& board = boards_[index];
  if (board.current && board.current->offer != nullptr) zwlr_data_control_offer_v1_destroy(board.current->offer);
  board.current.reset();
  // The offer just announced becomes the selection; any other left unannounced is dropped.
  for (auto& entry : offers_) {
    if (entry->offer == offer) {
      board.current = entry;
    } else {
      zwlr_data_control_offer_v1_destroy(entry->offer);
    }
  }
  offers_.clear();
  // From a count of 0, our write makes the count 1 and pendingEchoes 1. Its announcement brings
  // pendingEchoes back to 0 and leaves the count at 1; a copy by another program after that makes
  // it 2.
  if (board.pendingEchoes > 0) {
    --board.pendingEchoes;
    return;
  }
  ++board.count;
}

// A source replaced by a newer write is cancelled when `own` already holds its successor, so a
// board lets go only of this very source. The erase comes last because it may free the source
// whose handle is destroyed just before.
void DataControlPasteboard::dropSource(Source* source) {
  for (auto& board : boards_) {
    if (board.own.get() == source) board.own.reset();
  }
  auto it = std::find_if(sources_.begin(), sources_.end(), [source](const auto& s) { return s.get() == source; });
  if (it == sources_.end()) return;
  zwlr_data_control_source_v1_destroy(source->source);
  sources_.erase(it);
}

void DataControlPasteboard::write(int index, PasteboardItem item) {
  if (device_ == nullptr) return;
  if (index == kPrimary && !primarySupported_) return;
  Board& board = boards_[index];
  // Counted even if the write ends at the check below. pendingEchoes must not rise in that case:
  // with no announcement to come, it would swallow the next copy by another program.
  ++board.count;
  // Clearing what is already empty changes nothing the compositor would announce.
  if (item.empty() && !board.own && (!board.current || board.current->offer == nullptr)) return;
  zwlr_data_control_source_v1* handle = nullptr;
  if (!item.empty()) {
    auto source = std::make_shared<Source>();
    source->item = std::move(item);
    source->owner = this;
    handle = zwlr_data_control_manager_v1_create_data_source(connection_.dataControl());
    source->source = handle;
    for (const auto& [type, bytes] : source->item) zwlr_data_control_source_v1_offer(handle, type.c_str());
    zwlr_data_control_source_v1_add_listener(handle, &Listeners::kSource, source.get());
    // The listener holds a bare pointer, and requests for the data may still come after `own` has
    // moved on, so this list keeps the source alive until it is cancelled.
    sources_.push_back(source);
    board.own = source;
  } else {
    board.own.reset();
  }
  if (index == kClipboard) {
    zwlr_data_control_device_v1_set_selection(device_, handle);
  } else {
    zwlr_data_control_device_v1_set_primary_selection(device_, handle);
  }
  ++board.pendingEchoes;
  connection_.flush();
}

std::optional<std::string> DataControlPasteboard::read(int index, const std::string& type) const {
  const Board& board = boards_[index];
  // Our own data must not go through the pipe: send() would have to run on this thread while it
  // waits in the read.
  if (board.own) {
    auto it = board.own->item.find(type);
    if (it == board.own->item.end()) return std::nullopt;
    return it->second;
  }
  if (!board.current || board.current->offer == nullptr) return std::nullopt;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return std::nullopt;
  // libwayland duplicates the descriptor, so our copy can be closed at once; left open, it would
  // keep the read from seeing the end of the data. The flush must come before the read, or the
  // request may still be sitting in our buffer.
  zwlr_data_control_offer_v1_receive(board.current->offer, type.c_str(), fds[1]);
  ::close(fds[1]);
  connection_.flush();
  auto bytes = selection::readAll(fds[0]);
  ::close(fds[0]);
  return bytes;
}

PasteboardSnapshot DataControlPasteboard::snapshot() const {
  const Board& board = boards_[kClipboard];
  if (board.own) return {board.own->item};
  if (!board.current || board.current->types.empty()) return {};
  PasteboardItem item;
  for (const std::string& type : board.current->types) {
    // Types whose data cannot be read are left out.
    if (auto bytes = read(kClipboard, type)) item[type] = std::move(*bytes);
  }
  // If no type could be read, this is a snapshot of one empty item, which writeItems() skips.
  return {item};
}

std::optional<std::string> DataControlPasteboard::text(int index) const {
  const Board& board = boards_[index];
  // The first type of kTextTypes on offer decides; if reading it fails, the others are not tried.
  for (const char* type : kTextTypes) {
    const bool offered =
        board.own ? board.own->item.count(type) > 0
                  : board.current && std::find(board.current->types.begin(), board.current->types.end(), type) !=
                                         board.current->types.end();
    if (offered) return read(index, type);
  }
  return std::nullopt;
}

void DataControlPasteboard::clear() { write(kClipboard, {}); }

void DataControlPasteboard::setString(const std::string& text) { write(kClipboard, textItem(text)); }

std::optional<std::string> DataControlPasteboard::string() const { return text(kClipboard); }

// Only the first item that is not empty is written, as each write replaces the selection. Without
// one, the clipboard and its count stay as they are.
void DataControlPasteboard::writeItems(const PasteboardSnapshot& items) {
  for (const auto& item : items) {
    if (item.empty()) continue;
    write(kClipboard, item);
    return;
  }
}

std::optional<std::string> DataControlPasteboard::primarySelection() const { return text(kPrimary); }

void DataControlPasteboard::setPrimarySelection(const std::string& text) { write(kPrimary, textItem(text)); }

void DataControlPasteboard::clearPrimarySelection() { write(kPrimary, {}); }

}  // namespace quillory
