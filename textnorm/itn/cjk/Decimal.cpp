#include "textnorm/itn/cjk/Decimal.h"

#include "textnorm/itn/cjk/CheckedInt.h"

namespace textnorm::itn::cjk {
namespace {

// A decimal, or an address of several dotted groups, and the index after it.
struct Found {
  std::string written;
  std::size_t end = 0;
  bool address = false;
};

// The groups of numerals from `at` on, each after a point ("一九二点一六八点零点一"), when
// there are three or more: an address, written whole in ASCII digits ("192.168.0.1"), or left as
// spoken when a group holds anything but digits ("十点五点六"), never read as decimals in part.
std::optional<Found> addressAt(const ScalarText& chars, std::size_t at, std::size_t point, const DecimalForm& form) {
  std::size_t groups = 1;
  std::size_t end = point;
  while (end + 1 < chars.size() && form.point(chars[end]) && form.numeral(chars[end + 1])) {
    end = chars.runEnd(end + 1, form.numeral, kLongestNumeral + 1);
    ++groups;
  }
  if (groups < 3) return std::nullopt;
  Found found{{}, end, true};
  for (std::size_t i = at; i < end; ++i) {
    if (form.point(chars[i])) {
      found.written += '.';
    } else if (form.digit(chars[i])) {
      found.written += ascii_digits(chars.scalars(i, i + 1), form.digitValue);
    } else {
      found.written = std::string(chars.bytes(at, end));
      break;
    }
  }
  return found;
}

// The whole part is everything before the first point and must be numerals only, so the search for
// the point ends at the first character that is not a numeral; and since a run longer than any
// readable numeral has no value, it looks no further than one character past that length, which
// keeps the attempt at every character of a long run cheap.
std::optional<Found> numberAt(const ScalarText& chars, std::size_t at, const DecimalForm& form) {
  const std::size_t point = chars.runEnd(at, form.numeral, kLongestNumeral + 1);
  if (point == at || point >= chars.size() || !form.point(chars[point])) return std::nullopt;
  if (auto address = addressAt(chars, at, point, form)) return address;
  const std::size_t digitsEnd = chars.runEnd(point + 1, form.digit);
  if (digitsEnd == point + 1) return std::nullopt;
  // A word that takes in the point and the digit after it is no decimal ("一点一滴"); one that
  // ends before them ("零点", "之一") leaves it one.
  if (form.inWord(chars, at, point + 2)) return std::nullopt;
  const auto whole = form.read(chars.scalars(at, point));
  if (!whole) return std::nullopt;
  std::string fraction = ascii_digits(chars.scalars(point + 1, digitsEnd), form.digitValue);
  const int places = digitsEnd < chars.size() ? form.unitPlaces(chars[digitsEnd]) : 0;
  if (places == 0) return Found{form.writeWhole(*whole) + "." + fraction, digitsEnd};
  // The point moves right by the unit's places: 3.5 thousand is 3500, 3.25 ten is 32.5.
  if (fraction.size() < static_cast<std::size_t>(places)) fraction.append(places - fraction.size(), '0');
  std::optional<std::int64_t> shifted = whole;
  for (int i = 0; i < places; ++i) shifted = checked_add(checked_mul(shifted, 10), fraction[i] - '0');
  if (!shifted) return std::nullopt;
  fraction.erase(0, places);
  return Found{form.writeWhole(*shifted) + (fraction.empty() ? "" : "." + fraction), digitsEnd + 1};
}

}  // namespace

std::optional<std::pair<std::string, std::size_t>> decimal_at(const ScalarText& chars, std::size_t at,
                                                              const DecimalForm& form) {
  auto found = numberAt(chars, at, form);
  if (!found || found->address) return std::nullopt;
  return std::make_pair(std::move(found->written), found->end);
}

std::optional<std::pair<std::string, std::size_t>> decimal_at_start(std::string_view text, const DecimalForm& form) {
  const ScalarText chars(text);
  auto found = decimal_at(chars, 0, form);
  if (!found) return std::nullopt;
  return std::make_pair(std::move(found->first), chars.bytes(0, found->second).size());
}

std::string rewrite_decimals(std::string_view text, const DecimalForm& form) {
  const ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < chars.size()) {
    std::optional<Found> found;
    if (form.numeral(chars[i])) {
      found = numberAt(chars, i, form);
    } else {
      for (const std::u32string_view sign : form.minus) {
        if (!chars.startsWith(i, sign)) continue;
        found = numberAt(chars, i + sign.size(), form);
        // An address takes no sign: it is read from its first character on.
        if (found && found->address) {
          found.reset();
        } else if (found) {
          found->written.insert(0, "-");
        }
        break;
      }
    }
    if (!found) {
      ++i;
      continue;
    }
    out += chars.bytes(copied, i);
    out += found->written;
    copied = i = found->end;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace textnorm::itn::cjk
