#pragma once
// One Spanish word to phonemes by rule: letters cleaned, turned into sound segments, grouped into
// syllables, one syllable stressed, written with the stress mark before its vowel. The strings
// hold only plain phones; the context allophones are the front end's (SpanishG2P.h).
#include <map>
#include <string>
#include <string_view>

namespace sonwick::SpanishG2P {

enum class Stress { primary, secondary, none };

std::string phonemizeWord(std::string_view word, Stress stress);
// The word read as its letters' names, every name but the last with secondary stress.
std::string spellAcronym(std::string_view word);
// Letter -> the Spanish name spelled for it.
const std::map<std::string, std::string>& letterNames();
// Removes every primary and secondary stress mark.
std::string stripStressMarks(std::string_view phonemes);

}  // namespace sonwick::SpanishG2P
