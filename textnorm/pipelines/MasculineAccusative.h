#pragma once
// The German one before a masculine noun in the accusative said "einen" ("Ich habe 1 Sohn" ->
// "Ich habe einen Sohn", "Es dauert 1 Tag", "für 1 Euro"), which the grammars say "ein": they
// tell a feminine noun from the others, but no masculine from a neuter ("Er hat 1 Auto" -> "ein
// Auto" is right).
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each "1" of its own before a masculine noun with its capital (one of a list of
// common masculines, or a compound ending in one of four letters or more, or a noun of a
// masculine ending: "-ling", "-ismus", "-eur", "-ig") written "einen" where a preposition of the
// accusative stands right before it or a verb that takes one, or its measure of time, stands a
// few words before it with only pronouns and adverbs between ("Gib mir 1 Stift"). Any `code`
// but "de" gets the text back unchanged.
std::string with_masculine_accusative_ones(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
