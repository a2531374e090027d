#pragma once
// A checked view of the encoder output ([1, hidden, time] or [1, time, hidden], any positive
// strides) that copies one frame at a time into the joint model's input without allocating.
#include <cstdint>

#include "platform/ml/MultiArray.h"

namespace sonwick {

class EncoderFrameView {
 public:
  // Throws ASRError::processingFailed when the shape, batch, hidden size, type or frame count
  // does not fit, or when the array's storage does not reach its last element.
  EncoderFrameView(const quillory::ml::MultiArray& encoderOutput, std::int64_t validLength,
                   std::int64_t expectedHiddenSize);

  // Writes element i of frame `index` to destination[i * destinationStride].
  void copyFrame(std::int64_t index, float* destination, std::int64_t destinationStride) const;

  std::int64_t hiddenSize() const { return hiddenSize_; }
  std::int64_t count() const { return count_; }
  std::int64_t timeAxisSize() const { return timeSize_; }
  int timeAxis() const { return timeAxis_; }
  int hiddenAxis() const { return hiddenAxis_; }
  std::int64_t timeStride() const { return timeStride_; }
  std::int64_t hiddenStride() const { return hiddenStride_; }

 private:
  std::int64_t hiddenSize_ = 0;
  std::int64_t count_ = 0;
  std::int64_t timeSize_ = 0;
  quillory::ml::MultiArray array_;
  int timeAxis_ = 2;
  int hiddenAxis_ = 1;
  std::int64_t timeStride_ = 0;
  std::int64_t hiddenStride_ = 0;
  std::int64_t timeBaseOffset_ = 0;
  const float* basePointer_ = nullptr;
};

// "[1, 1024, 188]"
std::string shapeList(const quillory::ml::Shape& shape);

}  // namespace sonwick
