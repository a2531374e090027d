#pragma once
// The log-mel front end of the Nemotron streaming encoders: one chunk of 16 kHz mono samples to a
// float32 [1, nMels, frames] tensor (bins major, frames contiguous), centre-padded and
// pre-emphasised, with the frame count rounded up to the front end's padTo (extra frames zero).
// The tensor's storage is the extractor's own buffer, written again by the next call once the
// caller has let go of the tensor (the chunk loops drop each chunk's before the next), so that a
// stream of chunks neither allocates nor first touches a fresh result per chunk; while a tensor
// is still held, the next call writes a fresh buffer instead.
// Threading: the front end keeps scratch buffers; one caller at a time (its owner serialises).
#include <cstdint>
#include <memory>
#include <span>

#include "platform/ml/MultiArray.h"
#include "speech/audio/AudioMelSpectrogram.h"

namespace sonwick {

struct NemotronMelExtractor {
  std::shared_ptr<AudioMelSpectrogram> mel;
  std::int64_t nMels = 128;      // must equal the bins `mel` produces
  std::int64_t hopLength = 160;  // samples between frames

  // Empty audio gives one frame of zeros.
  quillory::ml::MultiArray extract(std::span<const float> samples) const;

  mutable std::shared_ptr<AudioMelSpectrogram::FlatResult> buffer = std::make_shared<AudioMelSpectrogram::FlatResult>();
};

}  // namespace sonwick
