/*
 * Builds the named configurations, checks their sizes and allocates the streaming memories that
 * follow from them. The fixed presets are function-local statics shared by reference, while a
 * lookup by name returns a copy the caller may change. Construction checks nothing, so a
 * configuration has to pass `validate` after its last change and before its sizes are used.
 */
#include "speech/diarization/nemotron3/Nemotron3Config.h"

#include <map>

namespace sonwick {

namespace {
// Callers pass the condition that must hold, not the failure.
void require(bool condition, const std::string& what) {
  if (!condition) throw std::invalid_argument("Nemotron 3 configuration: " + what);
}

// What the single-graph presets share: no left context, a cache of 264 frames and splitGraph
// false.
Nemotron3Config monolithic(std::int64_t chunkLen, std::int64_t rightContext, std::int64_t fifoLen,
                           std::int64_t updatePeriod, const char* name) {
  return Nemotron3Config(chunkLen, 0, rightContext, fifoLen, 264, updatePeriod,
                         std::string("Nemotron3Diarizer_") + name + ".mlmodelc", false);
}

// The search resumes behind the inserted text. "_int8.mlmodelc" itself contains ".mlmodelc", so
// resuming at `at` would match it again and never end.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}
}  // namespace

// The initialisers read the parameters, which hide the members of the same name. Fields not listed
// keep the defaults of the struct.
Nemotron3Config::Nemotron3Config(std::int64_t chunkLen, std::int64_t chunkLeftContext, std::int64_t chunkRightContext,
                                 std::int64_t fifoLen, std::int64_t spkcacheLen, std::int64_t spkcacheUpdatePeriod,
                                 std::string modelFileName, bool splitGraph)
    : chunkLen(chunkLen),
      chunkLeftContext(chunkLeftContext),
      chunkRightContext(chunkRightContext),
      fifoLen(fifoLen),
      spkcacheLen(spkcacheLen),
      spkcacheUpdatePeriod(spkcacheUpdatePeriod),
      modelFileName(std::move(modelFileName)),
      splitGraph(splitGraph) {}

// Built on first use and shared from then on, as are the presets below; initialising a local
// static is thread-safe.
const Nemotron3Config& Nemotron3Config::offline() {
  static const auto value = monolithic(340, 40, 40, 300, "offline");
  return value;
}
const Nemotron3Config& Nemotron3Config::low() {
  static const auto value = monolithic(9, 4, 264, 222, "low");
  return value;
}
const Nemotron3Config& Nemotron3Config::veryLow() {
  static const auto value = monolithic(6, 2, 264, 222, "verylow");
  return value;
}
const Nemotron3Config& Nemotron3Config::ultraLow() {
  static const auto value = monolithic(3, 1, 264, 222, "ultra");
  return value;
}
const Nemotron3Config& Nemotron3Config::fast() {
  static const auto value = monolithic(9, 4, 40, 40, "fast");
  return value;
}
const Nemotron3Config& Nemotron3Config::efficient() {
  static const auto value = monolithic(48, 4, 264, 222, "efficient");
  return value;
}
const Nemotron3Config& Nemotron3Config::fast24() {
  static const auto value = monolithic(24, 4, 40, 40, "fast24");
  return value;
}
const Nemotron3Config& Nemotron3Config::fast32() {
  static const auto value = monolithic(32, 4, 40, 40, "fast32");
  return value;
}
const Nemotron3Config& Nemotron3Config::fast128() {
  static const auto value = monolithic(128, 4, 40, 40, "fast128");
  return value;
}

std::optional<Nemotron3Config> Nemotron3Config::preset(const std::string& name) {
  static const std::string int8 = "-int8";
  // The suffix is peeled off and the rest looked up again, so it works for each name below and may
  // repeat: "fast-int8-int8" ends in "_fast_int8_int8.mlmodelc". A bare "-int8" leaves an empty
  // name, which finds nothing. `base` is a copy, so renaming its file leaves the shared preset
  // alone.
  if (name.ends_with(int8)) {
    auto base = preset(name.substr(0, name.size() - int8.size()));
    if (base) replaceAll(base->modelFileName, ".mlmodelc", "_int8.mlmodelc");
    return base;
  }
  // Holds the accessors rather than their values, so a preset is built only when asked for.
  static const std::map<std::string, const Nemotron3Config& (*)()> named = {
      {"offline", &offline}, {"low", &low},       {"verylow", &veryLow}, {"ultra", &ultraLow},
      {"fast", &fast},       {"fast24", &fast24}, {"fast32", &fast32},   {"fast128", &fast128},
      {"efficient", &efficient}};
  if (const auto found = named.find(name); found != named.end()) return found->second();
  // Split graphs differ only in chunk length and file name; the rest is fixed in the call below:
  // right context 4, FIFO 40, cache 264 and update period 40.
  static const std::map<std::string, std::pair<std::int64_t, const char*>> split = {
      {"fast32-split", {32, "s32_split"}},
      {"fast32-split-w8a8", {32, "s32_split_w8a8"}},
      {"c128-split", {128, "c128_split"}},
      {"c128-split-w8a8", {128, "c128_split_w8a8"}},
      {"c192-split", {192, "c192_split"}},
      {"c256-split", {256, "c256_split"}}};
  if (const auto found = split.find(name); found != split.end())
    return Nemotron3Config(found->second.first, 0, 4, 40, 264, 40,
                           std::string("Nemotron3Diarizer_") + found->second.second + ".mlmodelc", true);
  return std::nullopt;
}

// Stops at the first rule broken, so the message names one problem even when there are several.
void Nemotron3Config::validate() const {
  require(numSpeakers >= 1, "numSpeakers must be at least 1");
  require(preEncoderDims >= 1, "preEncoderDims must be at least 1");
  require(subsamplingFactor >= 1, "subsamplingFactor must be at least 1");
  require(melFeatures >= 1, "melFeatures must be at least 1");
  require(upsampleFactor >= 1, "upsampleFactor must be at least 1");
  require(chunkLen >= 1, "chunkLen must be at least 1");
  require(chunkLeftContext >= 0 && chunkRightContext >= 0, "chunk contexts must not be negative");
  require(fifoLen >= 0, "fifoLen must not be negative");
  require(spkcacheLen >= 1, "spkcacheLen must be at least 1");
  require(spkcacheUpdatePeriod >= 0, "spkcacheUpdatePeriod must not be negative");
  require(spkcacheSilFramesPerSpk >= 0, "spkcacheSilFramesPerSpk must not be negative");
  // The most frames a compression sees: a full cache plus everything one chunk can pop.
  const auto rows = spkcacheLen + fifoLen + chunkLen + spkcacheSilFramesPerSpk;
  // For the fast preset this is (264 + 40 + 9 + 1) * 8 = 2512, well below the default of 99999.
  // Larger memories or more speakers may need a larger maxIndex.
  require(rows * numSpeakers < maxIndex, "maxIndex must exceed every cache slot index (" +
                                             std::to_string(rows * numSpeakers) + ")");
  // Keeps the name to a single path component, so that it cannot lead out of the folder it is
  // joined to.
  require(!modelFileName.empty() && modelFileName != "." && modelFileName != ".." &&
              modelFileName.find('/') == std::string::npos,
          "modelFileName must be a plain folder name");
  if (splitGraph) {
    // The defaults satisfy this with 8 * 128. The product alone is checked, so other factors of
    // 1024 pass too.
    require(subsamplingFactor * melFeatures == 1024, "a split graph projects 1024 mel values per encoder frame");
    require(preEncoderDims == 512, "a split graph's projection gives 512-wide embeddings");
  }
}

// Expects sizes that passed `validate`, since a negative one would turn into a huge unsigned
// count. A FIFO length of 0 is fine and gives empty arrays. With the fast preset the cache holds
// 264 * 512 floats and the FIFO 40 * 512.
Nemotron3StreamingState::Nemotron3StreamingState(const Nemotron3Config& config)
    : spkcache(std::size_t(config.spkcacheLen * config.preEncoderDims), 0.0f),
      spkcachePreds(std::size_t(config.spkcacheLen * config.numSpeakers), 0.0f),
      fifo(std::size_t(config.fifoLen * config.preEncoderDims), 0.0f),
      fifoPreds(std::size_t(config.fifoLen * config.numSpeakers), 0.0f) {}

}  // namespace sonwick
