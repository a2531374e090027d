/*
 * Passes the command bar's requests on to the controller, the cloud service, the desktop, the
 * selection writer and the note store. Much of it goes through app_, which is null until attach()
 * and is used without a check, so attach() must come before those calls. Deliveries report through
 * the done callback given with the call, which is moved along and not kept here. The objects
 * behind the references and app_ are not owned and must outlive their use here.
 */
#include "app/windows/ProgramCommandBarHost.h"

#include "app/command-bar/CloudChatStream.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

APITarget ProgramCommandBarHost::commandTarget(bool stronger) const {
  return stronger ? app_->commandRetryTarget() : app_->commandTarget();
}

bool ProgramCommandBarHost::processesOnDeviceOnly() const {
  return app_->transcriptionRoute() == TranscriptionRoute::local;
}

std::shared_ptr<TextStream> ProgramCommandBarHost::streamChat(const APITarget& target, const std::string& systemPrompt,
                                                              const std::string& userText) {
  // The function given to the stream holds its own copies of the target and both texts, so it does
  // not depend on the caller's references. It holds this host only by pointer, so the host must
  // still exist whenever it runs.
  return std::make_shared<CloudChatStream>([this, target, systemPrompt, userText](OpenAIClient::ChatStreamHandlers handlers) {
    return cloud_.streamChat(target, systemPrompt, userText, std::move(handlers));
  });
}

void ProgramCommandBarHost::recordActionUse(const std::string& actionId, const std::optional<std::string>& bundle) {
  app_->recordActionUse(actionId, bundle);
}

void ProgramCommandBarHost::recordCommandRequest(const std::string& request) { app_->recordCommandRequest(request); }

void ProgramCommandBarHost::activateTargetApp(const std::optional<std::string>& bundle, std::function<void(bool)> done) {
  app_->deliveryModel().activateTargetApp(bundle, std::move(done));
}

bool ProgramCommandBarHost::canPasteIntoOtherApps() const { return app_->canPasteIntoOtherApps(); }
bool ProgramCommandBarHost::restoreClipboard() const { return app_->restoreClipboard(); }

std::optional<std::string> ProgramCommandBarHost::frontmostIdentifier() {
  const auto front = desktop_.frontmost();
  // An app with an empty identifier counts as none, so a returned value is never an empty string.
  if (!front || front->identifier.empty()) return std::nullopt;
  return front->identifier;
}

void ProgramCommandBarHost::copyToClipboard(const std::string& text) {
  desktop_.pasteboard().clear();
  desktop_.pasteboard().setString(text);
}

std::optional<std::string> ProgramCommandBarHost::clipboardText() { return desktop_.pasteboard().string(); }

std::set<std::string> ProgramCommandBarHost::pasteOnlyApps() const { return app_->settingsModel().pasteOnly(); }

void ProgramCommandBarHost::setPasteOnlyApps(const std::set<std::string>& identifiers) { app_->setPasteOnly(identifiers); }

void ProgramCommandBarHost::replaceSelection(const std::string& text, bool pasteOnly, bool restoreClipboard,
                                             std::function<void(DeliveryOutcome, bool)> done) {
  writer_.replaceSelection(text, pasteOnly, restoreClipboard, std::move(done));
}

void ProgramCommandBarHost::writeBelowSelection(const std::string& text, bool restoreClipboard,
                                                std::function<void(DeliveryOutcome)> done) {
  writer_.write(text, restoreClipboard, std::move(done));
}

void ProgramCommandBarHost::pasteAtCaret(const std::string& text, bool restoreClipboard,
                                         std::function<void(DeliveryOutcome)> done) {
  // The field snapshot is taken during this call, so the field meant to get the text must already
  // have the focus.
  writer_.paste(text, access_.fieldSnapshot(), restoreClipboard, std::move(done));
}

void ProgramCommandBarHost::replaceInsertion(const Insertion& insertion, const std::string& text,
                                             std::function<void(DeliveryOutcome)> done) {
  desktop_.deliverRewrite(*app_, insertion, text, std::move(done));
}

void ProgramCommandBarHost::addNote(const Transcript& note) { history_.add(note); }

std::function<void()> ProgramCommandBarHost::transcribeInstruction(const std::filesystem::path& file, double duration,
                                                                   std::function<void(Transcribed)> done) {
  // The controller's transcription cannot be stopped; a cancelled one is answered to nobody.
  auto cancelled = std::make_shared<bool>(false);
  // The flag is shared because the callback and the returned function can both outlive this call.
  // It is a plain bool, so both must run on one thread. A transcribed text, even an empty one,
  // arrives as the first value with no message; an error arrives as nullopt with its message.
  app_->transcribeInstruction(file, duration, [cancelled, done = std::move(done)](Result<std::string> result) {
    if (*cancelled) return;
    if (const auto* text = std::get_if<std::string>(&result)) return done({*text, {}});
    const auto& failure = std::get<Failure>(result);
    // A transcription that reports itself cancelled also ends without done, so the caller must not
    // count on an answer.
    if (failure.cancelled) return;
    done({std::nullopt, failure.message});
  });
  return [cancelled] { *cancelled = true; };
}

}  // namespace quillory
