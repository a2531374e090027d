#pragma once
// Cuts a request's text into chunks one Supertonic-3 pass can take: paragraphs, then sentences,
// then commas, then words, measured in characters against the language's chunk limit. The models
// read a fixed row of textTFixed scalars of the preprocessed, tagged chunk, and decomposition
// (a Hangul syllable becomes two or three jamo, an accented letter a letter and a mark) and the
// rewrites can make a chunk of few characters longer than that; `chunksForModel` splits such a
// chunk further so that every scalar reaches the model.
#include <string>
#include <string_view>
#include <vector>

namespace sonwick::Supertonic3TextChunker {

// The chunks of `text`, each at most `maxLength` characters except a single longer word; an
// empty or all-white text gives none. Never fails.
std::vector<std::string> chunkText(std::string_view text, int maxLength);

// `chunkText` with the language's chunk limit, each chunk then split again (after commas, at
// words, then between characters) until its preprocessed, tagged form fits textTFixed scalars.
// Only white space between pieces is dropped, and a chunk that preprocessing empties (emoji
// only), so a text with nothing to speak gives no chunks. Throws textTooLong when one character
// alone does not fit.
std::vector<std::string> chunksForModel(std::string_view text, std::string_view language);

}  // namespace sonwick::Supertonic3TextChunker
