#pragma once
// Synthesized keys through the desktop portal (org.freedesktop.portal.RemoteDesktop): a session
// with the keyboard, started once for the program's run, and, when asked for and the portal
// offers it, the session's clipboard (org.freedesktop.portal.Clipboard, requested before the
// session starts; the user grants it with the keyboard). The portal's restore token is kept
// in a file of the user's own (0600), so that the desktop asks for consent once and restores the
// grant at the next start instead of asking at each one. Keys go as keysyms
// (NotifyKeyboardKeysym), so the desktop's layout does not matter; each one only once the portal
// has answered the one before, since the portal may hand concurrent calls on in any order (the
// "v" of a Ctrl+V ahead of its Ctrl).
//
// Lives on the thread of its connection; every callback runs there.
#include <QDBusConnection>
#include <QObject>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/input/portal/PortalRequest.h"

namespace quillory::portal {

class PortalKeyboard final : public QObject {
  Q_OBJECT
 public:
  enum class State { Checking, Starting, Ready, Unavailable, Refused, Failed };

  // Starts the session at once; the token file is read and rewritten with each new token.
  PortalKeyboard(const QDBusConnection& bus, std::filesystem::path restoreTokenFile, bool withClipboard = false,
                 QObject* parent = nullptr);
  ~PortalKeyboard() override;

  State state() const { return state_; }
  // The session's object path once the portal created it; empty before and after it ended.
  const QString& session() const { return session_; }
  // Whether the running session may use the desktop's clipboard.
  bool clipboardEnabled() const { return state_ == State::Ready && clipboardEnabled_; }
  // Sends a press or release of the keysym, after those sent before; false unless the session is
  // ready.
  bool sendKeysym(unsigned long keysym, bool pressed);

  std::function<void(State)> onStateChanged;

 private Q_SLOTS:
  void onSessionClosed(const QVariantMap& details);

 private:
  void setState(State state);
  void createSession();
  void selectDevices();
  void requestClipboard();
  void startSession();
  void fail(const Response& response);
  void sendNextKey();

  QDBusConnection bus_;
  std::filesystem::path tokenFile_;
  bool withClipboard_ = false;
  State state_ = State::Checking;
  QString session_;
  bool clipboardEnabled_ = false;
  std::deque<QDBusMessage> keys_;  // waiting for the answer to the one in flight
  bool keyInFlight_ = false;
};

}  // namespace quillory::portal
