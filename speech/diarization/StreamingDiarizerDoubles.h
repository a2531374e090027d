#pragma once
// Test support for the streaming diarizers: a model that starts failing at a given prediction,
// and a timeline's final segments as plain tuples.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/diarization/DiarizerTimeline.h"

namespace sonwick::tonetest {

// Fails at its `failAt`-th prediction (counting from 0) and every one after, while `failing`.
class FailingModel : public quillory::ml::Model {
 public:
  FailingModel(std::shared_ptr<quillory::ml::Model> inner, int failAt) : inner_(std::move(inner)), failAt_(failAt) {}
  const quillory::ml::ModelDescription& description() const override { return inner_->description(); }
  const quillory::ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  quillory::ml::DictionaryFeatureProvider predict(const quillory::ml::FeatureProvider& inputs,
                                                  const quillory::ml::PredictionOptions& options) override {
    if (failing && calls_ >= failAt_) throw quillory::ml::ModelError("the model failed");
    ++calls_;
    return inner_->predict(inputs, options);
  }
  bool failing = true;

 private:
  std::shared_ptr<quillory::ml::Model> inner_;
  int failAt_;
  int calls_ = 0;
};

using Spans = std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>>;  // slot, start, end

inline Spans segmentsOf(const DiarizerTimeline& timeline) {
  Spans spans;
  for (const auto& [slot, speaker] : timeline.speakers())
    for (const auto& s : speaker->finalizedSegments()) spans.emplace_back(slot, s.startFrame, s.endFrame);
  std::sort(spans.begin(), spans.end());
  return spans;
}

}  // namespace sonwick::tonetest
