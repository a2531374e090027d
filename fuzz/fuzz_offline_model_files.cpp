// The files of the whole-recording recognisers' model folders that are read as data: the first
// byte picks the reader (Transcribe Lite's vocabulary array or float32 table, or the "vocab.json"
// of SenseVoice and Paraformer), the rest is the file, written anew into a private folder.
#include <cstdint>
#include <exception>
#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/asr/sensevoice/ModelFolder.h"
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteModels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const quillory::files::PrivateTempDir folder("fuzz-offline-model");
  const auto file = folder.path() / "vocab.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  try {
    switch (data[0] % 3) {
      case 0: (void)sonwick::NemotronTranscribeLiteModels::loadVocabularyArray(file); break;
      case 1: (void)sonwick::NemotronTranscribeLiteModels::loadFloat32Table(file); break;
      default: (void)sonwick::loadPieceVocabulary(file); break;
    }
  } catch (const std::exception&) {
    // A refused file ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
