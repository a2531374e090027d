#pragma once
// Whether the words of a spoken e-mail or web address spell nothing but the address, in every
// language that speaks one word by word. The parts of an address lie between its separators
// ("john dot smith at example dot com": john, smith, example, com); a part is spelled letters and
// digits ("j d smith", "user one") with at most one plain word among them. A second plain word in
// one part is a word of the sentence around the address ("send it to john dot smith ...",
// "... dot com please"), and so is a letter that is also a word of the language ("a" in "write to a
// john ...") when a plain word follows it in the address's first part, or when it follows the
// plain word of a part and more letters or digits, or the end, come after it ("... slash news a
// lot", "... punto com y compra", "... punto com o uno dos tres punto com"; before a separator it
// is a letter: "ana de arroba ..." is "anad@...").
//
// The words that spell an address must also make a whole one (`is_whole_address`), so that a
// span of the sentence holding an address and words beside it ("visit w w w dot ...", "look at
// this dot ...") is no address: the sentence loop then finds the address alone.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textnorm::itn::en {

enum class AddressWord {
  separator,     // "dot", "at", "punto", "arroba" ...
  pathSeparator, // "slash", "barra": the path begins or goes on
  spelled,       // a letter or a digit word
  spelledWord,   // a letter that is also a word of the language ("a")
  plain,         // any other word
};

// Whether a word holds a mark of the sentence (". , ; : ! ?") that the recogniser wrote: an address
// says its marks ("punto", "point"), so the word ("dos.", "b?") is the sentence's.
bool holds_sentence_mark(std::string_view word);

// A word of one character ("j", "ñ") is a spelled letter, a longer one a plain word.
AddressWord spelled_or_plain(std::string_view word);

// Whether the last label of a host is a known ending: a country code (the two-letter top-level
// domains) or one of the generic endings people say ("com", "org", "net" ...), in any case.
bool is_known_ending(std::string_view label);
// Whether a label is one of the generic endings ("com", "org", "net" ...), in any case.
bool is_generic_ending(std::string_view label);
// Whether a label is one of the file extensions people say after a file's name ("pdf", "txt",
// "docx", "jpg", "mp3", "zip" ...), in any case: "report dot pdf" names a file as "example dot
// com" names a host. The extensions that are everyday words ("log", "tar") are left out, so
// that "done dot log in" stays a dictated mark.
bool is_file_extension(std::string_view label);
// Whether a written address ends its host, with no port or path after it, in a generic ending
// ("ejemplo.com"): said with one separator, such an address is no word of a sentence, where a
// country code after one "punto" or "point" may be ("punto es", "point de").
bool ends_in_generic_ending(std::string_view written);
// The same, or a country code, or a file name's extension: said with one separator, "exemple
// point fr", "ejemplo punto mx" and "informe punto pdf" are addresses as "ejemplo punto com" is.
bool ends_in_known_ending(std::string_view written);
// What a country code that is also a word of `language` is as that word ("es", "de", "la" in
// Spanish; "de", "et", "vu" in French; "in", "it", "is" in English; none in German, where
// "punkt" is said before no such word): said after one separator and before more words, it is
// the sentence's word where the word after it can follow it ("llegó tarde punto es la tercera
// vez"), and the host's ending where that word cannot ("marca punto es es ...", "amazon punto
// de para ...").
enum class CodeWord {
  none,         // no word of the language
  preposition,  // "de", "al", "au", "in", "at"
  verb,         // "es", "va", "is", "be"
  pronoun,      // "me", "se", "il", "it", "us"
  other,        // an article, a conjunction, a note ...
};
CodeWord country_code_word(std::string_view language, std::string_view label);
bool is_country_code_word(std::string_view language, std::string_view label);

// Whether a written address is whole: a name without a mark of the sentence, a bracket, a
// quotation mark or the sign of an amount ("$5", "5%"), one "@" and a domain of two labels or more ending
// in a known ending; or a web address that starts with "http://", "https://" or "www." and has a
// host after it; or a domain of two labels or more with a known ending; or four numbers from 0
// to 255 without a leading zero (an IP address); or "localhost" with a port; or a file name, a
// name of one label or more and a file extension, with no port or path ("report.pdf"). A web address or domain may go on with a
// port (":" and a number up to 65535) and a path after "/"; an e-mail domain has neither. A "www." or
// "://" anywhere but at the start, an empty label, a host with another mark, a "-" or "_" at the
// start or the end, or a mark of a path's query or fragment ("?", "=", "&", "#", "~") at the end
// makes no address.
bool is_whole_address(std::string_view written);

// Whether a word names a mailbox kept for a role rather than for a person ("support", "help",
// "contact", "sales", "info", "admin", "abuse" ...): said before "at" at the start of a clause such a
// word is the address's name, also where it is a verb; another verb there is said to someone ("book at
// hotels dot com", "order at ...") and its "at" is the sentence's.
bool is_role_mailbox(std::string_view word);

// Whether a word said in an address is a word of the sentence around it: one of the language's
// `sentenceWords` (its articles, pronouns, prepositions, "is": "es", "ist", "est" ...), so that
// "mi correo es j arroba ..." is no "esj@...", unless it is a known ending said after a dot
// (`afterDot`: "punto es" is Spain's ending) or a label said between two separators
// (`betweenSeparators`: "w w w punkt mein bindestrich shop punkt de" is "www.mein-shop.de").
bool is_sentence_word(std::string_view word, bool afterDot, bool betweenSeparators,
                      const std::vector<std::string_view>& sentenceWords);

// The mark of a path's query or fragment said in `language` at `at` ("question mark", "equals",
// "ampersand", "hash", "tilde"; French "point d'interrogation", "égal", "esperluette", "dièse",
// "tilde"), compared in lower case, and the number of its words. An address says these only after
// its path's slash.
std::optional<std::pair<char, std::size_t>> path_mark(std::string_view language, const std::vector<std::string_view>& words,
                                                      std::size_t at);

// Whether the word "de" said after a dot is Germany's ending rather than the preposition of
// Spanish and French ("punto de venta", "point de vue"): it ends the host (`hostEndsAfter`: the
// span ends, or a port or path follows) of an address written so far as `before` (which ends in
// the dot), after a label that is no ending itself ("... dot com point de vue" is no address).
bool is_ending_de(std::string_view before, bool hostEndsAfter);

// Whether the words said before an e-mail address's "at" are an amount or a number, which no
// name is: then the "at" is the sentence's word ("five dollars at amazon dot com"). `text` is
// the span as said; its name is the words before the first of `atWords` that does not follow
// `dotWord` ("... dot at" is Austria's ending). The name is an amount when one of `readers` (the
// language's money and measure classes) reads it whole ("five dollars", "cinco euros", "two
// kilograms"), or when it opens with a number word and a word of two letters or more that is no
// number word (what the number counts: "deux kilos", "five apples"), or when all its words are number words (`isNumberWord`) and one of them is no
// single digit (`isDigit`: "five ninety nine", "twenty"); digits said one by one ("one two
// three") spell a name. A name of one currency or unit word ("euros", "kilometers", read after
// the language's `two`, or one `isAmountWord` takes where it is given) before "at" ends the amount
// said before it ("twenty euros at ebay dot de"); before a word only an address says ("arroba",
// "arobase") it is the name ("livres arobase fnac point com": books, not pounds).
using AddressReader = std::optional<std::string> (*)(std::string_view);
using AddressWordTest = bool (*)(std::string_view);
struct AmountWords {
  std::initializer_list<AddressReader> readers;
  AddressWordTest isNumberWord;
  AddressWordTest isDigit;
  std::string_view two;
  AddressWordTest isAmountWord = nullptr;
};
bool name_says_an_amount(std::string_view text, std::initializer_list<std::string_view> atWords, std::string_view dotWord,
                         const AmountWords& amounts);

class AddressParts {
 public:
  // Takes the next word of the address; false when the words so far spell more than an address.
  bool take(AddressWord word) {
    const bool first = taken_++ == 0;
    switch (word) {
      case AddressWord::pathSeparator:
        inPath_ = true;
        [[fallthrough]];
      case AddressWord::separator:
        plain_ = letterWordFirst_ = spelled_ = letterWordAfterPlain_ = false;
        return true;
      case AddressWord::spelledWord:
        if (letterWordAfterPlain_) return false;
        if (plain_) letterWordAfterPlain_ = true;
        if (first) letterWordFirst_ = true;
        spelled_ = true;
        return true;
      case AddressWord::spelled:
        if (letterWordAfterPlain_) return false;
        spelled_ = true;
        return true;
      case AddressWord::plain:
        if (plain_ || letterWordFirst_ || (inPath_ && spelled_)) return false;
        plain_ = true;
        return true;
    }
    return false;
  }

  // Whether the words taken so far may end the address: not with a letter that is also a word
  // after the plain word of the last part.
  bool may_end() const { return !letterWordAfterPlain_; }

 private:
  std::size_t taken_ = 0;
  bool plain_ = false;
  bool letterWordFirst_ = false;
  bool spelled_ = false;  // a letter or digit spelled in this part
  bool inPath_ = false;
  bool letterWordAfterPlain_ = false;  // a letter that is also a word after this part's plain word
};

}  // namespace textnorm::itn::en
