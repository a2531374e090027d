/*
 * Reads a PocketTTS language pack from disk: float tables, the tokenizer, and voices stored as
 * safetensors files. load gathers the constants shared by a pack, while loadVoice turns a voice
 * name into a file and passes it through readVoiceCacheSnapshot and parseVoiceCacheSnapshot to
 * parseSafetensors. The parser settles where each tensor's bytes lie within the file, and the
 * snapshot code then checks names, shapes and types before floatsAt and int64At copy values out.
 * Content that breaks a rule is reported as a LoadError, and results own their data, so file
 * buffers can go once a function returns.
 */
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/sentencepiece/SentencePieceProto.h"
#include "speech/tts/pockettts/PocketTtsText.h"

namespace sonwick::PocketTtsConstantsLoader {
namespace {

using quillory::json::Json;

const AppLogger& constantsLogger() {
  static const AppLogger instance("PocketTtsConstantsLoader");
  return instance;
}

// Only a view: the string must outlive it and stay unchanged while it is in use.
std::span<const std::uint8_t> asBytes(const std::string& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

// A JSON number as an integer, a fraction truncated; nothing when it is not a number or lies
// outside the signed 64-bit range.
std::optional<std::int64_t> integerOf(const Json& value) {
  // Tested before the signed case, so that a value above the signed maximum is refused and not
  // converted to a negative one.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double d = std::trunc(value.get<double>());
    // The lower bound, -2^63, is itself allowed. The upper one, 2^63, is excluded because it is
    // the first value too large, and the largest signed integer has no exact double to compare
    // with.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

// What the JSON reader says of text that does not parse.
std::string jsonFault(std::string_view text) {
  try {
    quillory::json::JsonReader reader(text);
    while (reader.next() != quillory::json::JsonReader::Token::end) {
    }
  } catch (const quillory::json::SyntaxError& error) {
    return error.what();
  }
  // Reached when the reader gets to the end without a syntax error although the parser refused the
  // text.
  return "nesting too deep";
}

}  // namespace

std::string readFileBytes(const std::filesystem::path& file) {
  std::error_code error;
  auto bytes = quillory::files::readFile(file, error);
  // A failed read throws a filesystem_error with the path and the system's code, not a LoadError,
  // so callers can meet both kinds.
  if (!bytes) throw std::filesystem::filesystem_error("cannot read file", file, error);
  return std::move(*bytes);
}

// Does no range check: the caller must make sure that count is not negative and that the whole
// span lies inside the bytes. Copying with memcpy lets the offset be unaligned; the floats are
// taken in the machine's own byte order.
std::vector<float> floatsAt(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count) {
  std::vector<float> values(static_cast<std::size_t>(count));
  if (count > 0) std::memcpy(values.data(), bytes.data() + offset, values.size() * sizeof(float));
  return values;
}

std::int64_t int64At(std::span<const std::uint8_t> bytes, std::int64_t offset) {
  std::uint64_t raw = 0;
  // Starts at the highest byte, so the value is read as little-endian on any machine: 2C 01
  // followed by six zeros gives 300. Eight bytes must be present at the offset.
  for (int b = 7; b >= 0; --b) raw = (raw << 8) | bytes[static_cast<std::size_t>(offset + b)];
  std::int64_t value = 0;
  std::memcpy(&value, &raw, sizeof value);
  return value;
}

// The base class copies the message before message_ takes it over, because bases are initialised
// ahead of members.
LoadError::LoadError(Kind kind, std::string message, std::int64_t expected, std::int64_t actual)
    : std::runtime_error(message), kind_(kind), message_(std::move(message)), expected_(expected), actual_(actual) {}

// The file is an 8-byte little-endian header length, a JSON header and then the data region. Entry
// offsets count from the start of that region; the returned ones count from the start of the file.
std::map<std::string, SafetensorsTensor> parseSafetensors(std::span<const std::uint8_t> bytes,
                                                          const std::string& label) {
  const std::string file = label + ".safetensors: ";
  const auto size = static_cast<std::int64_t>(bytes.size());
  if (bytes.size() < 8) throw LoadError::invalidSize(file + "too small", 8, size);
  std::uint64_t headerLength = 0;
  for (int i = 7; i >= 0; --i) headerLength = (headerLength << 8) | bytes[static_cast<std::size_t>(i)];
  if (headerLength > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    throw LoadError::invalidSize(file + "header length " + std::to_string(headerLength) + " exceeds Int.max",
                                 std::numeric_limits<std::int64_t>::max(), size);
  }
  const auto n = static_cast<std::int64_t>(headerLength);
  // Subtracting from the size, which is at least 8 here, cannot overflow, whereas 8 + n could for
  // a huge length.
  if (size - 8 < n) throw LoadError::invalidSize(file + "header overflow", size, n);

  const std::string_view headerText(reinterpret_cast<const char*>(bytes.data()) + 8, static_cast<std::size_t>(n));
  const auto header = quillory::json::parse(headerText);
  if (!header) throw LoadError::malformed(file + "header JSON parse failed: " + jsonFault(headerText));
  if (!header->is_object()) throw LoadError::malformed(file + "header is not a JSON object");

  std::map<std::string, SafetensorsTensor> tensors;
  for (const auto& [name, entry] : header->items()) {
    // Metadata describes no tensor, and other entries that are not objects are passed over as
    // well.
    if (name == "__metadata__" || !entry.is_object()) continue;
    const auto dtype = entry.find("dtype");
    const auto shape = entry.find("shape");
    const auto offsets = entry.find("data_offsets");
    if (dtype == entry.end() || !dtype->is_string() || shape == entry.end() || !shape->is_array() ||
        offsets == entry.end() || !offsets->is_array() || offsets->size() != 2) {
      throw LoadError::malformed(file + "malformed entry '" + name + "'");
    }
    SafetensorsTensor tensor{dtype->get<std::string>(), {}, {}, {}};
    for (const Json& dimension : *shape) {
      const auto value = integerOf(dimension);
      if (!value) throw LoadError::malformed(file + "bad shape for '" + name + "'");
      tensor.shape.push_back(*value);
    }
    const auto begin = integerOf((*offsets)[0]);
    const auto end = integerOf((*offsets)[1]);
    if (!begin || !end) throw LoadError::malformed(file + "bad offsets for '" + name + "'");
    if (*end < *begin) throw LoadError::invalidSize(file + "negative span for '" + name + "'", *begin, *end);
    // A span that starts before the data region would reach into the header or before the file.
    if (*begin < 0) throw LoadError::invalidSize(file + "negative offset for '" + name + "'", 0, *begin);
    std::int64_t absoluteEnd = 0;
    // With a file of 100 bytes and a 40-byte header, an end of 60 gives 108 and is refused. The
    // overflow test is needed because a wrapped sum would be negative and pass the comparison.
    if (__builtin_add_overflow(8 + n, *end, &absoluteEnd) || absoluteEnd > size) {
      throw LoadError::invalidSize(file + "tensor '" + name + "' overflows file", size,
                                   absoluteEnd > size ? absoluteEnd : std::numeric_limits<std::int64_t>::max());
    }
    // With the same 40-byte header, a begin of 16 becomes byte 64 of the file.
    tensor.byteOffset = 8 + n + *begin;
    tensor.byteCount = *end - *begin;
    tensors.emplace(name, std::move(tensor));
  }
  return tensors;
}

PocketTtsVoiceCacheSnapshot readVoiceCacheSnapshot(const std::filesystem::path& location, const std::string& label) {
  const std::string data = readFileBytes(location);
  // The snapshot holds copies of the values, so the file's bytes may be released on return.
  return parseVoiceCacheSnapshot(asBytes(data), label);
}

// Works in two passes: it first sorts cache and offset entries by layer number, then checks each
// layer and copies it. Tensors with other names are ignored.
PocketTtsVoiceCacheSnapshot parseVoiceCacheSnapshot(std::span<const std::uint8_t> bytes, const std::string& label) {
  const auto tensors = parseSafetensors(bytes, label);
  const std::string file = label + ".safetensors: ";

  constexpr std::string_view prefix = "transformer.layers.";
  // The pointers refer into tensors, which must stay alive and unchanged until the copying is
  // done. Numeric keys put layer 10 after layer 9, while the names sort it before layer 2.
  std::map<std::int64_t, const SafetensorsTensor*> caches;
  std::map<std::int64_t, const SafetensorsTensor*> offsets;
  for (const auto& [name, tensor] : tensors) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) continue;
    // For "transformer.layers.3.self_attn/cache" this reads 3 and leaves ".self_attn/cache" to
    // compare.
    const auto index = signedDecimal(rest.substr(0, dot));
    if (!index) continue;
    if (rest.substr(dot) == ".self_attn/cache") {
      caches[*index] = &tensor;
    } else if (rest.substr(dot) == ".self_attn/offset") {
      offsets[*index] = &tensor;
    }
  }
  if (caches.empty()) throw LoadError::invalidSize(file + "no transformer.layers.*.self_attn/cache entries", 1, 0);

  std::vector<std::int64_t> cacheIndices, offsetIndices;
  for (const auto& entry : caches) cacheIndices.push_back(entry.first);
  for (const auto& entry : offsets) offsetIndices.push_back(entry.first);
  // Both lists come out of ordered maps, so they are equal exactly when each cache has an offset
  // and the reverse.
  if (cacheIndices != offsetIndices) {
    throw LoadError::malformed(file + "cache/offset layer indices differ (caches: " + shapeText(cacheIndices) +
                               ", offsets: " + shapeText(offsetIndices) + ")");
  }
  // Layers must run from 0 without a gap, as the snapshot stores them by position alone; 0, 1, 3
  // is refused with a gap at 2. This also guarantees the layer 0 looked up next.
  for (std::size_t i = 0; i < cacheIndices.size(); ++i) {
    if (cacheIndices[i] != static_cast<std::int64_t>(i)) {
      throw LoadError::invalidSize(file + "layer indices not contiguous (gap at " + std::to_string(i) + ")",
                                   static_cast<std::int64_t>(i), cacheIndices[i]);
    }
  }

  // The third axis is the only one free to vary. It becomes the sequence length, and the other
  // layers must match the first layer's shape in full.
  const auto& firstShape = caches.at(0)->shape;
  if (firstShape.size() != 5 || firstShape[0] != 2 || firstShape[1] != 1 || firstShape[3] != 16 ||
      firstShape[4] != 64) {
    throw LoadError::malformed(file + "unexpected cache shape " + shapeText(firstShape));
  }
  PocketTtsVoiceCacheSnapshot snapshot;
  snapshot.cacheSeqLen = firstShape[2];
  for (const auto& [i, cache] : caches) {
    const std::string layer = std::to_string(i);
    if (cache->shape != firstShape) {
      throw LoadError::malformed(file + "cache shape mismatch at layer " + layer + " (" + shapeText(cache->shape) +
                                 " vs " + shapeText(firstShape) + ")");
    }
    if (cache->dtype != "F32") {
      throw LoadError::malformed(file + "layer " + layer + " cache dtype " + cache->dtype + " (want F32)");
    }
    const SafetensorsTensor& offset = *offsets.at(i);
    if (offset.dtype != "I64" || offset.shape != std::vector<std::int64_t>{1}) {
      throw LoadError::malformed(file + "layer " + layer + " offset shape/dtype unexpected (" +
                                 shapeText(offset.shape) + ", " + offset.dtype + ")");
    }
    // The declared shape does not prove how many bytes the entry spans, and int64At reads eight
    // without checking.
    if (offset.byteCount < 8) {
      throw LoadError::invalidSize(file + "layer " + layer + " offset holds " + std::to_string(offset.byteCount) +
                                       " bytes (want 8)",
                                   8, offset.byteCount);
    }
    snapshot.layers.push_back({floatsAt(bytes, cache->byteOffset, cache->byteCount / 4),
                               int64At(bytes, offset.byteOffset)});
  }
  return snapshot;
}

std::vector<float> readFloatArray(const std::filesystem::path& file, std::int64_t count, const std::string& name) {
  if (!std::filesystem::exists(file)) throw LoadError::fileNotFound(name);
  const std::string data = readFileBytes(file);
  const auto n = static_cast<std::int64_t>(data.size() / 4);
  // The count is in floats, not bytes: 32 floats need a file of 128 bytes.
  if (n != count) throw LoadError::invalidSize(name, count, n);
  return floatsAt(asBytes(data), 0, n);
}

std::vector<float> readFloatRows(const std::filesystem::path& file, std::int64_t rowWidth, const std::string& name) {
  if (!std::filesystem::exists(file)) throw LoadError::fileNotFound(name);
  const std::string data = readFileBytes(file);
  const auto n = static_cast<std::int64_t>(data.size() / 4);
  // Any whole number of rows is accepted, but not an empty file. At a width of 1024, 4096 floats
  // are four rows and 1500 are refused. The width must not be 0.
  if (n == 0 || n % rowWidth != 0) throw LoadError::invalidSize(name, rowWidth, n);
  return floatsAt(asBytes(data), 0, n);
}

// Absence is allowed and gives no value, but a file that is there with the wrong length still
// throws.
std::optional<std::vector<float>> readBosBeforeVoice(const std::filesystem::path& constantsFolder) {
  const auto file = constantsFolder / "bos_before_voice.bin";
  if (!std::filesystem::exists(file)) {
    constantsLogger().debug(
        "PocketTTS constants_bin/bos_before_voice.bin not present; cloned-voice v1 prefill will fail until the "
        "language pack is updated");
    return std::nullopt;
  }
  return readFloatArray(file, 1024, "bos_before_voice");
}

PocketTtsConstantsBundle load(const std::filesystem::path& packFolder) {
  const auto folder = packFolder / "constants_bin";
  auto bosEmbedding = readFloatArray(folder / "bos_emb.bin", 32, "bos_emb");
  auto textEmbedTable = readFloatRows(folder / "text_embed_table.bin", 1024, "text_embed_table");
  const auto tokenizerFile = folder / "tokenizer.model";
  if (!std::filesystem::exists(tokenizerFile)) throw LoadError::fileNotFound("tokenizer.model");
  const std::string model = readFileBytes(tokenizerFile);
  // Kept in an optional so that it can be built inside the try block and moved out after it.
  std::optional<SentencePieceTokenizer> tokenizer;
  try {
    tokenizer.emplace(asBytes(model));
  } catch (const SentencePieceProto::ParseError& error) {
    throw LoadError::tokenizerLoadFailed(error.what());
  }
  auto bosBeforeVoice = readBosBeforeVoice(folder);
  constantsLogger().info("Loaded PocketTTS constants from " + packFolder.filename().string());
  return {std::move(bosEmbedding), std::move(textEmbedTable), std::move(*tokenizer), std::move(bosBeforeVoice)};
}

// Drops everything but letters, numbers and underscores, so "my-voice.2" becomes "myvoice2".
// Different voice names can therefore lead to the same file.
std::string voiceFileStem(const std::string& voice) {
  std::string name;
  for (char32_t c : quillory::text::scalars(voice)) {
    if (quillory::text::isLetter(c) || quillory::text::isNumber(c) || c == U'_') quillory::text::appendUtf8(name, c);
  }
  return name;
}

PocketTtsVoiceData loadVoice(const std::string& voice, const std::filesystem::path& packFolder) {
  const std::string name = voiceFileStem(voice);
  // A name made up only of dropped characters would otherwise look for a file called
  // ".safetensors".
  if (name.empty()) throw LoadError::fileNotFound("invalid voice name: " + voice);
  const auto file = packFolder / "constants_bin" / (name + ".safetensors");
  if (!std::filesystem::exists(file)) throw LoadError::fileNotFound(name + ".safetensors");
  auto snapshot = readVoiceCacheSnapshot(file, name);
  constantsLogger().info("Loaded PocketTTS voice '" + name + "' from safetensors (" + std::to_string(snapshot.layers.size()) +
                " layers, seq=" + std::to_string(snapshot.cacheSeqLen) + ")");
  // The first two fields are left empty and zero; the voice is carried by the snapshot alone.
  return {{}, 0, std::move(snapshot)};
}

}  // namespace sonwick::PocketTtsConstantsLoader
