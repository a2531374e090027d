// The clipboard of the portal's RemoteDesktop session against the mock portal on a private bus,
// the mock on a thread of its own since reads and transfers call it blocking.
#include "platform/pasteboard/portal/PortalPasteboard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/input/portal/PortalKeyboard.h"
#include "platform/input/portal/PortalRequest.h"
#include "platform/pasteboard/SelectionData.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/mock-portal/PortalBusTest.h"

namespace quillory {
namespace {

using portal::PortalKeyboard;
using testing::MockPortal;
using testing::MockPortalThread;
using testing::pumpEvents;
using testing::waitUntil;

constexpr const char* kUtf8 = "text/plain;charset=utf-8";

class PortalPasteboardTest : public testing::PortalBusTest {
 protected:
  std::unique_ptr<MockPortalThread> startPortal(MockPortal::Behaviour behaviour) {
    auto portal = std::make_unique<MockPortalThread>(busAddress(), behaviour);
    EXPECT_TRUE(portal->portal().registered());
    return portal;
  }
  // A keyboard session that asked for the clipboard, once the desktop answered.
  std::unique_ptr<PortalKeyboard> startSession() {
    auto session = std::make_unique<PortalKeyboard>(*client_, folder_.path() / "token", true);
    EXPECT_TRUE(waitUntil([&] {
      return session->state() != PortalKeyboard::State::Checking &&
             session->state() != PortalKeyboard::State::Starting;
    }));
    return session;
  }
  // What another application gets when it pastes this type, once the portal handled what the
  // client sent before (one connection's messages arrive in order: a call answered is a fence).
  std::optional<MockPortal::Transfer> pasted(MockPortal& mock, const QString& type) {
    QDBusMessage fence = QDBusMessage::createMethodCall(QString::fromLatin1(portal::kService),
                                                        QString::fromLatin1(portal::kPath),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
    fence.setArguments({QStringLiteral("org.freedesktop.portal.Clipboard"), QStringLiteral("version")});
    client_->call(fence);
    const auto before = mock.locked([](const MockPortal& m) { return m.transfers.size(); });
    mock.paste(type);
    if (!waitUntil([&] { return mock.locked([](const MockPortal& m) { return m.transfers.size(); }) > before; })) {
      return std::nullopt;
    }
    return mock.locked([](const MockPortal& m) { return m.transfers.back(); });
  }
  // The bytes pasted, or a marker when nothing was.
  std::string pastedBytes(MockPortal& mock, const QString& type) {
    const auto transfer = pasted(mock, type);
    return transfer ? transfer->bytes.toStdString() : std::string("<nothing pasted>");
  }
  static QStringList calls(MockPortal& mock) {
    return mock.locked([](const MockPortal& m) { return m.calls; });
  }
};

TEST_F(PortalPasteboardTest, WritesAreServedToOtherApplicationsAndTheirsAreReadBack) {
  auto thread = startPortal({});
  MockPortal& mock = thread->portal();
  // Held since before the session: never announced to it, so its text is asked for by type.
  mock.copy({{QString::fromLatin1(kUtf8), "before"}});
  auto session = startSession();
  ASSERT_EQ(session->state(), PortalKeyboard::State::Ready);
  // The clipboard is asked for before the session starts, or the desktop never grants it.
  EXPECT_EQ(calls(mock), QStringList({"RemoteDesktop.CreateSession", "RemoteDesktop.SelectDevices",
                                      "Clipboard.RequestClipboard", "RemoteDesktop.Start"}));
  MemoryPasteboard fallback;
  PortalPasteboard board(*client_, *session, &fallback);
  ASSERT_TRUE(board.usesPortal());
  EXPECT_TRUE(board.canWrite());
  EXPECT_EQ(board.string(), "before");
  EXPECT_EQ(board.snapshot(), (PasteboardSnapshot{{{kUtf8, "before"}}}));

  const std::string text = "Grüße, \"quoted\"\nsecond line";
  board.clear();
  board.setString(text);
  EXPECT_EQ(board.changeCount(), 2);
  EXPECT_EQ(board.string(), text);
  ASSERT_TRUE(waitUntil([&] { return mock.locked([](const MockPortal& m) { return m.selectionTypes.size(); }) == 5; }));
  pumpEvents(0.05);
  EXPECT_EQ(board.changeCount(), 2);  // the announcement of our own write is no new selection
  EXPECT_EQ(fallback.changeCount(), 0);

  EXPECT_EQ(board.fetchCount(), 0);  // our own reads are no fetch
  for (const char* type : selection::kTextTypes) {
    SCOPED_TRACE(type);
    const auto fetches = board.fetchCount();
    const auto transfer = pasted(mock, QString::fromLatin1(type));
    ASSERT_TRUE(transfer);
    EXPECT_TRUE(transfer->success);
    EXPECT_EQ(transfer->bytes.toStdString(), text);
    EXPECT_EQ(board.fetchCount(), fetches + 1);
  }
  // A type we do not offer is refused rather than sent empty.
  const auto unknown = pasted(mock, QStringLiteral("image/png"));
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->success);

  // Another application copies: a new selection, read from it through the portal.
  mock.copy({{QString::fromLatin1(kUtf8), "theirs"}, {QStringLiteral("text/html"), "<b>theirs</b>"}});
  ASSERT_TRUE(waitUntil([&] { return board.changeCount() == 3; }));
  EXPECT_EQ(board.string(), "theirs");
  const PasteboardSnapshot snapshot = board.snapshot();
  ASSERT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot[0], (PasteboardItem{{kUtf8, "theirs"}, {"text/html", "<b>theirs</b>"}}));

  // The session ends (the user revoked it): the fallback serves from then on.
  mock.closeSessions();
  ASSERT_TRUE(waitUntil([&] { return !board.usesPortal(); }));
  EXPECT_FALSE(session->clipboardEnabled());
  EXPECT_FALSE(session->sendKeysym(0x76, true));  // and keys no longer go: the caller falls back
  board.setString("later");
  EXPECT_EQ(fallback.string(), "later");
}

TEST_F(PortalPasteboardTest, TheUsersClipboardComesBackOnlyWhenNothingElseWroteMeanwhile) {
  auto thread = startPortal({});
  MockPortal& mock = thread->portal();
  auto session = startSession();
  PortalPasteboard board(*client_, *session, nullptr);
  const std::map<QString, QByteArray> users = {{QString::fromLatin1(kUtf8), "kept"}, {QStringLiteral("text/html"), "<i>kept</i>"}};
  mock.copy(users);
  ASSERT_TRUE(waitUntil([&] { return board.changeCount() == 1; }));

  for (const bool userCopies : {false, true}) {
    SCOPED_TRACE(userCopies ? "the user copies after the paste" : "nothing else is copied");
    // As a paste with restore does it: snapshot, write, note the count, and later compare.
    const PasteboardSnapshot saved = board.snapshot();
    ASSERT_EQ(saved.size(), 1u);
    board.clear();
    board.setString("dictated");
    const std::int64_t count = board.changeCount();
    ASSERT_EQ(pastedBytes(mock, QString::fromLatin1(kUtf8)), "dictated");
    if (userCopies) {
      mock.copy({{QString::fromLatin1(kUtf8), "newer"}});
      ASSERT_TRUE(waitUntil([&] { return board.changeCount() != count; }));
      EXPECT_EQ(board.string(), "newer");
      continue;
    }
    pumpEvents(0.05);
    ASSERT_EQ(board.changeCount(), count);
    board.clear();
    board.writeItems(saved);
    EXPECT_EQ(pastedBytes(mock, QStringLiteral("text/html")), "<i>kept</i>");
    EXPECT_EQ(pastedBytes(mock, QString::fromLatin1(kUtf8)), "kept");
  }
}

TEST_F(PortalPasteboardTest, AClipboardTheDesktopDoesNotGiveTakesNoWrite) {
  struct Case {
    const char* name;
    MockPortal::Behaviour behaviour;
  };
  const Case cases[] = {
      {"a portal without the clipboard", {.clipboard = false}},
      {"the user lets the keys through but not the clipboard", {.grantClipboard = false}},
      {"the user refuses the session", {.answer = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto thread = startPortal(c.behaviour);
    MockPortal& mock = thread->portal();
    auto session = startSession();
    EXPECT_FALSE(session->clipboardEnabled());

    PortalPasteboard alone(*client_, *session, nullptr);
    EXPECT_FALSE(alone.canWrite());
    alone.setString("dictated");
    EXPECT_EQ(alone.string(), std::nullopt);
    EXPECT_EQ(alone.changeCount(), 0);
    EXPECT_EQ(alone.fetchCount(), 0);
    pumpEvents(0.05);
    EXPECT_FALSE(calls(mock).contains("Clipboard.SetSelection"));

    // With the clipboard XWayland shares, that one is written instead.
    MemoryPasteboard fallback;
    PortalPasteboard shared(*client_, *session, &fallback);
    EXPECT_TRUE(shared.canWrite());
    shared.setString("dictated");
    EXPECT_EQ(fallback.string(), "dictated");
    EXPECT_EQ(shared.changeCount(), 1);
    fallback.fetchByPeer();  // fetched from the shared clipboard: the read-back waits on this
    EXPECT_EQ(shared.fetchCount(), 1);
  }
}

}  // namespace
}  // namespace quillory
