#pragma once
// The peaks of a note's waveform: the loudest sample of each chunk of 4096 frames of the
// recordings (first channel only), reduced to a fixed number of bars and normalised so the
// loudest bar is 1 and none is below 0.08.
#include <vector>

namespace quillory {

// Chunk peaks to `count` bars: each bar takes the largest of its share of the chunks (neighbouring
// bars repeat a chunk when there are fewer chunks than bars), then sqrt(value / max), floor 0.08.
// Empty when there are no chunks or `count` is not positive.
std::vector<float> barPeaks(const std::vector<float>& chunkPeaks, int count);

// The height of bar `index` in points for the view: peaks[index] x 28 + 3, or the default peak
// of 0.12 (single precision) while there is no value.
double waveformBarHeight(const std::vector<float>& peaks, int index);

}  // namespace quillory
