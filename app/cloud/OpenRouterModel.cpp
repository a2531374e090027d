/*
 * Turns OpenRouter's reply into models, writes and reads the cached form, and makes the picker's
 * captions and search. Both readers signal a wrong shape by throwing WireMismatch internally and
 * catch it themselves, so callers get an empty optional instead of an exception. The reply and the
 * cache use different keys, and the reply carries prices as strings where the cache holds numbers,
 * so the two readers are not interchangeable.
 */
#include "app/cloud/OpenRouterModel.h"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "app/cloud/WireReader.h"
#include "app/i18n/Localized.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using json::Json;
using namespace wire_reader;

// `key` only names the field in the error text. An empty array is valid and gives an empty list.
std::vector<std::string> stringList(const Json& value, const char* key) {
  if (!value.is_array()) throw WireMismatch{std::string("\"") + key + "\" is not a list"};
  std::vector<std::string> list;
  for (const auto& entry : value) {
    if (!entry.is_string()) throw WireMismatch{std::string("\"") + key + "\" holds a non-string"};
    list.push_back(entry.get<std::string>());
  }
  return list;
}

std::string format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// printf rounds an exact half to the even neighbour, so 10.5 would print as 10; std::round makes
// it 11.
double roundHalfAway(double value) { return std::round(value); }

}  // namespace

std::optional<double> readPrice(std::string_view text) {
  // strtod skips leading white space, so a leading blank has to be refused before the call. The
  // cast is needed because isspace is undefined for negative char values.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  // Created once and kept. With the C locale the decimal separator is a point whatever the user's
  // locale is.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  // A string_view need not end in a null character, which strtod_l relies on.
  const std::string copy(text);
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, c);
  // Either no number was found at the start or something follows it.
  if (end == copy.c_str() || *end != '\0') return std::nullopt;
  return value;
}

std::string OpenRouterModel::perMillionText(double price) {
  const double m = price * 1'000'000;
  // The number of decimals is chosen from the value rounded to cents, not the raw one. For 99.996,
  // r is 100 and the text is "100" rather than "100.00"; for 0.0999, r is 0.1 and the text is
  // "0.10" rather than "0.100".
  const double r = roundHalfAway(m * 100) / 100;
  if (r >= 100) return format("%.0f", m);
  if (r >= 0.1) return format("%.2f", m);
  return format("%.3f", m);
}

std::optional<std::string> OpenRouterModel::contextText() const {
  if (!contextLength || *contextLength < 1) return std::nullopt;
  if (*contextLength < 1'000'000) {
    // Whole-number division cuts off the rest: 8192 gives 8 and 999 gives 0.
    return localizedQ("%1K context").arg(static_cast<qlonglong>(*contextLength / 1000)).toStdString();
  }
  const double x = static_cast<double>(*contextLength) / 1'000'000;
  std::string number;
  if (x >= 10) {
    number = format("%.0f", roundHalfAway(x));
  } else {
    number = format("%.1f", x);
    // 1048576 formats as "1.0" and is shortened to "1", while "1.5" stays.
    if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0) number.resize(number.size() - 2);
  }
  return localizedQ("%1M context").arg(QString::fromStdString(number)).toStdString();
}

std::string OpenRouterModel::priceText() const {
  if (!promptPrice || !completionPrice) return localized("Price varies");
  if (!(*promptPrice > 0) && !(*completionPrice > 0)) return localized("Free");
  // The two-argument arg() fills both places in one pass, so inserted text is not searched for
  // placeholders.
  return localizedQ("$%1 in \xC2\xB7 $%2 out")
      .arg(QString::fromStdString(perMillionText(*promptPrice)),
           QString::fromStdString(perMillionText(*completionPrice)))
      .toStdString();
}

bool OpenRouterModel::matches(std::string_view query) const {
  const auto first = query.find_first_not_of(" \t");
  // A blank query filters nothing out.
  if (first == std::string_view::npos) return true;
  const auto trimmed = query.substr(first, query.find_last_not_of(" \t") - first + 1);
  const std::string needle = text::toLower(trimmed);
  // Pieces hold no space, so the space between id and name keeps a piece from matching across the
  // two.
  const std::string haystack = text::toLower(id + " " + name);
  std::size_t start = 0;
  while (start < needle.size()) {
    auto end = needle.find(' ', start);
    if (end == std::string::npos) end = needle.size();
    // Doubled spaces give empty pieces, which are skipped.
    if (end > start && haystack.find(needle.substr(start, end - start)) == std::string::npos) return false;
    start = end + 1;
  }
  return true;
}

Json OpenRouterModel::toJson() const {
  Json o{{"id", id}, {"name", name}, {"inputModalities", inputModalities}};
  // Unset values are left out rather than written as null; fromJson reads a missing key as unset.
  if (contextLength) o["contextLength"] = *contextLength;
  if (promptPrice) o["promptPrice"] = *promptPrice;
  if (completionPrice) o["completionPrice"] = *completionPrice;
  return o;
}

std::optional<OpenRouterModel> OpenRouterModel::fromJson(const Json& value) {
  try {
    if (!value.is_object()) return std::nullopt;
    OpenRouterModel model;
    auto id = optionalString(value, "id");
    auto name = optionalString(value, "name");
    const Json* modalities = member(value, "inputModalities");
    // Unlike the reply, the cache must hold all three; there is no fallback to the id or to text.
    if (!id || !name || modalities == nullptr) return std::nullopt;
    model.id = *id;
    model.name = *name;
    model.inputModalities = stringList(*modalities, "inputModalities");
    model.contextLength = optionalInteger(value, "contextLength");
    model.promptPrice = optionalDouble(value, "promptPrice");
    model.completionPrice = optionalDouble(value, "completionPrice");
    return model;
  } catch (const WireMismatch&) {
    return std::nullopt;
  }
}

std::optional<std::vector<OpenRouterModel>> decodeOpenRouterModels(std::string_view body,
                                                                   std::string* reason) {
  const auto parsed = json::parse(body);
  if (!parsed || !parsed->is_object()) {
    if (reason) *reason = "not a JSON object";
    return std::nullopt;
  }
  std::vector<OpenRouterModel> models;
  try {
    const Json* data = member(*parsed, "data");
    if (data == nullptr || !data->is_array()) throw WireMismatch{"\"data\" is not a list"};
    for (const auto& entry : *data) {
      if (!entry.is_object()) throw WireMismatch{"an entry is not an object"};
      OpenRouterModel model;
      const auto id = optionalString(entry, "id");
      if (!id) throw WireMismatch{"an entry has no \"id\""};
      model.id = *id;
      // An entry without a name is shown, and sorted, under its id.
      model.name = optionalString(entry, "name").value_or(model.id);
      model.contextLength = optionalInteger(entry, "context_length");
      // Stays in force unless the entry brings its own list, which may be empty.
      model.inputModalities = {"text"};
      if (const Json* architecture = member(entry, "architecture")) {
        if (!architecture->is_object()) throw WireMismatch{"\"architecture\" is not an object"};
        if (const Json* modalities = member(*architecture, "input_modalities")) {
          model.inputModalities = stringList(*modalities, "input_modalities");
        }
      }
      if (const Json* pricing = member(entry, "pricing")) {
        if (!pricing->is_object()) throw WireMismatch{"\"pricing\" is not an object"};
        // A price string that is not a number leaves the price unset and keeps the entry, whereas
        // a price of another JSON type rejects the whole reply.
        if (auto prompt = optionalString(*pricing, "prompt")) model.promptPrice = readPrice(*prompt);
        if (auto completion = optionalString(*pricing, "completion")) {
          model.completionPrice = readPrice(*completion);
        }
      }
      models.push_back(std::move(model));
    }
  } catch (const WireMismatch& mismatch) {
    if (reason) *reason = mismatch.reason;
    return std::nullopt;
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // An empty "data" list gets here too and returns an empty vector, not nullopt, so the caller can
  // tell it from an unreadable reply.
  std::stable_sort(models.begin(), models.end(), [&](const OpenRouterModel& a, const OpenRouterModel& b) {
    return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
  });
  return models;
}

}  // namespace quillory
