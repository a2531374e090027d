#pragma once
// A notes window host for tests: the last application and the paste permission set by hand,
// every action recorded.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/notes-window/NotesWindowHost.h"

namespace quillory::testing {

class FakeNotesWindowHost final : public NotesWindowHost {
 public:
  std::optional<DictationDestination> lastApp;
  bool trusted = true;
  std::vector<std::string> log;

  std::optional<DictationDestination> lastExternalApp() const override { return lastApp; }
  bool canPasteIntoOtherApps() const override { return trusted; }
  void sendNoteToLastApp(const Transcript& note) override { log.push_back("send " + note.text); }
  void copyText(const QString& text) override { log.push_back("copy " + text.toStdString()); }
  void applyCorrection(const Transcript& note, const std::string& text) override {
    log.push_back("correct " + text);
    if (onCorrection) onCorrection(note, text);
  }
  std::function<void(const Transcript&, const std::string&)> onCorrection;
  void togglePlanItem(const Uuid& note, const Uuid& item) override { log.push_back("toggle " + item.string()); }
  void openSettings() override { log.push_back("settings"); }
  std::vector<TextAction> rewriteActions() const override { return actions; }
  bool isRewriting(const Uuid& note) const override { return rewriting.contains(note); }
  void rewrite(const Transcript& note, const TextAction& action) override {
    log.push_back("rewrite " + action.id);
    rewriting.insert(note.id);
    emit rewritingChanged();
  }
  // Ends the rewrite the test started, with the new text stored by `store` first (when given).
  void finishRewrite(const Uuid& note) {
    rewriting.erase(note);
    emit rewritingChanged();
  }
  std::vector<TextAction> actions;
  std::set<Uuid> rewriting;
  bool canAsk() const override { return askAllowed; }
  // The request is kept; the test answers through `answering`.
  std::unique_ptr<CloudOperation> streamAnswer(const std::string& system, const std::string& user,
                                               OpenAIClient::ChatStreamHandlers handlers) override {
    asked.push_back({system, user});
    answering = std::move(handlers);
    return nullptr;
  }
  bool askAllowed = true;
  std::vector<std::pair<std::string, std::string>> asked;
  OpenAIClient::ChatStreamHandlers answering;
};

}  // namespace quillory::testing
