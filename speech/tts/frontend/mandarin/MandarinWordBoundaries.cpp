/*
 * Turns words into units, sends them through a fixed chain of merging passes, and flags the words
 * at which the remaining units start. Each pass takes the list the one before it produced and
 * returns a new one, so a later pass sees merged text and tones. The order matters: the third-tone
 * passes limit the length of what they join, and that length depends on earlier merges.
 */
#include "speech/tts/frontend/mandarin/MandarinWordBoundaries.h"

#include <algorithm>
#include <cstddef>

namespace sonwick::MandarinWordBoundaries {

namespace {

// `first` is the index of the word the unit starts with. A merge extends the left unit's text and
// tones but leaves its `first`, from which `boundaries` sets the flags.
struct Unit {
  std::vector<std::string> text;
  std::vector<int> tones;
  std::size_t first = 0;
};
using Units = std::vector<Unit>;

void mergeInto(Unit& into, const Unit& unit) {
  into.text.insert(into.text.end(), unit.text.begin(), unit.text.end());
  into.tones.insert(into.tones.end(), unit.tones.begin(), unit.tones.end());
}

bool is(const Unit& unit, const char* character) { return unit.text.size() == 1 && unit.text[0] == character; }

Units leaningBu(const Units& in) {
  Units out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    Unit current = in[i];
    // Tests the input, not the output: in 不 不 X the middle 不 ends one unit and also starts the
    // next, so the flags are false, true, false.
    if (i > 0 && is(in[i - 1], "不")) {
      Unit merged = in[i - 1];
      mergeInto(merged, in[i]);
      current = std::move(merged);
    }
    // Held back, because the next step begins its unit with this 不; at the end of the list there
    // is no next step, so it is pushed.
    if (is(current, "不") && i + 1 < in.size()) continue;
    out.push_back(std::move(current));
  }
  return out;
}

Units yiPatterns(const Units& in) {
  Units reduplicated;
  for (std::size_t i = 0; i < in.size();) {
    // A must be a single character: 看 一 看 joins, 看看 一 看看 does not. The jump by two skips the
    // second A, which is already merged.
    if (i > 0 && i + 1 < in.size() && is(in[i], "一") && in[i - 1].text.size() == 1 && in[i + 1].text == in[i - 1].text &&
        !reduplicated.empty()) {
      mergeInto(reduplicated.back(), in[i]);
      mergeInto(reduplicated.back(), in[i + 1]);
      i += 2;
    } else {
      reduplicated.push_back(in[i]);
      ++i;
    }
  }
  Units out;
  for (auto& unit : reduplicated) {
    // After one merge the unit is no longer a lone 一, so 一 一 个 becomes 一一 and 个.
    if (!out.empty() && is(out.back(), "一")) mergeInto(out.back(), unit);
    else out.push_back(std::move(unit));
  }
  return out;
}

Units repeated(const Units& in) {
  Units out;
  for (const auto& unit : in) {
    // Compares with the unit as grown so far: in 好 好 好 the third meets 好好 and starts a new unit in
    // this pass.
    if (!out.empty() && out.back().text == unit.text) mergeInto(out.back(), unit);
    else out.push_back(unit);
  }
  return out;
}

bool allThird(const Unit& unit) {
  return !unit.tones.empty() && std::all_of(unit.tones.begin(), unit.tones.end(), [](int t) { return t == 3; });
}
bool endsThird(const Unit& unit) { return !unit.tones.empty() && unit.tones.back() == 3; }
bool startsThird(const Unit& unit) { return !unit.tones.empty() && unit.tones.front() == 3; }

template <typename BeforeTest, typename AfterTest>
Units thirdTones(const Units& in, BeforeTest before, AfterTest after) {
  Units out;
  std::vector<bool> merged(in.size(), false);
  for (std::size_t i = 0; i < in.size(); ++i) {
    // A unit already joined to its left takes nothing on its right, so 我 也 很 好, all third tones,
    // gives 我也 and 很好 and not one long unit.
    const bool joins = i > 0 && !merged[i - 1] && before(in[i - 1]) && after(in[i]) &&
                       !(in[i - 1].text.size() == 2 && in[i - 1].text[0] == in[i - 1].text[1]) &&
                       in[i - 1].text.size() + in[i].text.size() <= 3;
    if (joins) {
      mergeInto(out.back(), in[i]);
      merged[i] = true;
    } else {
      out.push_back(in[i]);
    }
  }
  return out;
}

Units erSuffix(const Units& in) {
  Units out;
  for (const auto& unit : in) {
    if (!out.empty() && (is(unit, "儿") || is(unit, "兒"))) mergeInto(out.back(), unit);
    else out.push_back(unit);
  }
  return out;
}

}  // namespace

std::vector<bool> boundaries(const std::vector<Word>& words) {
  if (words.empty()) return {};
  if (words.size() == 1) return {false};
  Units units;
  units.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) units.push_back({words[i].text, words[i].tones, i});
  units = leaningBu(units);
  units = yiPatterns(units);
  units = repeated(units);
  units = thirdTones(units, allThird, allThird);
  // The second run can extend a pair from the first: 水 果 好 becomes 水果 and 好 above, and here 2 + 1
  // characters fit the limit of 3.
  units = thirdTones(units, endsThird, startsThird);
  units = erSuffix(units);
  std::vector<bool> flags(words.size(), false);
  for (const auto& unit : units) {
    // The first word is skipped because its flag stays false by contract.
    if (unit.first > 0) flags[unit.first] = true;
  }
  return flags;
}

}  // namespace sonwick::MandarinWordBoundaries
