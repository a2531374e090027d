#include "app/audio/LocalSpeechModel.h"

#include <cmath>
#include <cstdio>

#include "app/audio/AudioError.h"
#include "app/i18n/Localized.h"

namespace quillory {

std::vector<LocalSpeechModel> LocalSpeechModel::catalog() {
  using C = Coverage;
  using E = Engine;
  return {
      {"openai_whisper-tiny", localized("Tiny"), localized("Fastest, roughest"), 76'635'397, C::Multilingual,
       "bolt.fill", E::Whisper},
      {"openai_whisper-base", localized("Base"), localized("Good for short notes"), 146'719'453, C::Multilingual,
       "waveform", E::Whisper},
      {"openai_whisper-small", localized("Small"), localized("Noticeably better on accents"), 486'487'465,
       C::Multilingual, "dial.medium", E::Whisper},
      {"distil-whisper_distil-large-v3_turbo_600MB", localized("Distil Large v3"),
       localized("Fastest large model, can drop long takes"), 607'114'331, C::English, "hare.fill", E::Whisper},
      {"openai_whisper-large-v3-v20240930_turbo_632MB", localized("Large v3 Turbo"),
       localized("The best balance for most computers"), 645'668'913, C::Multilingual, "sparkles", E::Whisper},
      {"openai_whisper-large-v3-v20240930_turbo", localized("Large v3 Turbo (full)"),
       localized("Highest accuracy, slowest to load"), 1'638'464'446, C::Multilingual, "target", E::Whisper},
  };
}

std::optional<LocalSpeechModel> LocalSpeechModel::find(const std::string& id) {
  for (LocalSpeechModel& model : catalog()) {
    if (model.id == id) return std::move(model);
  }
  return std::nullopt;
}

std::string LocalSpeechModel::coverageTitle(Coverage coverage) {
  switch (coverage) {
    case Coverage::Multilingual: return localized("99 languages");
    case Coverage::European: return localized("25 European languages");
    case Coverage::English: return localized("English only");
  }
  return {};
}

std::string LocalSpeechModel::sizeText(const LocalSpeechModel& model) {
  return byteCountText(model.downloadSize, true);
}

std::string byteCountText(std::int64_t bytes, bool megabytesAndUp) {
  auto format = [](double value, int digits, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", digits, value, unit);
    return std::string(text);
  };
  if (bytes <= 0) return megabytesAndUp ? localized("Zero MB") : localized("Zero KB");
  double value = double(bytes);
  if (!megabytesAndUp) {
    if (bytes < 1000) return bytes == 1 ? localized("1 byte") : formatLocalized("%lld bytes", {std::to_string(bytes)});
    if (value < 999'500) return format(std::round(value / 1e3), 0, "KB");
  }
  if (value < 999'950'000) return format(value / 1e6, 1, "MB");
  if (value < 999'995'000'000) return format(value / 1e9, 2, "GB");
  return format(value / 1e12, 2, "TB");
}

}  // namespace quillory
