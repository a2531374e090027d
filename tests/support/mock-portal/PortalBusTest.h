#pragma once
// The fixture of tests of the portal code: a private session bus, the Qt application the bus
// connections need, and a client connection of the test's own on that bus; the mock portal is
// started by each test with the behaviour it needs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "platform/files/PrivateTempDir.h"
#include "tests/desktop/PrivateSessionBus.h"
#include "tests/support/mock-portal/MockPortal.h"

namespace quillory::testing {

class PortalBusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "portal_tests";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
  }
  void SetUp() override {
    ASSERT_FALSE(bus_.address().empty()) << "dbus-daemon did not start";
    client_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        QString::fromStdString(bus_.address()), QStringLiteral("client-%1").arg(++connections_)));
    ASSERT_TRUE(client_->isConnected());
  }
  void TearDown() override {
    const QString name = client_->name();
    client_.reset();
    QDBusConnection::disconnectFromBus(name);
  }
  QString busAddress() const { return QString::fromStdString(bus_.address()); }
  // Runs the event loop until `condition` holds, for at most five seconds; whether it holds.
  static bool spinUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
  }

  files::PrivateTempDir folder_{"quillory-portal"};
  PrivateSessionBus bus_{folder_.path() / "bus"};
  std::unique_ptr<QDBusConnection> client_;
  static inline int connections_ = 0;
};

}  // namespace quillory::testing
