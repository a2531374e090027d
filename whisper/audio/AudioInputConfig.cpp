/*
 * Converts the channel choice to and from JSON as an object whose key names the case and whose
 * value holds the choice under "_0". Reading checks each part's shape and throws DecodeError on a
 * mismatch; other keys are ignored.
 */
#include "whisper/audio/AudioInputConfig.h"

#include "platform/json/Json.h"

namespace murmel {

using quillory::json::DecodeError;

nlohmann::json toJson(const ChannelMode& mode) {
  if (const auto* specific = std::get_if<SpecificChannel>(&mode)) {
    return {{"specificChannel", {{"_0", specific->index}}}};
  }
  const auto& sum = std::get<SumChannels>(mode);
  nlohmann::json payload = nlohmann::json::object();
  // An absent list writes an empty payload and an empty list writes "_0": [], so the two stay
  // distinct through a round trip.
  if (sum.channels) payload["_0"] = *sum.channels;
  return {{"sumChannels", payload}};
}

ChannelMode channelModeFromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw DecodeError("ChannelMode is not an object");
  const bool specific = j.contains("specificChannel"), sum = j.contains("sumChannels");
  if (specific == sum) throw DecodeError("ChannelMode: Invalid number of keys found, expected one.");
  const auto& payload = j.at(specific ? "specificChannel" : "sumChannels");
  if (!payload.is_object()) throw DecodeError("ChannelMode: the case value is not an object");
  if (specific) {
    if (!payload.contains("_0") || !payload["_0"].is_number_integer()) throw DecodeError("specificChannel: \"_0\" is not an integer");
    return SpecificChannel{payload["_0"].get<int>()};
  }
  // Unlike specificChannel, this case accepts a missing or null "_0", which reads back as an
  // absent list.
  if (!payload.contains("_0") || payload["_0"].is_null()) return SumChannels{};
  if (!payload["_0"].is_array()) throw DecodeError("sumChannels: \"_0\" is not an array");
  std::vector<int> channels;
  for (const auto& c : payload["_0"]) {
    if (!c.is_number_integer()) throw DecodeError("sumChannels: a channel is not an integer");
    channels.push_back(c.get<int>());
  }
  return SumChannels{channels};
}

}  // namespace murmel
