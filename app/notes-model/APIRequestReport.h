#pragma once
// One finished request to a cloud service, as the cloud client describes it for the usage
// counters and the request log. Never stored itself.
#include <optional>
#include <string>

namespace quillory {

struct APIRequestReport {
  std::string provider;  // "OpenAI" or "OpenRouter"
  std::string model;
  double seconds = 0;    // audio sent; 0 for a request without audio
  bool succeeded = false;
  bool transcription = false;  // false: a clean-up or other chat request
  std::optional<double> estimatedUSD;
  bool operator==(const APIRequestReport&) const = default;
};

}  // namespace quillory
