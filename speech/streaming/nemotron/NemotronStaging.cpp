/*
 * Moves float frames between strided tensors and the dense buffers the next model step reads. The
 * mel functions allocate their result and share one band-by-band copier, which takes the source's
 * strides but assumes a destination packed by its width. The two frame functions allocate nothing:
 * they fill a buffer the caller owns with one encoder column or one projection row.
 */
#include "speech/streaming/nemotron/NemotronStaging.h"

#include <algorithm>

namespace sonwick::nemotron {

namespace ml = quillory::ml;

namespace {

// Frames [from, from + count) of bands [0, bands) of a float32 [1, B, F] source, to frames
// [to, to + count) of a dense float32 [1, bands, width] destination.
void copyFrames(const ml::MultiArray& source, std::int64_t from, float* destination, std::int64_t width,
                std::int64_t to, std::int64_t bands, std::int64_t count) {
  const float* data = source.dataAs<const float>();
  // Strides count elements, not bytes, since they are added straight to a float pointer.
  const std::int64_t bandStride = source.strides()[1], frameStride = source.strides()[2];
  for (std::int64_t band = 0; band < bands; ++band) {
    const float* in = data + band * bandStride + from * frameStride;
    float* out = destination + band * width + to;
    if (frameStride == 1) {
      std::copy_n(in, count, out);
    } else {
      for (std::int64_t j = 0; j < count; ++j) out[j] = in[j * frameStride];
    }
  }
}

}  // namespace

ml::MultiArray stageMel(const std::optional<ml::MultiArray>& cache, const ml::MultiArray& chunkMel,
                        std::int64_t totalFrames, std::int64_t melFeatures, std::int64_t preEncodeCache) {
  ml::MultiArray staged({1, melFeatures, totalFrames}, ml::ElementType::float32);  // zero-filled
  float* out = staged.dataAs<float>();
  // The cache goes in first, so where it reaches past preEncodeCache the chunk's frames overwrite
  // it.
  if (cache) copyFrames(*cache, 0, out, totalFrames, 0, melFeatures, cache->shape()[2]);
  // With 121 total and 9 cached, a 200-frame chunk is cut to 112, while a 50-frame one leaves
  // frames 59 to 120 zero.
  const std::int64_t fresh = std::min(totalFrames - preEncodeCache, chunkMel.shape()[2]);
  copyFrames(chunkMel, 0, out, totalFrames, preEncodeCache, melFeatures, fresh);
  return staged;
}

ml::MultiArray cutMelCache(const ml::MultiArray& mel, std::int64_t channels, std::int64_t keep) {
  const std::int64_t frames = mel.shape()[2];
  // For 112 frames and keep 9 the copy starts at frame 103; a 4-frame mel is kept whole.
  const std::int64_t kept = std::min(frames, keep);
  ml::MultiArray cut({1, channels, kept}, ml::ElementType::float32);
  copyFrames(mel, frames - kept, cut.dataAs<float>(), kept, 0, channels, kept);
  return cut;
}

void stageEncoderFrame(float* into, const ml::MultiArray& from, std::int64_t frame) {
  const std::int64_t depth = from.shape()[1];
  const float* in = from.dataAs<const float>() + frame * from.strides()[2];
  const std::int64_t stride = from.strides()[1];
  for (std::int64_t i = 0; i < depth; ++i) into[i] = in[i * stride];
}

void stageProjFrame(float* into, const ml::MultiArray& from, std::int64_t frame) {
  const std::int64_t width = from.shape()[2];
  const std::int64_t offset = frame * from.strides()[1], stride = from.strides()[2];
  // Half floats are fetched as raw 16-bit words and widened one by one; the offset counts
  // elements, so it serves both types.
  if (from.elementType() == ml::ElementType::float16) {
    const std::uint16_t* in = from.dataAs<const std::uint16_t>() + offset;
    for (std::int64_t i = 0; i < width; ++i) into[i] = ml::halfToFloat(in[i * stride]);
  } else {
    const float* in = from.dataAs<const float>() + offset;
    for (std::int64_t i = 0; i < width; ++i) into[i] = in[i * stride];
  }
}

}  // namespace sonwick::nemotron
