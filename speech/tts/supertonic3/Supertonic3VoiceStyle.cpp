/*
 * Maps voices to their names and style files, and loads a style file into flat float vectors with
 * their dims. Loading goes in stages: read the bytes, parse the JSON, decode both components, then
 * compare the dims with the constants for the models. A failure in the first three stages is
 * reported as a failed load, and one in the last as a shape mismatch.
 */
#include "speech/tts/supertonic3/Supertonic3VoiceStyle.h"

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/supertonic3/Supertonic3Constants.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick {
namespace {

namespace json = quillory::json;

// Indexed by the enum's numeric value, so the order must stay that of Supertonic3Voice: m1 is 5
// and finds "M1". A new voice needs an entry here and in allCases.
constexpr std::array<std::string_view, 10> kRawValues = {"F1", "F2", "F3", "F4", "F5",
                                                         "M1", "M2", "M3", "M4", "M5"};

struct Component {
  std::vector<float> values;
  std::vector<int> dims;
};

// Reads one component, flattening its three levels of arrays outermost first.
Component decodeComponent(const json::Json& style, std::string_view key) {
  const json::Json& component = json::requireObject(style, key);
  const json::Json& data = json::requireArray(component, "data");
  const json::Json& dims = json::requireArray(component, "dims");
  // The returned string is dropped; the call is made for its check, so a component without "type"
  // fails to decode.
  json::requireString(component, "type");
  Component decoded;
  for (const auto& dim : dims) {
    if (!dim.is_number_integer()) throw json::DecodeError(std::string(key) + ".dims: expected integers");
    decoded.dims.push_back(dim.get<int>());
  }
  std::size_t expected = 1;
  // Serves only as a size hint, as the dims aren't verified yet. [1, 50, 256] gives 12800, and a
  // negative dim counts as 0.
  for (const int dim : decoded.dims) expected *= static_cast<std::size_t>(std::max(dim, 0));
  // The cap of 16777216 values keeps large dims in a file from setting aside memory that its data
  // may never fill.
  decoded.values.reserve(std::min<std::size_t>(expected, 1U << 24));
  // Only the nesting and the number type are checked, not the lengths against dims. With full rows
  // of 256, the value at [0][1][0] lands at index 256.
  for (const auto& outer : data) {
    if (!outer.is_array()) throw json::DecodeError(std::string(key) + ".data: expected three levels of arrays");
    for (const auto& inner : outer) {
      if (!inner.is_array()) throw json::DecodeError(std::string(key) + ".data: expected three levels of arrays");
      for (const auto& value : inner) {
        if (!value.is_number()) throw json::DecodeError(std::string(key) + ".data: expected numbers");
        decoded.values.push_back(value.get<float>());
      }
    }
  }
  return decoded;
}

void requireDims(std::string_view component, const std::vector<int>& got, const std::vector<int>& expected) {
  // The number of dims counts as well: [50, 256] is refused where [1, 50, 256] is expected.
  if (got != expected) throw Supertonic3Error::voiceStyleShapeMismatch(std::string(component), expected, got);
}

}  // namespace

namespace Supertonic3Voices {

// The voice must be one of the enumerators, since its number is used as an index without a range
// test.
std::string_view rawValue(Supertonic3Voice voice) { return kRawValues[static_cast<std::size_t>(voice)]; }

std::optional<Supertonic3Voice> fromRawValue(std::string_view raw) {
  for (const auto voice : allCases) {
    if (rawValue(voice) == raw) return voice;
  }
  return std::nullopt;
}

std::optional<Supertonic3Voice> fromName(std::string_view name) {
  return fromRawValue(quillory::text::toUpper(name));
}

std::string fileName(Supertonic3Voice voice) { return "voice_styles/" + std::string(rawValue(voice)) + ".json"; }

}  // namespace Supertonic3Voices

Supertonic3VoiceStyle Supertonic3VoiceStyle::load(const std::filesystem::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  // Thrown outside the try block, so the reason is the system's message without the "decode: "
  // prefix.
  if (!bytes) throw Supertonic3Error::voiceStyleLoadFailed(file.string(), error.message());
  Component ttl;
  Component dp;
  try {
    const auto style = json::parse(*bytes);
    if (!style) throw json::DecodeError("malformed JSON");
    if (!style->is_object()) throw json::DecodeError("expected a JSON object");
    ttl = decodeComponent(*style, "style_ttl");
    dp = decodeComponent(*style, "style_dp");
  } catch (const std::exception& decodeError) {
    // Every standard exception from parsing or decoding ends up here and gets the file's path.
    throw Supertonic3Error::voiceStyleLoadFailed(file.string(), std::string("decode: ") + decodeError.what());
  }
  using namespace Supertonic3Constants;
  // Runs after both components are decoded, so a broken "style_dp" is reported as a decode failure
  // even when the dims of "style_ttl" are wrong too.
  requireDims("style_ttl", ttl.dims, {1, ttlStyleTokens, ttlStyleDim});
  requireDims("style_dp", dp.dims, {1, dpStyleTokens, dpStyleDim});
  // The values are matched to the struct's fields by position, so this order must follow the
  // declaration.
  return {file.stem().string(), std::move(ttl.values), std::move(ttl.dims), std::move(dp.values),
          std::move(dp.dims)};
}

}  // namespace sonwick
