#include "app/notes-window/NotesCommandMenuModel.h"

#include <gtest/gtest.h>

#include "app/notes-window/NoteDetailRig.h"

namespace quillory {
namespace {

using namespace std::chrono;

struct MenuRig : testing::NoteDetailRig {
  MenuRig() {
    for (int i = 0; i < 8; ++i) add("Budget for March, part " + std::to_string(i), minutes(100 - i));
    add("Lunch at the Café Central", minutes(200));
    add("Set the alarm for six", minutes(300));
  }
  void add(std::string text, minutes ago) { store.add(Transcript::make(std::move(text), clock.wallNow() - ago, 3, "m")); }
  QStringList rows(const QString& query) {
    menu.setQuery(query);
    QStringList list;
    for (const auto& item : menu.items()) {
      list << (item.kind == NotesCommandMenuModel::Item::Kind::note ? QString::fromStdString(item.note->text.substr(0, 12))
                                                                    : QString::fromStdString(item.kind == NotesCommandMenuModel::Item::Kind::ask ? "ask " + item.text : item.text));
    }
    return list;
  }
  AskNotesModel ask{workspace, store, &host, clock};
  NotesCommandMenuModel menu{workspace, store, ask, &host};
};

TEST(NotesCommandMenuModel, ListsByWhatIsTyped) {
  MenuRig rig;
  EXPECT_EQ(rig.rows(""), (QStringList{"New dictation", "Import audio or video…", "Show notes that need attention",
                                      "Show starred notes", "Open Settings"}));
  EXPECT_EQ(rig.rows("a").mid(0, 2), (QStringList{"New dictation", "Import audio or video…"}));
  EXPECT_EQ(rig.rows("a").size(), 8);  // one character: no ask row; two commands, the first six notes
  EXPECT_EQ(rig.rows("set"), (QStringList{"ask set", "Open Settings", "Set the alar"}));
  EXPECT_EQ(rig.rows("dict").mid(0, 2), (QStringList{"ask dict", "New dictation"}));
  EXPECT_EQ(rig.rows("  ab  ").front(), "ask ab");
  EXPECT_EQ(rig.rows("cafe"), (QStringList{"ask cafe", "Lunch at the"}));
  EXPECT_EQ(rig.rows("CAFÉ"), (QStringList{"ask CAFÉ", "Lunch at the"}));
  // Both terms, anywhere, in any order; the newest six only.
  const QStringList budget = rig.rows("march budget");
  ASSERT_EQ(budget.size(), 7);
  EXPECT_EQ(budget[1], "Budget for M");
  EXPECT_EQ(rig.menu.items()[1].note->text, "Budget for March, part 7");
}

TEST(NotesCommandMenuModel, HighlightAndRunning) {
  MenuRig rig;
  rig.menu.open();
  EXPECT_TRUE(rig.workspace.isCommandMenuOpen());
  EXPECT_TRUE(rig.menu.move(-1));
  EXPECT_EQ(rig.menu.highlighted(), 4);  // up from the first goes to the last
  EXPECT_TRUE(rig.menu.move(1));
  EXPECT_EQ(rig.menu.highlighted(), 0);
  rig.menu.move(1);
  rig.menu.setQuery("s");  // typing goes back to the first row
  EXPECT_EQ(rig.menu.highlighted(), 0);
  rig.menu.setQuery("");
  rig.menu.runHighlighted();  // "New dictation"
  EXPECT_FALSE(rig.workspace.isCommandMenuOpen());
  EXPECT_EQ(rig.host.log, std::vector<std::string>{"dictate new"});

  rig.menu.open();
  rig.menu.setQuery("star");
  rig.menu.run(1);
  EXPECT_EQ(rig.workspace.scope().kind, NotesScope::Kind::starred);

  // Ctrl+Return asks even one character, never a blank field; while the answer shows the arrows
  // are not the menu's.
  rig.menu.open();
  rig.menu.setQuery("   ");
  EXPECT_FALSE(rig.menu.askNow());
  rig.menu.setQuery("x");
  EXPECT_TRUE(rig.menu.askNow());
  EXPECT_EQ(rig.ask.question(), "x");
  EXPECT_FALSE(rig.menu.move(1));
  rig.menu.setQuery("xy");
  EXPECT_EQ(rig.ask.question(), "");

  // A note row opens the note and closes the menu.
  rig.menu.setQuery("alarm");
  rig.menu.run(1);
  EXPECT_FALSE(rig.workspace.isCommandMenuOpen());
  EXPECT_EQ(rig.detail.text(), "Set the alarm for six");
}

}  // namespace
}  // namespace quillory
