#pragma once
// Where a model may run: the model runtime's choice, recorded with every model load (execution
// is on the CPU here).
#include "platform/ml/Model.h"

namespace sonwick {

using ComputeUnits = quillory::ml::ComputeUnits;

}  // namespace sonwick
