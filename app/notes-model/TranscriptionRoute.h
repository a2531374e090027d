#pragma once
// Where a take is turned into text: in the cloud, on this computer, or on this computer first and
// in the cloud when that fails. Stored by its raw value; only an exact match names a route. Every
// case, in the order menus offer them, is `allCases<TranscriptionRoute>()`.
#include <array>
#include <string>
#include <string_view>

#include "app/notes-model/RawValueEnum.h"

namespace quillory {

enum class TranscriptionRoute { cloud, local, hybrid };

template <>
struct EnumCases<TranscriptionRoute> {
  static constexpr std::array cases{TranscriptionRoute::cloud, TranscriptionRoute::local,
                                    TranscriptionRoute::hybrid};
};

constexpr std::string_view rawValue(TranscriptionRoute route) {
  switch (route) {
    case TranscriptionRoute::cloud: return "cloud";
    case TranscriptionRoute::local: return "local";
    case TranscriptionRoute::hybrid: return "hybrid";
  }
  return {};
}

// The route's name and one-line explanation in the interface language.
std::string title(TranscriptionRoute route);
std::string detail(TranscriptionRoute route);

}  // namespace quillory
