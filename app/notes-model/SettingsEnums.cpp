/*
 * Maps the settings choices to the strings they are stored as, to the texts shown for them and,
 * for transcription models, to prices and abilities. The rawValue overloads are the base:
 * fromRawValue finds a case by comparing a stored string with them, and the JSON functions for the
 * cleanup strength build on both. The switches have no default, so a compiler can warn when a new
 * case is not handled; a value outside the cases falls through to an empty result.
 */
#include "app/notes-model/SettingsEnums.h"

#include <charconv>
#include <QString>

#include "app/i18n/Localized.h"
#include "platform/json/Json.h"

namespace quillory {

// These strings are what stored settings are matched against, so changing one makes values saved
// earlier unrecognisable.
std::string_view rawValue(AIProvider provider) {
  switch (provider) {
    case AIProvider::openAI: return "openAI";
    case AIProvider::openRouter: return "openRouter";
  }
  return {};
}

// Here the stored strings differ from the case names, unlike in the other enumerations: fast is
// kept as "gpt-4o-mini-transcribe". A case can be renamed without touching stored data, but its
// string cannot.
std::string_view rawValue(TranscriptionModel model) {
  switch (model) {
    case TranscriptionModel::transcribe: return "gpt-transcribe";
    case TranscriptionModel::fast: return "gpt-4o-mini-transcribe";
    case TranscriptionModel::accurate: return "gpt-4o-transcribe";
    // Shares its beginning with the string for fast; the two stay apart because matching compares
    // the full text.
    case TranscriptionModel::miniSnapshot: return "gpt-4o-mini-transcribe-2025-12-15";
    case TranscriptionModel::whisper: return "whisper-1";
    case TranscriptionModel::diarize: return "gpt-4o-transcribe-diarize";
  }
  return {};
}

std::string_view rawValue(PushToTalkMode mode) {
  switch (mode) {
    case PushToTalkMode::tapToToggle: return "tapToToggle";
    case PushToTalkMode::hybrid: return "hybrid";
    case PushToTalkMode::pressAndHold: return "pressAndHold";
  }
  return {};
}

std::string_view rawValue(PaletteTiming timing) {
  switch (timing) {
    case PaletteTiming::insertThenRefine: return "insertThenRefine";
    case PaletteTiming::askFirst: return "askFirst";
    case PaletteTiming::off: return "off";
  }
  return {};
}

std::string_view rawValue(PalettePlacement placement) {
  switch (placement) {
    case PalettePlacement::caret: return "caret";
    case PalettePlacement::bottomCenter: return "bottomCenter";
    case PalettePlacement::topCenter: return "topCenter";
    case PalettePlacement::lastMoved: return "lastMoved";
  }
  return {};
}

std::string_view rawValue(CleanupStrength strength) {
  switch (strength) {
    case CleanupStrength::light: return "light";
    case CleanupStrength::polished: return "polished";
  }
  return {};
}

// These names are returned as they are, while the other titles in this code go through localized.
std::string title(AIProvider provider) {
  switch (provider) {
    case AIProvider::openAI: return "OpenAI";
    case AIProvider::openRouter: return "OpenRouter";
  }
  return {};
}

std::string transcriptionDetail(AIProvider provider) {
  switch (provider) {
    case AIProvider::openAI: return localized("Purpose-built transcription models");
    case AIProvider::openRouter: return localized("Any model that listens to audio");
  }
  return {};
}

std::string cleanupDetail(AIProvider provider) {
  switch (provider) {
    case AIProvider::openAI: return localized("Chat models on your base URL");
    case AIProvider::openRouter: return localized("Hundreds of models, one key");
  }
  return {};
}

std::string detail(TranscriptionModel model) {
  switch (model) {
    case TranscriptionModel::transcribe: return localized("Recommended for recorded speech and mixed languages");
    case TranscriptionModel::fast: return localized("Fast, economical dictation");
    case TranscriptionModel::accurate: return localized("Full GPT-4o transcription");
    case TranscriptionModel::miniSnapshot: return localized("Pinned mini version for consistent behavior");
    case TranscriptionModel::whisper: return localized("Original Whisper; finished transcripts only");
    case TranscriptionModel::diarize: return localized("Speaker-aware model; this app returns plain text");
  }
  return {};
}

// Dollars per minute of audio. None means that the model has no price by the minute, and priceText
// then shows a price by tokens.
std::optional<double> pricePerMinute(TranscriptionModel model) {
  switch (model) {
    case TranscriptionModel::transcribe: return 0.0045;
    // Shares the price of the pinned version below.
    case TranscriptionModel::fast:
    case TranscriptionModel::miniSnapshot: return 0.003;
    case TranscriptionModel::accurate:
    case TranscriptionModel::whisper: return 0.006;
    // Leaves the switch to reach the empty result, which keeps this case handled explicitly.
    case TranscriptionModel::diarize: break;
  }
  return std::nullopt;
}

std::string priceText(TranscriptionModel model) {
  const auto price = pricePerMinute(model);
  // Serves any model without a price per minute, so a second such model would show these same
  // token prices.
  if (!price) return localized("$2.50 input / $10 output per 1M tokens");
  // Always a decimal point and four digits, whatever the locale.
  char digits[32];
  // Four fixed digits turn 0.003 into "0.0030" and keep 0.0045 exact. The result has no
  // terminating zero, so the length is taken from the end pointer.
  auto end = std::to_chars(digits, digits + sizeof digits, *price, std::chars_format::fixed, 4).ptr;
  return localizedQ("About $%1 / minute").arg(QString::fromLatin1(digits, end - digits)).toStdString();
}

std::string livePriceText() {
  char digits[32];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // number, so the digits follow the constant, again with a decimal point in any locale.
  auto end = std::to_chars(digits, digits + sizeof digits, livePricePerMinute).ptr;
  return localizedQ("$%1 / min").arg(QString::fromLatin1(digits, end - digits)).toStdString();
}

// Works by exclusion: a newly added model counts as supporting a temperature until it is named
// here.
bool supportsTemperature(TranscriptionModel model) {
  return model != TranscriptionModel::transcribe && model != TranscriptionModel::diarize;
}

// Works by inclusion, the other way round from supportsTemperature: a new model has no confidence
// scores until it is listed. Whisper is the case that has a temperature but no scores.
bool supportsConfidenceScores(TranscriptionModel model) {
  return model == TranscriptionModel::fast || model == TranscriptionModel::accurate ||
         model == TranscriptionModel::miniSnapshot;
}

std::string title(PushToTalkMode mode) {
  switch (mode) {
    case PushToTalkMode::tapToToggle: return localized("Press only");
    case PushToTalkMode::hybrid: return localized("Hold or press");
    case PushToTalkMode::pressAndHold: return localized("Hold only");
  }
  return {};
}

// The explanation that goes with the short title of the same mode; the two switches must be kept
// in step when a mode's behaviour changes.
std::string detail(PushToTalkMode mode) {
  switch (mode) {
    case PushToTalkMode::tapToToggle: return localized("Press to start, press again to stop \u2014 no hold behaviour");
    case PushToTalkMode::hybrid:
      return localized("Hold it down to record for as long as you hold it, or press to start and press again to stop");
    case PushToTalkMode::pressAndHold: return localized("Recording runs only while the shortcut is held down");
  }
  return {};
}

std::string title(PaletteTiming timing) {
  switch (timing) {
    case PaletteTiming::insertThenRefine: return localized("Insert then refine");
    case PaletteTiming::askFirst: return localized("Ask first");
    case PaletteTiming::off: return localized("Off");
  }
  return {};
}

// The timings differ in when the text is pasted: before the menu, after a choice, or with no menu
// at all.
std::string detail(PaletteTiming timing) {
  switch (timing) {
    case PaletteTiming::insertThenRefine: return localized("Paste immediately, then offer rewrites for a few seconds");
    case PaletteTiming::askFirst: return localized("Hold the insertion until you pick an action");
    case PaletteTiming::off: return localized("Paste immediately, with no menu after dictation");
  }
  return {};
}

std::string title(PalettePlacement placement) {
  switch (placement) {
    case PalettePlacement::caret: return localized("Near the cursor");
    case PalettePlacement::bottomCenter: return localized("Bottom centre");
    case PalettePlacement::topCenter: return localized("Top centre");
    case PalettePlacement::lastMoved: return localized("Last place I put it");
  }
  return {};
}

// Only the caret text carries a condition, since that place depends on the application reporting
// where its caret is.
std::string detail(PalettePlacement placement) {
  switch (placement) {
    case PalettePlacement::caret: return localized("Just under the text caret, when the application shows where it is");
    case PalettePlacement::bottomCenter: return localized("Bottom of the active screen");
    case PalettePlacement::topCenter: return localized("Top of the active screen");
    case PalettePlacement::lastMoved: return localized("Wherever you last dragged the palette");
  }
  return {};
}

std::string title(CleanupStrength strength) {
  switch (strength) {
    case CleanupStrength::light: return localized("Light");
    case CleanupStrength::polished: return localized("Polished");
  }
  return {};
}

std::string detail(CleanupStrength strength) {
  switch (strength) {
    case CleanupStrength::light: return localized("Punctuation and filler words only. Your wording stays.");
    case CleanupStrength::polished: return localized("Also smooths sentences and breaks the text into paragraphs.");
  }
  return {};
}

// The view is copied into a std::string so that the JSON value owns its text.
json::Json toJson(CleanupStrength strength) { return std::string(rawValue(strength)); }

// The reverse of toJson, but strict: there is no fallback to a default strength, so the caller has
// to deal with a DecodeError for a wrong kind or an unknown text.
CleanupStrength cleanupStrengthFromJson(const json::Json& value) {
  if (!value.is_string()) throw json::DecodeError("cleanup strength: expected a string");
  // Borrows the text inside the JSON value without a copy. The kind was checked above, as get_ref
  // throws an error of a different type for a value that is not a string. "Light" is refused,
  // because the match is case-sensitive.
  if (auto strength = fromRawValue<CleanupStrength>(value.get_ref<const std::string&>())) return *strength;
  throw json::DecodeError("cleanup strength: unknown value \"" + value.get<std::string>() + "\"");
}

}  // namespace quillory
