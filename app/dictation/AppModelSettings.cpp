// The palette's position as the palette reports it.
#include "app/dictation/AppModel.h"

namespace quillory {

void AppModel::setPaletteOrigin(std::optional<ScreenPoint> value) {
  settings_.setPaletteOrigin(value ? std::optional(std::pair{value->x, value->y}) : std::nullopt);
}

}  // namespace quillory
