#pragma once
// One model of OpenRouter's list as the application keeps it, with the captions the model picker
// shows, and the reading of OpenRouter's list reply.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace quillory {

struct OpenRouterModel {
  std::string id;
  std::string name;
  std::optional<std::int64_t> contextLength;
  std::vector<std::string> inputModalities;
  std::optional<double> promptPrice;      // US dollars per input token
  std::optional<double> completionPrice;  // US dollars per output token

  bool operator==(const OpenRouterModel&) const = default;

  // "128K context", "1.5M context"; nothing without a context length of at least 1.
  std::optional<std::string> contextText() const;
  // "$2.50 in · $10.00 out", "Free" or "Price varies".
  std::string priceText() const;
  // Every space-separated piece of the query occurs in the id or the name, ignoring case.
  bool matches(std::string_view query) const;

  // A price per token written per million tokens, without a currency sign.
  static std::string perMillionText(double price);

  // The cache file's form of a model.
  json::Json toJson() const;
  static std::optional<OpenRouterModel> fromJson(const json::Json& value);
};

// Reads OpenRouter's list reply into models sorted by name (case-insensitive, stable). Nothing
// when the reply does not have the list's shape; `reason` then says why.
std::optional<std::vector<OpenRouterModel>> decodeOpenRouterModels(std::string_view body,
                                                                   std::string* reason = nullptr);

// A decimal number as the C library reads it in the C locale, only when the whole text is one.
std::optional<double> readPrice(std::string_view text);

}  // namespace quillory
