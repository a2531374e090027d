#pragma once
// The user's options for cloud transcription, stored as one JSON value, and the form fields
// they add to a transcription upload.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cloud/Outcome.h"
#include "app/notes-model/SettingsEnums.h"

namespace quillory {

class SettingsStore;

enum class TranscriptDelivery { finished, afterRecording, live };
enum class AudioChunking { automatic, singleBlock, custom };

std::string_view deliveryKey(TranscriptDelivery delivery);
std::string deliveryTitle(TranscriptDelivery delivery);
std::string_view chunkingKey(AudioChunking chunking);
std::string chunkingTitle(AudioChunking chunking);

using FormField = std::pair<std::string, std::string>;
using FormFields = std::vector<FormField>;

struct TranscriptionSettings {
  TranscriptDelivery delivery = TranscriptDelivery::afterRecording;
  AudioChunking chunking = AudioChunking::automatic;
  double threshold = 0.5;
  std::int64_t prefixPaddingMS = 300;
  std::int64_t silenceDurationMS = 700;
  double temperature = 0.0;
  bool confidenceScores = false;
  std::string context;
  bool continuationContext = true;
  bool voiceCommands = true;
  bool expandSnippets = true;
  std::string liveModel = "gpt-live-transcribe";
  std::string liveDelay = "medium";

  bool operator==(const TranscriptionSettings&) const = default;

  // The stored value when it reads as a whole; otherwise the defaults, with the delivery taken
  // from the older "streamResults" switch when that is a Boolean.
  static TranscriptionSettings load(const std::optional<std::string>& stored,
                                    std::optional<bool> streamResults);
  // The same from the settings: the data under "transcriptionSettings", else "streamResults".
  static TranscriptionSettings load(const SettingsStore& settings);
  // Stores the whole record under "transcriptionSettings"; nothing when it cannot be encoded.
  void save(SettingsStore& settings) const;
  static constexpr const char* kSettingsKey = "transcriptionSettings";

  // Every key is required; nothing is taken from a value that reads only in part.
  static std::optional<TranscriptionSettings> fromJson(std::string_view json);
  // Nothing when a number cannot be written as JSON (not finite): then nothing is stored.
  std::optional<std::string> toJson() const;

  // The fields of an upload that depend on the model and these options, in order. Fails only
  // on a vocabulary term holding "<" or ">" (for the model that sends keywords).
  Outcome<FormFields> formFields(TranscriptionModel model, const std::optional<std::string>& language,
                                 const std::optional<std::string>& prompt,
                                 std::string_view vocabulary) const;
  FormFields chunkingFields(TranscriptionModel model) const;
};

// The vocabulary setting split into terms at commas and line breaks; fails when a term holds
// "<" or ">".
Outcome<std::vector<std::string>> vocabularyTerms(std::string_view vocabulary);

// The shortest decimal text that reads back as the same number, always with a fraction
// ("0.0", "0.3", "1.0").
std::string decimalText(double value);

}  // namespace quillory
