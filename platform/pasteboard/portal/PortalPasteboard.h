#pragma once
// The clipboard of a Wayland session through the desktop portal (org.freedesktop.portal.Clipboard)
// of the RemoteDesktop session that also types our keys: on desktops whose compositor offers no
// data-control protocol (GNOME), a program in the background reaches the clipboard only there.
//
// While that session's clipboard is not granted (still starting, refused by the user, a portal
// without the interface, a session the desktop ended), `fallback` serves instead: the Qt clipboard,
// which XWayland shares with Wayland applications. Without one, writes reach nothing and
// canWrite() says so. The primary selection, which the portal does not offer, is always the
// fallback's.
//
// Change counts: each of our writes counts when it is made; each selection another program
// takes counts when the portal announces it; the fallback's count is added, so the count moves
// with a write on either side. Fetch counts add the transfers the portal asks of us to the
// fallback's. Reading the selection of another program waits up to a second per
// type for that program to send it; the selection we hold ourselves is answered from memory.
//
// Lives on the Qt thread of its bus connection.
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <string>
#include <vector>

#include "platform/pasteboard/Pasteboard.h"

namespace quillory {

namespace portal {
class PortalKeyboard;
}

class PortalPasteboard final : public QObject, public Pasteboard {
  Q_OBJECT
 public:
  PortalPasteboard(const QDBusConnection& bus, const portal::PortalKeyboard& session, Pasteboard* fallback,
                   QObject* parent = nullptr);

  // Whether the portal's clipboard is the one in use now.
  bool usesPortal() const;

  bool canWrite() const override;
  std::int64_t changeCount() const override;
  PasteboardSnapshot snapshot() const override;
  void clear() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;
  void writeItems(const PasteboardSnapshot& items) override;
  std::optional<std::string> primarySelection() const override;
  void setPrimarySelection(const std::string& text) override;
  void clearPrimarySelection() override;
  std::int64_t primaryChangeCount() const override;
  std::int64_t fetchCount() const override;

 private Q_SLOTS:
  void onOwnerChanged(const QDBusObjectPath& session, const QVariantMap& options);
  void onTransfer(const QDBusObjectPath& session, const QString& type, uint serial);

 private:
  void write(PasteboardItem item);
  std::optional<std::string> read(const std::string& type) const;
  // The types another program's selection offers: as announced, or the text types until the
  // portal announced any.
  std::vector<std::string> offeredTypes() const;

  QDBusConnection bus_;
  const portal::PortalKeyboard& session_;
  Pasteboard* fallback_;
  std::int64_t count_ = 0;
  std::int64_t fetches_ = 0;
  // What we offer while we hold the selection; nothing while another program holds it.
  std::optional<PasteboardItem> own_;
  // The types of another program's selection, as announced.
  std::vector<std::string> offered_;
  bool announced_ = false;
};

}  // namespace quillory
