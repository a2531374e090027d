#include "app/updater/ArchiveTree.h"

namespace quillory {

namespace fs = std::filesystem;

namespace {

// As many links as the system follows in one path before it gives up.
constexpr int kMaxLinks = 40;

fs::path joined(const std::vector<std::string>& parts) {
  fs::path path;
  for (const std::string& part : parts) path /= part;
  return path;
}

}  // namespace

bool ArchiveTree::add(const fs::path& path, Kind kind, const std::string& target) {
  std::vector<fs::path> parts;
  for (const auto& part : path) {
    if (!part.empty()) parts.push_back(part);  // "folder/" ends in an empty part
  }
  fs::path prefix;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    prefix /= parts[i];
    const bool last = i + 1 == parts.size();
    const auto [at, added] = entries_.try_emplace(prefix, Entry{last ? kind : Kind::folder, last ? target : ""});
    // A folder may be listed after what lies in it; anything else listed twice is refused.
    if (!added && (at->second.kind != Kind::folder || (last && kind != Kind::folder))) return false;
  }
  return !parts.empty();
}

const ArchiveTree::Entry* ArchiveTree::find(const Parts& parts) const {
  const auto at = entries_.find(joined(parts));
  return at == entries_.end() ? nullptr : &at->second;
}

std::optional<ArchiveTree::Parts> ArchiveTree::walk(Parts at, const std::string& target, int& links) const {
  const fs::path to(target);
  if (to.empty() || to.is_absolute()) return std::nullopt;
  bool atFile = false;
  for (const auto& component : to) {
    const std::string part = component.string();
    if (part.empty()) continue;
    if (atFile) return std::nullopt;  // nothing lies inside a file, not even ".."
    if (part == ".") continue;
    if (part == "..") {
      if (at.size() <= 1) return std::nullopt;  // out of the top folder
      at.pop_back();
      continue;
    }
    at.push_back(part);
    const Entry* entry = find(at);
    if (entry == nullptr) return std::nullopt;
    if (entry->kind == Kind::link) {
      if (++links > kMaxLinks) return std::nullopt;
      at.pop_back();
      auto resolved = walk(std::move(at), entry->target, links);
      if (!resolved) return std::nullopt;
      at = std::move(*resolved);
      entry = find(at);
    }
    atFile = entry != nullptr && entry->kind == Kind::file;
  }
  return at;
}

std::optional<fs::path> ArchiveTree::strayLink() const {
  for (const auto& [path, entry] : entries_) {
    if (entry.kind != Kind::link) continue;
    Parts folder;
    for (const auto& part : path.parent_path()) folder.push_back(part.string());
    int links = 0;
    if (folder.empty() || !walk(std::move(folder), entry.target, links)) return path;
  }
  return std::nullopt;
}

}  // namespace quillory
