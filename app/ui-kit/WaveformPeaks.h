#pragma once
// The peaks of a note's waveform: the loudest sample of each chunk of 4096 frames of the
// recordings (first channel only), reduced to a fixed number of bars and normalised so the
// loudest bar is 1 and none is below 0.08.
#include <filesystem>
#include <vector>

namespace quillory {

// Chunk peaks to `count` bars: each bar takes the largest of its share of the chunks (neighbouring
// bars repeat a chunk when there are fewer chunks than bars), then sqrt(value / max), floor 0.08.
// Empty when there are no chunks or `count` is not positive.
std::vector<float> barPeaks(const std::vector<float>& chunkPeaks, int count);

// Reads the files one after another (through FFmpeg, chunks of 4096 frames, first channel only)
// into one list of chunk peaks and makes `count` bars of them. A file that cannot be opened is
// skipped; a read error keeps what was read before it. Never fails; runs on the caller's thread,
// so call it away from the main thread. Holds one chunk of audio at a time.
std::vector<float> loadPeaks(const std::vector<std::filesystem::path>& files, int count);

// The height of bar `index` in points for the view: peaks[index] x 28 + 3, or the default peak
// of 0.12 (single precision) while there is no value.
double waveformBarHeight(const std::vector<float>& peaks, int index);

}  // namespace quillory
