#include "textnorm/grammars/en/ElectronicTokens.h"

#include "textnorm/grammars/builder/OpenFstAlgorithms.h"
#include "textnorm/grammars/en/TokenParts.h"
#include "textnorm/tn/en/Electronic.h"
#include "textnorm/tn/en/NumberWords.h"

#include <cctype>
#include <string>

namespace textnorm::grammars::en {
namespace {

namespace words = tn::en::electronic;

// A listed word ("com", "nvidia", "https") beats the plain reading of the same letters.
constexpr float kListedWeight = -0.01f;
constexpr float kDomainWeight = 0.05f;
// Four dotted groups of digits are an IP address before they are a telephone number (a reading
// that may join pieces, half a token's weight better than one piece).
constexpr float kAddressWeight = -0.51f;

const std::string kLower = "abcdefghijklmnopqrstuvwxyz";

Fst letter() { return byte_of(kLower + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

// One letter in either case, written in the case asked for.
Fst caseLetter(bool upper) {
  std::vector<Fst> letters;
  for (const char c : kLower) {
    const std::string out(1, upper ? static_cast<char>(std::toupper(c)) : c);
    letters.push_back(cross(std::string(1, c), out));
    letters.push_back(cross(std::string(1, static_cast<char>(std::toupper(c))), out));
  }
  return unite(letters);
}

// A run of letters as speak_word says it.
Fst spokenWord(bool inside, bool last) {
  std::vector<Fst> listed;
  for (const auto word : words::listed_words()) {
    listed.push_back(cross(anyCase(word), bytes(words::speak_word(word, inside, last))));
  }
  const Fst plain = plus(caseLetter(last && inside));
  if (!inside || last) return optimize(unite({weighted(unite(listed), kListedWeight), plain}));
  // Inside an address, a run of two dictionary words or more is spoken word by word, the vendor
  // words in capitals. No word of the dictionary begins another one that could go on into a
  // further word, so this split is the one a greedy longest-first split makes.
  std::vector<Fst> dictionary;
  for (const auto word : words::compound_words()) dictionary.push_back(cross(anyCase(word), bytes(words::speak_word(word, true, false))));
  const Fst piece = unite(dictionary);
  const Fst compound = sequence({piece, plus(sequence({insert(" "), piece}))});
  return optimize(unite({weighted(unite(listed), kListedWeight), weighted(compound, 2 * kListedWeight), plain}));
}

// A digit or one of the five symbols, as a word.
Fst spokenSign() {
  Pairs signs{{"&", "ampersand"}, {"+", "plus"}, {"-", "dash"}, {"_", "underscore"}, {"~", "tilde"}};
  for (unsigned d = 0; d < 10; ++d) signs.emplace_back(std::to_string(d), std::string(tn::en::ones_word(d)));
  return mapOf(signs);
}

// Drops the space each piece was written with before it, for the first piece.
Fst withoutLeadingSpace(const Fst& spaced) {
  return optimize(compose(spaced, sequence({remove(" "), star(byte_except(""))})));
}

// One piece as speak_token says it: a whole word of letters, or runs of letters, digits and
// symbols each spoken and joined by spaces.
Fst spokenToken(bool inside, bool last) {
  const Fst run = sequence({insert(" "), spokenWord(inside, false)});
  const Fst sign = sequence({insert(" "), spokenSign()});
  const Fst mixed = sequence({plus(sequence({optional(run), sign})), optional(run)});
  return unite({spokenWord(inside, last), withoutLeadingSpace(mixed)});
}

// speak_url: pieces and the separators ".", "/", ":" and those of a query and a fragment ("?",
// "=", "#") spoken as words; a file extension that ends the text after a "." in capitals.
Fst spokenUrl(bool inside) {
  const Fst piece = sequence({insert(" "), spokenToken(inside, false)});
  Pairs separators;
  for (const auto& [mark, word] : words::url_separators()) separators.emplace_back(std::string(1, mark), " " + std::string(word));
  const Fst separator = mapOf(separators);
  const Fst body = star(sequence({optional(piece), separator}));
  std::vector<Fst> extensions;
  for (const auto extension : words::file_extensions()) {
    std::string upper(extension);
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    extensions.push_back(cross(anyCase(extension), bytes(upper)));
  }
  // Worth more than the listed word the extension also is.
  const Fst extensionEnd = weighted(chain({body, optional(piece), cross(".", " dot "), unite(extensions)}), 2 * kListedWeight);
  return withoutLeadingSpace(unite({sequence({body, optional(piece)}), extensionEnd}));
}

Fst label() { return plus(byte_except("./:@ \t\n\r\"")); }

// speak_domain: labels joined by " dot ", the last one spoken as a last label, then any path.
Fst spokenDomain(bool inside, bool labels2) {
  const Fst dot = cross(".", " dot ");
  const Fst earlier = compose(label(), spokenToken(inside, false));
  const Fst last = compose(label(), spokenToken(inside, true));
  const Fst host = labels2 ? chain({earlier, star(sequence({dot, earlier})), dot, last})
                           : sequence({star(sequence({earlier, dot})), last});
  return sequence({host, optional(sequence({cross("/", " slash "), spokenUrl(inside)}))});
}

// looks_like_domain: two labels or more, the last of two to four letters, an earlier one with a
// letter.
Fst domainShape() {
  const Fst labelByte = byte_except("./:@ \t\n\r\"");
  const Fst withLetter = chain({star(labelByte), letter(), star(labelByte)});
  const Fst lastLabel = unite({sequence({letter(), letter()}), chain({letter(), letter(), letter()}),
                               chain({letter(), letter(), letter(), letter()})});
  const Fst earlier = plus(labelByte);
  const Fst host = chain({star(sequence({earlier, bytes(".")})), withLetter, star(sequence({bytes("."), earlier})), bytes("."),
                          lastLabel});
  return sequence({host, optional(sequence({bytes("/"), star(byte_except(" \t\n\r\""))}))});
}

Fst flag() { return insert("preserve_order: true "); }

}  // namespace

Fst electronic() {
  const Fst alnum = byte_of(kLower + "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  // What every address begins and ends with.
  const Fst shape = unite({alnum, chain({alnum, star(byte_except(" \t\n\r\"")), unite({alnum, bytes("/")})})});

  const Fst localPiece = compose(plus(byte_except("./:@ \t\n\r\"")), spokenToken(true, false));
  const Fst email = chain({field("username", sequence({localPiece, star(sequence({cross(".", " dot "), localPiece}))})),
                           remove("@"), field("domain", spokenDomain(true, false))});

  std::vector<Fst> schemes;
  for (const auto& [scheme, spoken] : {std::pair<const char*, const char*>{"https", "HTTPS"}, {"http", "HTTP"}, {"ftp", "FTP"},
                                       {"file", "file"}}) {
    schemes.push_back(cross(anyCase(scheme), bytes(spoken)));
  }
  const Fst url = sequence({field("protocol", unite(schemes)), field("domain", compose(sequence({bytes(":"), star(byte_except(""))}),
                                                                                     spokenUrl(true)))});
  const Fst www = field("domain", compose(sequence({anyCase("www."), star(byte_except(""))}), spokenUrl(true)));
  // A text that begins with "www." is read as a URL, not as a bare domain.
  const Fst domain = weighted(field("domain", compose(domainShape(), spokenDomain(false, true))), kDomainWeight);

  const Fst digitGroup = unite({anyDigit(), sequence({anyDigit(), anyDigit()}), chain({anyDigit(), anyDigit(), anyDigit()})});
  const Fst spelledGroup = compose(digitGroup, spelledDigits());
  const Fst ip = weighted(field("domain", chain({spelledGroup, cross(".", " dot "), spelledGroup, cross(".", " dot "), spelledGroup,
                                        cross(".", " dot "), spelledGroup})), kAddressWeight);

  // Words of letters joined by slashes ("km/h", "TCP/IP"), lower-cased, but not "and/or".
  Fst slashed = sequence({plus(letter()), plus(sequence({bytes("/"), plus(letter())}))});
  ::fst::RmEpsilon(&slashed);
  Fst notAndOr;
  ::fst::Difference(optimize(slashed), optimize(anyCase("and/or")), &notAndOr);
  const Fst slashWords = field("domain", compose(notAndOr, sequence({plus(caseLetter(false)),
                                                                     plus(sequence({cross("/", " slash "), plus(caseLetter(false))}))})));

  const Fst readings = unite({email, url, www, domain, ip, slashWords});
  return token("electronic", sequence({compose(shape, readings), flag()}));
}

}  // namespace textnorm::grammars::en
