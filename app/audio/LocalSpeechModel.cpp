/*
 * Builds the table of downloadable speech models as a fresh value on each call, so a lookup
 * searches its own copy and no state is shared.
 */
#include "app/audio/LocalSpeechModel.h"

#include <cmath>
#include <cstdio>

#include "app/audio/AudioError.h"
#include "app/i18n/Localized.h"

namespace quillory {

std::vector<LocalSpeechModel> LocalSpeechModel::catalog() {
  using C = Coverage;
  using E = Engine;
  // Rows are filled in the order of the struct's fields. Title and detail are both strings, so
  // swapping them would still compile.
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
  // The temporary list lives until the loop ends, so the matching row can be moved out instead of
  // copied.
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
  // Reached only by a value outside the enumerators, which gets an empty title.
  return {};
}

std::string LocalSpeechModel::sizeText(const LocalSpeechModel& model) {
  // The size is in bytes and is shown in decimal units: 486'487'465 becomes "486.5 MB".
  return byteCountText(model.downloadSize, true);
}

}  // namespace quillory
