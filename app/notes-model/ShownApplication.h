#pragma once
// The application a note went to, as the windows show it: by its desktop entry where one names
// it, found by the identifier kept with the note, else by the name kept when that is what a window
// gave (a window class such as "libreoffice-writer", kept before applications were named by their
// entry, or beside an identifier that no entry names). A name found so is shown as the entry's
// ("LibreOffice Writer"), a name of its own stays; either way the application is identified by its
// entry's file name, so that the identifiers different windows of one application gave
// ("org.xfce.mousepad", "Mousepad") name it once. The notes file keeps what it holds. Without an
// entry, name and identifier stay as kept. Each identifier's entry is looked up once for the life
// of the process. Any thread.
#include <optional>
#include <string>

#include "app/notes-model/Transcript.h"

namespace quillory {

struct ShownApplication {
  std::string name;
  // Its entry's file name where an entry names it, else the identifier kept with the note; what
  // its icon is looked up by.
  std::optional<std::string> identifier;
  bool operator==(const ShownApplication&) const = default;
};

ShownApplication shownApplication(const Transcript::Delivery& delivery);

}  // namespace quillory
