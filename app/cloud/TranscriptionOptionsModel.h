/*
 * Lets a view bind to settings that live elsewhere: the model keeps no copy, and its inline
 * getters ask the host whenever they are read. A setter's change goes to the host, and hostChanged
 * turns the host's notice into the one changed signal, after which bindings read their getters
 * again. The interface keeps the model apart from the concrete controller, so an object that
 * implements it can stand behind the page. The host is held by reference and has to outlive the
 * model.
 */
#pragma once
// The view model of the transcription options page: when text appears, the live session's model
// and delay, what a recorded take sends to OpenAI, the context of a take and the changes after
// transcription. Every control writes the controller's transcription options (or its automatic
// clean-up switch) at once; which cards and controls show follows the delivery, the provider, the
// model, the chunking mode and the live model.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "app/cloud/TranscriptionSettings.h"
#include "app/notes-model/SettingsEnums.h"

namespace quillory {

// What the page reads and writes of the dictation controller.
class TranscriptionOptionsHost {
 public:
  virtual ~TranscriptionOptionsHost() = default;
  // Returns a copy, so changing the result alters nothing until the whole record goes back through
  // setTranscriptionSettings.
  virtual TranscriptionSettings transcriptionSettings() const = 0;
  // Stores the whole record at once (user-defaults key "transcriptionSettings").
  virtual void setTranscriptionSettings(const TranscriptionSettings& settings) = 0;
  virtual TranscriptionModel model() const = 0;
  virtual AIProvider transcriptionProvider() const = 0;
  virtual bool autoCleanup() const = 0;
  virtual void setAutoCleanup(bool on) = 0;
  // Optional, so that having no value stays distinct from a confidence of 0.
  virtual std::optional<double> lastTranscriptionConfidence() const = 0;
  virtual bool canUseLiveTranscription() const = 0;
  // Whether the transcription target built from the settings is OpenAI's own endpoint.
  virtual bool transcriptionTargetIsOpenAI() const = 0;
};

// The properties share one notify signal, except the three CONSTANT lists, so a single host notice
// refreshes the page. A CONSTANT getter must return the same value for the life of the object,
// since bindings are not told to read it again.
class TranscriptionOptionsModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList deliveryRows READ deliveryRows NOTIFY changed)
  Q_PROPERTY(bool showLiveCard READ showLiveCard NOTIFY changed)
  Q_PROPERTY(QStringList liveModels READ liveModels CONSTANT)
  Q_PROPERTY(int liveModelIndex READ liveModelIndex WRITE setLiveModelIndex NOTIFY changed)
  Q_PROPERTY(QStringList delayTitles READ delayTitles CONSTANT)
  Q_PROPERTY(int delayIndex READ delayIndex WRITE setDelayIndex NOTIFY changed)
  Q_PROPERTY(bool delayEnabled READ delayEnabled NOTIFY changed)
  Q_PROPERTY(bool showLegacyNote READ showLegacyNote NOTIFY changed)
  Q_PROPERTY(bool showLiveRouteNote READ showLiveRouteNote NOTIFY changed)
  Q_PROPERTY(bool showRecordedAudioCard READ showRecordedAudioCard NOTIFY changed)
  Q_PROPERTY(QStringList chunkingTitles READ chunkingTitles CONSTANT)
  Q_PROPERTY(int chunkingIndex READ chunkingIndex WRITE setChunkingIndex NOTIFY changed)
  Q_PROPERTY(bool chunkingEnabled READ chunkingEnabled NOTIFY changed)
  Q_PROPERTY(bool showDiarizeNote READ showDiarizeNote NOTIFY changed)
  Q_PROPERTY(bool showSpeechDetection READ showSpeechDetection NOTIFY changed)
  Q_PROPERTY(double threshold READ threshold WRITE setThreshold NOTIFY changed)
  Q_PROPERTY(QString thresholdText READ thresholdText NOTIFY changed)
  Q_PROPERTY(int prefixPaddingMS READ prefixPaddingMS WRITE setPrefixPaddingMS NOTIFY changed)
  Q_PROPERTY(QString prefixPaddingText READ prefixPaddingText NOTIFY changed)
  Q_PROPERTY(int silenceDurationMS READ silenceDurationMS WRITE setSilenceDurationMS NOTIFY changed)
  Q_PROPERTY(QString silenceDurationText READ silenceDurationText NOTIFY changed)
  Q_PROPERTY(bool showTemperature READ showTemperature NOTIFY changed)
  Q_PROPERTY(double temperature READ temperature WRITE setTemperature NOTIFY changed)
  Q_PROPERTY(QString temperatureText READ temperatureText NOTIFY changed)
  Q_PROPERTY(bool confidenceScores READ confidenceScores WRITE setConfidenceScores NOTIFY changed)
  Q_PROPERTY(bool confidenceEnabled READ confidenceEnabled NOTIFY changed)
  Q_PROPERTY(QString confidenceText READ confidenceText NOTIFY changed)
  Q_PROPERTY(QString context READ context WRITE setContext NOTIFY changed)
  Q_PROPERTY(bool continuationContext READ continuationContext WRITE setContinuationContext NOTIFY changed)
  Q_PROPERTY(bool voiceCommands READ voiceCommands WRITE setVoiceCommands NOTIFY changed)
  Q_PROPERTY(bool expandSnippets READ expandSnippets WRITE setExpandSnippets NOTIFY changed)
  Q_PROPERTY(bool autoCleanup READ autoCleanup WRITE setAutoCleanup NOTIFY changed)

 public:
  explicit TranscriptionOptionsModel(TranscriptionOptionsHost& host, QObject* parent = nullptr);

  QVariantList deliveryRows() const;
  Q_INVOKABLE void selectDelivery(int index);
  bool showLiveCard() const { return settings().delivery == TranscriptDelivery::live; }
  QStringList liveModels() const;
  int liveModelIndex() const;
  void setLiveModelIndex(int index);
  QStringList delayTitles() const;
  int delayIndex() const;  // -1 when the stored delay is none of the five
  void setDelayIndex(int index);
  // Compares the stored identifier exactly. The default, gpt-live-transcribe, gives false here and
  // in showLegacyNote; gpt-realtime-whisper gives true in both; another string turns the note on
  // and leaves the delay disabled.
  bool delayEnabled() const { return settings().liveModel == "gpt-realtime-whisper"; }
  bool showLegacyNote() const { return settings().liveModel != "gpt-live-transcribe"; }
  // Independent of the chosen delivery: the note can be due while showLiveCard is false.
  bool showLiveRouteNote() const { return !host_.canUseLiveTranscription(); }
  // Goes by the provider setting alone, not by transcriptionTargetIsOpenAI, which looks at the
  // endpoint.
  bool showRecordedAudioCard() const { return host_.transcriptionProvider() == AIProvider::openAI; }
  QStringList chunkingTitles() const;
  // The index is the enumerator's position: automatic 0, singleBlock 1, custom 2. Reordering
  // AudioChunking would therefore change which entry the view marks.
  int chunkingIndex() const { return static_cast<int>(settings().chunking); }
  void setChunkingIndex(int index);
  bool chunkingEnabled() const;
  bool showDiarizeNote() const { return host_.model() == TranscriptionModel::diarize; }
  bool showSpeechDetection() const;
  // Shows the number as stored. chunkingFields limits only what it sends, so a stored 1.7 reads
  // 1.7 here and is uploaded as 1.0.
  double threshold() const { return settings().threshold; }
  void setThreshold(double value);
  QString thresholdText() const;
  int prefixPaddingMS() const { return static_cast<int>(settings().prefixPaddingMS); }
  void setPrefixPaddingMS(int value);
  QString prefixPaddingText() const;
  int silenceDurationMS() const { return static_cast<int>(settings().silenceDurationMS); }
  void setSilenceDurationMS(int value);
  QString silenceDurationText() const;
  bool showTemperature() const { return supportsTemperature(host_.model()); }
  double temperature() const { return settings().temperature; }
  void setTemperature(double value);
  QString temperatureText() const;
  // Stays as stored when the model changes; formFields asks for the scores only when this is on
  // and the model also passes the test in confidenceEnabled.
  bool confidenceScores() const { return settings().confidenceScores; }
  void setConfidenceScores(bool on);
  bool confidenceEnabled() const { return supportsConfidenceScores(host_.model()); }
  QString confidenceText() const;  // empty when there is no value
  QString context() const { return QString::fromStdString(settings().context); }
  void setContext(const QString& text);
  bool continuationContext() const { return settings().continuationContext; }
  void setContinuationContext(bool on);
  bool voiceCommands() const { return settings().voiceCommands; }
  void setVoiceCommands(bool on);
  bool expandSnippets() const { return settings().expandSnippets; }
  void setExpandSnippets(bool on);
  // Belongs to the host and is not a field of TranscriptionSettings, so writing that record does
  // not carry it.
  bool autoCleanup() const { return host_.autoCleanup(); }
  void setAutoCleanup(bool on);

 public slots:
  // The controller published a change: the view redraws.
  void hostChanged() { emit changed(); }

 signals:
  void changed();

 private:
  // Each call fetches a fresh record, so two getters read in a row can see different states if the
  // host changed between them.
  TranscriptionSettings settings() const { return host_.transcriptionSettings(); }
  template <typename F>
  void edit(F&& change);

  TranscriptionOptionsHost& host_;
};

}  // namespace quillory
