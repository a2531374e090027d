// The synced values: the settings value and the notes value, in both date forms.
#include <cstdint>
#include <exception>
#include <string_view>

#include "app/notes-model/SyncedHistory.h"
#include "app/notes-model/SyncedSettings.h"
#include "platform/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto settings = quillory::SyncedSettings::decode(bytes)) (void)settings->encoded();
  const auto parsed = quillory::json::parse(bytes);
  if (!parsed) return 0;
  for (auto form : {quillory::DateForm::iso8601, quillory::DateForm::referenceSeconds}) {
    try {
      const auto history = quillory::SyncedHistory::fromJson(*parsed, form);
      (void)history.toJson(form).dump();
    } catch (const std::exception&) {
      // An unreadable value is refused; only a crash or undefined behaviour is a finding.
    }
  }
  return 0;
}
