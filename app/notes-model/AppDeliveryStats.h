#pragma once
// For each application that dictations went to, how the deliveries ended.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/notes-model/Transcript.h"

namespace quillory {

struct AppDeliveryStats {
  std::string appName;
  std::optional<std::string> bundleID;
  std::int64_t checked = 0;
  std::int64_t pasted = 0;
  std::int64_t copied = 0;
  std::int64_t dropped = 0;
  bool operator==(const AppDeliveryStats&) const = default;

  // The application's identifier when known, else the name.
  const std::string& id() const { return bundleID ? *bundleID : appName; }
  std::int64_t total() const { return checked + pasted + copied + dropped; }

  // Deliveries at or after `since`, one entry per application as `shownApplication` names it
  // (its entry's file name, else the identifier kept, else the name), most deliveries first,
  // equal totals by name.
  static std::vector<AppDeliveryStats> compute(const std::vector<Transcript>& notes, Date since);
};

}  // namespace quillory
