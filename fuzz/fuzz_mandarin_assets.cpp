// The Mandarin front end's HMM tables as downloaded: the input is cut into the start, trans and
// emit blobs (the first two at their usual sizes when the input is long enough, so that the emit
// records are reached), decoded, and a decoded table segments a short text.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t startSize = input.size() >= 1 && input[0] == 'x' ? input.size() / 3 : 16;
  const std::string_view start = input.substr(0, std::min(startSize, input.size()));
  const std::string_view rest = input.substr(start.size());
  const std::string_view trans = rest.substr(0, std::min<std::size_t>(64, rest.size()));
  const std::string_view emit = rest.substr(trans.size());
  try {
    const sonwick::MandarinJiebaHmm hmm(sonwick::MandarinJiebaHmmTables::decode(start, trans, emit));
    (void)hmm.segment("我们在北京大学学习，abc");
  } catch (const sonwick::MandarinJiebaHmmTables::LoadError&) {
  }
  return 0;
}
