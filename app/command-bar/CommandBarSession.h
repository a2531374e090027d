#pragma once
// One opening of the command bar: which text is changed and where it came from (the selection,
// the last dictation or text typed into the bar), the menu offered for it, the instruction typed
// or spoken, the request that runs or ran, the rewrite as it streams in, and the phase the bar is
// in. Requests stream from the chat model into `result`; a delivery writes the result into the
// application the text came from (or onto the clipboard) and keeps it as a note. At most one
// request or transcription runs (`work`); starting another, or closing the bar, cancels it, and a
// cancelled one never writes. The views bind to its properties (every change is `changed()`).
// Lives on the main thread; created shared, so that a delivery under way keeps it alive.
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command-bar/CommandBarHost.h"
#include "app/command-bar/CommandCombo.h"
#include "app/command-bar/CommandMenu.h"
#include "app/command-bar/CommandText.h"
#include "app/command-bar/InstructionRecorder.h"
#include "app/notes-model/TextAction.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class CommandBarSession final : public QObject, public std::enable_shared_from_this<CommandBarSession> {
  Q_OBJECT
  Q_PROPERTY(QString phase READ phaseName NOTIFY changed)
  Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)
  Q_PROPERTY(QString targetKind READ targetKind NOTIFY changed)
  Q_PROPERTY(QString appName READ appNameQ CONSTANT)
  Q_PROPERTY(QString bundleID READ bundleIDQ CONSTANT)
  Q_PROPERTY(QString source READ sourceQ WRITE setSourceQ NOTIFY changed)
  Q_PROPERTY(QString instruction READ instructionQ WRITE setInstructionQ NOTIFY changed)
  Q_PROPERTY(QString result READ resultQ NOTIFY changed)
  Q_PROPERTY(QString highlightedID READ highlightedIDQ WRITE setHighlightedIDQ NOTIFY changed)
  Q_PROPERTY(bool showChanges READ showChanges WRITE setShowChanges NOTIFY changed)
  Q_PROPERTY(QString translateLanguage READ translateLanguageQ WRITE setTranslateLanguageQ NOTIFY changed)
  Q_PROPERTY(bool useStronger READ useStronger WRITE setUseStronger NOTIFY changed)
  Q_PROPERTY(bool combining READ combining WRITE setCombining NOTIFY changed)
  Q_PROPERTY(int comboRow READ comboRow WRITE setComboRow NOTIFY changed)
  Q_PROPERTY(QVariantList comboChoices READ comboChoices NOTIFY changed)
  Q_PROPERTY(QString comboSummary READ comboSummaryQ NOTIFY changed)
  Q_PROPERTY(int sourceWords READ sourceWords NOTIFY changed)
  Q_PROPERTY(QString modelName READ modelNameQ NOTIFY changed)
  Q_PROPERTY(QString commandModelName READ commandModelNameQ NOTIFY changed)
  Q_PROPERTY(QString strongerModelName READ strongerModelNameQ NOTIFY changed)
  Q_PROPERTY(bool usedRetryModel READ usedRetryModel NOTIFY changed)
  Q_PROPERTY(bool hasRequest READ hasRequest NOTIFY changed)
  Q_PROPERTY(QString requestLabel READ requestLabel NOTIFY changed)
  Q_PROPERTY(int focusToken READ focusToken NOTIFY changed)
  Q_PROPERTY(QString deliveredKind READ deliveredKind NOTIFY changed)
  Q_PROPERTY(bool deliveredVerified READ deliveredVerified NOTIFY changed)
  Q_PROPERTY(QObject* voice READ voiceObject CONSTANT)
  // What the views show, worked out in CommandBarPresentation (CommandBarSessionView.cpp).
  Q_PROPERTY(QString sourceLabel READ sourceLabelQ NOTIFY changed)
  Q_PROPERTY(QVariant quotedLine READ quotedLineQ NOTIFY changed)
  Q_PROPERTY(QVariantList keyHints READ keyHintsQ NOTIFY changed)
  Q_PROPERTY(bool showsMatches READ showsMatches NOTIFY changed)
  Q_PROPERTY(QVariantList menuColumns READ menuColumnsQ NOTIFY changed)
  Q_PROPERTY(QVariantList matchItems READ matchItemsQ NOTIFY changed)
  Q_PROPERTY(QVariantMap unchangedNotice READ unchangedNoticeQ NOTIFY changed)
  Q_PROPERTY(QVariantMap deliveredNotice READ deliveredNoticeQ NOTIFY changed)
  Q_PROPERTY(QString wordCounts READ wordCountsQ NOTIFY changed)
  Q_PROPERTY(bool resultScrolls READ resultScrolls NOTIFY changed)
  Q_PROPERTY(QVariantList changeSegments READ changeSegmentsQ NOTIFY changed)
  Q_PROPERTY(QVariant highlightedEntry READ highlightedEntryQ NOTIFY changed)

 public:
  enum class Phase { composing, listening, transcribing, generating, preview, unchanged, failed, delivered };
  enum class TargetKind { lastDictation, selection, typed };
  enum class Placement { replace, insertBelow };

  struct Target {
    TargetKind kind = TargetKind::typed;
    std::optional<Insertion> insertion;  // of the last dictation
    bool operator==(const Target&) const = default;
  };

  struct Request {
    std::optional<std::string> custom;  // a free instruction
    std::optional<TextAction> action;   // or a saved action with its own system prompt
    static Request instruction(std::string text) { return {std::move(text), std::nullopt}; }
    static Request of(TextAction action) { return {std::nullopt, std::move(action)}; }
    bool operator==(const Request&) const = default;
  };

  struct Opening {
    Target target;
    std::string source;
    std::optional<std::string> bundleIdentifier;  // none: no application, or this program
    std::string appName;
    CommandMenu menu;
  };

  // Shortest take that is transcribed, in seconds.
  static constexpr double kShortestTake = 0.4;

  static std::shared_ptr<CommandBarSession> create(CommandBarHost& host, Opening opening,
                                                   InstructionRecorder::RecorderFactory makeRecorder,
                                                   PostToMain post);
  ~CommandBarSession() override;

  // --- hooks of the window showing the session
  // Run by the controller when the bar closes without a delivery; set by the session's creator.
  std::function<void()> onAbandon;
  // A delivery starts (the bar hides so the target can take the keyboard) and has ended.
  std::function<void()> onDeliveryStarted;
  std::function<void()> onDelivered;

  // --- state
  Phase phase() const { return phase_; }
  const std::string& message() const { return message_; }
  const DeliveryOutcome& outcome() const { return outcome_; }
  const Target& target() const { return target_; }
  const std::optional<std::string>& bundleIdentifier() const { return bundleID_; }
  const std::string& appName() const { return appName_; }
  const CommandMenu& menu() const { return menu_; }
  InstructionRecorder& voice() { return *voice_; }
  const std::string& source() const { return source_; }
  const std::string& instruction() const { return instruction_; }
  const std::string& result() const { return result_; }
  const std::string& highlightedID() const { return highlightedID_; }
  bool showChanges() const { return showChanges_; }
  const std::string& translateLanguage() const { return translateLanguage_; }
  bool useStronger() const { return useStronger_; }
  bool combining() const { return combining_; }
  const CommandCombo& combo() const { return combo_; }
  int comboRow() const { return comboRow_; }
  int sourceWords() const { return sourceWords_; }
  const std::optional<Request>& request() const { return request_; }
  const std::optional<std::string>& requestTitle() const { return requestTitle_; }
  const std::string& modelName() const { return modelName_; }
  bool usedRetryModel() const { return usedRetryModel_; }
  int focusToken() const { return focusToken_; }

  void setSource(std::string source);
  void setInstruction(std::string instruction);
  void setHighlightedID(std::string id);
  void setShowChanges(bool on);
  void setTranslateLanguage(std::string language);
  void setUseStronger(bool on);
  void setCombining(bool on);
  void setComboRow(int row);
  void setCombo(const CommandCombo& combo);

  // The entry of the visible list that is highlighted, if any.
  std::optional<CommandMenu::Item> highlightedItem() const;
  std::string commandModelName() const;
  std::string strongerModelName() const;
  std::string comboSummary() const;
  // The translate action for `translateLanguage` ("German", else English).
  TextAction translateAction() const;

  // --- composing
  Q_INVOKABLE void submit();
  Q_INVOKABLE void runShortcut(int digit);
  Q_INVOKABLE void moveHighlight(int step);
  Q_INVOKABLE void cycleCombo(int step);
  Q_INVOKABLE void chooseCombo(int row, int choice);
  void refreshHighlight();

  // --- requests
  void run(const Request& request, bool stronger, const std::optional<std::string>& text, bool remember);
  void runItem(const CommandMenu::Item& item);
  Q_INVOKABLE void runItemWithID(const QString& id);
  Q_INVOKABLE void runInstruction();
  Q_INVOKABLE void runCombined();
  void refine(const TextAction& action);
  Q_INVOKABLE void refineWith(const QString& builtInId);
  Q_INVOKABLE void retry();
  Q_INVOKABLE void edit();

  // --- delivery
  void deliver(Placement placement);
  Q_INVOKABLE void deliverReplacing() { deliver(Placement::replace); }
  Q_INVOKABLE void deliverBelow() { deliver(Placement::insertBelow); }
  Q_INVOKABLE void copyResult();

  // --- spoken instruction
  Q_INVOKABLE void startListening();
  void stopListening(bool send);
  Q_INVOKABLE void toggleListening();
  Q_INVOKABLE void cancelListening();

  // Cancels the running request or transcription (the bar closes); nothing it does writes after.
  void cancelWork();

  // --- for the views
  QString phaseName() const;
  QString failureMessage() const { return QString::fromStdString(message_); }
  QString targetKind() const;
  QString appNameQ() const { return QString::fromStdString(appName_); }
  QString bundleIDQ() const { return QString::fromStdString(bundleID_.value_or("")); }
  QString sourceQ() const { return QString::fromStdString(source_); }
  void setSourceQ(const QString& value) { setSource(value.toStdString()); }
  QString instructionQ() const { return QString::fromStdString(instruction_); }
  void setInstructionQ(const QString& value) { setInstruction(value.toStdString()); }
  QString resultQ() const { return QString::fromStdString(result_); }
  QString highlightedIDQ() const { return QString::fromStdString(highlightedID_); }
  void setHighlightedIDQ(const QString& id) { setHighlightedID(id.toStdString()); }
  QString translateLanguageQ() const { return QString::fromStdString(translateLanguage_); }
  void setTranslateLanguageQ(const QString& value) { setTranslateLanguage(value.toStdString()); }
  QVariantList comboChoices() const;
  QString comboSummaryQ() const { return QString::fromStdString(comboSummary()); }
  QString modelNameQ() const { return QString::fromStdString(modelName_); }
  QString commandModelNameQ() const { return QString::fromStdString(commandModelName()); }
  QString strongerModelNameQ() const { return QString::fromStdString(strongerModelName()); }
  bool hasRequest() const { return request_.has_value(); }
  QString requestLabel() const;
  QString deliveredKind() const;
  bool deliveredVerified() const { return outcome_.verified; }
  QObject* voiceObject() const { return voice_.get(); }
  QString sourceLabelQ() const;
  QVariant quotedLineQ() const;
  QVariantList keyHintsQ() const;
  bool showsMatches() const;
  QVariantList menuColumnsQ() const;
  QVariantList matchItemsQ() const;
  QVariantMap unchangedNoticeQ() const;
  QVariantMap deliveredNoticeQ() const;
  QString wordCountsQ() const;
  bool resultScrolls() const;
  QVariantList changeSegmentsQ() const;
  QVariant highlightedEntryQ() const;
  // The comparison as markup: removed words struck through, added ones tinted; the texts escaped.
  Q_INVOKABLE QString changesMarkup(const QColor& removedText, const QColor& removedBack, const QColor& addedText,
                                    const QColor& addedBack) const;
  // The paste button of typed text: the clipboard's text replaces the source.
  Q_INVOKABLE void pasteSource();
  // The segments of the comparison of source and result (computed once per change).
  const std::vector<commandtext::Segment>& changes() const;

 signals:
  void changed();

 private:
  CommandBarSession(CommandBarHost& host, Opening opening, InstructionRecorder::RecorderFactory makeRecorder,
                    PostToMain post);
  void setPhase(Phase phase);
  void fail(std::string message);
  void generate(const Request& request, const std::string& text, const APITarget& target, bool remember);
  void writeResult(const std::string& text, Placement placement, std::function<void(DeliveryOutcome)> done);
  void storeNote(const std::string& text, const DeliveryOutcome& outcome);
  void transcribe(const InstructionRecorder::Take& take);
  void finishTake(std::optional<InstructionRecorder::Take> take, bool send);
  std::uint64_t beginWork();
  bool isCurrent(std::uint64_t serial) const { return serial == workSerial_; }
  void notify();

  CommandBarHost& host_;
  const Target target_;
  const std::optional<std::string> bundleID_;
  const std::string appName_;
  const CommandMenu menu_;
  std::unique_ptr<InstructionRecorder> voice_;

  std::string source_;
  std::string instruction_;
  Phase phase_ = Phase::composing;
  std::string message_;
  DeliveryOutcome outcome_;
  std::string result_;
  std::string highlightedID_;
  bool showChanges_ = true;
  std::string translateLanguage_ = "English";
  bool useStronger_ = false;
  bool combining_ = false;
  CommandCombo combo_;
  int comboRow_ = 0;
  int sourceWords_ = 0;
  std::optional<Request> request_;
  std::optional<std::string> requestTitle_;
  std::string modelName_;
  int focusToken_ = 0;
  bool usedRetryModel_ = false;

  // The one running request or transcription.
  std::uint64_t workSerial_ = 0;
  std::shared_ptr<TextStream> stream_;
  std::function<void()> cancelTranscription_;
  bool stopping_ = false;  // a take is being finished

  mutable std::optional<std::vector<commandtext::Segment>> changes_;
  LifetimeGuard guard_;
};

}  // namespace quillory
