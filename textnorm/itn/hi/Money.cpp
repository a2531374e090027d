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
        {"₹", {"रुपये", "रुपए", "रुपिया", "रुपेया"}},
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

// The amount of the words [s, p), or none.
std::optional<Amount> amountOf(const Words& w, std::size_t s, std::size_t p) {
  const std::size_t point = std::find(w.begin() + s, w.begin() + p, std::string_view("दशमलव")) - w.begin();
  if (!std::all_of(w.begin() + s, w.begin() + point, [](std::string_view word) { return cardinal::is_numberish(word); })) {
    return std::nullopt;
  }
  if (point == p) {
    const auto value = cardinal::one_number(w.data() + s, w.data() + p);
    if (!value) return std::nullopt;
    return Amount{cardinal::to_devanagari(*value), false};
  }
  if (point == s || point + 1 == p) return std::nullopt;
  const auto whole = cardinal::words_to_number(w.data() + s, w.data() + point);
  if (!whole) return std::nullopt;
  std::vector<int> digits;
  for (std::size_t k = point + 1; k < p; ++k) {
    const auto digit = cardinal::word_to_value(w[k]);
    if (!digit || *digit >= 10) return std::nullopt;
    digits.push_back(static_cast<int>(*digit));
  }
  return Amount{cardinal::to_devanagari(*whole) + "." + digits_to_devanagari(digits), true};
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

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::size_t n = w.size();
  Pieces pieces;
  for (std::size_t s = 0; s < n;) {
    const Currency* found = nullptr;
    std::size_t end = 0;
    Amount amount;
    // An amount starts with a number-ish word (or is none), never inside a pair ("सौ सौ रुपये" is
    // a hundred each, "दस बारह रुपये" about ten or twelve).
    if (cardinal::is_numberish(w[s]) && !cardinal::in_pair(w, s)) {
      for (std::size_t p = s + 1; p < std::min(s + 20, n) && !found; ++p) {
        for (const auto& currency : currencies()) {
          for (const auto& phrase : currency.phrases) {
            if (!phraseAt(w, p, phrase)) continue;
            if (auto read = amountOf(w, s, p)) {
              found = &currency;
              end = p + phrase.size();
              amount = std::move(*read);
              break;
            }
          }
          if (found) break;
        }
      }
    }
    if (!found) {
      pieces.emplace_back(w[s++]);
      continue;
    }
    if (found->symbol == "p") {
      pieces.push_back("p" + amount.written);
    } else if (found->symbol == "₹" && !amount.decimal) {
      auto paise = parse_paise(w, end);
      std::size_t paiseStart = end;
      if (!paise && end < n && w[end] == "और") {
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
      pieces.push_back(std::string(found->symbol) + amount.written);
    }
    s = end;
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::money
