/*
 * Maps each transcription model to its service id, its price per minute and its support for log
 * probabilities. modelId() is the one table of ids, and the reverse lookup searches through it, so
 * the two directions can't disagree.
 */
#include "app/cloud/TranscriptionModel.h"

#include <cstdio>

#include "app/i18n/Localized.h"

namespace quillory {

std::string_view modelId(TranscriptionModel model) {
  switch (model) {
    case TranscriptionModel::transcribe: return "gpt-transcribe";
    case TranscriptionModel::fast: return "gpt-4o-mini-transcribe";
    case TranscriptionModel::accurate: return "gpt-4o-transcribe";
    case TranscriptionModel::miniSnapshot: return "gpt-4o-mini-transcribe-2025-12-15";
    case TranscriptionModel::whisper: return "whisper-1";
    case TranscriptionModel::diarize: return "gpt-4o-transcribe-diarize";
  }
  // Reached only for a value outside the enumerators. The switch has no default, so that a
  // compiler can warn when a new model lacks a case.
  return {};
}

std::optional<TranscriptionModel> transcriptionModelFromId(std::string_view id) {
  // A model missing from allTranscriptionModels would not be recognized here, even with an id in
  // modelId().
  for (auto model : allTranscriptionModels) {
    if (modelId(model) == id) return model;
  }
  return std::nullopt;
}

bool supportsLogprobs(TranscriptionModel model) {
  return model == TranscriptionModel::fast || model == TranscriptionModel::accurate ||
         model == TranscriptionModel::miniSnapshot;
}

std::optional<double> pricePerMinute(TranscriptionModel model) {
  switch (model) {
    case TranscriptionModel::transcribe: return 0.0045;
    case TranscriptionModel::fast:
    case TranscriptionModel::miniSnapshot: return 0.003;
    case TranscriptionModel::accurate:
    case TranscriptionModel::whisper: return 0.006;
    // This model is priced by tokens, so it has no figure per minute; callers must handle the
    // empty result.
    case TranscriptionModel::diarize: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace quillory
