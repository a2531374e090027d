// A "vocab.json" as the streaming recognisers' tokenizer reads it, then decoded.
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "speech/streaming/Tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto tokenizer =
        sonwick::Tokenizer::fromJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<int> ids;
    for (const auto& [id, piece] : tokenizer.vocabulary()) ids.push_back(static_cast<int>(id));
    (void)tokenizer.decode(ids);
  } catch (const std::exception&) {
    // A refused file ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
