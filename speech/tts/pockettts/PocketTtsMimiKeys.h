#pragma once
// The names the Mimi decoder's streaming state travels under: the audio output, and for each
// state input the output that carries its next value, paired by name where they match and
// otherwise by shape, in the decoder's fixed state order.
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/Model.h"

namespace sonwick {

struct PocketTtsMimiKeys {
  struct StatePair {
    std::string input;
    std::string output;
    bool operator==(const StatePair&) const = default;
  };

  std::string audioOutput;  // [1, 1, 1920]
  std::vector<StatePair> stateMapping;  // in the order of stateInputNames()
  std::map<std::string, quillory::ml::Shape> stateShapes;  // every input but "latent"

  class DiscoveryError : public std::runtime_error {
   public:
    enum class Kind { unmatchedStateInput, missingAudioOutput };
    static DiscoveryError unmatchedStateInput(const std::string& name, const quillory::ml::Shape& shape);
    static DiscoveryError missingAudioOutput();
    Kind kind() const { return kind_; }

   private:
    DiscoveryError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
  };

  // The decoder's 24 streaming-state inputs, in the order their outputs are matched.
  static const std::vector<std::string>& stateInputNames();
  static PocketTtsMimiKeys discover(const quillory::ml::Model& decoder);
};

}  // namespace sonwick
