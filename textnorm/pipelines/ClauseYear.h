#pragma once
// A German year of 1100 to 1999 that ends a clause after a verb of a time ("Wir schreiben 1999.",
// "Das war 1999.", "Es ist 1850, als ...") or follows a year's label ("Geboren: 1962"), said as a year ("neunzehnhundertneunundneunzig"),
// where the grammars, which read a year by a cue word before it and no noun after it, say a count
// ("eintausendneunhundert..."). Years from 2000 and past 999 up to 1099 are said alike either way.
#include <functional>
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each such year of `code` ("de"; any other is left), four digits of their own that
// a mark of a clause's end or the end of the text follows, after a verb of time (a few forms of
// "sein", "schreiben", "werden") with at most two adverbs between, or after the label of a year
// or of a birth's or a death's date with its colon ("Geboren: 1962 in Ulm"), written as `say` (the
// language's written-to-spoken road) says it after "Jahr". Where that is not one word of letters
// the year stays for the grammars.
std::string with_clause_end_years_said(std::string_view text, std::string_view code,
                                       const std::function<std::string(std::string_view)>& say);

}  // namespace textnorm::fst
