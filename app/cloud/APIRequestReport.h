#pragma once
// The usage report of one finished cloud request, handed to the usage hook of the client.
#include <optional>
#include <string>

namespace quillory {

struct APIRequestReport {
  std::string provider;  // "OpenAI" or "OpenRouter"
  std::string model;
  double seconds = 0;
  bool succeeded = false;
  bool transcription = false;
  std::optional<double> estimatedUSD;
  bool operator==(const APIRequestReport&) const = default;
};

}  // namespace quillory
