#pragma once
// One Kokoro voice: 510 style rows of 256 floats, row r for a phoneme string of r + 1 scalars.
// Values 0-127 of a row are the timbre half, 128-255 the prosody half ("style_s"). Read from the
// raw little-endian float file (522,240 bytes, no header) or the JSON form (members "1".."510").
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonwick {

class KokoroAneVoicePack {
 public:
  static constexpr std::size_t valueCount = 510 * 256;
  static constexpr std::size_t byteCount = valueCount * sizeof(float);

  // invalidVoicePack unless `storage` holds exactly 130,560 values.
  explicit KokoroAneVoicePack(std::vector<float> storage);

  // invalidVoicePack for anything but an object whose rows "1".."510" each hold 256 numbers.
  static KokoroAneVoicePack loadFromJSON(std::string_view bytes);
  // voicePackMissing without a file; invalidVoicePack for a size other than 522,240 bytes.
  static KokoroAneVoicePack load(const std::filesystem::path& file);
  // The same from the file's bytes.
  static KokoroAneVoicePack fromBinary(std::string_view bytes);

  // The raw file form: the floats in memory order, little-endian.
  std::string binaryData() const;

  struct Style {
    std::vector<float> styleS;       // values 128-255 of the row
    std::vector<float> styleTimbre;  // values 0-127
  };
  // The row for a phoneme string of `phonemeCount` scalars, clamped to rows 0..509.
  Style slice(long long phonemeCount) const;

  const std::vector<float>& storage() const { return storage_; }

 private:
  std::vector<float> storage_;
};

}  // namespace sonwick
