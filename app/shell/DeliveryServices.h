#pragma once
// The desktop services that text delivery works through, handed in so that tests can replace
// each with its double.
#include <functional>
#include <vector>

#include "platform/accessibility/Accessibility.h"

namespace quillory {

class Pasteboard;
class GlobalKeys;
class Frontmost;
class Scheduler;

struct DeliveryServices {
  Accessibility& accessibility;
  Pasteboard& pasteboard;
  GlobalKeys& keys;
  Frontmost& frontmost;
  Scheduler& scheduler;
  // Frames of the screens with the origin at the bottom left of the primary screen, y upwards.
  std::function<std::vector<Rect>()> screens;
};

}  // namespace quillory
