/*
 * Presents the host's transcription settings to the interface as rows, indexes and texts, and
 * writes changes back. The record stays with the host: getters read it again, and the setters for
 * its fields go through edit(), which stores the whole record and then signals `changed`. Lists
 * are addressed by position, so the tables below, the title lists and the index setters have to
 * keep the same order. Bad indexes are ignored, and numbers are brought into range before they are
 * stored.
 */
#include "app/cloud/TranscriptionOptionsModel.h"

#include <QVariantMap>
#include <algorithm>
#include <array>
#include <cstdio>

#include "app/i18n/Localized.h"

namespace quillory {
namespace {

constexpr std::array<const char*, 2> kLiveModels{"gpt-live-transcribe", "gpt-realtime-whisper"};
// These are the stored values. Their positions must match delayTitles(), where "medium" is shown
// as "Balanced".
constexpr std::array<const char*, 5> kDelays{"minimal", "low", "medium", "high", "xhigh"};
// Live delivery has to stay last, since deliveryRows() leaves the divider off that row.
constexpr std::array<TranscriptDelivery, 3> kDeliveries{TranscriptDelivery::finished,
                                                        TranscriptDelivery::afterRecording,
                                                        TranscriptDelivery::live};

// The precision is passed as an argument: 0.5 with two digits gives "0.50". snprintf() cuts a text
// that would not fit the buffer.
QString fixed(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return QString::fromLatin1(buffer);
}

}  // namespace

// The host is held by reference and must outlive this object.
TranscriptionOptionsModel::TranscriptionOptionsModel(TranscriptionOptionsHost& host, QObject* parent)
    : QObject(parent), host_(host) {}

// Changes a copy and hands it back whole, so the other fields keep their stored values. The signal
// comes after the store, so a listener that reads the page again sees the new record. The template
// is defined here because only the setters in this source use it.
template <typename F>
void TranscriptionOptionsModel::edit(F&& change) {
  auto record = settings();
  change(record);
  host_.setTranscriptionSettings(record);
  emit changed();
}

QVariantList TranscriptionOptionsModel::deliveryRows() const {
  QVariantList rows;
  const auto current = settings().delivery;
  for (auto delivery : kDeliveries) {
    rows.append(QVariantMap{
        {"title", QString::fromStdString(deliveryTitle(delivery))},
        {"icon", delivery == TranscriptDelivery::live ? "waveform" : "text.bubble"},
        {"selected", delivery == current},
        {"divider", delivery != TranscriptDelivery::live},
    });
  }
  return rows;
}

void TranscriptionOptionsModel::selectDelivery(int index) {
  // Checked before edit(), so that a bad index neither reads past the table nor causes a store and
  // a signal.
  if (index < 0 || index >= static_cast<int>(kDeliveries.size())) return;
  // Written and stored also when the row was already selected.
  edit([&](TranscriptionSettings& s) { s.delivery = kDeliveries[index]; });
}

QStringList TranscriptionOptionsModel::liveModels() const {
  return {kLiveModels[0], kLiveModels[1]};
}

int TranscriptionOptionsModel::liveModelIndex() const {
  // If settings() returns a temporary record, binding the reference to its member keeps the whole
  // record alive until the function ends.
  const auto& model = settings().liveModel;
  for (std::size_t i = 0; i < kLiveModels.size(); ++i) {
    if (model == kLiveModels[i]) return static_cast<int>(i);
  }
  // A stored id that is not in the list selects nothing, and the stored value is left as it is.
  return -1;
}

void TranscriptionOptionsModel::setLiveModelIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kLiveModels.size())) return;
  edit([&](TranscriptionSettings& s) { s.liveModel = kLiveModels[index]; });
}

QStringList TranscriptionOptionsModel::delayTitles() const {
  return {localizedQ("Minimal"), localizedQ("Low"), localizedQ("Balanced"), localizedQ("High"),
          localizedQ("Highest")};
}

int TranscriptionOptionsModel::delayIndex() const {
  const auto& delay = settings().liveDelay;
  for (std::size_t i = 0; i < kDelays.size(); ++i) {
    if (delay == kDelays[i]) return static_cast<int>(i);
  }
  return -1;
}

void TranscriptionOptionsModel::setDelayIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kDelays.size())) return;
  edit([&](TranscriptionSettings& s) { s.liveDelay = kDelays[index]; });
}

QStringList TranscriptionOptionsModel::chunkingTitles() const {
  QStringList titles;
  // The titles must follow the numeric order of AudioChunking, because setChunkingIndex() turns a
  // position straight into the enum value.
  for (auto c : {AudioChunking::automatic, AudioChunking::singleBlock, AudioChunking::custom}) {
    titles.append(QString::fromStdString(chunkingTitle(c)));
  }
  return titles;
}

void TranscriptionOptionsModel::setChunkingIndex(int index) {
  // 2 is the last of the three titles; the check keeps the cast below within them.
  if (index < 0 || index > 2) return;
  edit([&](TranscriptionSettings& s) { s.chunking = static_cast<AudioChunking>(index); });
}

bool TranscriptionOptionsModel::chunkingEnabled() const {
  return host_.model() != TranscriptionModel::whisper && host_.transcriptionTargetIsOpenAI();
}

bool TranscriptionOptionsModel::showSpeechDetection() const {
  // The target is not asked here, unlike in chunkingEnabled(), so the two can differ for a service
  // that is not OpenAI's.
  return settings().chunking == AudioChunking::custom && host_.model() != TranscriptionModel::whisper;
}

void TranscriptionOptionsModel::setThreshold(double value) {
  edit([&](TranscriptionSettings& s) { s.threshold = std::clamp(value, 0.0, 1.0); });
}

QString TranscriptionOptionsModel::thresholdText() const {
  // The number is formatted first and put in as text, so that 0.5 keeps its two decimals as
  // "0.50".
  return localizedQ("Speech threshold: %1").arg(fixed(threshold(), 2));
}

void TranscriptionOptionsModel::setPrefixPaddingMS(int value) {
  edit([&](TranscriptionSettings& s) { s.prefixPaddingMS = std::clamp(value, 0, 2000); });
}

QString TranscriptionOptionsModel::prefixPaddingText() const {
  return localizedQ("Audio before speech: %1 ms").arg(settings().prefixPaddingMS);
}

void TranscriptionOptionsModel::setSilenceDurationMS(int value) {
  // The lower bound is 100 and not 0, so a pause of 0 ms is stored as 100.
  edit([&](TranscriptionSettings& s) { s.silenceDurationMS = std::clamp(value, 100, 3000); });
}

QString TranscriptionOptionsModel::silenceDurationText() const {
  return localizedQ("Pause before splitting: %1 ms").arg(settings().silenceDurationMS);
}

void TranscriptionOptionsModel::setTemperature(double value) {
  edit([&](TranscriptionSettings& s) { s.temperature = std::clamp(value, 0.0, 1.0); });
}

QString TranscriptionOptionsModel::temperatureText() const {
  return localizedQ("Temperature: %1").arg(fixed(temperature(), 1));
}

void TranscriptionOptionsModel::setConfidenceScores(bool on) {
  edit([&](TranscriptionSettings& s) { s.confidenceScores = on; });
}

QString TranscriptionOptionsModel::confidenceText() const {
  const auto value = host_.lastTranscriptionConfidence();
  // Without a measured value the text is empty, which differs from a real mean of 0, shown as
  // "0.000".
  if (!value) return {};
  return localizedQ("Last mean log probability: %1").arg(fixed(*value, 3));
}

void TranscriptionOptionsModel::setContext(const QString& text) {
  edit([&](TranscriptionSettings& s) { s.context = text.toStdString(); });
}

void TranscriptionOptionsModel::setContinuationContext(bool on) {
  edit([&](TranscriptionSettings& s) { s.continuationContext = on; });
}

void TranscriptionOptionsModel::setVoiceCommands(bool on) {
  edit([&](TranscriptionSettings& s) { s.voiceCommands = on; });
}

void TranscriptionOptionsModel::setExpandSnippets(bool on) {
  edit([&](TranscriptionSettings& s) { s.expandSnippets = on; });
}

void TranscriptionOptionsModel::setAutoCleanup(bool on) {
  // The cleanup switch is not part of the transcription record, so it bypasses edit() and has to
  // send the signal itself.
  host_.setAutoCleanup(on);
  emit changed();
}

}  // namespace quillory
