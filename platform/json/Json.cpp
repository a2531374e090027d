#include "platform/json/Json.h"

namespace quillory::json {
namespace {

const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw DecodeError("expected an object");
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json& required(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) throw DecodeError("missing member \"" + std::string(key) + "\"");
  return *value;
}

[[noreturn]] void wrongType(std::string_view key) {
  throw DecodeError("member \"" + std::string(key) + "\" has the wrong type");
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<std::string> optionalString(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) wrongType(key);
  return value->get<std::string>();
}

std::optional<double> optionalNumber(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number()) wrongType(key);
  return value->get<double>();
}

std::optional<bool> optionalBool(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) wrongType(key);
  return value->get<bool>();
}

std::optional<Date> optionalIsoDate(const Json& object, std::string_view key) {
  auto text = optionalString(object, key);
  if (!text) return std::nullopt;
  auto date = fromIso8601(*text);
  if (!date) throw DecodeError("member \"" + std::string(key) + "\" is not an ISO-8601 date");
  return date;
}

std::string requireString(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_string()) wrongType(key);
  return value.get<std::string>();
}

double requireNumber(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_number()) wrongType(key);
  return value.get<double>();
}

bool requireBool(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_boolean()) wrongType(key);
  return value.get<bool>();
}

Date requireIsoDate(const Json& object, std::string_view key) {
  auto date = fromIso8601(requireString(object, key));
  if (!date) throw DecodeError("member \"" + std::string(key) + "\" is not an ISO-8601 date");
  return *date;
}

Uuid requireUuid(const Json& object, std::string_view key) {
  auto id = Uuid::parse(requireString(object, key));
  if (!id) throw DecodeError("member \"" + std::string(key) + "\" is not a UUID");
  return *id;
}

const Json& requireObject(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_object()) wrongType(key);
  return value;
}

const Json& requireArray(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_array()) wrongType(key);
  return value;
}

}  // namespace quillory::json
