/*
 * Scans a package for symbolic links and returns its canonical path if there are none. Otherwise
 * it returns a link-free copy along with the temporary folder that owns it.
 */
#include "speech/scoring/WexaS1FormsPackage.h"

#include "speech/scoring/WexaS1FormsManager.h"

namespace sonwick {

namespace fs = std::filesystem;

WexaS1FormsPackage WexaS1FormsPackage::prepare(const fs::path& location) {
  const fs::path resolved = fs::canonical(location);
  bool hasLink = false;
  // By default this iterator lists links to folders without entering them, so the scan ends even
  // when links form a cycle.
  for (auto it = fs::recursive_directory_iterator(resolved); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_symlink()) {
      hasLink = true;
      break;
    }
  }
  if (!hasLink) return {resolved, nullptr};
  auto temporary = std::make_unique<quillory::files::PrivateTempDir>("wexa-s1-forms");
  const fs::path destination = temporary->path() / location.filename();
  copyResolvingSymlinks(resolved, destination, {});  // on failure `temporary` removes the partial copy
  return {destination, std::move(temporary)};
}

void WexaS1FormsPackage::copyResolvingSymlinks(const fs::path& source, const fs::path& destination,
                                               const std::set<std::string>& visited) {
  const fs::path resolved = fs::canonical(source);
  if (!fs::is_directory(resolved)) {
    fs::copy_file(resolved, destination);
    return;
  }
  if (visited.contains(resolved.string())) throw WexaS1FormsError::invalidModel("Package contains a symbolic-link cycle");
  // Each branch extends its own copy of the set, so it holds ancestors only. Two sibling links to
  // one folder are both copied; a link back to an ancestor throws.
  auto below = visited;
  below.insert(resolved.string());
  fs::create_directory(destination);
  for (const auto& entry : fs::directory_iterator(resolved)) {
    copyResolvingSymlinks(entry.path(), destination / entry.path().filename(), below);
  }
}

}  // namespace sonwick
