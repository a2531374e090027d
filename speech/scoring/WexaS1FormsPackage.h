#pragma once
// A model package made ready for compiling: used in place, or, when it holds symbolic links,
// copied with every link resolved into a private temporary folder (mode 0700) that goes away
// with this object.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/files/PrivateTempDir.h"

namespace sonwick {

struct WexaS1FormsPackage {
  std::filesystem::path url;
  std::unique_ptr<quillory::files::PrivateTempDir> temporaryDirectory;  // absent when used in place

  // Throws WexaS1FormsError::invalidModel for a link cycle, and file-system errors unchanged; no
  // temporary copy is left behind on failure.
  static WexaS1FormsPackage prepare(const std::filesystem::path& location);
  // Copies `source` to `destination`, following links; `visited` holds the folders on the way down.
  static void copyResolvingSymlinks(const std::filesystem::path& source, const std::filesystem::path& destination,
                                    const std::set<std::string>& visited);
};

}  // namespace sonwick
