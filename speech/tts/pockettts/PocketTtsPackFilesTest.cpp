#include "speech/tts/pockettts/PocketTtsPackFiles.h"

#include <gtest/gtest.h>

#include "speech/models/ModelNames.h"

namespace sonwick {
namespace {

TEST(PocketTtsPackFiles, DownloadsOnlyTheRequiredModelsAndConstants) {
  const auto gpu = ModelNames::PocketTTS::requiredModels(PocketTtsPrecision::fp16, PocketTtsModelPlacement::gpu);
  const auto ane = ModelNames::PocketTTS::requiredModels(PocketTtsPrecision::fp16, PocketTtsModelPlacement::ane);
  struct Case {
    std::string path;
    bool skippedForGpu;
    bool skippedForAne;
  };
  const std::vector<Case> cases = {
      {"v2.1/german/cond_prefill.mlmodelc/model.mil", false, true},
      {"v2.1/german/cond_prefill_ane.mlmodelc/weights/weight.bin", true, false},
      {"v2.1/german/mimi_encoderv3.mlmodelc", true, true},
      {"v2.1/german/mimi_decoder.mlmodelc/model.onnx", false, false},
      {"v2.1/german/constants_bin/tokenizer.model", false, false},
      {"v2.1/german/constants/x.safetensors", true, true},
      {"v2.1/german/flow_decoder.mlpackage", true, true},
      {"v2.1/german/flow_decoder.mlpackage/Data/model.mlmodel", true, true},
      {"v2.1/german/.DS_Store", true, true},
      {"v2.1/german/samples/verify.wav", true, true},
      {"v2.1/german/samples/other.wav", false, false},
      // The first compiled model decides; a required one is not overruled by one nested in it.
      {"v2.1/german/mimi_decoder.mlmodelc/flowlm_step_ane.mlmodelc/x", false, false},
      {"v2.1//german//flowlm_step.mlmodelc/", false, true},
      {"v2.1/german/mimi_decoder.mlmodelc/constants/x", true, true},
      // The first component of the path is read whole.
      {"verify.wav", true, true},
      {"constants/x.safetensors", true, true},
      {"cond_prefill.mlmodelc/model.mil", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shouldSkipPackFile(c.path, gpu), c.skippedForGpu);
    EXPECT_EQ(shouldSkipPackFile(c.path, ane), c.skippedForAne);
  }
}

TEST(PocketTtsPackFiles, APathSplitsIntoItsNonEmptyComponents) {
  using Parts = std::vector<std::string_view>;
  const std::pair<std::string_view, Parts> cases[] = {
      {"", {}},
      {"/", {}},
      {"a", {"a"}},
      {"v2.1/german/x.bin", {"v2.1", "german", "x.bin"}},
      {"/a//b/", {"a", "b"}},
      {"a/ /b", {"a", " ", "b"}},
  };
  for (const auto& [path, parts] : cases) EXPECT_EQ(pathComponents(path), parts) << path;
}

}  // namespace
}  // namespace sonwick
