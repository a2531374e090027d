/*
 * Maps each model version to the fixed facts the rest of the pipeline needs, such as its blank
 * token, layer count, encoder width and repository, and works back from a folder path to a
 * version. The lookups are pure functions of the enum value and share no state. Several of them
 * end in a fallback that suits the v3 family, so a new version silently takes those values unless
 * it gets its own case.
 */
#include "speech/asr/parakeet/AsrModelVersion.h"

#include <array>
#include <utility>

#include "platform/text/Unicode.h"

namespace sonwick {

bool asrModelVersion::isV3Family(AsrModelVersion v) {
  switch (v) {
    case AsrModelVersion::v3:
    case AsrModelVersion::redux:
    case AsrModelVersion::ultra:
    case AsrModelVersion::zevizi2:
    case AsrModelVersion::zevizi25:
    case AsrModelVersion::ziza3:
    case AsrModelVersion::ziza3Clean: return true;
    default: return false;
  }
}

int asrModelVersion::decoderLayers(AsrModelVersion v) { return v == AsrModelVersion::tdtCtc110m ? 1 : 2; }

// The blank ID sits just past the ordinary tokens, so it is also their count: for v2 the tokens
// are 0 to 1023 and the blank is 1024. AsrModels::loadLocal relies on this when it checks a
// vocabulary.
int asrModelVersion::blankId(AsrModelVersion v) {
  if (v == AsrModelVersion::v2 || v == AsrModelVersion::tdtCtc110m) return 1024;
  if (v == AsrModelVersion::tdtJa) return 3072;
  return 8192;
}

int asrModelVersion::encoderHiddenSize(AsrModelVersion v) { return v == AsrModelVersion::tdtCtc110m ? 512 : 1024; }

bool asrModelVersion::hasFusedEncoder(AsrModelVersion v) { return v == AsrModelVersion::tdtCtc110m; }

std::string_view asrModelVersion::name(AsrModelVersion v) {
  switch (v) {
    case AsrModelVersion::v2: return "v2";
    case AsrModelVersion::v3: return "v3";
    case AsrModelVersion::redux: return "redux";
    case AsrModelVersion::ultra: return "ultra";
    case AsrModelVersion::zevizi2: return "zevizi2";
    case AsrModelVersion::zevizi25: return "zevizi25";
    case AsrModelVersion::ziza3: return "ziza3";
    case AsrModelVersion::ziza3Clean: return "ziza3Clean";
    case AsrModelVersion::tdtCtc110m: return "tdtCtc110m";
    case AsrModelVersion::tdtJa: return "tdtJa";
  }
  // Reached only for a value outside the enumerators, since each of them returns above.
  return "";
}

Repo asrModelVersion::repo(AsrModelVersion v) {
  switch (v) {
    case AsrModelVersion::v2: return Repo::parakeetV2;
    case AsrModelVersion::v3: return Repo::parakeetV3;
    case AsrModelVersion::redux: return Repo::parakeetRedux;
    case AsrModelVersion::ultra: return Repo::parakeetUltra;
    case AsrModelVersion::zevizi2: return Repo::zevizi2;
    case AsrModelVersion::zevizi25: return Repo::zevizi25;
    case AsrModelVersion::ziza3: return Repo::ziza3;
    case AsrModelVersion::ziza3Clean: return Repo::ziza3Clean;
    case AsrModelVersion::tdtCtc110m: return Repo::parakeetTdtCtc110m;
    case AsrModelVersion::tdtJa: return Repo::parakeetJa;
  }
  return Repo::parakeetV3;
}

// Table order matters to the substring pass. "ziza-3.0" is contained in "ziza-3.0-clean", so the
// clean entry must stand first or its paths would be taken for ziza3.
std::optional<AsrModelVersion> asrModelVersion::inferred(const std::filesystem::path& folder) {
  static const std::array<std::pair<AsrModelVersion, std::string_view>, 10> candidates{{
      {AsrModelVersion::tdtCtc110m, "parakeet-tdt-ctc-110m"},
      {AsrModelVersion::v2, "parakeet-tdt-0.6b-v2"},
      {AsrModelVersion::v3, "parakeet-tdt-0.6b-v3"},
      {AsrModelVersion::redux, "parakeet-redux"},
      {AsrModelVersion::ultra, "parakeet-ultra"},
      {AsrModelVersion::zevizi25, "vazuva-2.5"},
      {AsrModelVersion::zevizi2, "rezize-2"},
      {AsrModelVersion::ziza3Clean, "ziza-3.0-clean"},
      {AsrModelVersion::ziza3, "ziza-3.0"},
      {AsrModelVersion::tdtJa, "parakeet-ja"},
  }};
  std::filesystem::path trimmed = folder;
  // A path with a trailing separator, such as "models/parakeet-ja/", has an empty filename;
  // parent_path then drops the separator and leaves "parakeet-ja" as the last component.
  if (!trimmed.has_filename()) trimmed = trimmed.parent_path();
  const std::string last = quillory::text::toLower(trimmed.filename().string());
  const std::string full = quillory::text::toLower(folder.string());
  // The exact pass runs over the whole table first, so the last component beats a parent folder:
  // "parakeet-redux/parakeet-ja" gives tdtJa, though the substring pass would meet redux first.
  for (const auto& [version, key] : candidates) {
    if (last == key) return version;
  }
  for (const auto& [version, key] : candidates) {
    if (full.find(key) != std::string::npos) return version;
  }
  return std::nullopt;
}

}  // namespace sonwick
