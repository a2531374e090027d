#pragma once
// The synthesis engine families, as a plain selector without properties.

namespace sonwick {

enum class TtsBackend {
  pocketTts,
  pocketTtsSmall,
  kokoroAne,
  styletts2,
  supertonic3,
  luxtts,
  neuTts,
  inflect,
  chatterbox,
  chatterboxNano,
  paradee,
};

}  // namespace sonwick
