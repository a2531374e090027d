// Predicates that decide which hub entries a listing walks into and keeps.
#include "speech/models/ModelHub.h"

namespace sonwick::ModelHub {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view text, std::string_view suffix) {
  // The size check comes first because a suffix longer than the text would wrap the subtraction
  // and make substr throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
// `path` lies inside `name`: it begins with the name followed by "/".
bool liesInside(std::string_view path, std::string_view name) {
  // The strict size comparison keeps the index in range. "a/b" lies inside "a", while "ab" and "a"
  // itself do not.
  return path.size() > name.size() && startsWith(path, name) && path[name.size()] == '/';
}
std::string_view lastComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool isWantedPath(std::string_view path, bool isFolder, const std::vector<std::string>& wanted) {
  for (const auto& w : wanted) {
    if (path == w || liesInside(path, w)) return true;
    // A folder above a wanted path is accepted so that the walk can reach it: "a" passes when
    // "a/b/c.bin" is wanted.
    if (isFolder && liesInside(w, path)) return true;
  }
  return false;
}

bool isRequiredEntry(std::string_view path, bool isFolder, const std::optional<std::string>& subFolder,
                     const std::set<std::string>& required, const std::set<std::string>& extra) {
  std::string_view rel = path;
  // Names are compared relative to the subfolder: with "S", "S/x.json" becomes "x.json". A path
  // outside it keeps its full form.
  if (subFolder && liesInside(path, *subFolder)) rel = path.substr(subFolder->size() + 1);
  for (const auto& name : required) {
    // An empty required name accepts every entry.
    if (name.empty() || rel == name || liesInside(rel, name)) return true;
  }
  // Extra names match exactly. Unlike a required name, one that names a folder does not bring in
  // what lies below it.
  if (extra.count(std::string(rel))) return true;
  if (isFolder) {
    for (const auto& name : required) {
      if (liesInside(name, rel)) return true;
    }
    for (const auto& name : extra) {
      if (liesInside(name, rel)) return true;
    }
  }
  return false;
}

// Required names act here as plain text prefixes of the full path, subfolder included, so "S/E"
// also matches "S/Extra.bin".
bool isModelFileEntry(std::string_view path, bool isFolder, const std::optional<std::string>& subFolder,
                      const std::vector<std::string>& required, bool includeAuxiliary) {
  const bool bundle = endsWith(path, ".mlmodelc") || endsWith(path, ".mlpackage") || contains(path, ".mlmodelc/");
  const bool packaged = contains(path, ".mlpackage/");
  bool prefixed = false, parent = false, exactFolder = false;
  const std::string withSlash = std::string(path) + "/";
  for (const auto& name : required) {
    if (startsWith(path, name)) prefixed = true;
    if (liesInside(name, path)) parent = true;
    if (name == withSlash) exactFolder = true;
  }
  if (!isFolder) {
    if (subFolder) {
      if (!liesInside(path, *subFolder)) return false;
      // Inside a bundle the extension counts for nothing: a .json there still needs a required
      // prefix, whereas a loose .json in the subfolder passes on its own.
      if (bundle || packaged) return required.empty() || prefixed;
      return required.empty() || prefixed || endsWith(path, ".json") || endsWith(path, ".model") ||
             endsWith(path, ".bin");
    }
    if (required.empty() || prefixed || exactFolder) return true;
    return includeAuxiliary && (endsWith(path, ".json") || endsWith(path, ".txt"));
  }
  if (subFolder) {
    if ((bundle || packaged) && !required.empty()) {
      for (const auto& name : required) {
        // The added slash lets the folder "S/E.mlmodelc" match a required "S/E.mlmodelc/", which
        // is longer than the bare path.
        if (startsWith(withSlash, name)) return true;
      }
      return parent;
    }
    return path == *subFolder || liesInside(path, *subFolder) || prefixed || parent;
  }
  return required.empty() || prefixed || parent;
}

std::set<std::string> filesOutsideBundles(const std::set<std::string>& names, const std::set<std::string>& excluded) {
  std::set<std::string> out;
  for (const auto& name : names) {
    if (endsWith(name, ".mlmodelc") || endsWith(name, ".mlpackage")) continue;
    // Exclusion looks at the last component alone, so excluding "config.json" also drops
    // "a/config.json".
    if (excluded.count(std::string(lastComponent(name)))) continue;
    out.insert(name);
  }
  return out;
}

std::set<std::string> topLevelNames(const std::set<std::string>& names) {
  std::set<std::string> out;
  for (const auto& name : names) {
    if (name.find('/') == std::string::npos) out.insert(name);
  }
  return out;
}

}  // namespace sonwick::ModelHub
