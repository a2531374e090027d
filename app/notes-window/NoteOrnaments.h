#pragma once
// The small shared pieces of the note views that are not drawing alone: the words for how a
// dictation was delivered. (The icons of the applications notes went to are the kit's AppGlyph.)
#include <QString>

#include "app/notes-model/Transcript.h"

namespace quillory {

// "Arrived", "Pasted", "Copied", "Didn't land".
QString deliveryStatusLabel(Transcript::Delivery::Result result);
// One sentence on what happened to the text.
QString deliveryStatusDetail(Transcript::Delivery::Result result);

}  // namespace quillory
