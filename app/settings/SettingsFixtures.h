#pragma once
// Test support: the doubles and helpers several settings tests share.
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/dictation/DictationPorts.h"
#include "app/shell/ShortcutKeyboard.h"

namespace quillory::testing {

// A login item that remembers its switch, or refuses every change as a read-only autostart
// folder does.
struct FakeLoginItem final : LoginItem {
  bool enabled = false;
  bool refuses = false;
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool value) override {
    if (refuses) throw std::runtime_error("The autostart folder is read-only.");
    enabled = value;
  }
};

// A keyboard on which every key has a code and no other program holds a combination.
struct FreeKeyboard final : ShortcutKeyboard {
  std::optional<std::uint16_t> keyCodeForScanCode(std::uint32_t) override { return std::nullopt; }
  bool canTakeShortcut(const ShortcutChoice&) override { return true; }
  void setShortcutsSuspended(bool) override {}
};

// The value of one key in each row, as text.
inline QStringList column(const QVariantList& rows, const char* key) {
  QStringList values;
  for (const QVariant& row : rows) values << row.toMap().value(key).toString();
  return values;
}

// Writes a file of `bytes` bytes, making its folders.
inline void write(const std::filesystem::path& file, std::size_t bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
}

}  // namespace quillory::testing
