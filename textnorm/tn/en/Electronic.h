#pragma once
// URLs, e-mail addresses, IP addresses, bare domains and words joined by slashes, spoken piece
// by piece ("dot", "slash", "at"); scheme words, vendor words and country codes in capitals where
// they stand inside an address.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textnorm::tn::en::electronic {

std::optional<std::string> parse(std::string_view text);
std::string speak_word(std::string_view letters, bool inside, bool last);
std::string speak_token(std::string_view token, bool inside, bool last);
// The marks that part the pieces of a URL, each with its word: the host's and the path's (".",
// "/", ":") and those of a query and a fragment ("?", "=", "#"), which a path says as it says "/".
const std::vector<std::pair<char, std::string_view>>& url_separators();
std::string speak_url(std::string_view text, bool inside);
std::string speak_domain(std::string_view text, bool inside);
std::optional<std::string> speak_email(std::string_view text);
// An IP address with a port, a path or a prefix length after it, or a domain or "localhost" with a
// port and a path or none ("10.0.0.5:22" is "one zero dot zero dot zero dot five colon twenty two",
// "10.0.0.0/24" "... slash twenty four", "localhost:3000/admin" "localhost colon three thousand
// slash admin"): the port and a prefix said as numbers, as they are dictated; anything else none.
std::optional<std::string> speak_host_with_port(std::string_view text);
bool looks_like_domain(std::string_view text);
// Every word the sets above name (and "jpg"), lower case: the words speak_word may say other
// than in plain lower case.
std::vector<std::string_view> listed_words();
std::vector<std::string_view> file_extensions();
// The dictionary run-together words inside an address are split into.
std::vector<std::string_view> compound_words();

}  // namespace textnorm::tn::en::electronic
