#include "textnorm/itn/hi/Money.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Time.h"

#include <algorithm>
#include <vector>

namespace textnorm::itn::hi::money {
namespace {

struct Currency {
  std::string_view symbol;
  std::vector<Words> phrases;
};

const std::vector<Currency>& currencies() {
  static const std::vector<Currency> table = [] {
    const std::pair<std::string_view, std::vector<std::string_view>> spoken[] = {
        {"دج", {"अल्जीरियाई दिनार"}},
        {"br", {"बेलारूसी रूबल"}},
        {"元", {"चीनी युआन"}},
        {"֏", {"आर्मेनियाई ड्राम"}},
        {"ƒ", {"अरूबान फ्लोरिन"}},
        {"tt$", {"त्रिनिदाद और टोबैगो डॉलर"}},
        {"₺", {"तुर्की लिरा"}},
        {"ush", {"युगांडा शिलिंग"}},
        {"₴", {"यूक्रेनी ग्रिव्ना"}},
        {"bs.", {"वेनेजुएलन बोलिवार"}},
        {"cyp", {"साइप्रस पाउंड"}},
        {".د.ب", {"बहरीन दिरहम"}},
        {"₼", {"अजरबैजानी मनात"}},
        {"fbu", {"बुरुंडी फ्रैंक"}},
        {"ci$", {"कैमन आइलैंड्स डॉलर"}},
        {"l", {"लिलांगेनी"}},
        {"₿", {"बिटकॉइन"}},
        {"₩", {"वॉन"}},
        {"₺", {"लीरा"}},
        {"€", {"यूरो"}},
        {"$", {"डॉलर"}},
        {"₹", {"रुपये", "रुपए", "रुपिया", "रुपेया", "रुपयों"}},
        {"p", {"पैसे", "पैसा"}},
    };
    std::vector<Currency> out;
    for (const auto& [symbol, phrases] : spoken) {
      Currency currency{symbol, {}};
      for (const auto phrase : phrases) currency.phrases.push_back(split_words(phrase));
      out.push_back(std::move(currency));
    }
    return out;
  }();
  return table;
}

bool phraseAt(const Words& w, std::size_t p, const Words& phrase) {
  if (p + phrase.size() > w.size()) return false;
  for (std::size_t k = 0; k < phrase.size(); ++k) {
    if (w[p + k] != phrase[k]) return false;
  }
  return true;
}

bool isPaiseWord(std::string_view word) { return word == "पैसे" || word == "पैसा"; }

struct Amount {
  std::string written;
  bool decimal = false;
};

// The amount of the words [s, p), or none: a share of a unit is written in hundredths ("साढ़े
// तीन रुपये" -> "₹३.५०"), digits said after the point as said.
std::optional<Amount> amountOf(const Words& w, std::size_t s, std::size_t p) {
  const auto value = cardinal::exact_value(w.data() + s, w.data() + p);
  if (!value) return std::nullopt;
  return Amount{cardinal::exact_text(*value, true), value->places > 0};
}

// An amount and the currency phrase right after it, up to `end`.
struct Priced {
  const Currency* currency;
  std::size_t count;  // the amount's words end here, its currency phrase's at `end`
  std::size_t end;
  Amount amount;
};

// An amount's currency phrase, or the joiner after it, is looked for in this many words from its
// first.
constexpr std::size_t kAmountSearch = 20;

// The amount from `s` on and its currency phrase: an amount starts with a number-ish word, never
// inside a pair ("सौ सौ रुपये" is a hundred each, "दस बारह रुपये" about ten or twelve).
std::optional<Priced> pricedAt(const Words& w, std::size_t s) {
  if (!cardinal::is_numberish(w.at(s)) || cardinal::in_pair(w, s)) return std::nullopt;
  for (std::size_t p = s + 1; p < std::min(s + kAmountSearch, w.size()); ++p) {
    for (const auto& currency : currencies()) {
      for (const auto& phrase : currency.phrases) {
        if (!phraseAt(w, p, phrase)) continue;
        if (auto read = amountOf(w, s, p)) return Priced{&currency, p, p + phrase.size(), std::move(*read)};
      }
    }
  }
  return std::nullopt;
}

// An amount joined by से (a range) or या (either) to the priced amount after it counts in the same
// currency: "दस से बीस रुपये" -> "₹१०-२०", "दस या बीस डॉलर" -> "$१० या $२०". Said below the count
// before the scale that closes the priced amount, it counts in that scale too: "दो से तीन सौ
// रुपये" -> "₹२००-३००", "डेढ़ से दो लाख" -> "₹१५००००-२०००००".
struct Joined {
  Amount first;
  std::string_view joiner;
  Priced second;
};
std::optional<Joined> joinedAt(const Words& w, std::size_t s) {
  if (!cardinal::is_numberish(w[s])) return std::nullopt;
  const auto last = w.begin() + static_cast<std::ptrdiff_t>(std::min(s + kAmountSearch, w.size()));
  const auto joiner = std::find_if(w.begin() + static_cast<std::ptrdiff_t>(s), last,
                                   [](std::string_view word) { return !cardinal::is_numberish(word) && word != "दशमलव"; });
  if (joiner == last) return std::nullopt;
  if (*joiner != "से" && *joiner != "या") return std::nullopt;
  // A range claims the number that opens it ("पानी दो दस से बीस रुपये" pairs no दो दस); either
  // amount of "या" is no member of a pair.
  if (*joiner == "या" && cardinal::in_pair(w, s)) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(joiner - w.begin());
  if (at + 1 == w.size()) return std::nullopt;
  auto second = pricedAt(w, at + 1);
  if (!second) return std::nullopt;
  if (const auto scaled = cardinal::in_later_scale(w.data() + s, w.data() + at, w.data() + at + 1, w.data() + second->count)) {
    if (auto first = amountOf(*scaled, 0, scaled->size())) return Joined{std::move(*first), *joiner, std::move(*second)};
  }
  auto first = amountOf(w, s, at);
  if (!first) return std::nullopt;
  return Joined{std::move(*first), *joiner, std::move(*second)};
}

}  // namespace

std::optional<Paise> parse_paise(const Words& w, std::size_t start) {
  std::size_t end = start;
  while (end < w.size() && end - start < kMaxRunWords && (cardinal::is_numberish(w[end]) || w[end] == "दशमलव")) ++end;
  if (end == start || end >= w.size() || !isPaiseWord(w[end])) return std::nullopt;
  const auto value = cardinal::words_to_number(w.data() + start, w.data() + end);
  if (!value || *value < 0 || *value >= 100) return std::nullopt;
  return Paise{time::pad2(static_cast<std::uint64_t>(*value)), end + 1 - start};
}

bool starts_currency(std::string_view word) {
  for (const auto& currency : currencies()) {
    for (const auto& phrase : currency.phrases) {
      if (phrase.front() == word) return true;
    }
  }
  return false;
}

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::size_t n = w.size();
  Pieces pieces;
  for (std::size_t s = 0; s < n;) {
    auto priced = pricedAt(w, s);
    if (!priced) {
      if (auto joined = joinedAt(w, s)) {
        const std::string symbol(joined->second.currency->symbol);
        pieces.push_back(joined->joiner == "से" ? symbol + joined->first.written + "-" + joined->second.amount.written
                                                : symbol + joined->first.written + " या " + symbol + joined->second.amount.written);
        s = joined->second.end;
      } else {
        pieces.emplace_back(w[s++]);
      }
      continue;
    }
    const std::string_view symbol = priced->currency->symbol;
    const Amount& amount = priced->amount;
    std::size_t end = priced->end;
    if (symbol == "₹" && !amount.decimal) {
      auto paise = parse_paise(w, end);
      std::size_t paiseStart = end;
      if (!paise && end < n && w.at(end) == "और") {
        paise = parse_paise(w, end + 1);
        paiseStart = end + 1;
      }
      if (paise) {
        pieces.push_back("₹" + amount.written + "." + paise->digits);
        end = paiseStart + paise->consumed;
      } else {
        pieces.push_back("₹" + amount.written);
      }
    } else {
      pieces.push_back(std::string(symbol) + amount.written);
    }
    s = end;
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::money
