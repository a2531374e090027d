#include "textnorm/itn/en/AddressParts.h"

#include "platform/text/Unicode.h"

namespace textnorm::itn::en {

AddressWord spelled_or_plain(std::string_view word) {
  return quillory::text::graphemeCount(word) == 1 ? AddressWord::spelled : AddressWord::plain;
}

}  // namespace textnorm::itn::en
