#pragma once
// The entries of an update archive as they will lie once installed: files, folders and symbolic
// links by their relative path, every folder on the way to an entry a folder too. Answers where
// each link leads, resolved by name alone as the system will resolve it in the installed copy:
// through every other link of the archive, made before or after it, against the folder the link
// lies in at the top ("Quillory", installed under another name and in another place). Nothing on
// the disk is read, so neither the work folder nor the install location can make a link look
// inside. Plain value, any thread.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

class ArchiveTree {
 public:
  enum class Kind { file, folder, link };

  // Adds an entry of a plain relative path (no "." or ".." parts). False when the path is listed
  // already, or it or a folder on its way is listed as something else: the archive would not
  // unpack as listed.
  bool add(const std::filesystem::path& path, Kind kind, const std::string& target = {});

  // The first link, in path order, that leaves the top folder it lies in, leads nowhere (to
  // nothing listed, through a file, in a loop), is absolute, or lies at the top itself; none when
  // every link leads to a listed entry inside its top folder.
  std::optional<std::filesystem::path> strayLink() const;

 private:
  struct Entry {
    Kind kind;
    std::string target;
  };
  using Parts = std::vector<std::string>;
  // Where `target` leads from the folder `from` (its parts from the top), following links, `links`
  // of them so far; none when it strays.
  std::optional<Parts> walk(Parts from, const std::string& target, int& links) const;
  const Entry* find(const Parts& parts) const;

  std::map<std::filesystem::path, Entry> entries_;
};

}  // namespace quillory
