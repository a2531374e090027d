// The Japanese and Chinese readers and pipelines on texts made of the characters their grammars
// look at: each input byte picks one character from the numerals, units and markers of both
// languages (and a few others), so that the passes meet their patterns far more often than in
// random UTF-8. Checks that every value read stays below 10^16 and that the results are valid
// UTF-8.
#include "platform/text/Unicode.h"
#include "textnorm/itn/ja/Cardinal.h"
#include "textnorm/itn/ja/Pipeline.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Pipeline.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr char32_t kAlphabet[] = {
    U'〇', U'零', U'一', U'二', U'三', U'四', U'五', U'六', U'七', U'八', U'九', U'十', U'百', U'千', U'万',
    U'億', U'兆', U'亿', U'两', U'壹', U'贰', U'拾', U'佰', U'仟', U'萬', U'点', U'點', U'分', U'の', U'之',
    U'と', U'荷', U'又', U'マ', U'イ', U'ナ', U'ス', U'年', U'代', U'世', U'紀', U'月', U'日', U'曜', U'火',
    U'か', U'ら', U'番', U'目', U'第', U'時', U'钟', U'秒', U'半', U'刻', U'负', U'元', U'美', U'公', U'纪',
    U'前', U'博', U'士', U'(', U' ', U'a', U'3',
};

bool below(std::optional<std::int64_t> value) { return !value || (*value >= 0 && *value < 10'000'000'000'000'000); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) quillory::text::appendUtf8(text, kAlphabet[data[i] % (sizeof kAlphabet / sizeof kAlphabet[0])]);
  if (!below(textnorm::itn::ja::cardinal::kanji_to_number(text))) __builtin_trap();
  if (!below(textnorm::itn::zh::cardinal::zh_to_number(text))) __builtin_trap();
  if (!quillory::text::isValidUtf8(textnorm::normalize_ja(text))) __builtin_trap();
  if (!quillory::text::isValidUtf8(textnorm::normalize_zh(text))) __builtin_trap();
  if (const auto written = textnorm::itn::zh::cardinal::format_zh_cardinal(text)) {
    if (!quillory::text::isValidUtf8(*written)) __builtin_trap();
  }
  return 0;
}
