#include "textnorm/core/CodeWord.h"

#include <algorithm>

namespace textnorm {
namespace {

struct CodeWords {
  std::string_view language;
  std::vector<std::string_view> words;      // each names a code
  std::string_view code;                    // the language's word for a code, or none
  std::vector<std::string_view> afterCode;  // each names one after `code` ("code postal")
  std::vector<std::string_view> joins;      // the words that may stand between the name and the number
};

bool among(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

const std::vector<CodeWords>& tables() {
  static const std::vector<CodeWords> kTables = {
      {"de",
       {"pin", "pin-nummer", "pincode", "pin-code", "code", "zugangscode", "geheimzahl", "geheimnummer", "tan", "plz",
        "postleitzahl", "kennzahl", "sicherheitscode", "türcode"},
       {},
       {},
       {"ist", "lautet", ":"}},
      {"es", {"pin", "código", "clave", "cp"}, "código", {"postal", "secreto"}, {"es", ":"}},
      {"fr", {"code", "pin", "digicode"}, "code", {"postal", "secret"}, {"est", "c'est", ":"}},
      {"it", {"pin", "cap", "codice"}, "codice", {"postale", "segreto"}, {"è", ":"}},
      {"hi", {"पिन", "पिनकोड", "कोड", "ओटीपी", "pin", "otp"}, {}, {}, {":"}},
  };
  return kTables;
}

}  // namespace

bool names_code(std::string_view language, const std::vector<std::string>& wordsBefore) {
  for (const auto& table : tables()) {
    if (table.language != language) continue;
    // A colon, and a join before it or alone ("PIN lautet: ...", "PIN: ...", "PIN ist ...").
    std::size_t at = wordsBefore.size();
    if (at > 0 && wordsBefore[at - 1] == ":") --at;
    if (at > 0 && wordsBefore[at - 1] != ":" && among(table.joins, wordsBefore[at - 1])) --at;
    if (at == 0) return false;
    const std::string& word = wordsBefore[at - 1];
    return among(table.words, word) || (at > 1 && !table.code.empty() && wordsBefore[at - 2] == table.code && among(table.afterCode, word));
  }
  return false;
}

}  // namespace textnorm
