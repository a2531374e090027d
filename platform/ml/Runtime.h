#pragma once
// The process's thread budget for model execution: intra-op threads per model times the number
// of models that run at once must not exceed the cores.
namespace quillory::ml {

// How many models the process runs at the same time (at least 1). Set it before loading the
// models that will run in parallel.
void setExpectedParallelModels(int count);
int expectedParallelModels();

// Intra-op threads for a model: the configured count when positive, else
// max(1, cores / expected parallel models).
int intraOpThreads(int configured);

}  // namespace quillory::ml
