#pragma once
// Parsing of addresses through libcurl's URL parser, the one URL parser of the libraries.
#include <optional>
#include <string>
#include <string_view>

namespace quillory::net {

struct Url {
  std::string text;    // the address as given
  std::string scheme;  // lower case
  std::string host;
  std::optional<int> port;  // only when written in the address
  std::string path;
  bool hasUserInfo = false;

  // Nothing when the parser rejects the text or it has no scheme and host.
  static std::optional<Url> parse(std::string_view text);
  // `reference` (absolute or relative) resolved against `base`.
  static std::optional<Url> resolve(std::string_view base, std::string_view reference);

  // scheme://host:port with the scheme's default port filled in.
  std::string origin() const;
  int effectivePort() const;
};

// The address with any user name and password replaced by "***", for log lines; also for text
// that is no valid address, however many slashes follow its scheme.
std::string redactedUrl(std::string_view text);

// `text` percent-encoded as one path segment or query value: only unreserved characters
// (letters, digits, "-", ".", "_", "~") stay; "/" too becomes %2F.
std::string percentEncodeSegment(std::string_view text);

}  // namespace quillory::net
