/*
 * Reads embedding tables and voices from tensor files by name, and checks their dimensions against
 * a model geometry. The two load functions compare no shapes themselves; validate does that as a
 * separate step. The synthesizer then indexes rows without further checks, relying on those
 * limits.
 */
#include "speech/tts/chatterbox/ChatterboxTables.h"

#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/SafetensorsFile.h"

namespace sonwick {

ChatterboxTables ChatterboxTables::load(const std::filesystem::path& file) {
  const SafetensorsFile tensors(file);
  ChatterboxTables tables;
  tables.textEmb = tensors.table("text_emb");
  tables.speechEmb = tensors.table("speech_emb");
  tables.textPos = tensors.table("text_pos_emb");
  tables.speechPos = tensors.table("speech_pos_emb");
  return tables;
}

ChatterboxTables::Voice ChatterboxTables::Voice::load(const std::filesystem::path& file) {
  const SafetensorsFile tensors(file);
  Voice voice;
  voice.condEmb = tensors.table("t3_cond_emb");
  voice.promptFeat = tensors.table("prompt_feat");
  voice.promptTokens = tensors.int32s("prompt_token");
  // Keeps the values and drops the shape, so validate can check only the length.
  voice.embedding = tensors.table("embedding").values;
  return voice;
}

void ChatterboxTables::validate(const Voice& voice, const ChatterboxGeometry& geometry) const {
  const std::int64_t width = geometry.hiddenSize;
  // Widths must match exactly because rows are added element by element and copied into rows of
  // hiddenSize. Row counts are minimums: ids index the embedding tables, and row numbers index the
  // position tables.
  const bool tablesFit = textEmb.cols == width && speechEmb.cols == width && textPos.cols == width &&
                         speechPos.cols == width && textEmb.rows >= geometry.textVocabSize &&
                         speechEmb.rows >= geometry.outputVocabSize && textPos.rows >= geometry.prefillLength &&
                         speechPos.rows >= geometry.maxContext;
  if (!tablesFit) throw ChatterboxError::malformedAsset("tables dimensions mismatch");
  const auto promptCount = static_cast<std::int64_t>(voice.promptTokens.size());
  // Two mel frames per prompt token is what lets render skip the prompt at column 2 * p: 250
  // tokens need exactly 500 rows.
  const bool voiceFits = voice.condEmb.cols == width && voice.promptFeat.cols == ChatterboxConstants::melBins &&
                         voice.promptFeat.rows <= geometry.melFrameBucket &&
                         voice.promptFeat.rows == 2 * promptCount &&
                         voice.embedding.size() == ChatterboxConstants::speakerEmbeddingSize;
  if (!voiceFits) throw ChatterboxError::malformedAsset("voice dimensions mismatch");
}

}  // namespace sonwick
