#pragma once
// The two functions of the state way's multifunction model: they share one model state.
#include <memory>

#include "platform/ml/Model.h"

namespace sonwick {

struct PocketTtsStateModels {
  std::shared_ptr<quillory::ml::Model> prefill;
  std::shared_ptr<quillory::ml::Model> generate;
};

}  // namespace sonwick
