// A cached model file as the completeness check reads it: the graph's top-level fields and the
// external-data locations it names, in a private folder made anew for each input.
#include <cstdint>
#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/models/ModelHub.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quillory::files::PrivateTempDir folder("fuzz-model");
  const auto model = folder.path() / "Fuzz.mlmodelc";
  std::filesystem::remove_all(model);
  std::filesystem::create_directories(model);
  std::ofstream(model / "model.onnx", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  (void)sonwick::ModelHub::missingModelComponent(model);
  return 0;
}
