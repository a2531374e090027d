// The reader of the tagged-token text a classify grammar writes, and the first serialisations of
// what it read, on arbitrary bytes.
#include "textnorm/fst/TaggedTokens.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace textnorm::fst::driver;
  const auto fields = parse_tagged_tokens(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& field : fields) {
    const FieldList token{field};
    int tries = 0;
    serialize_candidates(token, [&](const std::string&) { return ++tries == 16; });
    spoken_values(token);
  }
  return 0;
}
