/*
 * Fetches typed members out of parsed JSON for the record decoders. The typed readers all go
 * through member(), which folds a missing key and JSON null into a null pointer, so that only a
 * present value of the wrong type throws.
 */
#include "app/cloud/WireReader.h"

namespace quillory::wire_reader {

using json::Json;

const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  // Points into the given object, so it is valid only while that object lives unchanged.
  return &*it;
}

std::optional<std::string> optionalString(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) throw WireMismatch{std::string("\"") + key + "\" is not a string"};
  return v->get<std::string>();
}

std::optional<std::int64_t> optionalInteger(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (v == nullptr) return std::nullopt;
  // A whole number written as 3.0 is a floating-point value in the parser and is refused here.
  if (!v->is_number_integer()) throw WireMismatch{std::string("\"") + key + "\" is not an integer"};
  return v->get<std::int64_t>();
}

std::optional<double> optionalDouble(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (v == nullptr) return std::nullopt;
  // Integers pass too: 0 is read as 0.0.
  if (!v->is_number()) throw WireMismatch{std::string("\"") + key + "\" is not a number"};
  return v->get<double>();
}

}  // namespace quillory::wire_reader
