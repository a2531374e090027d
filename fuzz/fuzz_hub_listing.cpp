// A page of a hub listing as the tree lister walks it; sub-folders it names get empty pages.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "speech/models/HFTreeLister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  int fetched = 0;
  const sonwick::HFTreeLister::Fetch fetch = [&](const std::string&) {
    sonwick::HttpResponse response;
    response.status = 200;
    response.headers.emplace_back("Content-Type", "application/json");
    return std::pair{fetched++ == 0 ? page : std::string("[]"), response};
  };
  try {
    (void)sonwick::HFTreeLister::listTree("Owner/repo", "main", "", [](std::string_view, bool) { return true; },
                                          fetch);
  } catch (const std::exception&) {
    // A refused listing ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
