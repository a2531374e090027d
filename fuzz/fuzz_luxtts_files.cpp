// The LuxTTS files: the first byte picks the reader (the compressed lexicon, the lexicon's text
// compressed here first, the aux JSON, "tokens.txt", or the text front end over a small fixed
// lexicon), the rest is the input.
#include <zlib.h>

#include <cstdint>
#include <exception>
#include <string>

#include "speech/tts/luxtts/LuxTtsG2p.h"
#include "speech/tts/luxtts/LuxTtsTokenizer.h"

namespace {

std::string deflateRaw(const std::string& text) {
  z_stream stream{};
  deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

const sonwick::LuxTtsG2p& frontEnd() {
  static const sonwick::LuxTtsG2p g2p = sonwick::LuxTtsG2p::fromData(
      deflateRaw("the\t\xC3\xB0\xC9\x99\t\t\xC3\xB0\xC9\x99\t\xC3\xB0i\ncat\tk\xCB\x88\xC3\xA6t\nread\tr\xCB\x88id\n"),
      R"({"phrases": {"of course": {"mid": "x"}, "thank you": {"start": "y", "flags": ["$atend"]}},
          "homographs": {"read": {"past": "r\u02C8\u025Bd"}},
          "flag_sets": {"pastf": ["had"], "verbf": ["to"], "pause": ["and"], "allcaps": ["nato"]},
          "letters": {"a": "e\u026A", "b": "bi"}})");
  return g2p;
}

const std::string kAux = R"({"phrases": {}, "homographs": {}, "flag_sets": {}, "letters": {}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 5) {
      case 0: (void)sonwick::LuxTtsG2p::parseLexicon(input); break;
      case 1: (void)sonwick::LuxTtsG2p::parseLexicon(deflateRaw(input)); break;
      case 2: (void)sonwick::LuxTtsG2p::fromData(deflateRaw("a\tb\n"), input); break;
      case 3: {
        const auto tokenizer = sonwick::LuxTtsTokenizer::parse(input);
        (void)tokenizer.tokenIds(std::string_view(input));
        break;
      }
      default: (void)frontEnd().phonemize(input);
    }
  } catch (const std::exception&) {
    // Refusing malformed input is the readers' job; crashing or hanging is not.
  }
  return 0;
}
