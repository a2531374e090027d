// The synced values: the settings value and the notes value, in both date forms.
#include <cstdint>
#include <exception>
#include <string_view>

#include "app/notes-model/SyncedHistory.h"
#include "app/notes-model/SyncedSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    if (const auto settings = quillory::SyncedSettings::decode(bytes)) (void)settings->encoded();
    for (auto form : {quillory::DateForm::iso8601, quillory::DateForm::referenceSeconds}) {
      if (const auto decoded = quillory::decodeHistory(bytes, form)) (void)decoded->history.toJson(form).dump();
    }
  } catch (const std::exception&) {
    // Text that cannot be written back as JSON (not UTF-8) is refused; only a crash or undefined
    // behaviour is a finding.
  }
  return 0;
}
