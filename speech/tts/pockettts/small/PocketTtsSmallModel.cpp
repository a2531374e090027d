/*
 * Maps each pack of the small model family to its fixed strings and turns caller input back into a
 * pack. The raw value is the base: the English repository folders are built from it, and name
 * lookup tries it before the short aliases.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text/Unicode.h"

namespace sonwick::PocketTtsSmallModelInfo {

namespace {
using Model = PocketTtsSmallModel;
}

// The views point at string literals, so they stay valid for the whole run. A value outside the
// enumerators yields an empty view.
std::string_view rawValue(Model model) {
  switch (model) {
    case Model::english18m: return "english_18m_2026-10";
    case Model::english18mRefl: return "english_18m_refl_2026-10";
    case Model::english7m: return "english_7m_2026-10";
    case Model::english7mRefl: return "english_7m_refl_2026-10";
    case Model::english2m: return "english_2m_2026-10";
    case Model::english2mRefl: return "english_2m_refl_2026-10";
    case Model::zevizi31m: return "zevizi-31m-en";
  }
  return {};
}

std::optional<Model> fromRawValue(std::string_view raw) {
  for (const Model model : allPocketTtsSmallModels) {
    if (rawValue(model) == raw) return model;
  }
  return std::nullopt;
}

std::optional<Model> fromName(std::string_view name) {
  std::string lowered = quillory::text::toLower(name);
  if (const auto model = fromRawValue(lowered)) return model;
  // The raw value is tried first because the English ones contain underscores that this step would
  // destroy. "7M_Refl" becomes "7m_refl", then "7m-refl", and matches an alias.
  std::replace(lowered.begin(), lowered.end(), '_', '-');
  static const std::vector<std::pair<std::string_view, Model>> aliases = {
      {"18m", Model::english18m},          {"english-18m", Model::english18m},
      {"18m-refl", Model::english18mRefl}, {"english-18m-refl", Model::english18mRefl},
      {"7m", Model::english7m},            {"english-7m", Model::english7m},
      {"7m-refl", Model::english7mRefl},   {"english-7m-refl", Model::english7mRefl},
      {"2m", Model::english2m},            {"english-2m", Model::english2m},
      {"2m-refl", Model::english2mRefl},   {"english-2m-refl", Model::english2mRefl},
      {"zevizi", Model::zevizi31m},        {"zevizi-31m", Model::zevizi31m},
      {"zevizi31m", Model::zevizi31m},     {"zevizi-31m-en", Model::zevizi31m}};
  for (const auto& [alias, model] : aliases) {
    if (alias == lowered) return model;
  }
  return std::nullopt;
}

// The English packs share the "v4" folder, as in "v4/english_7m_2026-10"; zevizi has a folder of
// its own.
std::string repoSubdirectory(Model model) {
  if (model == Model::zevizi31m) return "zevizi/zevizi-31m-en";
  return "v4/" + std::string(rawValue(model));
}

std::string_view defaultVoice(Model model) { return model == Model::zevizi31m ? "default" : "alba"; }

}  // namespace sonwick::PocketTtsSmallModelInfo
