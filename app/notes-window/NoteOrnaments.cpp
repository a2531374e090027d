/*
 * Maps each delivery result to two localized texts, a short label and a full sentence; neither
 * function keeps state.
 */
#include "app/notes-window/NoteOrnaments.h"

#include "app/i18n/Localized.h"

namespace quillory {

QString deliveryStatusLabel(Transcript::Delivery::Result result) {
  using Result = Transcript::Delivery::Result;
  switch (result) {
    case Result::checked: return localizedQ("Arrived");
    case Result::pasted: return localizedQ("Pasted");
    case Result::copied: return localizedQ("Copied");
    case Result::dropped: return localizedQ("Didn't land");
  }
  // Every listed result returns from the switch, so only a value outside the four gets here and
  // yields a null string. Without a default case, compilers that check enum switches can report an
  // unhandled result.
  return {};
}

QString deliveryStatusDetail(Transcript::Delivery::Result result) {
  using Result = Transcript::Delivery::Result;
  switch (result) {
    case Result::checked: return localizedQ("Read back from the field afterwards: the text is there.");
    case Result::pasted: return localizedQ("Pasted, but this app doesn't let Quillory read the field back.");
    case Result::copied: return localizedQ("Left on the clipboard instead of pasted.");
    case Result::dropped: return localizedQ("The app ignored the paste. The text was put on the clipboard instead.");
  }
  return {};
}

}  // namespace quillory
