/*
 * Serves the clipboard through the desktop portal while the session has it enabled, and through
 * the fallback pasteboard otherwise; the primary selection goes to the fallback alone. A write
 * keeps its item in own_ and announces only the types, and the bytes leave later, when a
 * SelectionTransfer asks for one of them. A SelectionOwnerChanged from another owner drops own_
 * and fills offered_, from which reads then fetch type by type. Until a first announcement,
 * kTextTypes stands in as a guess at what is offered.
 */
#include "platform/pasteboard/portal/PortalPasteboard.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QStringList>
#include <algorithm>

#include "platform/input/portal/PortalKeyboard.h"
#include "platform/input/portal/PortalRequest.h"
#include "platform/pasteboard/SelectionData.h"

namespace quillory {
namespace {

const QString kClipboard = QStringLiteral("org.freedesktop.portal.Clipboard");

QDBusMessage clipboardCall(const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(portal::kService),
                                                     QString::fromLatin1(portal::kPath), kClipboard, method);
  call.setArguments(arguments);
  return call;
}

// The file descriptor a SelectionRead or SelectionWrite answers with; invalid after an error.
// The portal answers at once; the data itself then goes through the descriptor.
QDBusUnixFileDescriptor descriptorOf(const QDBusConnection& bus, const QDBusMessage& call) {
  const QDBusMessage reply = bus.call(call, QDBus::Block, selection::kReadTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  // An answer of another type converts to an invalid descriptor, so callers need only test
  // isValid().
  return reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
}

}  // namespace

PortalPasteboard::PortalPasteboard(const QDBusConnection& bus, const portal::PortalKeyboard& session,
                                   Pasteboard* fallback, QObject* parent)
    : QObject(parent), bus_(bus), session_(session), fallback_(fallback) {
  const QString service = QString::fromLatin1(portal::kService);
  const QString path = QString::fromLatin1(portal::kPath);
  // The match covers service, path, interface and signal name but not the session, so each handler
  // compares the session path itself.
  bus_.connect(service, path, kClipboard, QStringLiteral("SelectionOwnerChanged"), this,
               SLOT(onOwnerChanged(QDBusObjectPath, QVariantMap)));
  bus_.connect(service, path, kClipboard, QStringLiteral("SelectionTransfer"), this,
               SLOT(onTransfer(QDBusObjectPath, QString, uint)));
}

bool PortalPasteboard::usesPortal() const { return session_.clipboardEnabled(); }

bool PortalPasteboard::canWrite() const { return usesPortal() || (fallback_ != nullptr && fallback_->canWrite()); }

std::int64_t PortalPasteboard::changeCount() const {
  // A sum, so a write on either side moves it and a switch between portal and fallback does not: 3
  // here and 5 there give 8 before and after.
  return count_ + (fallback_ != nullptr ? fallback_->changeCount() : 0);
}

void PortalPasteboard::onOwnerChanged(const QDBusObjectPath& session, const QVariantMap& options) {
  // Heard from the session's creation on: the desktop may announce the selection it holds before
  // the session's start is answered.
  if (session_.session().isEmpty() || session.path() != session_.session()) return;
  // Set for the echo of our own writes too. From here on offered_ is taken at its word, even when
  // it is empty.
  announced_ = true;
  // Our own writes were counted when they were made.
  if (options.value(QStringLiteral("session_is_owner")).toBool()) return;
  ++count_;
  // Another program holds the clipboard now; a kept own_ would go on answering reads with our old
  // data.
  own_.reset();
  offered_.clear();
  for (const QString& type : options.value(QStringLiteral("mime_types")).toStringList()) {
    offered_.push_back(type.toStdString());
  }
}

void PortalPasteboard::onTransfer(const QDBusObjectPath& session, const QString& type, uint serial) {
  if (!usesPortal() || session.path() != session_.session()) return;
  // Counts the request itself, whether or not its bytes get through.
  ++fetches_;
  const QVariant handle = QVariant::fromValue(session);
  bool written = false;
  if (own_) {
    auto it = own_->find(type.toStdString());
    if (it != own_->end()) {
      // The descriptor closes at the end of this block, before the portal hears we are done.
      const QDBusUnixFileDescriptor fd = descriptorOf(bus_, clipboardCall(QStringLiteral("SelectionWrite"), {handle, serial}));
      written = fd.isValid() && selection::writeAll(fd.fileDescriptor(), it->second);
    }
  }
  // Sent with false as well, when own_ is gone, lacks the type or the pipe failed, so each
  // transfer taken up here is also closed.
  bus_.send(clipboardCall(QStringLiteral("SelectionWriteDone"), {handle, serial, written}));
}

// Callers have checked usesPortal(). The count moves here because onOwnerChanged skips the echo of
// this write.
void PortalPasteboard::write(PasteboardItem item) {
  ++count_;
  QStringList types;
  // The types have to be collected before the item is moved into own_ below.
  for (const auto& [type, bytes] : item) types << QString::fromStdString(type);
  // An empty list leaves the clipboard ours and empty.
  own_ = std::move(item);
  // Sent at once: the paste key that follows goes over the same connection, after this.
  bus_.send(clipboardCall(QStringLiteral("SetSelection"),
                          {QVariant::fromValue(QDBusObjectPath(session_.session())),
                           QVariantMap{{QStringLiteral("mime_types"), types}}}));
}

std::optional<std::string> PortalPasteboard::read(const std::string& type) const {
  // Our own data comes straight from memory; asked for through the portal, it would raise a
  // SelectionTransfer and be counted in fetches_ like another program's paste.
  if (own_) {
    auto it = own_->find(type);
    if (it == own_->end()) return std::nullopt;
    return it->second;
  }
  const auto types = offeredTypes();
  if (std::find(types.begin(), types.end(), type) == types.end()) return std::nullopt;
  const QDBusUnixFileDescriptor fd = descriptorOf(
      bus_, clipboardCall(QStringLiteral("SelectionRead"),
                          {QVariant::fromValue(QDBusObjectPath(session_.session())), QString::fromStdString(type)}));
  if (!fd.isValid()) return std::nullopt;
  return selection::readAll(fd.fileDescriptor());
}

PasteboardSnapshot PortalPasteboard::snapshot() const {
  if (!usesPortal()) return fallback_ != nullptr ? fallback_->snapshot() : PasteboardSnapshot{};
  // An empty own_ is a cleared clipboard and gives no items, rather than one item without types.
  if (own_) return own_->empty() ? PasteboardSnapshot{} : PasteboardSnapshot{*own_};
  // An announcement without types means an empty clipboard. Without any announcement, the guessed
  // types below are tried.
  if (announced_ && offered_.empty()) return {};
  PasteboardItem item;
  for (const std::string& type : offeredTypes()) {
    // Types whose data cannot be read are left out.
    if (auto bytes = read(type)) item[type] = std::move(*bytes);
  }
  return {item};
}

std::optional<std::string> PortalPasteboard::string() const {
  if (!usesPortal()) return fallback_ != nullptr ? fallback_->string() : std::nullopt;
  const auto types = offeredTypes();
  // The order of kTextTypes decides, not the owner's: with "TEXT" and then "text/plain" offered,
  // "text/plain" is read.
  for (const char* type : selection::kTextTypes) {
    const bool offered = own_ ? own_->count(type) > 0 : std::find(types.begin(), types.end(), type) != types.end();
    if (!offered) continue;
    // Before any announcement a text type may be missing: the next is tried.
    if (auto text = read(type); text || own_ || announced_) return text;
  }
  return std::nullopt;
}

std::vector<std::string> PortalPasteboard::offeredTypes() const {
  if (announced_) return offered_;
  return {selection::kTextTypes.begin(), selection::kTextTypes.end()};
}

void PortalPasteboard::clear() {
  if (usesPortal()) return write({});
  if (fallback_ != nullptr) fallback_->clear();
}

void PortalPasteboard::setString(const std::string& text) {
  if (usesPortal()) return write(selection::textItem(text));
  if (fallback_ != nullptr) fallback_->setString(text);
}

void PortalPasteboard::writeItems(const PasteboardSnapshot& items) {
  if (!usesPortal()) {
    if (fallback_ != nullptr) fallback_->writeItems(items);
    return;
  }
  // Only the first item that has types is written: of an empty item, A and B, that is A. When none
  // has types, nothing is sent and the count stays.
  for (const auto& item : items) {
    if (item.empty()) continue;
    write(item);
    return;
  }
}

std::optional<std::string> PortalPasteboard::primarySelection() const {
  return fallback_ != nullptr ? fallback_->primarySelection() : std::nullopt;
}

void PortalPasteboard::setPrimarySelection(const std::string& text) {
  if (fallback_ != nullptr) fallback_->setPrimarySelection(text);
}

void PortalPasteboard::clearPrimarySelection() {
  if (fallback_ != nullptr) fallback_->clearPrimarySelection();
}

std::int64_t PortalPasteboard::fetchCount() const {
  // Both parts are needed even while the portal serves the clipboard, since the primary selection
  // is still served by the fallback and its fetches are counted there.
  return fetches_ + (fallback_ != nullptr ? fallback_->fetchCount() : 0);
}

std::int64_t PortalPasteboard::primaryChangeCount() const {
  return fallback_ != nullptr ? fallback_->primaryChangeCount() : 0;
}

}  // namespace quillory
