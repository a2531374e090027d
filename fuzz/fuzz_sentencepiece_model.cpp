// A SentencePiece "tokenizer.model" as the synthesis engines read it, then used to encode a text
// that mixes known pieces, unknown characters and bytes of the input itself.
#include <cstdint>
#include <span>
#include <string>

#include "speech/tts/frontend/sentencepiece/SentencePieceProto.h"
#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const sonwick::SentencePieceTokenizer tokenizer(std::span(data, size));
    std::string text = "hello world caf\u00e9 \u6771\u4eac ";
    text.append(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    for (int id : tokenizer.encode(text)) {
      if (id < 0 || static_cast<std::size_t>(id) >= tokenizer.scores().size()) __builtin_trap();
    }
  } catch (const sonwick::SentencePieceProto::ParseError&) {
    // A refused file ends with its parse error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
