#pragma once
// The hand-written English written-to-spoken road: one whole expression ("$5" -> "five
// dollars"), or every expression inside a sentence through the sentence loop. Only English has
// hand-written grammars; the other languages use the finite-state normaliser.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm {

// Trims, then takes the first class that reads the whole text; the trimmed text otherwise.
std::string tn_normalize(std::string_view text);
std::string tn_normalize_sentence_with_max_span(std::string_view text, std::size_t maxSpan);
// Gives the spoken text the full stop that ends the written one when a reading took it in with an
// abbreviation ("Turn at 5th Ave." -> "Turn at fifth avenue.", "at 5 p.m.)" -> "at five PM.)"):
// the abbreviation's dot is read, the sentence's stop stays. Inside a text such a dot is the
// abbreviation's alone ("Mr. Smith").
std::string with_closing_stop(std::string_view written, std::string spoken);
// The sentence classifier: the classes of tn_normalize with addresses after measures and serials
// and words at the end.
std::optional<std::string> tn_classify_span(std::string_view span);
// The text with each number that a cue word around it reads otherwise than its shape ("the ratio
// was 1:10", "call 555-1234"), and each number a quote mark opened ("said '5'", whose mark the
// finite-state grammars take for a foot mark), said as the sentence road says it, and every other
// byte as written: the finite-state road, whose grammars read a number by its shape alone, runs it
// first.
std::string tn_with_cued_readings(std::string_view text);
// The text with each en or em dash that joins a number to the number after it written "-", the dash
// both roads read as "to" or keep between numbers ("3\u20134 km", "1990\u20132000", "$5\u201310",
// "9am\u20135pm"), each minus sign right before a digit written "-" ("\u22125"), and a sign of
// comparison or of an approximate number before a number at the start of a word said
// (`with_leading_signs_said`: "~20" "about 20", ">100" "more than 100"), a plus-minus sign before a number
// said "plus or minus" ("±2"), a multiplication sign between numbers "times" ("5×3"), a fraction
// of one character written with its slash ("2½" as "2 1/2"), and the typographic apostrophe that
// begins a year written short as the apostrophe ("’99"); a dash with blanks around it is
// the sentence's and stays, and one glued to a word on either side, as an ellipsis, is parted
// from it by a marked blank ("5 kg\u2014heavy", "then...5"), which `with_glued_dashes` takes out
// of the spoken text again; thousands parted by single blanks written with commas ("21 000"), and
// a decimal's grouped thousands without their marks ("10,000.5"), as the number classes read them.
std::string with_plain_number_marks(std::string_view text);
// The fraction of one character that starts at `at` ("½"), with the digits and slash that write
// it ("1/2"), or none.
struct VulgarFraction {
  std::string_view glyph, digits;
};
const VulgarFraction* vulgar_fraction_at(std::string_view text, std::size_t at);
// `text` with each fraction of one character that is a word of its own (after the start or a
// blank, before the end, a blank or an ASCII mark other than "/") written with its digits ("½" ->
// "1/2"), and, where `gluedToWhole`, one glued to the whole number before it too, parted from it
// ("2½" -> "2 1/2").
std::string with_vulgar_fractions_in_digits(std::string_view text, bool gluedToWhole);
std::string with_glued_dashes(std::string spoken);
// The text with each bracket, quotation mark or Spanish "¿…?" and "¡…!" glued to a stretch that
// holds a digit ("(20 €)", "„5 km“", "[1990]", "¿5 €?") parted from it by a marked blank on its
// inner side, so that grammars which read a number only between blanks read it there;
// `with_glued_dashes` takes the blanks out of the spoken text again. A mark without its closing one on the same line, and a telephone number's
// area code in brackets ("(030) 1234567"), stay glued; the trunk zero in brackets after a country
// code ("+49 (0)30 123456") is written as the digit alone ("+49 030 123456").
std::string with_bracketed_numbers_apart(std::string_view text);
// The text with each ellipsis ("…", "...") glued to a word parted from it by a marked blank, as
// `with_plain_number_marks` does for English: "3,50 €…" is read as "3,50 €" is ("dann...5").
std::string with_glued_ellipses_apart(std::string_view text);

}  // namespace textnorm
