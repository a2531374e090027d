#pragma once
// The English classifier of e-mail addresses, URLs, IP addresses, bare domains and words joined
// by slashes, spoken piece by piece as the hand-written electronic grammar says them:
//   tokens { electronic { username: "john dot smith" domain: "example dot co dot UK" preserve_order: true } }
//   tokens { electronic { protocol: "HTTPS" domain: "colon slash slash WWW dot NVIDIA dot com" preserve_order: true } }
// A piece of an address holds letters, digits and the symbols & + - _ ~ only.
#include "textnorm/grammars/builder/TokenSyntax.h"

namespace textnorm::grammars::en {

Fst electronic();

}  // namespace textnorm::grammars::en
