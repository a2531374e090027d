#include "speech/tts/pockettts/PocketTtsPackFiles.h"

#include <algorithm>

namespace sonwick {

std::vector<std::string_view> pathComponents(std::string_view path) {
  std::vector<std::string_view> components;
  for (std::size_t start = 0; start <= path.size();) {
    const auto slash = std::min(path.find('/', start), path.size());
    if (slash > start) components.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return components;
}

bool shouldSkipPackFile(std::string_view path, const std::set<std::string>& required) {
  const auto components = pathComponents(path);
  if (!components.empty() && (components.back() == ".DS_Store" || components.back() == "verify.wav")) return true;
  if (path.ends_with(".mlpackage") || path.find(".mlpackage/") != std::string_view::npos) return true;
  for (std::string_view component : components) {
    if (!component.ends_with(".mlmodelc")) continue;
    if (!required.contains(std::string(component))) return true;
    break;  // the first compiled model decides
  }
  for (std::string_view component : components) {
    if (component == "constants") return true;
  }
  return false;
}

}  // namespace sonwick
