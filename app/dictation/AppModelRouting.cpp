// Where speech becomes text: the targets of every cloud request, the transcription prompt, and
// the routes of a take (cloud, on the device, or the device first with the cloud after it).
#include "app/cloud/CloudAccount.h"
#include "app/cloud/SpokenLanguages.h"
#include "app/dictation/AppModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/UsageStatistics.h"
#include "platform/text/Unicode.h"

#include <cmath>

namespace quillory {
namespace {

// Counted in graphemes, not bytes: transcriptionPrompt keeps at most this many from the end of the
// note being continued.
constexpr std::size_t kContinuationCharacters = 240;

// Reads the whole snapshot, raises one counter in its own copy, writes it back and saves at once.
// transcribe and transcribeFile call it only after the device has produced a text.
void countLocalTranscription(UsageStatistics& usage) {
  auto snapshot = usage.snapshot();
  snapshot.localTranscriptions += 1;
  usage.setSnapshot(std::move(snapshot));
  usage.save();
}

// A failed upload keeps its take among the pending ones; offline, the user is told so. A practice
// take of the first-run window is not kept (it is recorded again there), and says so instead. No
// key while the keyring has not answered for it (a locked keyring waits for its unlock), or could
// not give it, is no missing key: the user is told what holds it back.
Failure uploadFailure(const ServiceError& error, const SettingsModel& settings, bool practice) {
  // Starts from the general message. The branches below either add a sentence to it (unreachable
  // service, key that could not be read) or replace it (pending keyring).
  Failure failure = failureOf(error);
  if (error.kind() == ServiceError::Kind::unreachable) {
    failure.message += " " + (practice ? localized("Practice takes are not kept: record one again once you are online.")
                                       : localized("The recording is kept: transcribe it again once you are online."));
  }
  // From here on only a missing key is reworded. Other errors leave now, an unreachable service
  // with the sentence just added.
  if (error.kind() != ServiceError::Kind::noAPIKey) return failure;
  // Pending keys are looked at before a read problem. When neither applies, the message from
  // failureOf stands: there simply is no key.
  if (settings.keysPending()) {
    failure.message = practice ? localized("The keyring is locked, so your API key can't be read. Unlock it, then "
                                           "record the practice again.")
                               : localized("The keyring is locked, so your API key can't be read. Unlock it, then "
                                           "transcribe the recording again: it is kept.");
  } else if (const std::string& problem = settings.keyReadProblem(error.provider());
             !problem.empty()) {
    failure.message = problem + " " +
                      (practice ? localized("Practice takes are not kept: record one again once the key can be read.")
                                : localized("The recording is kept: transcribe it again once the key can be read."));
  }
  return failure;
}

// The keyring stayed locked (its prompt dismissed): the retry offers the unlock again.
Failure lockedKeyringFailure(bool cloudSession) {
  return Failure{cloudSession ? localized("The keyring is locked, so your Quillory Cloud session can't be read. "
                                          "Unlock it to transcribe the recording: it is kept.")
                              : localized("The keyring is locked, so your API key can't be read. Unlock it to "
                                          "transcribe the recording: it is kept.")};
}

}  // namespace

// Tells whether a locked keyring stands between a take and the cloud, without prompting for an
// unlock. It looks at the same secret a transcription would use: the service session if that
// service is on, otherwise the key of the current target. The hybrid route counts as well, since
// it may end in the cloud.
bool AppModel::keyringLocksTheTake() const {
  if (s_.transcriptionRoute == TranscriptionRoute::local) return false;
  // With the service on and a client present, the account's answer is final; the user's own API
  // key is not consulted even if it is locked.
  if (CloudAccount* account = x_.cloudAccount; s_.useCloud && account != nullptr && account->client()) {
    return account->keyringLocked();
  }
  const APITarget target = transcriptionTarget();
  // An empty key alone proves nothing, as the user may never have set one. Only together with a
  // locked key does it count.
  return target.apiKey.empty() && settings_.keyLocked(target.provider);
}

// Every condition must hold: the setting, a client, a status that has arrived and grants cloud
// use, and a token. Until the status is there the answer is false and requests would be aimed at
// the user's own provider, which is why transcribe refreshes the account before it builds a
// target.
bool AppModel::isCloudActive() const {
  if (!s_.useCloud || x_.cloudAccount == nullptr) return false;
  const auto& account = *x_.cloudAccount;
  return account.client().has_value() && account.status().has_value() && account.status()->cloud &&
         !account.token().empty();
}

// Empty when the service is not active; both callers then fall back to the user's own provider
// settings.
std::optional<APITarget> AppModel::cloudTarget(const std::string& modelId) const {
  if (!isCloudActive() || !x_.cloudAccount->client()) return std::nullopt;
  APITarget target;
  // Marked as OpenAI so that requests to the service take the same paths, for example transcribe
  // rather than transcribeWithChat in plainUpload.
  target.provider = AIProvider::openAI;
  target.apiKey = x_.cloudAccount->token();
  std::string base = x_.cloudAccount->client()->baseURL().toString().toStdString();
  // A base address with or without its final slash gives the same result; without this step the
  // path would be glued to the last segment.
  if (base.empty() || base.back() != '/') base += '/';
  target.baseURL = base + "api/ai/v1";
  target.model = modelId;
  return target;
}

bool AppModel::transcriptionTargetIsOpenAI() const { return x_.cloud.isOpenAIEndpoint(transcriptionTarget()); }

// Chooses in a fixed order: the active cloud service, then OpenRouter, then the endpoint and key
// from the settings. It is built anew on each call, so a key read from the keyring a moment ago is
// picked up. The audio's duration and purpose are left to the callers.
APITarget AppModel::transcriptionTarget() const {
  if (auto target = cloudTarget(CloudClient::transcriptionModelID(s_.model))) {
    target->options = s_.transcriptionSettings;
    target->vocabulary = s_.vocabulary;
    return *target;
  }
  APITarget target;
  if (s_.transcriptionProvider == AIProvider::openRouter) {
    target.provider = AIProvider::openRouter;
    target.apiKey = settings_.openRouterKey();
    target.baseURL = x_.cloud.openRouterBaseURL();
    // No options or vocabulary are set for OpenRouter; transcriptionPrompt puts the context and
    // vocabulary into the prompt instead.
    target.model = s_.openRouterTranscriptionModel;
    return target;
  }
  target.apiKey = settings_.apiKey();
  target.baseURL = s_.baseURL;
  target.model = std::string(rawValue(s_.model));
  target.options = s_.transcriptionSettings;
  target.vocabulary = s_.vocabulary;
  return target;
}

// Same order as transcriptionTarget but with its own provider setting, so speech and cleanup may
// go to different providers while the cloud service is inactive.
APITarget AppModel::cleanupTarget() const {
  if (auto target = cloudTarget("cleanup")) return *target;
  APITarget target;
  if (s_.cleanupProvider == AIProvider::openRouter) {
    target.provider = AIProvider::openRouter;
    target.apiKey = settings_.openRouterKey();
    target.baseURL = x_.cloud.openRouterBaseURL();
    target.model = s_.openRouterCleanupModel;
  } else {
    target.apiKey = settings_.apiKey();
    target.baseURL = s_.baseURL;
    target.model = s_.cleanupModel;
  }
  return target;
}

// Joins up to three parts with line breaks: the user's context, the vocabulary and the end of the
// continued note. Blank vocabulary and blank note text are left out, and with no part at all the
// result is nullopt rather than an empty prompt.
std::optional<std::string> AppModel::transcriptionPrompt(const std::optional<Uuid>& continued) const {
  std::vector<std::string> parts;
  if (!s_.transcriptionSettings.context.empty()) parts.push_back(s_.transcriptionSettings.context);
  const std::string vocabulary = text::trimmed(s_.vocabulary);
  // The vocabulary stays out of the prompt in one case, the transcribe model without OpenRouter.
  // It still travels in the target's own vocabulary field there.
  if (!vocabulary.empty() &&
      (s_.transcriptionProvider == AIProvider::openRouter || s_.model != TranscriptionModel::transcribe)) {
    parts.push_back(vocabulary);
  }
  // Needs both the setting and a note. If the history no longer has that note, the prompt is built
  // without it.
  if (s_.transcriptionSettings.continuationContext && continued) {
    if (auto note = x_.history.find(*continued)) {
      // Cutting by graphemes keeps a multi-byte character or a combined emoji whole. For a note of
      // 300 graphemes the prefix is the first 60; its size in bytes is where substr starts, which
      // leaves the last 240.
      const std::size_t count = text::graphemeCount(note->text);
      const std::string tail = count > kContinuationCharacters
                                   ? note->text.substr(text::graphemePrefix(note->text, count - kContinuationCharacters).size())
                                   : note->text;
      const std::string trimmed = text::trimmed(tail);
      if (!trimmed.empty()) parts.push_back(trimmed);
    }
  }
  if (parts.empty()) return std::nullopt;
  std::string prompt = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) prompt += "\n" + parts[i];
  return prompt;
}

// Name of the on-device choice for the progress text. A model without a known title is shown by
// its id.
std::string AppModel::providerDisplayName() const {
  if (s_.localModelID == kSystemRecognizerID) return localized("Built-in");
  const std::string name = x_.onDevice.modelTitle(s_.localModelID).value_or(s_.localModelID);
  if (!x_.onDevice.isInstalled(s_.localModelID)) {
    return localizedQ("%1 (not downloaded)").arg(QString::fromStdString(name)).toStdString();
  }
  return name;
}

// Looks for a text that already exists before doing any work: first the saved transcript, then the
// live session's result. After that come the keyring checks and last the route. A keyring wait
// ends by calling this method again with the same run, so account, settings and saved text are all
// read afresh.
void AppModel::transcribe(const std::shared_ptr<Run>& run, const AudioStore::Pending& take, Then<std::string> done) {
  if (auto saved = x_.audio.savedTranscript(take.id)) {
    usedModel_ = saved->second;
    return done(saved->first);
  }
  // The id must match, or the words of another take's live session would be returned for this one.
  if (const auto& live = live_.liveResult(); live && live->capture == take.id) {
    usedModel_ = live->model;
    return done(live->text);
  }
  // With the own cloud service on, its session comes from the keyring: a take waits for that
  // answer (and the service's status after it) rather than going elsewhere without it, but not
  // for ever, and not past a keyring that failed.
  if (CloudAccount* account = x_.cloudAccount; s_.useCloud && account != nullptr && account->client() &&
                                               s_.transcriptionRoute != TranscriptionRoute::local) {
    // Two things can end this wait: the account's answer or the time limit set below.
    if (!account->tokenLoaded()) {
      auto step = awaitStep<std::string>(run, [this, run, take, done](Result<std::string> answered) {
        if (std::holds_alternative<Failure>(answered)) return done(std::move(answered));
        transcribe(run, take, done);
      });
      run->limit = ScheduledTask(x_.scheduler, Seconds(kKeyringWaitSeconds), [step] {
        step(Failure{localized("The keyring did not answer, so Quillory Cloud could not be used. Unlock the "
                               "keyring, then transcribe the recording again.")});
      });
      // The string passed to step is a mere signal to go on; its content is not used. A keyring
      // problem is signalled the same way, because the next pass of transcribe has its own message
      // for it. Otherwise the status is refreshed first, since isCloudActive is false without it.
      account->whenLoaded([account, step] {
        if (account->keyringProblem()) return step(std::string());
        account->refresh([step] { step(std::string()); });
      });
      return;
    }
    if (account->keyringLocked()) {
      // The take is over: the keyring's unlock prompt may grab the keyboard now, once per run.
      if (run->keyringAsked) return done(lockedKeyringFailure(true));
      // Set before the prompt opens, so a keyring still locked on the next pass ends in a failure
      // instead of another prompt. transcribeInCloud uses the same flag, which makes it one prompt
      // for the session and the API key together.
      run->keyringAsked = true;
      auto step = awaitStep<std::string>(run, [this, run, take, done](Result<std::string> answered) {
        if (std::holds_alternative<Failure>(answered)) return done(std::move(answered));
        transcribe(run, take, done);
      });
      account->unlock([account, step] {
        if (account->keyringProblem()) return step(std::string());
        account->refresh([step] { step(std::string()); });
      });
      return;
    }
    // Ends the take on the hybrid route too, before the device is tried.
    if (const auto& problem = account->keyringProblem()) {
      return done(Failure{localizedQ("The keyring could not give the Quillory Cloud session (%1). Unlock the "
                                     "keyring, then transcribe the recording again.")
                              .arg(QString::fromStdString(*problem))
                              .toStdString()});
    }
  }
  const auto file = x_.audio.fileOf(take);
  // Target and prompt are fixed here and handed on by value, so a hybrid take that falls back to
  // the cloud uses the ones chosen now, even if the settings change while the device is working.
  APITarget target = transcriptionTarget();
  target.audioDuration = take.duration;
  const auto prompt = transcriptionPrompt(take.target);
  // Provisional: a successful on-device run replaces it with the name of the model that did the
  // work.
  usedModel_ = target.model;
  // Live delivery counts as streaming too, for a live take that has to be transcribed from its
  // recording.
  const bool stream = s_.transcriptionSettings.delivery != TranscriptDelivery::finished;
  if (s_.transcriptionRoute == TranscriptionRoute::cloud) {
    return transcribeInCloud(run, file, target, prompt, stream, std::move(done));
  }
  const bool hybrid = s_.transcriptionRoute == TranscriptionRoute::hybrid;
  transcribeOnDevice(run, file, prompt, take.duration,
                     [this, run, file, target, prompt, stream, hybrid, done](Result<std::string> result) {
                       if (std::holds_alternative<std::string>(result)) {
                         countLocalTranscription(x_.usage);
                         return done(std::move(result));
                       }
                       // A cancelled take goes no further: its audio is not uploaded.
                       if (!hybrid || run->cancelled() || std::get<Failure>(result).cancelled) {
                         return done(std::move(result));
                       }
                       // usedModel_ is a member and not part of the run, so it is set again for
                       // the upload that follows.
                       usedModel_ = target.model;
                       transcribeInCloud(run, file, target, prompt, stream, done);
                     });
}

// Uses the chosen model if it is installed and otherwise the system recognizer, so a model that
// was never downloaded is not an error. Prompt, duration and time limit apply to the chosen model
// only.
void AppModel::transcribeOnDevice(const std::shared_ptr<Run>& run, const std::filesystem::path& file,
                                  const std::optional<std::string>& prompt, double duration, Then<std::string> done) {
  const auto codes = languageCodes(s_.language);
  const std::string modelId = s_.localModelID;
  if (modelId != kSystemRecognizerID && x_.onDevice.isInstalled(modelId)) {
    auto step = awaitStep<std::string>(run, [this, done](Result<std::string> result) {
      if (std::holds_alternative<std::string>(result)) usedModel_ = s_.localModelID;
      done(std::move(result));
    });
    // The limit ends the wait by itself, whether or not the engine honours its cancellation:
    // the controller is free again after 150 s in any case.
    run->limit = ScheduledTask(x_.scheduler, Seconds(kOnDeviceLimitSeconds), [run, step] {
      // The stop function is taken out of the run before it is called, so it cannot be called a
      // second time from there.
      if (auto stop = std::exchange(run->cancelEngine, nullptr)) stop();
      step(Failure{localized("On-device transcription is taking too long and was stopped. Try a shorter "
                             "recording or a smaller model.")});
    });
    // A language is named only when exactly one is set; none or several become "auto".
    run->cancelEngine = x_.onDevice.transcribeWithModel(file, modelId, codes.size() == 1 ? codes.front() : "auto",
                                                        prompt, duration, step);
    return;
  }
  auto step = awaitStep<std::string>(run, [this, done](Result<std::string> result) {
    if (std::holds_alternative<std::string>(result)) usedModel_ = kSystemRecognizerID;
    done(std::move(result));
  });
  // Unlike the chosen model, the system recognizer gets the first of several languages: "de" and
  // "en" give "de" here, but "auto" above.
  run->cancelEngine = x_.onDevice.transcribeWithSystem(file, codes.empty() ? "auto" : codes.front(), step);
}

// Sorts out a locked key first, then picks a streamed or a plain upload. A stream that fails
// before its first words turns into a plain upload within the same run.
void AppModel::transcribeInCloud(const std::shared_ptr<Run>& run, const std::filesystem::path& file,
                                 const APITarget& target, const std::optional<std::string>& prompt, bool mayStream,
                                 Then<std::string> done) {
  // A key that is empty but not locked passes through; if the request then reports a missing key,
  // uploadFailure words the message.
  if (target.apiKey.empty() && settings_.keyLocked(target.provider)) {
    // The take is over: the keyring's unlock prompt may grab the keyboard now, once per run.
    if (run->keyringAsked) return done(lockedKeyringFailure(false));
    run->keyringAsked = true;
    auto step = awaitStep<std::string>(run, [this, run, file, target, prompt, mayStream, done](Result<std::string> r) {
      if (std::holds_alternative<Failure>(r)) return done(std::move(r));
      // The captured target still holds the empty key from before the unlock, so a copy gets the
      // key as it reads now. The rest of the target stays as chosen.
      APITarget unlocked = target;
      unlocked.apiKey = target.provider == AIProvider::openRouter ? settings_.openRouterKey() : settings_.apiKey();
      transcribeInCloud(run, file, unlocked, prompt, mayStream, done);
    });
    settings_.unlockKeys([step] { step(std::string()); });
    return;
  }
  // Whisper rules out streaming only with OpenAI as provider, because s_.model does not describe
  // the model used through OpenRouter.
  if (!(mayStream && streamingWorks_ &&
        (target.provider != AIProvider::openAI || s_.model != TranscriptionModel::whisper))) {
    return plainUpload(run, file, target, prompt, std::move(done));
  }
  // Shared, because the handlers and the step below use it after this method has returned.
  auto accumulated = std::make_shared<std::string>();
  // The service asked for a longer wait than a client makes: a second upload now fails the same way.
  auto waitRefused = std::make_shared<bool>(false);
  // Falls back only if nothing was cancelled, no words have arrived and no overlong wait was asked
  // for. Once words have arrived, a failure is passed on as it is.
  auto step = awaitStep<std::string>(run, [this, run, file, target, prompt, accumulated, waitRefused,
                                           done](Result<std::string> r) {
    if (auto* failure = std::get_if<Failure>(&r); failure && !failure->cancelled && !run->cancelled() &&
                                                   accumulated->empty() && !*waitRefused) {
      // The stream failed before its first words: upload again without streaming, now and later.
      streamingWorks_ = false;
      return plainUpload(run, file, target, prompt, done);
    }
    done(std::move(r));
  });
  OpenAIClient::TranscriptionHandlers handlers;
  // Each piece is appended and the whole text so far is shown, not the piece alone.
  handlers.delta = [this, accumulated](const std::string& piece) {
    *accumulated += piece;
    live_.setLiveText(*accumulated);
  };
  // waitRefused has to be set before step runs, as the step reads it to decide on the second
  // upload.
  handlers.finished = [this, step, waitRefused, practice = run->practice](Outcome<std::string> outcome) {
    if (!outcome) {
      *waitRefused = outcome.error().asksToWaitLongerThan(OpenAIClient::kMaxRetryWaitSeconds);
      return step(uploadFailure(outcome.error(), settings_, practice));
    }
    // The final text replaces the collected pieces, both on screen and as the result.
    live_.setLiveText(outcome.value());
    step(outcome.value());
  };
  run->operation = x_.cloud.streamTranscription(file, target, s_.language, prompt, std::move(handlers));
}

// One request, one answer, no partial text. It serves as the fallback for streaming and as the
// only kind of upload for instructions and imported files.
void AppModel::plainUpload(const std::shared_ptr<Run>& run, const std::filesystem::path& file,
                           const APITarget& target, const std::optional<std::string>& prompt, Then<std::string> done) {
  auto step = awaitStep<std::string>(run, std::move(done));
  auto handler = [this, target, step, practice = run->practice](Outcome<std::string> outcome) {
    // Failed requests are recorded as well, with their outcome, before the answer is handed on.
    x_.cloud.recordUsage(target, outcome.ok(), true);
    if (!outcome) return step(uploadFailure(outcome.error(), settings_, practice));
    step(outcome.value());
  };
  run->operation = target.provider == AIProvider::openRouter
                       ? x_.cloud.transcribeWithChat(file, target, s_.language, prompt, handler)
                       : x_.cloud.transcribe(file, target, s_.language, prompt, handler);
}

// Returns true only if it has put up the wait notice, which tells tickProgress to leave its own
// notice out. A wait that has run out is cleared here.
bool AppModel::showServiceWait() {
  if (!serviceWaitEnds_) return false;
  const double left = Seconds(*serviceWaitEnds_ - x_.scheduler.now()).count();
  if (left <= 0) {
    serviceWaitEnds_.reset();
    return false;
  }
  const std::string provider = transcriptionTarget().provider == AIProvider::openRouter ? "OpenRouter" : "OpenAI";
  // Rounded up, so 2.3 seconds left reads as 3 and the countdown does not show zero while the wait
  // lasts.
  live_.setLiveText(localizedQ("%1 asked to wait. Trying again in %2…")
                  .arg(QString::fromStdString(provider),
                       QString::fromStdString(durationText(static_cast<int>(std::ceil(left)))))
                  .toStdString(),
              true);
  return true;
}

// Arms a timer for one second, which calls this method again until the run is gone, ended or
// cancelled. The timer is stored in the run, so its callback holds the run weakly; a strong
// pointer would form a cycle and keep the run alive.
void AppModel::tickProgress(std::weak_ptr<Run> weak) {
  auto run = weak.lock();
  if (!run || run->ended || run->cancelled()) return;
  run->ticker = ScheduledTask(x_.scheduler, Seconds(1), [this, weak] {
    auto run = weak.lock();
    if (!run || run->ended || run->cancelled()) return;
    // One tick a second makes the count double as the elapsed time. The first three ticks show no
    // processing notice, so a quick transcription finishes without one; the fourth shows 4
    // seconds.
    const int n = ++run->tickerCount;
    const bool waiting = live_.isPlaceholder() && showServiceWait();
    // Only empty text or an earlier notice is overwritten, never words that have already arrived.
    if (!waiting && n > 3 && (live_.liveText().empty() || live_.isPlaceholder())) {
      std::string provider;
      if (s_.transcriptionRoute == TranscriptionRoute::local) {
        provider = providerDisplayName();
      } else {
        provider = transcriptionTarget().provider == AIProvider::openRouter ? "OpenRouter" : "OpenAI";
      }
      live_.setLiveText(localizedQ("Processing audio with %1… %2")
                      .arg(QString::fromStdString(provider), QString::fromStdString(durationText(n)))
                      .toStdString(),
                  true);
    }
    tickProgress(weak);
  });
}

// Transcribes a recording that is not a stored take: no saved text, no streaming and no prompt.
void AppModel::transcribeInstruction(const std::filesystem::path& file, double duration,
                                     std::function<void(Result<std::string>)> done) {
  auto run = runs_.start();
  // The continuations hold the run: it lives until the answer arrives.
  auto finish = [run, done](Result<std::string> result) { done(std::move(result)); };
  auto cloud = [this, run, file, duration, finish] {
    // Built when the upload starts, so a hybrid run that tried the device first uses the settings
    // of that later moment.
    APITarget target = transcriptionTarget();
    target.audioDuration = duration;
    plainUpload(run, file, target, std::nullopt, finish);
  };
  if (s_.transcriptionRoute == TranscriptionRoute::cloud) return cloud();
  const bool hybrid = s_.transcriptionRoute == TranscriptionRoute::hybrid;
  transcribeOnDevice(run, file, std::nullopt, duration, [hybrid, cloud, finish](Result<std::string> result) {
    // Hybrid drops the device's error and asks the cloud.
    if (std::holds_alternative<std::string>(result) || !hybrid) return finish(std::move(result));
    cloud();
  });
}

// Gives back the text together with the name of the model that produced it. The target is fixed at
// the start, before the device is tried.
void AppModel::transcribeFile(const std::filesystem::path& file, double duration,
                              std::function<void(Result<std::pair<std::string, std::string>>)> done) {
  auto run = runs_.start();
  APITarget target = transcriptionTarget();
  target.audioDuration = duration;
  if (isCloudActive()) target.purpose = "import";
  // An imported file continues no note, so only the context and vocabulary can enter the prompt.
  const auto prompt = transcriptionPrompt(std::nullopt);
  auto cloud = [this, run, file, target, prompt, done] {
    // The callback captures the run without using it, to keep it alive until the answer arrives.
    // The model's name comes from the target because plainUpload does not set usedModel_.
    plainUpload(run, file, target, prompt, [target, done, run](Result<std::string> result) {
      if (auto* text = std::get_if<std::string>(&result)) return done(std::pair{*text, target.model});
      done(std::get<Failure>(result));
    });
  };
  if (s_.transcriptionRoute == TranscriptionRoute::cloud) return cloud();
  const bool hybrid = s_.transcriptionRoute == TranscriptionRoute::hybrid;
  transcribeOnDevice(run, file, prompt, duration, [this, run, hybrid, cloud, done](Result<std::string> result) {
    if (auto* text = std::get_if<std::string>(&result)) {
      countLocalTranscription(x_.usage);
      // transcribeOnDevice has set usedModel_ just before this call, to the chosen model or the
      // system recognizer.
      return done(std::pair{*text, usedModel_});
    }
    // A cancelled import is not uploaded. Any other device failure on the hybrid route is dropped,
    // and the cloud's answer counts.
    if (!hybrid || std::get<Failure>(result).cancelled) return done(std::get<Failure>(result));
    cloud();
  });
}

}  // namespace quillory
