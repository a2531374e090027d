#pragma once
// Cutting the sound of audio and video files into pieces: extraction of the whole sound into an
// M4A file, export of one time range, and the rule that cuts a duration into pieces.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <utility>
#include <vector>

namespace quillory::audio {

// The source has no audio stream.
class NoSoundError : public std::runtime_error {
 public:
  NoSoundError() : std::runtime_error("the file has no sound") {}
};

struct PieceRange {
  double start = 0;
  double length = 0;
  bool operator==(const PieceRange&) const = default;
};

// Pieces of `pieceLength` seconds from the start; a last piece shorter than 60 s is merged into
// the piece before it. Empty for a duration of 0 or less.
std::vector<PieceRange> pieceRanges(double total, double pieceLength);

// Writes the sound of `source` (or the given range of it) as AAC into an ".m4a" file at
// `destination`, replacing a file there. Throws NoSoundError, AudioFileError, or AudioCancelled
// when `stop` is requested (the partial destination is then removed).
void exportSound(const std::filesystem::path& source, const std::filesystem::path& destination,
                 std::optional<PieceRange> range = {}, std::stop_token stop = {});

// Exports the whole sound and returns its duration in seconds.
double extractSound(const std::filesystem::path& source, const std::filesystem::path& destination,
                    std::stop_token stop = {});

}  // namespace quillory::audio
