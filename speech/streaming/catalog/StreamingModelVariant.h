#pragma once
// The streaming model variants: three end-of-utterance chunk sizes, three Nemotron chunk sizes,
// four unified streaming latencies and the unified 15 s batch mode. A variant knows its name, its
// model repository, its engine family and what its engine is built with; `createManager` makes
// that engine, nothing loaded yet. No other code makes streaming engines.
//
// Threading: plain values, free to copy between threads. Every `createManager` call makes a new
// engine that shares nothing with any other.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ml/Model.h"
#include "speech/models/Repo.h"
#include "speech/streaming/StreamingAsrManager.h"
#include "speech/streaming/eou/StreamingChunkSize.h"
#include "speech/streaming/nemotron/NemotronChunkSize.h"
#include "speech/streaming/unified/UnifiedConfig.h"

namespace sonwick {

class StreamingModelVariant {
 public:
  enum Case {
    parakeetEou160ms,
    parakeetEou320ms,
    parakeetEou1280ms,
    nemotron2240ms,
    nemotron1120ms,
    nemotron560ms,
    parakeetUnified2080ms,
    parakeetUnified1120ms,
    parakeetUnified320ms,
    parakeetUnified640ms,
    parakeetUnifiedOffline15s,
  };
  enum class EngineFamily { parakeetEou, nemotron, parakeetUnified };

  constexpr StreamingModelVariant(Case value) : value_(value) {}

  // Every variant, in the order of `Case`.
  static std::span<const StreamingModelVariant> allCases();
  // Exactly one of the raw values ("parakeet-eou-160ms", "nemotron-560ms"...), case-sensitive.
  static std::optional<StreamingModelVariant> fromRawValue(std::string_view raw);

  Case value() const { return value_; }
  std::string_view rawValue() const;
  // Fixed text of the catalogue ("Parakeet EOU 120M (160ms)"), not the engine's own name.
  std::string_view displayName() const;
  Repo repo() const;
  EngineFamily engineFamily() const;
  // The engine parameters; each is present only for the variants of its family (none of them
  // for the 15 s batch mode).
  std::optional<StreamingChunkSize> eouChunkSize() const;
  std::optional<NemotronChunkSize> nemotronChunkSize() const;
  std::optional<UnifiedConfig> unifiedConfig() const;

  // A new engine of the variant, not loaded. The engine gets `configuration`, or a plain default
  // one when none is given.
  std::unique_ptr<StreamingAsrManager> createManager(
      std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt) const;

  bool operator==(const StreamingModelVariant&) const = default;

 private:
  Case value_;
};

// "parakeet-eou", "nemotron", "parakeet-unified".
std::string_view rawValue(StreamingModelVariant::EngineFamily family);
std::optional<StreamingModelVariant::EngineFamily> streamingEngineFamily(std::string_view raw);

}  // namespace sonwick

template <>
struct std::hash<sonwick::StreamingModelVariant> {
  std::size_t operator()(const sonwick::StreamingModelVariant& variant) const noexcept {
    return std::hash<std::string_view>()(variant.rawValue());
  }
};
