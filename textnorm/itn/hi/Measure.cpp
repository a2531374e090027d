#include "textnorm/itn/hi/Measure.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Words.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace textnorm::itn::hi::measure {
namespace {

using Form = std::vector<std::string>;  // a spoken form's words

struct Unit {
  std::string symbol;
  std::vector<Form> forms;
};

// The lengths that a square or a cube is said of ("वर्ग मीटर", "घन मीटर"), each with its forms.
struct Length {
  std::string_view symbol;
  std::vector<std::string_view> forms;
};
const Length kLengths[] = {
    {"mm", {"मिलीमीटर"}}, {"cm", {"सेंटीमीटर"}}, {"µm", {"माइक्रॉन", "माइक्रोमीटर"}}, {"km", {"किलोमीटर"}},
    {"m", {"मीटर"}},      {"in", {"इंच"}},       {"ft", {"फुट", "फीट", "फ\u093Cुट", "फ\u093Cीट"}},
};

// In this order: the first entry (then form) that matches wins, so a compound unit is found
// before its first word alone: a square of a length is said "वर्ग" and the length, one word or
// two, a cube "घन" or "क्यूबिक" and the length, and a speed is a length "प्रति घंटा".
const std::vector<Unit>& units() {
  static const std::vector<Unit> table = [] {
    std::vector<Unit> out;
    const auto add = [&](std::string symbol, const std::vector<std::string_view>& forms) {
      Unit unit{std::move(symbol), {}};
      for (const auto form : forms) {
        const Words words = split_words(form);
        unit.forms.emplace_back(words.begin(), words.end());
      }
      out.push_back(std::move(unit));
    };
    for (const auto& [symbol, forms] : kLengths) {
      const std::pair<std::string_view, std::vector<std::string_view>> powers[] = {{"²", {"वर्ग"}}, {"³", {"घन", "क्यूबिक"}}};
      for (const auto& [power, words] : powers) {
        Unit unit{std::string(symbol) + std::string(power), {}};
        for (const auto word : words) {
          for (const auto form : forms) {
            unit.forms.push_back({std::string(word), std::string(form)});
            unit.forms.push_back({std::string(word) + std::string(form)});
          }
        }
        out.push_back(std::move(unit));
      }
    }
    add("km/h", {"किलोमीटर प्रति घंटा"});
    add("mi/h", {"मील प्रति घंटा"});
    for (const auto& [symbol, forms] : kLengths) add(std::string(symbol), forms);
    const std::pair<std::string_view, std::vector<std::string_view>> spoken[] = {
        {"t", {"मीट्रिक टन"}},
        {"mg", {"मिलिग्राम"}},
        {"°C", {"सेल्सियस"}},
        {"dg", {"डेसिग्राम"}},
        {"K", {"कैल्विन"}},
        {"ha", {"हेक्टेयर"}},
        {"A", {"ऐंपीयर"}},
        {"gal", {"गैलन"}},
        {"mo", {"महीने", "महीना"}},
        {"doz", {"दर्जन"}},
        {"L", {"लीटर"}},
        {"pt", {"पिंट"}},
        {"g", {"ग्राम"}},
        {"ac", {"एकड़"}},
        {"kg", {"किग्रा", "किलोग्राम", "किलो"}},
        {"yr", {"वर्ष"}},
        {"h", {"घंटे", "घंटा"}},
        {"min", {"मिनट"}},
        {"s", {"सेकंड", "सेकण्ड"}},
    };
    for (const auto& [symbol, forms] : spoken) add(std::string(symbol), forms);
    return out;
  }();
  return table;
}

bool formAt(const Words& w, std::size_t k, const Form& form) {
  if (k + form.size() > w.size()) return false;
  for (std::size_t m = 0; m < form.size(); ++m) {
    if (w[k + m] != form[m]) return false;
  }
  return true;
}

struct Piece {
  std::string text;
  std::size_t consumed;  // set by every rule that makes a piece
};

std::optional<Piece> dimensionAt(const Words& w, std::size_t i) {
  if (!cardinal::is_number_or_scale(w[i])) return std::nullopt;  // the left part's first word
  const std::size_t n = w.size();
  for (std::size_t j = i + 1; j < std::min(i + 8, n); ++j) {
    if (w[j] != "बाई") continue;
    bool leftNumeric = true;
    for (std::size_t k = i; k < j; ++k) leftNumeric = leftNumeric && cardinal::is_number_or_scale(w[k]);
    if (!leftNumeric) continue;
    const auto a = cardinal::words_to_number(w.data() + i, w.data() + j);
    if (!a) return std::nullopt;
    std::size_t k = j + 1;
    while (k < n && k - (j + 1) < kMaxRunWords && cardinal::is_number_or_scale(w[k])) ++k;
    if (k == j + 1) continue;
    const auto b = cardinal::words_to_number(w.data() + j + 1, w.data() + k);
    if (!b) return std::nullopt;
    std::string suffix;
    bool found = false;
    for (const auto& unit : units()) {
      for (const auto& form : unit.forms) {
        if (formAt(w, k, form)) {
          suffix = " " + std::string(unit.symbol);
          k += form.size();
          found = true;
          break;
        }
      }
      if (found) break;
    }
    return Piece{cardinal::to_devanagari(*a) + "x" + cardinal::to_devanagari(*b) + suffix, k - i};
  }
  return std::nullopt;
}

enum class Check { passed, failed, givenUp };

// The written number of the words [first, last) before a unit.
Check numberPart(const std::string_view* first, const std::string_view* last, std::string& written) {
  const auto numberish = [](std::string_view word) { return cardinal::is_numberish(word); };
  const std::string_view* point = std::find(first, last, std::string_view("दशमलव"));
  if (point != last) {
    if (point == first || !std::all_of(first, point, numberish)) return Check::failed;
    if (!cardinal::words_to_number(first, point)) return Check::givenUp;
    // At least one digit, and scale words only after them: "दो दशमलव मीटर" is no "२." m, "दो
    // दशमलव पाँच हज़ार मीटर" 2500 m.
    const auto exact = cardinal::exact_value(first, last);
    if (!exact) return Check::failed;
    written = cardinal::exact_text(*exact, false);
    return Check::passed;
  }
  if (!std::all_of(first, last, numberish)) return Check::failed;
  // A quarter or half word keeps its share of one, as the number pass reads it ("साढ़े तीन" 3.5,
  // "पौने दो" 1.75, "डेढ़ सौ" 150), and alone it is its share ("सवा किलो" 1.25 kg).
  const auto exact = cardinal::exact_value(first, last);
  if (!exact) return Check::givenUp;
  written = cardinal::exact_text(*exact, false);
  return Check::passed;
}

// The first unit form (in table order) that starts at each word.
struct UnitAt {
  const Unit* unit = nullptr;
  std::size_t length = 0;
};
std::vector<UnitAt> unitsAt(const Words& w) {
  std::vector<UnitAt> out(w.size());
  for (std::size_t k = 0; k < w.size(); ++k) {
    for (const auto& unit : units()) {
      for (const auto& form : unit.forms) {
        if (formAt(w, k, form)) {
          out[k] = {&unit, form.size()};
          break;
        }
      }
      if (out[k].unit) break;
    }
  }
  return out;
}

// A number part and its unit are looked for in this many words from the part's first.
constexpr std::size_t kPartWords = 15;

// A number part written, where its words end, and the unit after them.
struct Measured {
  std::string number;
  std::size_t numberEnd;
  const UnitAt* unit;
};

std::optional<Measured> measuredAt(const Words& w, const std::vector<UnitAt>& unitAt, std::size_t i) {
  // A number part must start with a number-ish word, and not inside a pair ("दो दो किलो" is two
  // each, "दो तीन मीटर" about two or three).
  if (!cardinal::is_numberish(w.at(i)) || cardinal::in_pair(w, i)) return std::nullopt;
  const std::size_t n = w.size();
  for (std::size_t e = i + 1; e < std::min(i + kPartWords, n); ++e) {
    // The number part's check is the same whichever unit form follows it, so a failed check
    // moves on to the next e.
    if (!unitAt[e].unit) continue;
    std::string number;
    switch (numberPart(w.data() + i, w.data() + e, number)) {
      case Check::givenUp:
        return std::nullopt;
      case Check::failed:
        continue;
      case Check::passed:
        return Measured{std::move(number), e, &unitAt[e]};
    }
  }
  return std::nullopt;
}

std::optional<Piece> measureAt(const Words& w, const std::vector<UnitAt>& unitAt, std::size_t i) {
  const auto measured = measuredAt(w, unitAt, i);
  if (!measured) return std::nullopt;
  return Piece{measured->number + " " + std::string(measured->unit->unit->symbol), measured->numberEnd + measured->unit->length - i};
}

// Two quantities joined by से before one unit, a range of it: "पाँच से दस किलो" -> "५-१० kg". The
// range claims the number that opens it, even after a number word, and a first quantity said
// below the second's count before its scale counts in that scale: "दो से तीन सौ ग्राम" -> "२००-३०० g".
std::optional<Piece> rangeAt(const Words& w, const std::vector<UnitAt>& unitAt, std::size_t i) {
  if (!cardinal::is_numberish(w[i])) return std::nullopt;
  const auto last = w.begin() + static_cast<std::ptrdiff_t>(std::min(i + kPartWords, w.size()));
  const auto from = std::find(w.begin() + static_cast<std::ptrdiff_t>(i), last, std::string_view("से"));
  if (from == last) return std::nullopt;
  const std::size_t j = static_cast<std::size_t>(from - w.begin());
  if (j + 1 == w.size()) return std::nullopt;
  const auto high = measuredAt(w, unitAt, j + 1);
  if (!high) return std::nullopt;
  const std::size_t end = high->numberEnd + high->unit->length;
  if (cardinal::zero_as_reference(w.data() + i, w.data() + j, w.data() + end, w.data() + w.size())) return std::nullopt;
  std::string low;
  const auto scaled = cardinal::in_later_scale(w.data() + i, w.data() + j, w.data() + j + 1, w.data() + high->numberEnd);
  if (!scaled || numberPart(scaled->data(), scaled->data() + scaled->size(), low) != Check::passed) {
    if (numberPart(w.data() + i, w.data() + j, low) != Check::passed) return std::nullopt;
  }
  return Piece{low + "-" + high->number + " " + std::string(high->unit->unit->symbol), end - i};
}

}  // namespace

bool starts_unit(std::string_view word) {
  for (const auto& unit : units()) {
    for (const auto& form : unit.forms) {
      if (form.front() == word) return true;
    }
  }
  return false;
}

bool is_unit_of_time(std::string_view word) {
  constexpr std::string_view kTimeSymbols[] = {"s", "min", "h", "mo", "yr"};
  for (const auto& unit : units()) {
    if (std::find(std::begin(kTimeSymbols), std::end(kTimeSymbols), unit.symbol) == std::end(kTimeSymbols)) continue;
    for (const auto& form : unit.forms) {
      if (form.size() == 1 && form.front() == word) return true;
    }
  }
  return false;
}

std::string process_ranges(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::vector<UnitAt> unitAt = unitsAt(w);
  Pieces pieces;
  for (std::size_t i = 0; i < w.size();) {
    if (auto range = rangeAt(w, unitAt, i)) {
      pieces.push_back(std::move(range->text));
      i += range->consumed;
    } else {
      pieces.emplace_back(w[i++]);
    }
  }
  return joined(pieces);
}

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::vector<UnitAt> unitAt = unitsAt(w);
  Pieces pieces;
  for (std::size_t i = 0; i < w.size();) {
    auto piece = dimensionAt(w, i);
    if (!piece) piece = measureAt(w, unitAt, i);
    if (piece) {
      pieces.push_back(std::move(piece->text));
      i += piece->consumed;
    } else {
      pieces.emplace_back(w[i++]);
    }
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::measure
