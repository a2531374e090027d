/*
 * These tests pin down how the scorer turns text into fixed-size model input and which models and
 * outputs it accepts. `validDescription` supplies the accepted model signature, and each refusal
 * case breaks one property of a fresh copy. `expectError` then requires the exact error, so a
 * check that fires too early or too late fails the test. The last test runs the whole path through
 * a fake model, including cancellation.
 */
#include "speech/scoring/WexaS1FormsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/errors/DomainError.h"
#include "platform/ml/FakeModel.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using Manager = WexaS1FormsManager;

// Starts from a float feature and overwrites only the element type, so everything else matches
// what `floatFeature` produces.
ml::FeatureDescription feature(std::string name, ml::ElementType type, ml::Shape shape) {
  auto d = ml::floatFeature(std::move(name), std::move(shape));
  d.elementType = type;
  return d;
}

// The order is part of the contract with the validation cases, which change entries by index:
// `inputs[1]` must stay `option_ids` and `outputs[1]` must stay `probabilities`. The additional
// output shows that unknown outputs are tolerated, while an unknown input is refused.
ml::ModelDescription validDescription() {
  ml::ModelDescription d;
  d.inputs = {feature("context_ids", ml::ElementType::int32, {1, 224}),
              feature("option_ids", ml::ElementType::int32, {1, 32, 96}),
              feature("option_mask", ml::ElementType::int32, {1, 32})};
  d.outputs = {ml::floatFeature("logits", {1, 32}), ml::floatFeature("probabilities", {1, 32}),
               ml::floatFeature("extra", {1})};
  return d;
}

// Only `WexaS1FormsError` is caught; an exception of another type leaves the helper and fails the
// calling test. The failures are nonfatal, so a loop over cases goes on to the next one.
template <class F>
void expectError(F&& call, WexaS1FormsError expected) {
  try {
    call();
    ADD_FAILURE() << "no error; expected " << expected.what();
  } catch (const WexaS1FormsError& e) {
    EXPECT_EQ(e, expected);
    EXPECT_STREQ(e.what(), expected.what());
  }
}

TEST(WexaS1Forms, ErrorTexts) {
  EXPECT_STREQ(WexaS1FormsError::invalidOptionCount(33).what(), "WEXA-S1-FORMS requires 2\u201332 options; received 33.");
  EXPECT_STREQ(WexaS1FormsError::emptyOption(1).what(), "WEXA-S1-FORMS option 1 is empty.");
  EXPECT_STREQ(WexaS1FormsError::emptyContext().what(), "WEXA-S1-FORMS requires a nonempty context.");
}

TEST(WexaS1Forms, ValidationNamesTheFirstMismatch) {
  struct Case {
    std::string label;
    std::function<void(ml::ModelDescription&)> change;
    std::string message;
  };
  // A missing input is caught by the comparison of names, but a missing output is reported as a
  // wrong shape or type for that output.
  const std::vector<Case> cases{
      {"extra input", [](auto& d) { d.inputs.push_back(ml::floatFeature("more", {1})); }, "Unexpected input names"},
      {"missing input", [](auto& d) { d.inputs.pop_back(); }, "Unexpected input names"},
      {"float context", [](auto& d) { d.inputs[0].elementType = ml::ElementType::float32; },
       "Unexpected shape or type for context_ids"},
      {"short options", [](auto& d) { d.inputs[1].shape = {1, 32, 95}; }, "Unexpected shape or type for option_ids"},
      {"rank of mask", [](auto& d) { d.inputs[2].shape = {32}; }, "Unexpected shape or type for option_mask"},
      {"no logits", [](auto& d) { d.outputs.erase(d.outputs.begin()); }, "Unexpected shape or type for logits"},
      {"half probabilities", [](auto& d) { d.outputs[1].elementType = ml::ElementType::float16; },
       "Unexpected shape or type for probabilities"},
  };
  EXPECT_NO_THROW(Manager::validateModel(validDescription()));
  for (const auto& c : cases) {
    // A new description for each case keeps one change from hiding the next.
    auto description = validDescription();
    c.change(description);
    SCOPED_TRACE(c.label);
    expectError([&] { Manager::validateModel(description); }, WexaS1FormsError::invalidModel(c.message));
  }
}

TEST(WexaS1Forms, EncodingCutsOnBytesAndMarksTruncation) {
  const std::string context224(224, 'c');
  // The lengths sit on the limits: 224 context bytes and 96 option bytes just fit, and 97 is one
  // too many. The explicit length 2 keeps the NUL byte; built from a plain literal, the string
  // would end there and be empty.
  auto input = Manager::encodeInput(context224, {std::string(96, 'a'), std::string(97, 'b'), std::string("\0x", 2)});
  EXPECT_FALSE(input.contextWasTruncated);
  EXPECT_EQ(input.truncatedOptionIndices, (std::vector<std::int64_t>{1}));
  // Each id is the byte value plus one, which leaves 0 for padding: 'c' is 99, so the last context
  // slot holds 100.
  EXPECT_EQ(input.contextIds[223], 'c' + 1);
  // Options lie in rows of 96, so 96 + 95 = 191 is the last slot of option 1.
  EXPECT_EQ(input.optionIds[96 + 95], 'b' + 1);
  EXPECT_EQ(input.optionIds[2 * 96], 1);  // NUL is code 1
  // The third option has two bytes, so its row is padding from offset 2 on.
  EXPECT_EQ(input.optionIds[2 * 96 + 2], 0);
  EXPECT_EQ(std::vector<std::int32_t>(input.optionMask.begin(), input.optionMask.begin() + 4),
            (std::vector<std::int32_t>{1, 1, 1, 0}));

  // "é" (C3 A9) across the boundary: its first byte stays.
  input = Manager::encodeInput(std::string(223, 'c') + "\u00e9", {"a", " "});
  // 223 bytes plus 2 make 225, one over the limit. The byte must be read as unsigned: 0xC3 gives
  // 195 + 1 = 196, where a signed char would give -60. The blank second option is accepted, as
  // only a zero-length one counts as empty.
  EXPECT_TRUE(input.contextWasTruncated);
  EXPECT_EQ(input.contextIds[223], 0xC3 + 1);
}

TEST(WexaS1Forms, InputErrorsInOrder) {
  // This input breaks two rules, an empty context and a single option; the context is reported
  // first.
  expectError([] { Manager::encodeInput("", {"a"}); }, WexaS1FormsError::emptyContext());
  expectError([] { Manager::encodeInput("c", {"a"}); }, WexaS1FormsError::invalidOptionCount(1));
  expectError([] { Manager::encodeInput("c", std::vector<std::string>(33, "a")); },
              WexaS1FormsError::invalidOptionCount(33));
  // Options 1 and 2 are both empty, and the error names the lower index.
  expectError([] { Manager::encodeInput("c", {"a", "", ""}); }, WexaS1FormsError::emptyOption(1));
}

TEST(WexaS1Forms, SelectionChecksOutputsAndTakesTheLowestOfEqualBest) {
  // The vectors have the model's full width of 32, though only the first three entries belong to
  // real options.
  std::vector<float> logits(32, 0.0f), probabilities(32, 0.0f);
  logits[0] = 1.0f;
  logits[1] = 3.0f;
  logits[2] = 3.0f;
  probabilities[0] = 0.2f;
  probabilities[1] = 0.8f;
  // Slot 3 is padding. Negative zero compares equal to zero, so it must not count as probability
  // mass.
  probabilities[3] = -0.0f;
  const auto selection = Manager::selectOption(logits, probabilities, 3);
  // Options 1 and 2 tie at logit 3.0, and the lower index wins.
  EXPECT_EQ(selection.selectedIndex, 1);
  // The raw values are cut to the three real options.
  EXPECT_EQ(selection.rawProbabilities, (std::vector<float>{0.2f, 0.8f, 0.0f}));
  EXPECT_NEAR(selection.probabilities[0] + selection.probabilities[1] + selection.probabilities[2], 1.0f, 1e-6f);

  struct Case {
    std::function<void(std::vector<float>&, std::vector<float>&)> change;
    std::string message;
  };
  // Slot 30 is padding, so the finiteness check has to cover the full width and not just the real
  // options. NaN must be reported as nonfinite, not as out of range.
  const std::vector<Case> cases{
      {[](auto& l, auto&) { l.pop_back(); }, "Unexpected output size"},
      {[](auto& l, auto&) { l[30] = INFINITY; }, "Model outputs contain a nonfinite value"},
      {[](auto&, auto& p) { p[0] = NAN; }, "Model outputs contain a nonfinite value"},
      {[](auto&, auto& p) { p[0] = 1.5f; }, "Probabilities must be between zero and one"},
      {[](auto&, auto& p) { p[3] = 0.01f; }, "Padded options received probability mass"},
  };
  for (const auto& c : cases) {
    auto l = logits;
    auto p = probabilities;
    c.change(l, p);
    expectError([&] { Manager::selectOption(l, p, 3); }, WexaS1FormsError::invalidOutput(c.message));
  }
}

TEST(WexaS1Forms, ScoreReadsTheOutputsStrictly) {
  // The description is valid, so the manager can be built; the fault appears only in the
  // prediction, where `probabilities` has 31 entries instead of 32.
  auto model = std::make_shared<ml::FakeModel>(validDescription(), [](const ml::FakeModel::Features&) {
    return ml::FakeModel::Features{{"logits", ml::MultiArray({1, 32}, ml::ElementType::float32)},
                                   {"probabilities", ml::MultiArray({1, 31}, ml::ElementType::float32)}};
  });
  Manager manager(model);
  expectError([&] { manager.score("c", {"a", "b"}); },
              WexaS1FormsError::invalidOutput("probabilities must be float32 [1, 32]"));
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(manager.score("c", {"a", "b"}, stop.get_token()), quillory::CancelledError);
  // The count stays at 1 from the first call: a stop requested beforehand ends `score` before the
  // model runs.
  EXPECT_EQ(model->predictionCount(), 1);
}

}  // namespace
}  // namespace sonwick
