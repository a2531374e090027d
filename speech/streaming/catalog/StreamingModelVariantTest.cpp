// The variant catalogue as one table: order, raw values, names, repositories, families, which
// engine parameters each variant has, and the engine createManager makes with its configuration.
#include "speech/streaming/catalog/StreamingModelVariant.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <unordered_set>

#include "speech/streaming/eou/StreamingEouAsrManager.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedAsrManager.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using V = StreamingModelVariant;
using Family = V::EngineFamily;
using Frames = std::optional<std::pair<std::int64_t, std::int64_t>>;

// One row of the catalogue: what a variant must report about itself and which engine it must lead
// to. An empty optional means that the variant has no such parameter, and the test checks that
// absence as well.
struct Expected {
  V variant;
  std::string_view raw, display;
  Repo repo;
  Family family;
  std::optional<StreamingChunkSize> eou;
  std::optional<NemotronChunkSize> nemotron;
  Frames unified;           // the variant's own unified configuration
  // std::type_info cannot be copied, so the row holds a reference. The objects that typeid yields
  // live until the program ends, so it cannot dangle.
  const std::type_info& engine;
  // Differs from `unified` in the last row alone: the batch variant reports no configuration of
  // its own, yet its engine is built with the pair 13, 13.
  Frames engineFrames;      // the unified configuration the engine is built with
};

// The rows stand in the order of `Case`, because the test pairs them with `allCases()` by index.
// In the streaming unified rows the pair adds up to the latency in steps of 80 ms: 13 + 13 gives
// 2080, 7 + 7 gives 1120, 2 + 2 gives 320 and 7 + 1 gives 640.
const Expected kTable[] = {
    {V::parakeetEou160ms, "parakeet-eou-160ms", "Parakeet EOU 120M (160ms)", Repo::parakeetEou160, Family::parakeetEou,
     StreamingChunkSize::ms160, {}, {}, typeid(StreamingEouAsrManager), {}},
    {V::parakeetEou320ms, "parakeet-eou-320ms", "Parakeet EOU 120M (320ms)", Repo::parakeetEou320, Family::parakeetEou,
     StreamingChunkSize::ms320, {}, {}, typeid(StreamingEouAsrManager), {}},
    {V::parakeetEou1280ms, "parakeet-eou-1280ms", "Parakeet EOU 120M (1280ms)", Repo::parakeetEou1280,
     Family::parakeetEou, StreamingChunkSize::ms1280, {}, {}, typeid(StreamingEouAsrManager), {}},
    {V::nemotron2240ms, "nemotron-2240ms", "Nemotron 0.6B (2240ms)", Repo::nemotronStreaming2240, Family::nemotron,
     {}, NemotronChunkSize::ms2240, {}, typeid(StreamingNemotronAsrManager), {}},
    {V::nemotron1120ms, "nemotron-1120ms", "Nemotron 0.6B (1120ms)", Repo::nemotronStreaming1120, Family::nemotron,
     {}, NemotronChunkSize::ms1120, {}, typeid(StreamingNemotronAsrManager), {}},
    {V::nemotron560ms, "nemotron-560ms", "Nemotron 0.6B (560ms)", Repo::nemotronStreaming560, Family::nemotron, {},
     NemotronChunkSize::ms560, {}, typeid(StreamingNemotronAsrManager), {}},
    {V::parakeetUnified2080ms, "parakeet-unified-2080ms", "Parakeet Unified 0.6B (2080ms)", Repo::parakeetUnified,
     Family::parakeetUnified, {}, {}, std::pair{13, 13}, typeid(StreamingUnifiedAsrManager), std::pair{13, 13}},
    {V::parakeetUnified1120ms, "parakeet-unified-1120ms", "Parakeet Unified 0.6B (1120ms)", Repo::parakeetUnified,
     Family::parakeetUnified, {}, {}, std::pair{7, 7}, typeid(StreamingUnifiedAsrManager), std::pair{7, 7}},
    {V::parakeetUnified320ms, "parakeet-unified-320ms", "Parakeet Unified 0.6B (320ms)", Repo::parakeetUnified,
     Family::parakeetUnified, {}, {}, std::pair{2, 2}, typeid(StreamingUnifiedAsrManager), std::pair{2, 2}},
    {V::parakeetUnified640ms, "parakeet-unified-640ms", "Parakeet Unified 0.6B (640ms)", Repo::parakeetUnified,
     Family::parakeetUnified, {}, {}, std::pair{7, 1}, typeid(StreamingUnifiedAsrManager), std::pair{7, 1}},
    {V::parakeetUnifiedOffline15s, "parakeet-unified-offline-15s", "Parakeet Unified 0.6B (offline 15s batch)",
     Repo::parakeetUnified, Family::parakeetUnified, {}, {}, {}, typeid(UnifiedAsrManager), std::pair{13, 13}},
};

// What the engine was built with: its model configuration and, for the unified engines, their
// window configuration.
struct Built {
  ml::ModelConfiguration configuration;
  std::optional<UnifiedConfig> unified;
};
// Finds the concrete engine by trying one class after another, since the configuration getters are
// read from the concrete classes. The int8 precision of the unified engines is checked here on the
// way.
Built built(StreamingAsrManager& engine) {
  if (auto* eou = dynamic_cast<StreamingEouAsrManager*>(&engine)) return {eou->configuration(), std::nullopt};
  if (auto* nemotron = dynamic_cast<StreamingNemotronAsrManager*>(&engine)) {
    return {nemotron->mlConfiguration(), std::nullopt};
  }
  if (auto* streaming = dynamic_cast<StreamingUnifiedAsrManager*>(&engine)) {
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns `Built`.
    EXPECT_EQ(streaming->encoderPrecision(), UnifiedEncoderPrecision::int8);
    return {streaming->mlConfiguration(), streaming->config()};
  }
  // The last candidate is cast as a reference, so an engine of some other class throws
  // std::bad_cast and fails the test instead of giving a null pointer to read through.
  auto& offline = dynamic_cast<UnifiedAsrManager&>(engine);
  EXPECT_EQ(offline.encoderPrecision(), UnifiedEncoderPrecision::int8);
  return {offline.mlConfiguration(), offline.config()};
}

TEST(StreamingModelVariant, CatalogueTable) {
  // Fatal on purpose: the loop indexes both lists with the same `i`, and a shorter catalogue would
  // be read past its end.
  ASSERT_EQ(V::allCases().size(), std::size(kTable));
  std::unordered_set<V> distinct;
  for (std::size_t i = 0; i < std::size(kTable); ++i) {
    const Expected& e = kTable[i];
    const V v = V::allCases()[i];
    SCOPED_TRACE(std::string(e.raw));
    EXPECT_EQ(v, e.variant);  // declaration order, the 320 ms unified case before the 640 ms one
    EXPECT_EQ(v.rawValue(), e.raw);
    // Together with the line before, this proves the round trip from variant to text and back.
    EXPECT_EQ(V::fromRawValue(e.raw), v);
    EXPECT_EQ(v.displayName(), e.display);
    EXPECT_EQ(v.repo(), e.repo);
    EXPECT_EQ(v.engineFamily(), e.family);
    EXPECT_EQ(v.eouChunkSize(), e.eou);
    EXPECT_EQ(v.nemotronChunkSize(), e.nemotron);
    const auto unified = v.unifiedConfig();
    // Must stop the test on a mismatch, as the block below reads `e.unified` after testing only
    // `unified`.
    ASSERT_EQ(unified.has_value(), e.unified.has_value());
    if (unified) {
      EXPECT_EQ(*unified, UnifiedConfig::english(e.unified->first, e.unified->second));
      EXPECT_EQ(unified->latencyMs(), (e.unified->first + e.unified->second) * 80);
    }
    // Goes through the std::hash specialisation, which hashes the raw value, while equality
    // compares the case.
    distinct.insert(v);

    // Without a configuration the engine still gets one: the plain default, not its own.
    const auto plain = v.createManager();
    ASSERT_TRUE(plain);
    // typeid gives the dynamic type when it is applied to a reference to a polymorphic object, so
    // this compares the engine's real class and not the interface.
    const StreamingAsrManager& engine = *plain;
    EXPECT_EQ(typeid(engine), e.engine);
    Built b = built(*plain);
    EXPECT_EQ(b.configuration.computeUnits, ml::ComputeUnits::all);
    EXPECT_FALSE(b.configuration.allowLowPrecisionAccumulationOnGPU);
    // The engine's configuration is compared with `engineFrames`, not with `e.unified`, so that
    // the batch row is checked too.
    ASSERT_EQ(b.unified.has_value(), e.engineFrames.has_value());
    if (b.unified) {
      EXPECT_EQ(*b.unified, UnifiedConfig::english(e.engineFrames->first, e.engineFrames->second));
    }
    // The cast gives null for the other families, which skips the block. The debounce and the
    // debug flag are not set by the variant's chunk size, so they are pinned here separately.
    if (auto* eou = dynamic_cast<StreamingEouAsrManager*>(plain.get())) {
      EXPECT_EQ(eou->chunkSize(), e.eou);
      EXPECT_EQ(eou->eouDebounceMs(), 1280);
      EXPECT_FALSE(eou->debugFeatures());
    }
    if (auto* nemotron = dynamic_cast<StreamingNemotronAsrManager*>(plain.get())) {
      EXPECT_EQ(nemotron->requestedChunkSize(), e.nemotron);
    }
    // A given configuration is handed over as it is, to a new engine each call.
    ml::ModelConfiguration cpu;
    // Differs from the `all` checked above, so an engine that ignored the argument would be
    // noticed.
    cpu.computeUnits = ml::ComputeUnits::cpuOnly;
    cpu.intraOpThreads = 2;
    const auto given = v.createManager(cpu);
    // `plain` is still alive here, so two different addresses really mean two engines. Had it been
    // freed, the allocator could have handed out the same address again.
    EXPECT_NE(given.get(), plain.get());
    b = built(*given);
    EXPECT_EQ(b.configuration.computeUnits, ml::ComputeUnits::cpuOnly);
    EXPECT_EQ(b.configuration.intraOpThreads, 2);
  }
  // The set merges equal variants, so all 11 rows must be distinct for the sizes to agree.
  EXPECT_EQ(distinct.size(), std::size(kTable));
}

TEST(StreamingModelVariant, RawValuesParseExactly) {
  // Near misses: other letter case, a missing "ms", the empty text, a space at either end, and
  // family names where a variant is wanted.
  for (const std::string_view raw : {"Nemotron-560ms", "NEMOTRON-560MS", "nemotron-560", "parakeet-eou-160", "",
                                     " nemotron-560ms", "nemotron-560ms ", "parakeet-unified", "nemotron"}) {
    // The quotes make a leading or trailing space visible in the failure message.
    EXPECT_EQ(V::fromRawValue(raw), std::nullopt) << "'" << raw << "'";
  }
  EXPECT_EQ(V::fromRawValue("nemotron-560ms"), V::nemotron560ms);

  for (const Family f : {Family::parakeetEou, Family::nemotron, Family::parakeetUnified}) {
    EXPECT_EQ(streamingEngineFamily(rawValue(f)), f);
  }
  // The same text is rejected by `fromRawValue` above: families and variants are separate sets of
  // names.
  EXPECT_EQ(streamingEngineFamily("parakeet-unified"), Family::parakeetUnified);
  // A variant's raw value must not pass for its family, even though it begins with the family's
  // name.
  for (const std::string_view raw : {"parakeet-unified-offline-15s", "Nemotron", "parakeet_eou", ""}) {
    EXPECT_EQ(streamingEngineFamily(raw), std::nullopt) << "'" << raw << "'";
  }
}

}  // namespace
}  // namespace sonwick
