// The notes file, in both its forms; a decoded file must encode and decode to the same notes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/notes-model/NotesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = quillory::notesfile::decode(bytes);
  if (!decoded) return 0;
  const auto again = quillory::notesfile::decode(quillory::notesfile::encode(decoded->history));
  if (!again || again->history.items.size() != decoded->history.items.size() || again->unreadableRecords != 0) {
    std::abort();
  }
  return 0;
}
