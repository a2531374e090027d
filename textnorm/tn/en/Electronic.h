#pragma once
// URLs, e-mail addresses, IP addresses, bare domains and words joined by slashes, spoken piece
// by piece ("dot", "slash", "at"); scheme words, vendor words and country codes in capitals where
// they stand inside an address.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::tn::en::electronic {

std::optional<std::string> parse(std::string_view text);
std::string speak_word(std::string_view letters, bool inside, bool last);
std::string speak_token(std::string_view token, bool inside, bool last);
std::string speak_url(std::string_view text, bool inside);
std::string speak_domain(std::string_view text, bool inside);
std::optional<std::string> speak_email(std::string_view text);
bool looks_like_domain(std::string_view text);
// Every word the sets above name (and "jpg"), lower case: the words speak_word may say other
// than in plain lower case.
std::vector<std::string_view> listed_words();
std::vector<std::string_view> file_extensions();
// The dictionary run-together words inside an address are split into.
std::vector<std::string_view> compound_words();

}  // namespace textnorm::tn::en::electronic
