/*
 * Maps each streaming model variant to its names, repository and engine settings, and builds the
 * matching recogniser. One constant table holds the data, the accessors read the row selected by
 * the variant's value, and lookup by raw name scans the list of variants. Engine creation branches
 * on the family first, then uses whether unified frames are present to tell streaming from batch.
 * A new variant therefore needs a row at its own index, an entry in the list and both array sizes
 * raised.
 */
#include "speech/streaming/catalog/StreamingModelVariant.h"

#include <array>
#include <cstdint>
#include <utility>

#include "speech/streaming/eou/StreamingEouAsrManager.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedAsrManager.h"

namespace sonwick {

namespace {

using V = StreamingModelVariant;
using Family = V::EngineFamily;

// The optional fields depend on the family: an EOU row sets its chunk size, a Nemotron row sets
// its own, and a unified streaming row sets the frame pair. The two frame numbers add up to the
// advertised latency at 80 ms per frame: 13 + 13 gives 2080 ms and 7 + 1 gives 640 ms.
struct Row {
  std::string_view rawValue;
  std::string_view displayName;
  Repo repo;
  Family family;
  std::optional<StreamingChunkSize> eouChunkSize;
  std::optional<NemotronChunkSize> nemotronChunkSize;
  // Chunk and look-ahead frames of a unified streaming variant.
  std::optional<std::pair<std::int64_t, std::int64_t>> unifiedFrames;
};

// Indexed by the variant's case.
const std::array<Row, 11> kRows{{
    {"parakeet-eou-160ms", "Parakeet EOU 120M (160ms)", Repo::parakeetEou160, Family::parakeetEou,
     StreamingChunkSize::ms160, std::nullopt, std::nullopt},
    {"parakeet-eou-320ms", "Parakeet EOU 120M (320ms)", Repo::parakeetEou320, Family::parakeetEou,
     StreamingChunkSize::ms320, std::nullopt, std::nullopt},
    {"parakeet-eou-1280ms", "Parakeet EOU 120M (1280ms)", Repo::parakeetEou1280, Family::parakeetEou,
     StreamingChunkSize::ms1280, std::nullopt, std::nullopt},
    {"nemotron-2240ms", "Nemotron 0.6B (2240ms)", Repo::nemotronStreaming2240, Family::nemotron, std::nullopt,
     NemotronChunkSize::ms2240, std::nullopt},
    {"nemotron-1120ms", "Nemotron 0.6B (1120ms)", Repo::nemotronStreaming1120, Family::nemotron, std::nullopt,
     NemotronChunkSize::ms1120, std::nullopt},
    {"nemotron-560ms", "Nemotron 0.6B (560ms)", Repo::nemotronStreaming560, Family::nemotron, std::nullopt,
     NemotronChunkSize::ms560, std::nullopt},
    {"parakeet-unified-2080ms", "Parakeet Unified 0.6B (2080ms)", Repo::parakeetUnified, Family::parakeetUnified,
     std::nullopt, std::nullopt, std::pair{13, 13}},
    {"parakeet-unified-1120ms", "Parakeet Unified 0.6B (1120ms)", Repo::parakeetUnified, Family::parakeetUnified,
     std::nullopt, std::nullopt, std::pair{7, 7}},
    {"parakeet-unified-320ms", "Parakeet Unified 0.6B (320ms)", Repo::parakeetUnified, Family::parakeetUnified,
     std::nullopt, std::nullopt, std::pair{2, 2}},
    {"parakeet-unified-640ms", "Parakeet Unified 0.6B (640ms)", Repo::parakeetUnified, Family::parakeetUnified,
     std::nullopt, std::nullopt, std::pair{7, 1}},
    {"parakeet-unified-offline-15s", "Parakeet Unified 0.6B (offline 15s batch)", Repo::parakeetUnified,
     Family::parakeetUnified, std::nullopt, std::nullopt, std::nullopt},
}};

// Drives both enumeration and lookup by raw name, so a variant left out here cannot be found by
// name even when its row exists.
constexpr std::array<V, 11> kAll{V::parakeetEou160ms,      V::parakeetEou320ms,      V::parakeetEou1280ms,
                                 V::nemotron2240ms,        V::nemotron1120ms,        V::nemotron560ms,
                                 V::parakeetUnified2080ms, V::parakeetUnified1120ms, V::parakeetUnified320ms,
                                 V::parakeetUnified640ms,  V::parakeetUnifiedOffline15s};

// The index is not range-checked, so the variant's value must lie between 0 and 10 and the rows
// must stay in the order of those values.
const Row& row(V variant) { return kRows[static_cast<std::size_t>(variant.value())]; }

// The batch mode windows like the 2080 ms variant.
constexpr std::int64_t kOfflineChunkFrames = 13;
constexpr std::int64_t kOfflineRightFrames = 13;

}  // namespace

// The span refers to an array with static storage, so callers may keep it.
std::span<const StreamingModelVariant> StreamingModelVariant::allCases() { return kAll; }

// The comparison is exact and case-sensitive; an unknown name gives an empty result rather than an
// error.
std::optional<StreamingModelVariant> StreamingModelVariant::fromRawValue(std::string_view raw) {
  for (const auto variant : kAll) {
    if (row(variant).rawValue == raw) return variant;
  }
  return std::nullopt;
}

std::string_view StreamingModelVariant::rawValue() const { return row(*this).rawValue; }
std::string_view StreamingModelVariant::displayName() const { return row(*this).displayName; }
// The unified variants all share one repository, so a repository alone does not identify a
// variant.
Repo StreamingModelVariant::repo() const { return row(*this).repo; }
StreamingModelVariant::EngineFamily StreamingModelVariant::engineFamily() const { return row(*this).family; }
std::optional<StreamingChunkSize> StreamingModelVariant::eouChunkSize() const { return row(*this).eouChunkSize; }
std::optional<NemotronChunkSize> StreamingModelVariant::nemotronChunkSize() const {
  return row(*this).nemotronChunkSize;
}

// Empty for the EOU and Nemotron rows and also for the offline unified row, which is what
// createManager relies on to pick the batch engine.
std::optional<UnifiedConfig> StreamingModelVariant::unifiedConfig() const {
  const auto& frames = row(*this).unifiedFrames;
  if (!frames) return std::nullopt;
  return UnifiedConfig::english(frames->first, frames->second);
}

std::unique_ptr<StreamingAsrManager> StreamingModelVariant::createManager(
    std::optional<quillory::ml::ModelConfiguration> configuration) const {
  // The engines have defaults of their own; the catalogue always hands over a configuration.
  const quillory::ml::ModelConfiguration mlConfiguration = configuration.value_or(quillory::ml::ModelConfiguration{});
  switch (engineFamily()) {
    case Family::parakeetEou: {
      StreamingEouConfig config;
      // Dereferenced without a test because every row of this family sets the field; a new EOU row
      // must do the same. The Nemotron branch depends on its own column in the same way.
      config.chunkSize = *eouChunkSize();
      config.eouDebounceMs = 1280;
      config.debugFeatures = false;
      config.configuration = mlConfiguration;
      return std::make_unique<StreamingEouAsrManager>(config);
    }
    case Family::nemotron:
      return std::make_unique<StreamingNemotronAsrManager>(mlConfiguration, *nemotronChunkSize());
    case Family::parakeetUnified:
      // Leaves the switch because this family has two engines, chosen below by whether the variant
      // has streaming frames.
      break;
  }
  if (const auto config = unifiedConfig()) {
    return std::make_unique<StreamingUnifiedAsrManager>(*config, UnifiedEncoderPrecision::int8, mlConfiguration);
  }
  // Reached only by the offline variant, whose row has no frames, so the window comes from the
  // constants above.
  return std::make_unique<UnifiedAsrManager>(UnifiedConfig::english(kOfflineChunkFrames, kOfflineRightFrames),
                                             UnifiedEncoderPrecision::int8, mlConfiguration);
}

std::string_view rawValue(StreamingModelVariant::EngineFamily family) {
  switch (family) {
    case Family::parakeetEou: return "parakeet-eou";
    case Family::nemotron: return "nemotron";
    case Family::parakeetUnified: break;
  }
  // The unified name is returned after the switch, so every path returns a value.
  return "parakeet-unified";
}

// Inverts rawValue by trying each family in turn, which keeps the spellings in one place. A new
// family must be added to this list as well, or its name will not be recognised.
std::optional<StreamingModelVariant::EngineFamily> streamingEngineFamily(std::string_view raw) {
  for (const auto family : {Family::parakeetEou, Family::nemotron, Family::parakeetUnified}) {
    if (rawValue(family) == raw) return family;
  }
  return std::nullopt;
}

}  // namespace sonwick
