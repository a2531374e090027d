// The delivery page's statistics over the notes of the last 30 days, its rows, and the
// paste-only list it reads when shown and forgets on request.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/dictation/ControllerRig.h"
#include "app/settings/DeliverySettingsModel.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using Result = Transcript::Delivery::Result;

class DeliverySettingsTest : public ::testing::Test, protected testing::OffscreenViews, public testing::ControllerRig {
 protected:
  DeliverySettingsTest() : OffscreenViews("settings"), ControllerRig("quillory-delivery-settings") { model(); }

  // A note delivered `age` seconds ago.
  void delivered(const std::string& app, std::optional<std::string> bundle, Result result, double age = 60) {
    Transcript note = storedNote("text");
    note.delivery = Transcript::Delivery{app, std::move(bundle), result,
                                         scheduler.wallNow() - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                                   std::chrono::duration<double>(age))};
    history->replace(note);
  }
  QVariantMap row(DeliverySettingsModel& page, int index) { return page.appRows().at(index).toMap(); }
};

TEST_F(DeliverySettingsTest, RowsCountTheLastThirtyDaysPerApplication) {
  DeliverySettingsModel page(*history, model().settingsModel(), scheduler);
  EXPECT_TRUE(page.appRows().isEmpty());  // "Nothing yet"

  QSignalSpy changed(&page, &DeliverySettingsModel::changed);
  delivered("Mail", "org.gnome.Mail", Result::checked);
  EXPECT_GE(changed.count(), 1);  // a delivery made while the page is open shows at once
  delivered("Mail", "org.gnome.Mail", Result::checked);
  delivered("Mail", "org.gnome.Mail", Result::checked, DeliverySettingsModel::kWindowSeconds);  // exactly 30 days
  delivered("Mail", "org.gnome.Mail", Result::dropped, DeliverySettingsModel::kWindowSeconds + 1);  // too old
  delivered("Notes", "org.gnome.Notes", Result::copied);
  delivered("Notes", "org.gnome.Notes", Result::copied);
  delivered("Notes", "org.gnome.Notes", Result::pasted);
  // One bundle identifier under two names: one row, named as in the newest note.
  delivered("Terminal", "org.gnome.Terminal", Result::checked);
  delivered("Console", "org.gnome.Terminal", Result::dropped);
  // Without a bundle identifier, a group of its own by name.
  delivered("Console", std::nullopt, Result::checked);
  // An application that allows no reading back: pasted every time, none of it a failure.
  delivered("KWrite", "org.kde.kwrite", Result::pasted);
  delivered("KWrite", "org.kde.kwrite", Result::pasted);

  const QVariantList rows = page.appRows();
  ASSERT_EQ(rows.size(), 5);
  // Equal totals by name (upper case first); larger totals first.
  EXPECT_EQ(row(page, 0)["title"], "Mail");
  EXPECT_EQ(row(page, 0)["summary"], "3 arrived");
  EXPECT_EQ(row(page, 0)["ratio"], "3/3");
  EXPECT_EQ(row(page, 0)["icon"], "checkmark");
  EXPECT_EQ(row(page, 0)["tint"], "green");
  EXPECT_EQ(row(page, 1)["title"], "Notes");
  // The ratio counts the text pasted into the application, checked or not.
  EXPECT_EQ(row(page, 1)["summary"], "1 unchecked · 2 copied");
  EXPECT_EQ(row(page, 1)["ratio"], "1/3");
  EXPECT_EQ(row(page, 1)["icon"], "arrow.turn.down.right");
  EXPECT_EQ(row(page, 1)["tint"], "blue");
  EXPECT_EQ(row(page, 2)["title"], "Console");
  EXPECT_EQ(row(page, 2)["id"], "org.gnome.Terminal");
  EXPECT_EQ(row(page, 2)["summary"], "1 arrived · 1 didn't land");
  EXPECT_EQ(row(page, 2)["icon"], "exclamationmark.triangle.fill");
  EXPECT_EQ(row(page, 2)["tint"], "amber");
  EXPECT_EQ(row(page, 3)["title"], "KWrite");
  EXPECT_EQ(row(page, 3)["summary"], "2 unchecked");
  EXPECT_EQ(row(page, 3)["ratio"], "2/2");
  EXPECT_EQ(row(page, 3)["icon"], "arrow.turn.down.right");
  EXPECT_EQ(row(page, 3)["tint"], "blue");
  EXPECT_EQ(row(page, 4)["id"], "Console");

  // The window moves with the clock.
  scheduler.advance(Seconds(DeliverySettingsModel::kWindowSeconds));
  EXPECT_EQ(page.appRows().size(), 0);
}

TEST_F(DeliverySettingsTest, PasteOnlyListIsReadWhenShownAndForgotten) {
  defaults.set("pasteOnlyApps", StringList{"com.b.app", "com.a.app"});
  DeliverySettingsModel page(*history, model().settingsModel(), scheduler);
  EXPECT_TRUE(page.showPasteOnly());
  EXPECT_EQ(page.pasteOnlyText(), "com.a.app\ncom.b.app");

  defaults.set("pasteOnlyApps", StringList{"com.c.app"});  // added while the page is open
  EXPECT_EQ(page.pasteOnlyText(), "com.a.app\ncom.b.app");
  page.reloadPasteOnly();
  EXPECT_EQ(page.pasteOnlyText(), "com.c.app");

  page.forgetPasteOnly();
  EXPECT_FALSE(page.showPasteOnly());
  EXPECT_EQ(defaults.stringListValue("pasteOnlyApps"), StringList{});

  defaults.set("pasteOnlyApps", std::string("not a list"));
  page.reloadPasteOnly();
  EXPECT_FALSE(page.showPasteOnly());
}

}  // namespace
}  // namespace quillory
