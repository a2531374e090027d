/*
 * Tallies delivery results per application in one pass over the notes, then sorts the tallies. A
 * map holds each application's index in `entries`, which grows in order of first appearance.
 */
#include "app/notes-model/AppDeliveryStats.h"

#include <algorithm>
#include <unordered_map>

#include "app/notes-model/ShownApplication.h"
#include "platform/text/Unicode.h"

namespace quillory {

std::vector<AppDeliveryStats> AppDeliveryStats::compute(const std::vector<Transcript>& notes, Date since) {
  std::vector<AppDeliveryStats> entries;
  std::unordered_map<std::string, std::size_t> byIdentity;
  for (const auto& note : notes) {
    if (!note.delivery || note.delivery->date < since) continue;
    const auto& delivery = *note.delivery;
    // One application, whatever its windows called it: grouped as it is shown.
    ShownApplication shown = shownApplication(delivery);
    // Copied out before the moves below empty `shown`; without an identifier the name is the key.
    const std::string identity = shown.identifier.value_or(shown.name);
    // The size before insertion is the index a new entry will get: 0 for the first application, 1
    // for the second. A repeated identity keeps its index.
    auto [found, isNew] = byIdentity.try_emplace(identity, entries.size());
    if (isNew) entries.push_back(AppDeliveryStats{std::move(shown.name), std::move(shown.identifier)});
    // Taken only after the push_back, which may reallocate and would leave an earlier reference
    // dangling.
    AppDeliveryStats& entry = entries[found->second];
    switch (delivery.result) {
      case Transcript::Delivery::Result::checked: ++entry.checked; break;
      case Transcript::Delivery::Result::pasted: ++entry.pasted; break;
      case Transcript::Delivery::Result::copied: ++entry.copied; break;
      case Transcript::Delivery::Result::dropped: ++entry.dropped; break;
    }
  }
  // Names compare by code point of their composed form (UTF-8 byte order is code point order).
  std::vector<std::pair<std::string, AppDeliveryStats>> keyed;
  keyed.reserve(entries.size());
  for (auto& entry : entries) keyed.emplace_back(text::nfc(entry.appName), std::move(entry));
  // Entries equal in both total and composed name stay in order of first appearance.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.second.total() != b.second.total()) return a.second.total() > b.second.total();
    return a.first < b.first;
  });
  std::vector<AppDeliveryStats> result;
  result.reserve(keyed.size());
  for (auto& [name, entry] : keyed) result.push_back(std::move(entry));
  return result;
}

}  // namespace quillory
