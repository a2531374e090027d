#pragma once
// Where Quillory keeps its files, following the XDG base directory rules.
#include <filesystem>

namespace quillory::paths {

std::filesystem::path home();
std::filesystem::path dataHome();    // $XDG_DATA_HOME, else ~/.local/share
std::filesystem::path configHome();  // $XDG_CONFIG_HOME, else ~/.config
std::filesystem::path cacheHome();   // $XDG_CACHE_HOME, else ~/.cache

// The application's own folder for notes, recordings and models: <data home>/Brindle.
std::filesystem::path appDataDir();
// The settings folder: <config home>/Quillory.
std::filesystem::path appConfigDir();

}  // namespace quillory::paths
