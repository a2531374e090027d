#pragma once
// The synthesis cache folder, ~/.cache/sonwick, below which every engine and the neural
// grapheme-to-phoneme models keep their files.
#include <filesystem>

namespace sonwick::TtsCacheDirectory {

// Creates the folder (with missing parents) when nothing is at its path and returns it; an item
// already there is returned as it is. Throws std::filesystem::filesystem_error when it cannot be
// created.
std::filesystem::path ensure();
// The same below another home folder.
std::filesystem::path ensure(const std::filesystem::path& home);

}  // namespace sonwick::TtsCacheDirectory
