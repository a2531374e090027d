// Rewrites picked in the action palette, delivered back over the text they replace.
#include "app/dictation/AppModel.h"
#include "app/dictation/ProcessingRun.h"
#include "app/notes-model/HistoryStore.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// The reply without a code fence or the "<text>" wrapper the request put around the text.
std::string cleanedReply(const std::string& reply) {
  // Trimmed first, because the fence and the tag are looked for at the very start. "```\nHELLO
  // WORLD\n```" comes out as "HELLO WORLD".
  std::string text = text::trimmed(reply);
  if (text.rfind("```", 0) == 0) {
    // The whole opening line goes, with any language name after the fence. A reply that has no
    // line break yet gives an empty text.
    const auto lineEnd = text.find('\n');
    text = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
    // The closing fence may be absent while the reply is still streaming; then the rest is kept as
    // it is.
    if (const auto fence = text.rfind("```"); fence != std::string::npos) text = text.substr(0, fence);
    text = text::trimmed(text);
  }
  // The two tags are removed independently, since a partial reply can have the first without the
  // second.
  if (text.rfind("<text>", 0) == 0) text = text.substr(6);
  if (text.size() >= 7 && text.compare(text.size() - 7, 7, "</text>") == 0) text.resize(text.size() - 7);
  return text::trimmed(text);
}

}  // namespace

// Builds the target from the user's own provider settings. Key and address are chosen by the same
// test, so one provider's key is not sent to the other's address.
APITarget AppModel::commandProviderTarget(const std::string& modelId) const {
  APITarget target;
  if (s_.cleanupProvider == AIProvider::openRouter) {
    target.provider = AIProvider::openRouter;
    target.apiKey = settings_.openRouterKey();
    target.baseURL = x_.cloud.openRouterBaseURL();
  } else {
    target.apiKey = settings_.apiKey();
    target.baseURL = s_.baseURL;
  }
  target.model = modelId;
  return target;
}

APITarget AppModel::commandTarget() const {
  // The own cloud service wins over the provider settings and gets a service name instead of a
  // model id.
  if (auto target = cloudTarget("command")) return *target;
  return commandProviderTarget(s_.cleanupProvider == AIProvider::openRouter ? s_.openRouterCommandModel
                                                                            : s_.commandModel);
}

APITarget AppModel::commandRetryTarget() const {
  if (auto target = cloudTarget("command-retry")) return *target;
  return commandProviderTarget(s_.cleanupProvider == AIProvider::openRouter ? s_.openRouterCommandRetryModel
                                                                            : s_.commandRetryModel);
}

// Queues the pick instead of running it. Its arguments are captured by value because it may run
// long after this call; its end frees the queue and starts the next.
void AppModel::startPaletteAction(const TextAction& action, const Uuid& noteId,
                                  const std::optional<std::string>& bundleIdentifier) {
  palettePicks_.push_back([this, action, noteId, bundleIdentifier] {
    applyPaletteAction(action, noteId, bundleIdentifier, [this] {
      paletteBusy_ = false;
      nextPaletteAction();
    });
  });
  // Two quick picks can both schedule a start; the second then finds the queue busy and returns.
  if (!paletteBusy_) later([this] { nextPaletteAction(); });
}

void AppModel::nextPaletteAction() {
  if (paletteBusy_ || palettePicks_.empty()) return;
  paletteBusy_ = true;
  // Taken off the queue before it runs: a pick whose note is gone finishes inside this call and
  // starts the next, which must not find the same pick again.
  auto pick = std::move(palettePicks_.front());
  palettePicks_.pop_front();
  pick();
}

// Each path has to call done once, or the queue stays busy and later picks never run. The
// exception is a delivery that answers after the controller is gone.
void AppModel::applyPaletteAction(const TextAction& action, const Uuid& noteId,
                                  const std::optional<std::string>& bundleIdentifier, std::function<void()> done) {
  // Closed at every end of a pick. Where no rewrite was delivered its dismiss callback runs, so a
  // dictation that waited for the palette is still pasted; a delivered rewrite is not pasted over.
  auto dismiss = [this](bool delivered = false) {
    if (x_.palette != nullptr) x_.palette->dismiss(!delivered);
  };
  // Looked up when the pick runs, not when it was chosen, so a second pick rewrites the text the
  // first one left.
  const auto note = x_.history.find(noteId);
  if (!note) {
    dismiss();
    return done();
  }
  const APITarget target = commandTarget();
  // Shared by the two handlers below: each snapshot overwrites it with the cleaned reply so far,
  // and the finish reads the last one.
  auto last = std::make_shared<std::string>();
  OpenAIClient::ChatStreamHandlers handlers;
  handlers.snapshot = [last](const std::string& reply) { *last = cleanedReply(reply); };
  handlers.finished = [this, action, noteId, bundleIdentifier, last, dismiss, done](Outcome<Done> outcome) {
    // This handler belongs to the operation, so the operation is kept until a later turn instead
    // of being destroyed under it. Moving it out also frees the member before done starts another
    // request.
    auto finished = std::shared_ptr<CloudOperation>(std::move(paletteRequest_));
    after(0, [finished] {});
    if (!outcome) {
      dismiss();
      if (!outcome.error().isCancellation()) setPhase(Phase::failure(outcome.error().description()));
      return done();
    }
    // Read again because the note may have been changed or deleted while the reply streamed.
    auto stored = x_.history.find(noteId);
    if (last->empty() || !stored) {
      dismiss();
      return done();
    }
    const Date now = x_.scheduler.wallNow();
    // Must come before the two assignments below, which overwrite the text and the date it saves.
    stored->versions.push_back(Revision{stored->text, action.title, stored->updatedAt});
    stored->text = *last;
    stored->updatedAt = now;
    x_.history.replace(*stored);
    recordActionUse(action.id, bundleIdentifier);
    const auto app = bundleIdentifier ? bundleIdentifier
                                      : (lastInsertion_ ? lastInsertion_->destination : std::nullopt);
    const std::string text = *last;
    activateTargetApp(app, [this, text, bundleIdentifier, dismiss, done](bool reached) {
      auto finish = [this, dismiss, done] {
        dismiss(true);
        setPhase(Phase::success());
        done();
      };
      // No earlier insertion means there is no text to replace, as when the palette asked before
      // pasting.
      if (!lastInsertion_) {
        // Not into whatever else has the focus when the application could not be brought back.
        if (s_.autoPaste && canPasteIntoOtherApps() && reached) {
          pasteWithRestore(text);
          // Recorded so that the next pick replaces this text instead of pasting a second one
          // beside it.
          setLastInsertion(Insertion{text, bundleIdentifier, x_.scheduler.wallNow()});
          setPaletteCopyFallback(false);
        } else {
          copyToClipboard(text);
          setPaletteCopyFallback(true);
        }
        return finish();
      }
      // Over the text the previous delivery left, which the pick before this one may have set.
      x_.desktop.deliverRewrite(*this, *lastInsertion_, text,
                                [this, alive = guard_.token(), finish](DeliveryOutcome outcome) {
                                  if (!alive) return;
                                  setPaletteCopyFallback(outcome.kind == DeliveryOutcome::Kind::Copied);
                                  finish();
                                });
    });
  };
  // Sends the note's current text, unlike a rewrite started from the notes, which goes back to the
  // dictation.
  paletteRequest_ = x_.cloud.streamChat(target, action.instruction, "<text>\n" + note->text + "\n</text>",
                                        std::move(handlers));
}

}  // namespace quillory
