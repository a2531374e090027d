#pragma once
// The Hindi date pass: spoken dates, years after "सन" or "वर्ष", years with an era and ranges
// ("दस से बीस तक") are written with Devanagari digits; the month word stays as spoken
// ("पंद्रह अगस्त उन्नीस सौ सैंतालीस" -> "१५ अगस्त, १९४७").
#include "textnorm/itn/hi/Words.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::hi::date {

struct NumberAt {
  std::size_t next;  // past the run read, or the start when it did not convert
  std::optional<std::int64_t> value;
};
// The number of the longest run of number, scale and quarter/half words at `start` (at most
// kMaxRunWords of them).
NumberAt read_number(const Words& words, std::size_t start);

struct EraAt {
  std::size_t next;
  std::optional<std::string_view> era;  // "ई.पू." or "ई."
};
EraAt read_era(const Words& words, std::size_t p);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::date
