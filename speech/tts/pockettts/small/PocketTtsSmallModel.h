#pragma once
// The catalogue of the small PocketTTS packs: where each lies in the model repository, the voice
// it speaks by default and the names a caller may use for it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sonwick {

enum class PocketTtsSmallModel {
  english18m,
  english18mRefl,
  english7m,
  english7mRefl,
  english2m,
  english2mRefl,
  zevizi31m,
};

inline constexpr std::array<PocketTtsSmallModel, 7> allPocketTtsSmallModels = {
    PocketTtsSmallModel::english18m, PocketTtsSmallModel::english18mRefl, PocketTtsSmallModel::english7m,
    PocketTtsSmallModel::english7mRefl, PocketTtsSmallModel::english2m, PocketTtsSmallModel::english2mRefl,
    PocketTtsSmallModel::zevizi31m};

namespace PocketTtsSmallModelInfo {
std::string_view rawValue(PocketTtsSmallModel model);
std::optional<PocketTtsSmallModel> fromRawValue(std::string_view raw);
// Lower-cased; a raw value, else with "_" as "-" one of the short names ("7m", "english-7m-refl",
// "zevizi", ...).
std::optional<PocketTtsSmallModel> fromName(std::string_view name);
std::string repoSubdirectory(PocketTtsSmallModel model);
std::string_view defaultVoice(PocketTtsSmallModel model);
}  // namespace PocketTtsSmallModelInfo

}  // namespace sonwick
