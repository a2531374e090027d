// The microphone page over a fake sound server: rows by transport, the mark on the default
// input, choosing one, refusals, and devices that come and go while the page is open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <thread>

#include "app/settings/MicrophoneSettingsModel.h"
#include "platform/audio/FakeAudioInput.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using audio::InputDevice;
using audio::Transport;

class MicrophoneSettingsTest : public ::testing::Test, protected testing::OffscreenViews {
 protected:
  MicrophoneSettingsTest() : OffscreenViews("settings") {
    input.devices = {{7, "Headset", Transport::Bluetooth}, {3, "Built-in Audio Analog Stereo", Transport::BuiltIn},
                     {9, "USB Microphone", Transport::Usb}};
    input.defaultDevice = 7;
  }
  static QVariantMap row(MicrophoneSettingsModel& page, int index) { return page.deviceRows().at(index).toMap(); }
  audio::FakeAudioInput input;
};

TEST_F(MicrophoneSettingsTest, RowsByTransportAndChoosingTheDefault) {
  MicrophoneSettingsModel page(input);
  ASSERT_EQ(page.deviceRows().size(), 3);
  EXPECT_TRUE(page.showBluetoothWarning());
  EXPECT_EQ(row(page, 0)["title"], "Headset");
  EXPECT_EQ(row(page, 0)["subtitle"], "Bluetooth · adds delay, lower quality");
  EXPECT_EQ(row(page, 0)["icon"], "headphones");
  EXPECT_EQ(row(page, 0)["tint"], "amber");
  EXPECT_TRUE(row(page, 0)["selected"].toBool());
  EXPECT_EQ(row(page, 1)["subtitle"], "Built in");
  EXPECT_EQ(row(page, 1)["icon"], "laptopcomputer");
  EXPECT_EQ(row(page, 2)["subtitle"], "");
  EXPECT_EQ(row(page, 2)["icon"], "mic.fill");
  EXPECT_EQ(row(page, 2)["tint"], "blue");

  page.select(3);
  EXPECT_EQ(input.defaultDevice, 3u);
  EXPECT_FALSE(page.showBluetoothWarning());
  EXPECT_TRUE(row(page, 1)["selected"].toBool());
  EXPECT_FALSE(row(page, 0)["selected"].toBool());

  // A refused choice changes nothing and says nothing.
  input.selectFailure = "no such input device";
  QSignalSpy changed(&page, &MicrophoneSettingsModel::changed);
  page.select(9);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(row(page, 1)["selected"].toBool());

  // A default that is not among the inputs (the monitor of an output) marks no row.
  input.defaultDevice = 42;
  page.reload();
  for (const QVariant& r : page.deviceRows()) EXPECT_FALSE(r.toMap()["selected"].toBool());
  EXPECT_FALSE(page.showBluetoothWarning());
}

TEST_F(MicrophoneSettingsTest, FollowsDevicesThatComeAndGoWhileOpen) {
  auto page = std::make_unique<MicrophoneSettingsModel>(input);
  EXPECT_EQ(input.watchCount(), 1u);
  // The server tells of a new device and a new default from its own thread, several times.
  input.devices.push_back({11, "Desk Mic", Transport::Usb});
  input.defaultDevice = 11;
  std::thread server([this] {
    for (int i = 0; i < 3; ++i) input.devicesChanged();
  });
  server.join();
  EXPECT_EQ(page->deviceRows().size(), 3);  // nothing yet: the reload runs on the page's thread
  QSignalSpy changed(page.get(), &MicrophoneSettingsModel::changed);
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 1);  // one reload for the burst
  ASSERT_EQ(page->deviceRows().size(), 4);
  EXPECT_TRUE(row(*page, 3)["selected"].toBool());

  input.devices.clear();  // the server lost every input
  input.defaultDevice.reset();
  input.devicesChanged();
  QCoreApplication::processEvents();
  EXPECT_TRUE(page->deviceRows().isEmpty());
  page.reset();
  EXPECT_EQ(input.watchCount(), 0u);
}

}  // namespace
}  // namespace quillory
