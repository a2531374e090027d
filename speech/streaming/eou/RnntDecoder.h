#pragma once
// The greedy transducer decoder of the end-of-utterance recogniser. It walks the frames of one
// encoder output, asks the prediction and joint networks (or one fused network) for the best
// token at each step, carries the prediction network's LSTM state from call to call, and stops
// at once when the model emits its end-of-utterance token.
//
// A call changes the decoder state only when it completes: a failing step leaves the state of
// before the call, so a retry of the same chunk decodes as a clean run would.
//
// Threading: one call at a time; the owner serialises them.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"

namespace sonwick {

class RnntDecoderError : public std::runtime_error {
 public:
  // "RNNT decoder missing expected output: " + the name.
  static RnntDecoderError missingOutput(const std::string& name) {
    return RnntDecoderError("RNNT decoder missing expected output: " + name, name);
  }
  const std::string& outputName() const { return name_; }

 private:
  RnntDecoderError(const std::string& text, std::string name) : std::runtime_error(text), name_(std::move(name)) {}
  std::string name_;
};

struct DecodeResult {
  std::vector<int> tokenIds;
  std::vector<int> tokenFrames;  // encoder frame of each token, from the start of the given output
  bool eouDetected = false;
};

class RnntDecoder {
 public:
  static constexpr std::int32_t blankId = 1026;
  static constexpr std::int32_t eouId = 1024;
  static constexpr int maxSymbolsPerStep = 2;
  static constexpr std::int64_t hiddenSize = 640;
  static constexpr std::int64_t layers = 1;

  // With `fusedModel` one dispatch per step replaces the prediction and joint networks.
  RnntDecoder(std::shared_ptr<quillory::ml::Model> decoderModel, std::shared_ptr<quillory::ml::Model> jointModel,
              std::shared_ptr<quillory::ml::Model> fusedModel = nullptr);

  void resetState();
  // Decodes frames [skipFrames, min(T, validOutLen)) of a float32 [1, D, T] encoder output.
  // Throws std::invalid_argument for another rank or type, RnntDecoderError for a missing
  // output, and passes model errors on.
  DecodeResult decodeWithEOU(const quillory::ml::MultiArray& encoderOutput, std::int64_t skipFrames,
                             std::optional<std::int64_t> validOutLen);

  std::int32_t lastToken() const { return lastToken_; }
  const quillory::ml::MultiArray& hState() const { return hState_; }
  const quillory::ml::MultiArray& cState() const { return cState_; }

 private:
  struct Step {
    std::int32_t token;
    quillory::ml::MultiArray h, c;
  };
  Step fusedStep(const quillory::ml::MultiArray& frame, std::int32_t lastToken, const quillory::ml::MultiArray& h,
                 const quillory::ml::MultiArray& c);
  Step twoModelStep(const quillory::ml::MultiArray& frame, std::int32_t lastToken, const quillory::ml::MultiArray& h,
                    const quillory::ml::MultiArray& c);

  std::shared_ptr<quillory::ml::Model> decoderModel_;
  std::shared_ptr<quillory::ml::Model> jointModel_;
  std::shared_ptr<quillory::ml::Model> fusedModel_;
  quillory::ml::MultiArray hState_;
  quillory::ml::MultiArray cState_;
  std::int32_t lastToken_ = blankId;
};

}  // namespace sonwick
