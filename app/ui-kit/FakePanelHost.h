/*
 * Stands in for the panel's host in tests. Actions append a line to one shared log, so a test can
 * check their order as well as their arguments, while the two state getters leave no trace.
 * Changes made by the actions are announced after the fields are updated.
 */
#pragma once
// A panel host for tests: notices set by hand, every action recorded.
#include <string>
#include <vector>

#include "app/ui-kit/PanelHost.h"

namespace quillory::testing {

class FakePanelHost final : public PanelHost {
 public:
  bool trusted = true;
  bool trustOnRefresh = false;
  QStringList learned;
  std::vector<std::string> log;

  bool canPasteIntoOtherApps() const override { return trusted; }
  QStringList recentlyLearned() const override { return learned; }
  void refreshAccessibilityTrust() override {
    log.push_back("refresh");
    // Plays a permission granted meanwhile: changed is emitted only when trust flips, so a second
    // refresh is logged but announces nothing.
    if (trustOnRefresh && !trusted) {
      trusted = true;
      emit changed();
    }
  }
  void forgetRecentlyLearned() override {
    // Logged before the list is cleared, because the entry names the words being forgotten.
    log.push_back("forget " + learned.join(",").toStdString());
    learned.clear();
    emit changed();
  }
  void clearRecentlyLearned() override {
    log.push_back("clear");
    learned.clear();
    emit changed();
  }
  void sendNoteToLastApp(const Transcript& note) override { log.push_back("send " + note.text); }
  void copyText(const QString& text) override { log.push_back("copy " + text.toStdString()); }
  void deleteNote(const Uuid& id) override { log.push_back("delete " + id.string()); }
  void openNotes(const std::optional<Uuid>& note) override {
    log.push_back("notes " + (note ? note->string() : std::string("-")));
  }
  void openSettings() override { log.push_back("settings"); }
};

}  // namespace quillory::testing
