#pragma once
// Settings kept in memory only: the test double of the settings store.
#include <map>
#include <mutex>

#include "platform/defaults/SettingsStore.h"

namespace quillory {

class MemorySettingsStore final : public SettingsStore {
 public:
  MemorySettingsStore() = default;
  std::optional<SettingsValue> value(std::string_view key) const override;
  // Changes a value as another program sharing the store would (nullopt removes it), and tells
  // observers so.
  void changeElsewhere(std::string_view key, std::optional<SettingsValue> value);

 protected:
  bool store(std::string_view key, std::optional<SettingsValue> value) override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, SettingsValue, std::less<>> values_;
};

}  // namespace quillory
