// The Kokoro v3 asset set's downloaded texts read from memory: the first byte picks the reader
// (a language manifest with its file selection, a page of the hub's tree listing written back as
// the base index and read again, the JSON voice form), the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "speech/tts/kokoro/KokoroAneV3Assets.h"

namespace V3 = sonwick::KokoroAneV3Assets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 3) {
      case 0: {
        const auto manifest = V3::Manifest::decode(bytes);
        for (const auto& model : manifest.base.models) (void)V3::basePackagePrefix(model, manifest.base);
        (void)V3::requiredFiles(manifest, data[0] & 4);
        break;
      }
      case 1: {
        const auto entries = V3::TreeFile::decodeList(bytes);
        // The index written from a page reads back as the same entries.
        if (V3::TreeFile::decodeList(V3::TreeFile::encodeList(entries)) != entries) std::abort();
        for (const auto& entry : entries) (void)V3::matches(entry.path, entry);
        break;
      }
      default: (void)V3::englishVoiceData(bytes); break;
    }
  } catch (const std::exception&) {
    // A refused text ends with an error; only a crash, undefined behaviour or a changed round
    // trip is a finding.
  }
  return 0;
}
