#pragma once
// How a file with several channels becomes one: one chosen channel, or a sum of channels
// rescaled to the loudest one's peak.
#include <optional>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace murmel {

struct SpecificChannel {
  int index = 0;
  bool operator==(const SpecificChannel&) const = default;
};
struct SumChannels {
  std::optional<std::vector<int>> channels;  // absent or empty: all
  bool operator==(const SumChannels&) const = default;
};
using ChannelMode = std::variant<SpecificChannel, SumChannels>;

struct AudioInputConfig {
  ChannelMode channelMode = SumChannels{};
  bool operator==(const AudioInputConfig&) const = default;
};

// {"specificChannel": {"_0": 1}} / {"sumChannels": {"_0": [0, 1]}} / {"sumChannels": {}}.
nlohmann::json toJson(const ChannelMode& mode);
// Throws quillory::json::DecodeError ("Invalid number of keys found, expected one." when the
// object names no case or both).
ChannelMode channelModeFromJson(const nlohmann::json& json);

}  // namespace murmel
