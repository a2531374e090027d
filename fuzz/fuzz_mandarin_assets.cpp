// The Mandarin front end's downloaded assets and user files. The first byte picks the reader: the
// HMM tables (the rest cut into the start, trans and emit blobs, the first two at their usual
// sizes when the input is long enough, so that the emit records are reached, then a short text
// segmented), the pinyin singles or phrases, the polyphone catalog, the tokenizer's vocabulary,
// or the custom lexicon (then matched against a text).
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "speech/tts/frontend/mandarin/MandarinBertTokenizer.h"
#include "speech/tts/frontend/mandarin/MandarinCustomLexicon.h"
#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinDict.h"
#include "speech/tts/frontend/mandarin/MandarinPolyphoneCatalog.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace {

void hmmTables(std::string_view input) {
  const std::size_t startSize = !input.empty() && input[0] == 'x' ? input.size() / 3 : 16;
  const std::string_view start = input.substr(0, std::min(startSize, input.size()));
  const std::string_view rest = input.substr(start.size());
  const std::string_view trans = rest.substr(0, std::min<std::size_t>(64, rest.size()));
  const std::string_view emit = rest.substr(trans.size());
  try {
    const sonwick::MandarinJiebaHmm hmm(sonwick::MandarinJiebaHmmTables::decode(start, trans, emit));
    (void)hmm.segment("我们在北京大学学习，abc");
  } catch (const sonwick::MandarinJiebaHmmTables::LoadError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 6) {
      case 0:
        hmmTables(input);
        break;
      case 1:
        (void)sonwick::MandarinPinyinDict::parseSingles(input);
        break;
      case 2:
        (void)sonwick::MandarinPinyinDict(sonwick::MandarinPinyinDict::parsePhrases(input), {});
        break;
      case 3:
        (void)sonwick::MandarinPolyphoneCatalog::parse(input);
        break;
      case 4:
        (void)sonwick::MandarinBertTokenizer::parse(input, "vocab.txt").encode({"我", " ", "们"}, 4);
        break;
      default:
        (void)sonwick::MandarinCustomLexicon::parse(input).longestMatch({"重", "庆", "火"}, 0);
    }
  } catch (const sonwick::MandarinPinyinDict::LoadError&) {
  } catch (const sonwick::MandarinPolyphoneCatalog::LoadError&) {
  } catch (const sonwick::MandarinBertTokenizer::LoadError&) {
  } catch (const sonwick::KokoroAneError&) {
  }
  return 0;
}
