/*
 * Scores a set of options against a context with a fixed-shape classifier. The constructor checks
 * the model's description, so scoring can rely on the names, types and shapes it feeds in. A score
 * call then encodes text into padded byte tensors, runs the model, reads both output rows and
 * picks a winner from the logits. The encoding and selection steps are static and keep no state,
 * so they can be used without a model; the mutex covers the whole scoring call.
 */
#include "speech/scoring/WexaS1FormsManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/errors/DomainError.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// These shapes serve both the model check and the tensors built for it, so the two cannot drift
// apart. The leading 1 is the batch dimension.
const ml::Shape contextShape{1, WexaS1FormsManager::contextByteLimit};
const ml::Shape optionShape{1, WexaS1FormsManager::maximumOptions, WexaS1FormsManager::optionByteLimit};
const ml::Shape slotShape{1, WexaS1FormsManager::maximumOptions};

bool hasForm(const ml::FeatureDescription* feature, ml::ElementType type, const ml::Shape& shape) {
  // A null description, meaning the model has no feature of that name, counts as a mismatch.
  return feature && feature->elementType == type && feature->shape == shape;
}

// Byte codes of the first `limit` bytes of `text` into `into`; true when the text was longer.
bool encodeBytes(const std::string& text, std::int64_t limit, std::int32_t* into) {
  const auto count = std::min<std::int64_t>(static_cast<std::int64_t>(text.size()), limit);
  // The cast through unsigned char keeps bytes above 127 positive where char is signed: 0xC3
  // becomes 196 rather than a negative code. Adding 1 keeps a real zero byte distinct from
  // padding.
  for (std::int64_t i = 0; i < count; ++i) into[i] = static_cast<std::int32_t>(static_cast<unsigned char>(text[i])) + 1;
  return static_cast<std::int64_t>(text.size()) > limit;
}

std::vector<float> readScores(const ml::DictionaryFeatureProvider& outputs, const std::string& name) {
  const auto value = outputs.featureValue(name);
  // The description was checked at construction, but the value actually returned is checked again
  // before it is indexed, because the loop reads a fixed 32 entries.
  if (!value || !value->valid() || value->elementType() != ml::ElementType::float32 || value->shape() != slotShape) {
    throw WexaS1FormsError::invalidOutput(name + " must be float32 [1, 32]");
  }
  std::vector<float> scores(WexaS1FormsManager::maximumOptions);
  for (std::int64_t i = 0; i < WexaS1FormsManager::maximumOptions; ++i) scores[i] = static_cast<float>(value->value(i));
  return scores;
}

}  // namespace

// These factories keep the bare detail as the payload and put the readable sentence in what(), so
// callers can compare errors without matching the full text.
WexaS1FormsError WexaS1FormsError::invalidOptionCount(std::int64_t count) {
  return {Kind::invalidOptionCount, std::to_string(count),
          "WEXA-S1-FORMS requires 2\u201332 options; received " + std::to_string(count) + "."};
}
WexaS1FormsError WexaS1FormsError::emptyOption(std::int64_t index) {
  return {Kind::emptyOption, std::to_string(index), "WEXA-S1-FORMS option " + std::to_string(index) + " is empty."};
}
WexaS1FormsError WexaS1FormsError::invalidModel(const std::string& message) {
  return {Kind::invalidModel, message, "Invalid WEXA-S1-FORMS model: " + message};
}
WexaS1FormsError WexaS1FormsError::invalidOutput(const std::string& message) {
  return {Kind::invalidOutput, message, "Invalid WEXA-S1-FORMS output: " + message};
}
WexaS1FormsError WexaS1FormsError::emptyContext() {
  return {Kind::emptyContext, "", "WEXA-S1-FORMS requires a nonempty context."};
}

WexaS1FormsManager::WexaS1FormsManager(std::shared_ptr<ml::Model> model) : model_(std::move(model)) {
  // Must come before the description is read, which would dereference a null pointer.
  if (!model_) throw WexaS1FormsError::invalidModel("No model");
  validateModel(model_->description());
}

void WexaS1FormsManager::validateModel(const ml::ModelDescription& description) {
  std::set<std::string> names;
  for (const auto& input : description.inputs) names.insert(input.name);
  // The set hides repeated names, so the size comparison is what rejects a model listing one input
  // twice.
  if (names != std::set<std::string>{"context_ids", "option_ids", "option_mask"} ||
      description.inputs.size() != names.size()) {
    throw WexaS1FormsError::invalidModel("Unexpected input names");
  }
  const std::pair<const char*, const ml::Shape*> inputs[] = {
      {"context_ids", &contextShape}, {"option_ids", &optionShape}, {"option_mask", &slotShape}};
  for (const auto& [name, shape] : inputs) {
    if (!hasForm(description.input(name), ml::ElementType::int32, *shape)) {
      throw WexaS1FormsError::invalidModel(std::string("Unexpected shape or type for ") + name);
    }
  }
  // Outputs are looked up by name, so a model with additional outputs still passes, unlike one
  // with additional inputs.
  for (const char* name : {"logits", "probabilities"}) {
    if (!hasForm(description.output(name), ml::ElementType::float32, slotShape)) {
      throw WexaS1FormsError::invalidModel(std::string("Unexpected shape or type for ") + name);
    }
  }
}

WexaS1FormsInput WexaS1FormsManager::encodeInput(const std::string& context, const std::vector<std::string>& options) {
  if (context.empty()) throw WexaS1FormsError::emptyContext();
  const auto count = static_cast<std::int64_t>(options.size());
  if (count < minimumOptions || count > maximumOptions) throw WexaS1FormsError::invalidOptionCount(count);
  WexaS1FormsInput input;
  // Zero-filling first means that whatever the text does not overwrite is already padding, in
  // short rows as well as unused slots.
  input.contextIds.assign(contextByteLimit, 0);
  input.optionIds.assign(maximumOptions * optionByteLimit, 0);
  input.optionMask.assign(maximumOptions, 0);
  input.contextWasTruncated = encodeBytes(context, contextByteLimit, input.contextIds.data());
  // Options are checked in order, so with several empty ones the error names the lowest zero-based
  // index.
  for (std::int64_t j = 0; j < count; ++j) {
    if (options[j].empty()) throw WexaS1FormsError::emptyOption(j);
    // Rows lie one after another, so option 2 starts at code 192. Over-long text is cut at the
    // byte limit, possibly inside a UTF-8 character, and its index is recorded.
    if (encodeBytes(options[j], optionByteLimit, input.optionIds.data() + j * optionByteLimit)) {
      input.truncatedOptionIndices.push_back(j);
    }
    input.optionMask[j] = 1;
  }
  return input;
}

// Validates both rows, then decides from the logits alone; the model's own probabilities are
// checked and passed through but do not influence the choice.
WexaS1FormsSelection WexaS1FormsManager::selectOption(const std::vector<float>& logits,
                                                      const std::vector<float>& probabilities,
                                                      std::int64_t optionCount) {
  if (optionCount < minimumOptions || optionCount > maximumOptions ||
      static_cast<std::int64_t>(logits.size()) != maximumOptions ||
      static_cast<std::int64_t>(probabilities.size()) != maximumOptions) {
    throw WexaS1FormsError::invalidOutput("Unexpected output size");
  }
  const auto finite = [](float v) { return std::isfinite(v); };
  // Runs before any arithmetic, since one NaN or infinity would spoil the softmax sum and with it
  // every probability.
  if (!std::all_of(logits.begin(), logits.end(), finite) ||
      !std::all_of(probabilities.begin(), probabilities.end(), finite)) {
    throw WexaS1FormsError::invalidOutput("Model outputs contain a nonfinite value");
  }
  if (!std::all_of(probabilities.begin(), probabilities.end(), [](float p) { return p >= 0 && p <= 1; })) {
    throw WexaS1FormsError::invalidOutput("Probabilities must be between zero and one");
  }
  // Slots past the live options must be exactly zero, with no tolerance; anything else means the
  // model did not honour the mask.
  if (!std::all_of(probabilities.begin() + optionCount, probabilities.end(), [](float p) { return p == 0; })) {
    throw WexaS1FormsError::invalidOutput("Padded options received probability mass");
  }
  WexaS1FormsSelection selection;
  selection.logits.assign(logits.begin(), logits.begin() + optionCount);
  selection.rawProbabilities.assign(probabilities.begin(), probabilities.begin() + optionCount);
  // Subtracting the largest logit leaves exponents of at most 0, so exp cannot overflow, and the
  // top option adds 1, so the sum cannot be zero. The ratios are unchanged.
  const double top = *std::max_element(selection.logits.begin(), selection.logits.end());
  std::vector<double> exps;
  double sum = 0;
  for (const float logit : selection.logits) {
    exps.push_back(std::exp(double(logit) - top));
    sum += exps.back();
  }
  for (std::int64_t i = 0; i < optionCount; ++i) {
    selection.probabilities.push_back(static_cast<float>(exps[i] / sum));
    // The strict comparison gives ties to the lowest index. Logits 1, 3, 3 give about 0.063,
    // 0.468, 0.468, so index 1 is chosen.
    if (selection.probabilities[i] > selection.probabilities[selection.selectedIndex]) selection.selectedIndex = i;
  }
  return selection;
}

WexaS1FormsResult WexaS1FormsManager::score(const std::string& context, const std::vector<std::string>& options,
                                            std::stop_token stop) {
  std::lock_guard lock(mutex_);
  // Checked after taking the lock, so a caller that waited behind another notices a stop requested
  // meanwhile. Once prediction begins, the token is not consulted again.
  if (stop.stop_requested()) throw quillory::CancelledError();
  // Bad input throws here, before the model is run.
  const auto input = encodeInput(context, options);
  ml::DictionaryFeatureProvider features({{"context_ids", ml::MultiArray::fromInts(contextShape, input.contextIds)},
                                          {"option_ids", ml::MultiArray::fromInts(optionShape, input.optionIds)},
                                          {"option_mask", ml::MultiArray::fromInts(slotShape, input.optionMask)}});
  const auto outputs = model_->predict(features);
  const auto logits = readScores(outputs, "logits");
  const auto probabilities = readScores(outputs, "probabilities");
  auto selection = selectOption(logits, probabilities, static_cast<std::int64_t>(options.size()));
  WexaS1FormsResult result;
  result.selectedIndex = selection.selectedIndex;
  // The index is below the option count, because selection looks at live slots only, so this
  // access stays in range.
  result.selectedOption = options[selection.selectedIndex];
  result.probabilities = std::move(selection.probabilities);
  result.rawProbabilities = std::move(selection.rawProbabilities);
  result.logits = std::move(selection.logits);
  result.contextWasTruncated = input.contextWasTruncated;
  result.truncatedOptionIndices = input.truncatedOptionIndices;
  return result;
}

}  // namespace sonwick
