#pragma once
// The application a note went to, as the windows show it. Notes kept before applications
// were named by their desktop entry hold the identifier their window gave ("libreoffice-writer")
// as the name; such a note is shown by its entry's name ("LibreOffice Writer") and icon, as the
// program names the frontmost application today (`NamedFrontmost`). The notes file keeps what it
// holds. A name that is no identifier of an entry stays as it is. Each identifier's entry is
// looked up once for the life of the process. Any thread.
#include <optional>
#include <string>

#include "app/notes-model/Transcript.h"

namespace quillory {

struct ShownApplication {
  std::string name;
  // What its icon is looked up by: the identifier kept with the note, else the stored name when
  // that is an entry's identifier.
  std::optional<std::string> identifier;
  bool operator==(const ShownApplication&) const = default;
};

ShownApplication shownApplication(const Transcript::Delivery& delivery);

}  // namespace quillory
