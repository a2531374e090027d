#pragma once
// Whether the words of a spoken e-mail or web address spell nothing but the address, in every
// language that speaks one word by word. The parts of an address lie between its separators
// ("john dot smith at example dot com": john, smith, example, com); a part is spelled letters and
// digits ("j d smith", "user one") with at most one plain word among them. A second plain word in
// one part is a word of the sentence around the address ("send it to john dot smith ...",
// "... dot com please"), and so is a letter that is also a word of the language ("a" in "write to a
// john ...") when a plain word follows it in the address's first part.
//
// The words that spell an address must also make a whole one (`is_whole_address`), so that a
// span of the sentence holding an address and words beside it ("visit w w w dot ...", "look at
// this dot ...") is no address: the sentence loop then finds the address alone.
#include <cstddef>
#include <string_view>

namespace textnorm::itn::en {

enum class AddressWord {
  separator,     // "dot", "at", "punto", "arroba" ...
  spelled,       // a letter or a digit word
  spelledWord,   // a letter that is also a word of the language ("a")
  plain,         // any other word
};

// A word of one character ("j", "ñ") is a spelled letter, a longer one a plain word.
AddressWord spelled_or_plain(std::string_view word);

// Whether the last label of a host is a known ending: a country code (the two-letter top-level
// domains) or one of the generic endings people say ("com", "org", "net" ...), in any case.
bool is_known_ending(std::string_view label);

// Whether a written address is whole: a name, one "@" and a domain of two labels or more ending
// in a known ending; or a web address that starts with "http://", "https://" or "www." and has a
// host after it; or a domain of two labels or more with a known ending; or four numbers from 0
// to 255 (an IP address). A web address or domain may go on with a port (":" and up to five
// digits) and a path after "/"; an e-mail domain has neither. A "www." or
// "://" anywhere but at the start, an empty label, or a host with another mark makes no address.
bool is_whole_address(std::string_view written);

class AddressParts {
 public:
  // Takes the next word of the address; false when the words so far spell more than an address.
  bool take(AddressWord word) {
    const bool first = taken_++ == 0;
    switch (word) {
      case AddressWord::separator:
        plain_ = letterWordFirst_ = false;
        return true;
      case AddressWord::spelledWord:
        if (first) letterWordFirst_ = true;
        return true;
      case AddressWord::spelled:
        return true;
      case AddressWord::plain:
        if (plain_ || letterWordFirst_) return false;
        plain_ = true;
        return true;
    }
    return false;
  }

 private:
  std::size_t taken_ = 0;
  bool plain_ = false;
  bool letterWordFirst_ = false;
};

}  // namespace textnorm::itn::en
