// The reader of the tagged-token text a classify grammar writes, token by token and into lists,
// and the first serialisations of what it read, on arbitrary bytes.
#include "textnorm/fst/TaggedTokens.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace textnorm::fst::driver;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fields = parse_tagged_tokens(text);
  // Token by token, the reading agrees with the lists: each token's text reads back as its field
  // alone, with the field's first serialisation.
  std::size_t at = 0;
  read_tagged_tokens(text, [&](const ReadToken& token) {
    const auto again = parse_tagged_tokens(token.text);
    if (at >= fields.size() || again.size() != 1 || !(again.front() == fields[at]) ||
        token.emitted.serialisation != emitted_serialization(fields[at].first, fields[at].second).serialisation) {
      __builtin_trap();
    }
    ++at;
  });
  if (at != fields.size()) __builtin_trap();
  for (const auto& field : fields) {
    const FieldList token{field};
    int tries = 0;
    serialize_candidates(token, [&](const std::string&) { return ++tries == 16; });
    spoken_values(token);
  }
  return 0;
}
