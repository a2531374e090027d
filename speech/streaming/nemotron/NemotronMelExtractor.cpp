#include "speech/streaming/nemotron/NemotronMelExtractor.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace sonwick {

namespace ml = quillory::ml;

ml::MultiArray NemotronMelExtractor::extract(std::span<const float> samples) const {
  if (mel->nMels() != nMels) throw std::invalid_argument("The mel front end's bin count differs from the extractor's");
  // The band-major result already has the tensor's layout: the buffer becomes its storage.
  // The fence orders this call's writes after the reads of a holder on another thread that let go.
  if (buffer.use_count() != 1) buffer = std::make_shared<AudioMelSpectrogram::FlatResult>();
  std::atomic_thread_fence(std::memory_order_acquire);
  const std::shared_ptr<AudioMelSpectrogram::FlatResult>& flat = buffer;
  mel->computeFlatInto(*flat, samples, 0);
  const std::int64_t frames = std::max(flat->numFrames, 1);
  const ml::Shape shape{1, nMels, frames};
  const auto values = static_cast<std::size_t>(nMels * frames);
  if (flat->mel.size() < values) flat->mel.resize(values, 0.0f);
  return ml::MultiArray::wrap(flat->mel.data(), values * sizeof(float), shape, ml::ElementType::float32,
                              ml::MultiArray::denseStrides(shape), flat);
}

}  // namespace sonwick
