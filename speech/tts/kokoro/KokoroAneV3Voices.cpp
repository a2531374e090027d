// Voice files of the v3 asset set: the top-level files the manifest installs, else those
// downloaded from the base revision into "voices/".
#include <cmath>
#include <cstring>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/tts/kokoro/KokoroAneV3Assets.h"
#include "speech/tts/kokoro/KokoroAneVoicePack.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick::KokoroAneV3Assets {

namespace fs = std::filesystem;
namespace json = quillory::json;

namespace {

struct VoiceRules {
  std::vector<std::string_view> prefixes;
  std::string_view name;
};

// Variants other than these three throw here, so validateVoice rejects them before it looks at the
// voice name.
VoiceRules voiceRules(KokoroAneVariant variant) {
  switch (variant) {
    case KokoroAneVariant::english: return {{"af_", "am_", "bf_", "bm_"}, "english"};
    case KokoroAneVariant::mandarin: return {{"zf_", "zm_"}, "mandarin"};
    case KokoroAneVariant::japanese: return {{"jf_", "jm_"}, "japanese"};
    default: throw KokoroAneError::invalidVoicePack("Unsupported ANE-v3 language");
  }
}

// Relies on validateVoice having run: by then the default branch can only mean English. English
// voices are fetched as JSON except af_heart, which is already binary.
std::string remoteVoicePath(std::string_view voice, KokoroAneVariant variant) {
  const std::string name(voice);
  switch (variant) {
    case KokoroAneVariant::mandarin: return "ANE-zh/voices/" + name + ".bin";
    case KokoroAneVariant::japanese: return "ANE-ja/voices/" + name + ".bin";
    default: return name == "af_heart" ? "ANE/" + name + ".bin" : "voices/" + name + ".json";
  }
}

// A file that cannot be read or is malformed gives false rather than an error, so ensureVoice
// moves on to the next place or downloads again.
bool validLocalVoice(const fs::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  return bytes && isValidVoiceData(*bytes);
}

}  // namespace

// The name later becomes part of file and remote paths, so beyond the prefix it may hold only
// digits, lowercase letters and underscores; a slash or dot is refused. For English, af_heart
// passes while af_Heart and zf_001 throw.
void validateVoice(std::string_view voice, KokoroAneVariant variant) {
  const VoiceRules rules = voiceRules(variant);
  for (const auto prefix : rules.prefixes) {
    if (!voice.starts_with(prefix)) continue;
    const bool plain = std::all_of(voice.begin(), voice.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
    });
    if (plain) return;
    break;
  }
  throw KokoroAneError::invalidVoicePack("Voice '" + std::string(voice) + "' does not belong to " +
                                         std::string(rules.name));
}

bool isValidVoiceData(std::string_view bytes) {
  if (bytes.size() != KokoroAneVoicePack::byteCount) return false;
  // Each little-endian float's exponent lies in its upper two bytes: all ones is an infinity or NaN.
  for (std::size_t offset = 0; offset < bytes.size(); offset += 4) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])); };
    // For 1.0F the bytes 00 00 80 3F give 0x3F80, which passes; infinity gives 0x7F80 and fails.
    // The mask drops the sign bit and the top mantissa bits.
    const std::uint32_t upper = b(2) | b(3) << 8;
    if ((upper & 0x7F80U) == 0x7F80U) return false;
  }
  return true;
}

// Checks every member's type first, then writes rows 1 to 510 in numeric order as the binary form.
// Other keys, such as "0", must still be number arrays but are not written.
std::string englishVoiceData(std::string_view text) {
  const auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) throw json::DecodeError("Expected an object of number arrays");
  for (const auto& [key, member] : parsed->items()) {
    const bool numbers = member.is_array() && std::all_of(member.begin(), member.end(),
                                                          [](const json::Json& item) { return item.is_number(); });
    if (!numbers) throw json::DecodeError("Expected an array of numbers for \"" + key + "\"");
  }
  std::string out;
  out.reserve(KokoroAneVoicePack::byteCount);
  for (int k = 1; k <= KokoroAneConstants::voicePackRows; ++k) {
    const auto row = parsed->find(std::to_string(k));
    const bool valid = row != parsed->end() && row->size() == KokoroAneConstants::voicePackCols &&
                       std::all_of(row->begin(), row->end(), [](const json::Json& item) {
                         // The check is on the narrowed value: 1e39 is finite as a double but not
                         // as a float.
                         return std::isfinite(static_cast<float>(item.get<double>()));
                       });
    if (!valid) throw KokoroAneError::invalidVoicePack("Invalid English voice row " + std::to_string(k));
    for (const auto& item : *row) {
      const float value = static_cast<float>(item.get<double>());
      std::uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      // Shifting puts the low byte first whatever the host's byte order: 1.0F becomes 00 00 80 3F.
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
  }
  return out;
}

// Looks in the root, then in "voices/", and downloads only when neither holds a valid file. The
// name is validated before any path is built from it.
fs::path ensureVoice(std::string_view voice, KokoroAneVariant variant, const fs::path& root, std::stop_token stop) {
  validateVoice(voice, variant);
  const std::string file = std::string(voice) + ".bin";
  if (validLocalVoice(root / file)) return root / file;
  const fs::path stored = root / "voices" / file;
  if (validLocalVoice(stored)) return stored;
  const std::string remote = remoteVoicePath(voice, variant);
  std::string data = fetchAsset(remote, baseRevision, stop);
  // Conversion precedes the check and the write, so the stored file is binary whichever form was
  // fetched.
  if (remote.ends_with(".json")) data = englishVoiceData(data);
  if (!isValidVoiceData(data)) throw KokoroAneError::invalidVoicePack("Invalid downloaded voice size");
  quillory::files::writeAtomically(stored, data);
  return stored;
}

}  // namespace sonwick::KokoroAneV3Assets
