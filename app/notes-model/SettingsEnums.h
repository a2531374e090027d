#pragma once
// The closed choices of the settings. The raw value of a case is what user defaults and the
// synced settings store; it also serves as the case's id. Titles and descriptions are looked
// up in the interface language at every call.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/notes-model/RawValueEnum.h"

namespace quillory {

// The AI service that answers a cloud job.
enum class AIProvider { openAI, openRouter };

// The cloud transcription models; the raw value is the model id a request names.
enum class TranscriptionModel { transcribe, fast, accurate, miniSnapshot, whisper, diarize };

// How the record shortcut reacts to holding and tapping.
enum class PushToTalkMode { tapToToggle, hybrid, pressAndHold };

// Whether and when the action palette follows a dictation.
enum class PaletteTiming { insertThenRefine, askFirst, off };

// Where the action palette opens.
enum class PalettePlacement { caret, bottomCenter, topCenter, lastMoved };

// How far the clean-up pass may rewrite the text.
enum class CleanupStrength { light, polished };

template <>
struct EnumCases<AIProvider> {
  static constexpr std::array cases{AIProvider::openAI, AIProvider::openRouter};
};
template <>
struct EnumCases<TranscriptionModel> {
  static constexpr std::array cases{TranscriptionModel::transcribe, TranscriptionModel::fast,
                                    TranscriptionModel::accurate,   TranscriptionModel::miniSnapshot,
                                    TranscriptionModel::whisper,    TranscriptionModel::diarize};
};
template <>
struct EnumCases<PushToTalkMode> {
  static constexpr std::array cases{PushToTalkMode::tapToToggle, PushToTalkMode::hybrid,
                                    PushToTalkMode::pressAndHold};
};
template <>
struct EnumCases<PaletteTiming> {
  static constexpr std::array cases{PaletteTiming::insertThenRefine, PaletteTiming::askFirst, PaletteTiming::off};
};
template <>
struct EnumCases<PalettePlacement> {
  static constexpr std::array cases{PalettePlacement::caret, PalettePlacement::bottomCenter,
                                    PalettePlacement::topCenter, PalettePlacement::lastMoved};
};
template <>
struct EnumCases<CleanupStrength> {
  static constexpr std::array cases{CleanupStrength::light, CleanupStrength::polished};
};

std::string_view rawValue(AIProvider provider);
std::string_view rawValue(TranscriptionModel model);
std::string_view rawValue(PushToTalkMode mode);
std::string_view rawValue(PaletteTiming timing);
std::string_view rawValue(PalettePlacement placement);
std::string_view rawValue(CleanupStrength strength);

// The provider's name, never translated.
std::string title(AIProvider provider);
std::string transcriptionDetail(AIProvider provider);
std::string cleanupDetail(AIProvider provider);

std::string detail(TranscriptionModel model);
// The published price in US dollars per minute of audio; nothing for the diarising model, which
// is priced per token.
std::optional<double> pricePerMinute(TranscriptionModel model);
// "About $0.0045 / minute", or the per-token price of the diarising model.
std::string priceText(TranscriptionModel model);
// The live transcription models ("gpt-live-transcribe", "gpt-realtime-whisper") are priced by
// the minute of a session, in US dollars.
inline constexpr double livePricePerMinute = 0.017;
// "$0.017 / min".
std::string livePriceText();
bool supportsTemperature(TranscriptionModel model);
bool supportsConfidenceScores(TranscriptionModel model);

std::string title(PushToTalkMode mode);
std::string detail(PushToTalkMode mode);
std::string title(PaletteTiming timing);
std::string detail(PaletteTiming timing);
std::string title(PalettePlacement placement);
std::string detail(PalettePlacement placement);
std::string title(CleanupStrength strength);
std::string detail(CleanupStrength strength);

// A clean-up strength is written as one JSON string; any other string fails with
// json::DecodeError.
nlohmann::json toJson(CleanupStrength strength);
CleanupStrength cleanupStrengthFromJson(const nlohmann::json& value);

}  // namespace quillory
