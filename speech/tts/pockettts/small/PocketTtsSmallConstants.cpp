/*
 * Loads the tables and tokenizer of a small PocketTTS pack into memory and reads its voices from
 * disk on request. load starts with the two JSON records, because the architecture's sizes decide
 * how many floats the tables must have. Voices come in two forms: key/value caches in
 * constants_bin, read by loadVoice, and conditioning rows in the voices folder, read by
 * loadVoiceConditioning. Both compare a tensor's type and shape with the architecture before
 * copying floats out. Voices are not cached here, so these calls see the folders as they are at
 * that moment.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallConstants.h"

#include <algorithm>
#include <set>

#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"
#include "speech/tts/pockettts/PocketTtsText.h"

namespace sonwick {
namespace {

using PocketTtsConstantsLoader::LoadError;

// A view, not a copy: the string has to outlive the span.
std::span<const std::uint8_t> asBytes(const std::string& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

std::string withoutSlashes(std::string name) {
  // With the slashes gone the name is one path component: "a/b" looks for "ab" in the folder
  // itself, not for b in a subfolder.
  std::erase(name, '/');
  return name;
}

void addSafetensorsNames(const std::filesystem::path& folder, std::set<std::string>& names) {
  std::error_code error;
  // The error_code forms report instead of throwing: an absent folder adds no names, and an error
  // midway ends the listing with the names found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The suffix has 12 characters; requiring more keeps a file named just ".safetensors" from
    // adding an empty name.
    if (name.size() > 12 && name.ends_with(".safetensors")) names.insert(name.substr(0, name.size() - 12));
  }
}

// a × b × c × d, or nothing when the product leaves the 64-bit range.
std::optional<std::int64_t> product(std::initializer_list<std::int64_t> factors) {
  std::int64_t out = 1;
  for (std::int64_t f : factors) {
    // A shape read from a file may hold huge numbers: with n = 2^61, 8 x n is already 2^64, and a
    // wrapped product could match a byte count by chance.
    if (__builtin_mul_overflow(out, f, &out)) return std::nullopt;
  }
  return out;
}

}  // namespace

// Takes the parts as they come, without checks; load has sized the tables by the architecture
// first. Of the pack folder it keeps two paths, for reading voices later.
PocketTtsSmallConstants::PocketTtsSmallConstants(PocketTtsSmallArch arch, PocketTtsSmallStateInfo state,
                                                 std::vector<float> bosEmbedding, std::vector<float> textEmbedTable,
                                                 SentencePieceTokenizer tokenizer, std::vector<float> bosBeforeVoice,
                                                 std::vector<float> speakerProjWeight,
                                                 const std::filesystem::path& packFolder)
    : arch_(std::move(arch)),
      state_(std::move(state)),
      bosEmbedding_(std::move(bosEmbedding)),
      textEmbedTable_(std::move(textEmbedTable)),
      tokenizer_(std::move(tokenizer)),
      bosBeforeVoice_(std::move(bosBeforeVoice)),
      speakerProjWeight_(std::move(speakerProjWeight)),
      constantsBin_(packFolder / "constants_bin"),
      voices_(packFolder / "voices") {}

PocketTtsSmallConstants PocketTtsSmallConstants::load(const std::filesystem::path& packFolder) {
  // A record whose value is out of range or of the wrong type refuses the pack with the loader's
  // error, naming the file and the member.
  const auto record = [&](const char* name, const auto& read) {
    // DecodeError alone is turned into the loader's error; others, such as that of a missing file,
    // pass through unchanged.
    try {
      return read(packFolder);
    } catch (const quillory::json::DecodeError& error) {
      throw LoadError::malformed(std::string(name) + ": " + error.what());
    }
  };
  auto arch = record("arch.json", PocketTtsSmallArch::load);
  auto state = record("pocket_state.json", PocketTtsSmallStateInfo::load);
  // Each layer's key and value buffers are zeroed for every run.
  const std::int64_t bufferValues = std::int64_t{state.kvCacheLen} * arch.numKvHeads * arch.headDim;
  if (bufferValues > maxBufferValues) {
    throw LoadError::malformed("pocket_state.json: kv_cache_len " + std::to_string(state.kvCacheLen) + " x " +
                               std::to_string(arch.numKvHeads) + " heads x " + std::to_string(arch.headDim) +
                               " values exceed " + std::to_string(maxBufferValues) + " per KV buffer");
  }
  const auto folder = packFolder / "constants_bin";
  const auto table = [&](const char* name, std::int64_t count) {
    return PocketTtsConstantsLoader::readFloatArray(folder / name, count, name);
  };
  auto bos = table("bos_emb.bin", arch.ldim);
  // Both limits together give 2^20 x 2^14 = 2^34 values, more than a 32-bit int holds, hence the
  // cast before the product.
  auto textEmbed = table("text_embed_table.bin", static_cast<std::int64_t>(arch.textVocab) * arch.dModel);
  std::vector<float> bosBeforeVoice, speakerProj;
  // This table and the next are optional: an absent file leaves its vector empty.
  if (std::filesystem::exists(folder / "bos_before_voice.bin")) bosBeforeVoice = table("bos_before_voice.bin", arch.dModel);
  // The architecture gives the row width but not the number of rows, so the rows are read without
  // an expected count.
  if (std::filesystem::exists(folder / "speaker_proj_weight.bin")) {
    speakerProj = PocketTtsConstantsLoader::readFloatRows(folder / "speaker_proj_weight.bin", arch.dModel,
                                                          "speaker_proj_weight.bin");
  }
  const auto tokenizerFile = folder / "tokenizer.model";
  if (!std::filesystem::exists(tokenizerFile)) throw LoadError::fileNotFound("tokenizer.model");
  // The temporary string lives until the tokenizer is constructed, so the span is valid during
  // construction and no longer.
  SentencePieceTokenizer tokenizer(asBytes(PocketTtsConstantsLoader::readFileBytes(tokenizerFile)));
  return {std::move(arch),          std::move(state),       std::move(bos),         std::move(textEmbed),
          std::move(tokenizer),     std::move(bosBeforeVoice), std::move(speakerProj), packFolder};
}

std::vector<float> PocketTtsSmallConstants::embed(const std::vector<int>& ids) const {
  const auto width = static_cast<std::size_t>(arch_.dModel);
  std::vector<float> rows;
  rows.reserve(ids.size() * width);
  for (int id : ids) {
    // Ids outside the table are moved to its ends: -1 reads row 0, and textVocab reads row
    // textVocab - 1.
    const auto row = static_cast<std::size_t>(std::clamp(id, 0, arch_.textVocab - 1));
    rows.insert(rows.end(), textEmbedTable_.begin() + static_cast<std::ptrdiff_t>(row * width),
                textEmbedTable_.begin() + static_cast<std::ptrdiff_t>((row + 1) * width));
  }
  return rows;
}

std::vector<std::string> PocketTtsSmallConstants::voiceNames() const {
  // The set merges a name found in both folders and gives the result its sorted order.
  std::set<std::string> names;
  addSafetensorsNames(constantsBin_, names);
  addSafetensorsNames(voices_, names);
  return {names.begin(), names.end()};
}

bool PocketTtsSmallConstants::hasKVSnapshot(const std::string& voice) const {
  // Looks for the file only; loadVoice may still refuse its content.
  return std::filesystem::exists(constantsBin_ / (withoutSlashes(voice) + ".safetensors"));
}

PocketTtsSmallVoice PocketTtsSmallConstants::loadVoice(const std::string& voice) const {
  const std::string name = withoutSlashes(voice);
  const std::string file = name + ".safetensors";
  if (!std::filesystem::exists(constantsBin_ / file)) throw LoadError::fileNotFound(file);
  const std::string data = PocketTtsConstantsLoader::readFileBytes(constantsBin_ / file);
  const auto bytes = asBytes(data);
  const auto tensors = PocketTtsConstantsLoader::parseSafetensors(bytes, name);

  PocketTtsSmallVoice result{name, {}, {}, {}};
  const std::int64_t heads = arch_.numKvHeads, headDim = arch_.headDim;
  std::optional<std::int64_t> firstLength;
  for (int i = 0; i < arch_.numLayers; ++i) {
    const std::string layer = "transformer.layers." + std::to_string(i) + ".self_attn/";
    const auto cache = tensors.find(layer + "cache");
    const auto offset = tensors.find(layer + "offset");
    if (cache == tensors.end() || offset == tensors.end()) {
      throw LoadError::malformed(file + ": missing layer " + std::to_string(i));
    }
    const auto& shape = cache->second.shape;
    const bool shapeFits = cache->second.dtype == "F32" && shape.size() == 5 && shape[0] == 2 && shape[1] == 1 && shape[2] >= 0 &&
                           shape[3] == heads && shape[4] == headDim;
    // 8 is two halves, keys and values, of 4-byte floats: 10 positions of 16 heads x 64 need 8 x
    // 10 x 16 x 64 = 81920 bytes.
    const auto bytesNeeded = shapeFits ? product({8, shape[2], heads, headDim}) : std::nullopt;
    if (!bytesNeeded) {
      throw LoadError::malformed(file + ": layer " + std::to_string(i) + " cache shape " + shapeText(shape) +
                                 " does not match [2,1,n," + std::to_string(heads) + "," + std::to_string(headDim) +
                                 "] F32");
    }
    const std::int64_t n = shape[2];
    // An exact match keeps both reads of half below within this tensor's byte count.
    if (cache->second.byteCount != *bytesNeeded) {
      throw LoadError::invalidSize(file + " layer " + std::to_string(i) + " cache", *bytesNeeded,
                                   cache->second.byteCount);
    }
    if (offset->second.dtype != "I64" || offset->second.byteCount < 8) {
      throw LoadError::malformed(file + ": layer " + std::to_string(i) + " offset is not an I64 scalar");
    }
    const std::int64_t stored = PocketTtsConstantsLoader::int64At(bytes, offset->second.byteOffset);
    // The stored position must equal the cached length, so a cache that is filled only in part is
    // refused.
    if (stored != n) {
      throw LoadError::malformed(file + ": layer " + std::to_string(i) + " offset " + std::to_string(stored) +
                                 " != cache length " + std::to_string(n));
    }
    if (firstLength && *firstLength != n) throw LoadError::malformed(file + ": layers differ in length");
    firstLength = n;
    // Cannot overflow, since eight times this passed product. For 10 positions of 16 heads x 64 it
    // is 10240 floats, so the values start 40960 bytes after the keys.
    const std::int64_t half = n * heads * headDim;
    result.kLayers.push_back(PocketTtsConstantsLoader::floatsAt(bytes, cache->second.byteOffset, half));
    result.vLayers.push_back(PocketTtsConstantsLoader::floatsAt(bytes, cache->second.byteOffset + half * 4, half));
  }
  result.promptLength = *firstLength;  // every layer has one, and there is at least one
  return result;
}

PocketTtsSmallVoiceConditioning PocketTtsSmallConstants::loadVoiceConditioning(const std::string& voice) const {
  const std::string name = withoutSlashes(voice);
  const std::string shown = "voices/" + name + ".safetensors";
  const auto path = voices_ / (name + ".safetensors");
  if (!std::filesystem::exists(path)) throw LoadError::fileNotFound(shown);
  const std::string data = PocketTtsConstantsLoader::readFileBytes(path);
  const auto bytes = asBytes(data);
  const auto tensors = PocketTtsConstantsLoader::parseSafetensors(bytes, name);
  auto emb = tensors.find("emb");
  if (emb == tensors.end()) {
    // A sole tensor is taken under whatever name; with none or several the file is refused, since
    // nothing tells which one holds the rows.
    if (tensors.size() != 1) throw LoadError::malformed(shown + ": no emb tensor");
    emb = tensors.begin();
  }
  const auto& tensor = emb->second;
  // Of the shape only the last dimension is compared, so with a d_model of 1024 both [125, 1024]
  // and [1, 125, 1024] pass.
  if (tensor.dtype != "F32" || tensor.shape.empty() || tensor.shape.back() != arch_.dModel) {
    throw LoadError::malformed(shown + ": emb " + shapeText(tensor.shape) + " " + tensor.dtype + ", expected [..., " +
                               std::to_string(arch_.dModel) + "] F32");
  }
  PocketTtsSmallVoiceConditioning conditioning;
  conditioning.rows = PocketTtsConstantsLoader::floatsAt(bytes, tensor.byteOffset, tensor.byteCount / 4);
  // With a d_model of 1024, 512000 bytes are 128000 floats and thus 125 rows.
  conditioning.count = static_cast<std::int64_t>(conditioning.rows.size()) / arch_.dModel;
  return conditioning;
}

}  // namespace sonwick
