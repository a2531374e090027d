#pragma once
// Test support: the CTC tone model set of tools/make_ctc_tone_models.py.
#include <filesystem>

namespace sonwick::testing {

inline const std::filesystem::path ctcToneFolder =
    std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / "parakeet-ctc-110m-coreml";

}  // namespace sonwick::testing
