#pragma once
// The command bar's host in the program: the command models, settings and notes through the
// dictation controller, chat streams through its cloud service, and the shell's writers (with a
// snapshot of the focused field before each paste) for the results. The controller is handed in
// once it exists (the bar's window is made before it).
#include "app/command-bar/CommandBarHost.h"
#include "app/dictation/AppModel.h"
#include "app/shell/AccessibilityAccess.h"
#include "app/shell/SelectionWriter.h"

namespace quillory {

class ProgramCommandBarHost final : public CommandBarHost {
 public:
  ProgramCommandBarHost(Scheduler& scheduler, CloudService& cloud, DeliveryDesktop& desktop,
                        AccessibilityAccess& access, SelectionWriter& writer, HistoryStore& history)
      : scheduler_(scheduler), cloud_(cloud), desktop_(desktop), access_(access), writer_(writer), history_(history) {}
  void attach(AppModel& app) { app_ = &app; }

  APITarget commandTarget(bool stronger) const override;
  bool processesOnDeviceOnly() const override;
  std::shared_ptr<TextStream> streamChat(const APITarget& target, const std::string& systemPrompt,
                                         const std::string& userText) override;
  void recordActionUse(const std::string& actionId, const std::optional<std::string>& bundleIdentifier) override;
  void recordCommandRequest(const std::string& request) override;
  void activateTargetApp(const std::optional<std::string>& bundleIdentifier, std::function<void(bool)> done) override;
  bool canPasteIntoOtherApps() const override;
  bool restoreClipboard() const override;
  std::optional<std::string> frontmostIdentifier() override;
  void copyToClipboard(const std::string& text) override;
  std::optional<std::string> clipboardText() override;
  std::set<std::string> pasteOnlyApps() const override;
  void setPasteOnlyApps(const std::set<std::string>& identifiers) override;
  void replaceSelection(const std::string& text, bool pasteOnly, bool restoreClipboard,
                        std::function<void(DeliveryOutcome, bool)> done) override;
  void writeBelowSelection(const std::string& text, bool restoreClipboard,
                           std::function<void(DeliveryOutcome)> done) override;
  void pasteAtCaret(const std::string& text, bool restoreClipboard, std::function<void(DeliveryOutcome)> done) override;
  void replaceInsertion(const Insertion& insertion, const std::string& text,
                        std::function<void(DeliveryOutcome)> done) override;
  void addNote(const Transcript& note) override;
  std::function<void()> transcribeInstruction(const std::filesystem::path& file, double duration,
                                              std::function<void(Transcribed)> done) override;
  Scheduler& scheduler() override { return scheduler_; }

 private:
  Scheduler& scheduler_;
  CloudService& cloud_;
  DeliveryDesktop& desktop_;
  AccessibilityAccess& access_;
  SelectionWriter& writer_;
  HistoryStore& history_;
  AppModel* app_ = nullptr;
};

}  // namespace quillory
