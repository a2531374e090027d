// Completeness checks of cached models and the repairs after a failed load.
//
// A compiled model folder "<name>.mlmodelc" holds "model.onnx"; weights may sit beside it as
// external-data files that the model names by a relative "location". A folder may instead hold
// compiled sub-models, each a sub-folder with its own "model.onnx".
#include <algorithm>
#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Errors.h"

namespace sonwick::ModelHub {
namespace {

constexpr std::string_view kModelFile = "model.onnx";

// The error code is dropped: a caller sees an unreadable file simply as no value.
std::optional<std::string> readWhole(const fs::path& file) {
  std::error_code ec;
  return quillory::files::readRegularFile(file, ec);
}

// Each byte carries seven bits, lowest group first, and a set high bit means more follow. The
// bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. It fails at the end of the input or after ten
// bytes without a final one; pos may have moved by then.
bool readVarint(std::string_view bytes, size_t& pos, std::uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (pos >= bytes.size()) return false;
    const auto b = static_cast<unsigned char>(bytes[pos++]);
    value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// The top level of the model's protocol-buffer encoding must be a sequence of whole fields
// that ends exactly at the end of the file; a cut file fails this.
bool isWholeMessage(std::string_view bytes) {
  // Without this an empty file would pass, since the loop would find no broken field.
  if (bytes.empty()) return false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::uint64_t tag = 0;
    // The tag holds the field number above its low three bits, and zero is not a valid number. Tag
    // 0x0A, for example, is field 1 with wire type 2.
    if (!readVarint(bytes, pos, tag) || (tag >> 3) == 0) return false;
    switch (tag & 7) {
      case 0: {
        std::uint64_t ignored;
        if (!readVarint(bytes, pos, ignored)) return false;
        break;
      }
      case 1:
        if (bytes.size() - pos < 8) return false;
        pos += 8;
        break;
      case 2: {
        std::uint64_t length = 0;
        // Comparing with the bytes left, rather than adding length to pos, avoids overflow when a
        // damaged file gives a huge length.
        if (!readVarint(bytes, pos, length) || length > bytes.size() - pos) return false;
        pos += length;
        break;
      }
      case 5:
        if (bytes.size() - pos < 4) return false;
        pos += 4;
        break;
      // The group types 3 and 4 and the undefined 6 and 7 end up here and fail the file.
      default:
        return false;
    }
  }
  return true;
}

// The "location" values of the external-data entries the model names.
std::set<std::string> externalDataLocations(std::string_view bytes) {
  // The encoded start of a key/value entry: field 1 with length 8, the word "location", then the
  // tag of field 2. That is 1 + 1 + 8 + 1 = 11 bytes, and the value's length comes next.
  static constexpr std::string_view key("\x0a\x08location\x12", 11);
  std::set<std::string> out;
  size_t at = 0;
  // Searches the raw bytes instead of walking the nested messages, so the depth of an entry does
  // not matter.
  while ((at = bytes.find(key, at)) != std::string_view::npos) {
    size_t pos = at + key.size();
    std::uint64_t length = 0;
    if (readVarint(bytes, pos, length) && length <= bytes.size() - pos) {
      const std::string value(bytes.substr(pos, length));
      // Skips values that are empty or not clean UTF-8, as a chance match in binary data could be.
      if (!value.empty() && quillory::text::sanitizedUtf8(value) == value) out.insert(value);
      // Jumps over the value on success; the other branch passes just the key. Both move forward,
      // so the search ends.
      at = pos + length;
    } else {
      at += key.size();
    }
  }
  return out;
}

// "model.onnx" first, then the "<function>.onnx" files of a model with several functions.
std::vector<fs::path> graphFiles(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // A folder that is absent or cannot be read gives an empty list, not an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->path().extension() == ".onnx" && it->is_regular_file(typeError)) out.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the first missing part reported the same on each
  // run.
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
    const bool aMain = a.filename() == kModelFile, bMain = b.filename() == kModelFile;
    return aMain != bMain ? aMain : a.filename() < b.filename();
  });
  return out;
}

bool holdsModelFile(const fs::path& folder) { return !graphFiles(folder).empty(); }

std::vector<fs::path> subModels(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Left out even if it holds ".onnx" files, so it cannot pass for a sub-model.
    if (it->path().filename() == "analytics") continue;
    std::error_code dirError;
    if (it->is_directory(dirError) && holdsModelFile(it->path())) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return out;
}

DomainError corrupt(std::string description, const fs::path& path) {
  return DomainError(errorDomain::system, systemErrorCode::fileReadCorruptFile, std::move(description), path.string());
}

}  // namespace

// Returns the first missing or damaged part, relative to the model folder, or nothing when the
// model is complete. Graph files directly in the folder decide the result; sub-folders are looked
// at only when there are none.
std::optional<std::string> missingModelComponent(const fs::path& model) {
  const auto graphs = graphFiles(model);
  for (const auto& graph : graphs) {
    const auto bytes = readWhole(graph);
    // A file that cannot be read is treated like a cut one: its own name is returned.
    if (!bytes || !isWholeMessage(*bytes)) return graph.filename().string();
    for (const auto& location : externalDataLocations(*bytes)) {
      // A weight file must lie inside the model folder; anything else counts as missing.
      if (!isSafeRelativePath(location)) return location;
      // Stays empty when the path is refused or the size lookup throws, which then counts as
      // missing, as does a file of zero bytes.
      std::optional<std::int64_t> size;
      try {
        size = fileSize(pathInside(model, location));
      } catch (const DomainError&) {
      }
      if (!size || *size < 1) return location;
    }
  }
  if (!graphs.empty()) return std::nullopt;
  const auto subs = subModels(model);
  if (subs.empty()) return std::string(kModelFile);
  for (const auto& sub : subs) {
    // With sub-model "encoder" lacking "weights.bin" the result is "encoder/weights.bin". A listed
    // sub-model has a graph file of its own, so the recursion goes one level down.
    if (auto part = missingModelComponent(sub)) return sub.filename().string() + "/" + *part;
  }
  return std::nullopt;
}

// An absent path is reported as fileNoSuchFile and the other failures as a corrupt file, so
// callers can tell them apart by code. fs::status follows links, so a link to a model folder is
// accepted.
void validateCompiledModel(const fs::path& model, std::string_view displayName) {
  const std::string name(displayName);
  std::error_code ec;
  const auto status = fs::status(model, ec);
  if (!fs::exists(status)) {
    throw DomainError(errorDomain::system, systemErrorCode::fileNoSuchFile, "Model file not found: " + name,
                      model.string());
  }
  if (!fs::is_directory(status)) throw corrupt("Model path is not a directory: " + name, model);
  if (!holdsModelFile(model) && subModels(model).empty()) {
    logger().error("Missing " + std::string(kModelFile) + " in " + name);
    throw corrupt("Missing " + std::string(kModelFile) + " in model: " + name, model / std::string(kModelFile));
  }
  if (const auto part = missingModelComponent(model)) {
    logger().error("Missing " + *part + " in " + name);
    throw corrupt("Missing " + *part + " in model: " + name, model / *part);
  }
}

// Checks presence only, not type or size. A name that pathInside refuses is listed as missing.
std::vector<std::string> missingFiles(const std::set<std::string>& names, const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    bool present = false;
    try {
      std::error_code ec;
      present = fs::exists(fs::symlink_status(pathInside(folder, name), ec));
    } catch (const DomainError&) {
    }
    if (!present) out.push_back(name);
  }
  return out;  // a std::set is already in ascending order
}

// A name is listed once, for the first reason found: a refused path, an absent entry, a failed
// validation or a leftover partial download.
std::vector<std::string> missingOrIncompleteModels(const std::set<std::string>& names, const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    fs::path path;
    try {
      path = pathInside(folder, name);
    } catch (const DomainError&) {
      out.push_back(name);
      continue;
    }
    std::error_code ec;
    // Entries that are not compiled models just have to exist; their content is not examined.
    if (!name.ends_with(".mlmodelc")) {
      if (!fs::exists(fs::symlink_status(path, ec))) out.push_back(name);
      continue;
    }
    try {
      validateCompiledModel(path, name);
    } catch (const DomainError&) {
      out.push_back(name);
      continue;
    }
    // A ".partial" file at any depth marks an unfinished download, even though the model files
    // found so far passed validation.
    bool partial = false;
    std::error_code walkError;
    for (fs::recursive_directory_iterator it(path, walkError), end; !walkError && it != end; it.increment(walkError)) {
      if (it->path().extension() == ".partial") {
        partial = true;
        break;
      }
    }
    if (partial) out.push_back(name);
  }
  return out;
}

// Walks down from the root of the path and replaces an entry that blocks a folder. For "/a/b/c" it
// looks at "/a", "/a/b" and "/a/b/c" in turn. Without a root nothing is removed, and a blocking
// entry raises not_a_directory.
void ensureDirectory(const fs::path& folder, const std::optional<fs::path>& root) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  fs::path prefix = folder.root_path();
  const auto rootPath = root ? root->lexically_normal() : fs::path();
  for (const auto& part : folder.relative_path()) {
    prefix /= part;
    const auto status = fs::symlink_status(prefix, ec);
    // A link that leads to a directory can serve as a path component and is kept.
    if (fs::is_directory(status) || (fs::is_symlink(status) && fs::is_directory(prefix, ec))) continue;
    // Nothing below a missing part can exist, so the rest is created in one call.
    if (!fs::exists(status)) {
      createFolders(folder);
      return;
    }
    // A plain file in the way: only ever removed inside the cache root.
    const auto rel = prefix.lexically_normal().lexically_relative(rootPath);
    // With root "/c", "/c/x" gives "x" and is inside; "/d" gives "../d" and is outside. The root
    // itself gives "." and is not removed either.
    const bool insideRoot = root && !rel.empty() && *rel.begin() != ".." && rel != ".";
    if (!insideRoot) throw fs::filesystem_error("create directory", prefix, std::make_error_code(std::errc::not_a_directory));
    logger().warning("Removing file blocking directory creation: " + prefix.string());
    fs::remove(prefix);
    // Made at once so that the next part has a parent; the loop then goes on below it.
    fs::create_directory(prefix);
  }
}

void deleteCachedModels(const std::vector<std::string>& names, const fs::path& folder) {
  for (const auto& name : names) {
    // Besides the entry itself, its partial download and that download's saved etag go too, so
    // "a.bin" also clears "a.bin.partial" and "a.bin.partial.etag".
    for (const auto& suffix : {"", ".partial", ".partial.etag"}) {
      fs::path path;
      try {
        path = pathInside(folder, name + suffix);
      } catch (const DomainError& e) {
        logger().warning(std::string("Failed to delete ") + name + suffix + ": " + e.what());
        continue;
      }
      std::error_code ec;
      // Looks at the link itself, so a link with no target is still found and deleted. remove_all
      // takes the link, not what it points to.
      if (!fs::exists(fs::symlink_status(path, ec))) continue;
      fs::remove_all(path, ec);
      if (!ec) {
        logger().info("Deleted corrupted cache entry at " + path.string());
      } else if (ec != std::errc::no_such_file_or_directory) {
        logger().warning("Failed to delete " + path.string() + ": " + ec.message());
      }
    }
  }
}

// Removes the whole folder. A failure is logged and not thrown, so the caller can carry on with
// the download.
void deleteCorruptedCache(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec))) return;
  fs::remove_all(folder, ec);
  if (!ec) {
    logger().info("Successfully deleted corrupted cache at " + folder.string());
  } else if (ec != std::errc::no_such_file_or_directory) {
    logger().warning("Failed to delete cache: " + ec.message());
    logger().info("Will attempt to overwrite during re-download");
  }
}

std::vector<std::string> undersizedFiles(const std::vector<RemoteFile>& listing, const fs::path& folder,
                                         const std::optional<std::string>& subDirectory) {
  std::vector<std::string> out;
  for (const auto& entry : listing) {
    // A listing entry without a positive size gives nothing to compare with.
    if (entry.size <= 0) continue;
    std::string local = entry.path;
    // With subDirectory "int8", "int8/a.bin" becomes "a.bin" by dropping 4 + 1 characters. The
    // slash in the test keeps "int8x/a.bin" from matching.
    if (subDirectory && local.starts_with(*subDirectory + "/")) local = local.substr(subDirectory->size() + 1);
    std::int64_t size = 0;
    try {
      // An absent file or refused path counts as 0 bytes and is therefore listed.
      size = fileSize(pathInside(folder, local)).value_or(0);
    } catch (const DomainError&) {
    }
    // A larger file passes. One with 10 of 25 bytes is listed as "a.bin (10/25 bytes)".
    if (size < entry.size) {
      out.push_back(local + " (" + std::to_string(size) + "/" + std::to_string(entry.size) + " bytes)");
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace sonwick::ModelHub
