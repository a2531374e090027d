#pragma once
// Fixed pauses at punctuation marks. A pause span is a run of pause marks with the white space
// after it, carrying the longest pause of its marks in acoustic frames. The pipelines make the
// span's predicted durations add up to that target, silence the prosody curves inside the
// stretched pauses, and a chunk too long for the frame cap is cut at the pause nearest its middle.
// All offsets count Unicode scalars.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "speech/tts/kokoro/KokoroAneVocab.h"

namespace sonwick {

// Scalar offset in a phoneme string -> the punctuation mark whose pause applies there.
using KokoroAnePunctuationMap = std::map<int, std::string>;
// Punctuation mark (one character) -> pause in acoustic frames.
using KokoroAnePauseTable = std::map<std::string, std::int32_t>;

namespace KokoroAnePauses {

struct Range {
  int lower;
  int upper;  // exclusive
  bool operator==(const Range&) const = default;
};

struct Span {
  Range tokens;  // indices into the token ids; index 0 is the leading boundary id
  std::int32_t frames = 0;
  Range scalars;  // offsets in the phoneme string
  bool operator==(const Span&) const = default;
};

// The spans of a phoneme string, in order, never overlapping. With a punctuation map only its
// offsets can carry a pause.
std::vector<Span> spans(std::string_view phonemes, const KokoroAneVocab& vocab,
                        const std::optional<KokoroAnePunctuationMap>& punctuation, const KokoroAnePauseTable& pauses);

// Fits each span's durations (one per token id) to its target, at least one frame per token;
// returns the frames of the stretched pauses without their first and last frame.
std::vector<Range> applyToDurations(const std::vector<Span>& spans, std::vector<std::int32_t>& durations);

// F0 to 0 and N to the level of the boundary tokens inside the silent frames. unexpectedOutputShape
// ("prosody") when the curves do not hold a whole number of values per frame; then both stay as
// they were.
void silenceProsody(std::vector<float>& f0, std::vector<float>& n, const std::vector<Range>& silentFrames,
                    const std::vector<std::int32_t>& durations);
// The same on the prosody model's "F0" and "N" outputs, which become float32 arrays of their shapes;
// without silent frames both stay as they came.
void silenceProsody(quillory::ml::MultiArray& f0, quillory::ml::MultiArray& n, const std::vector<Range>& silentFrames,
                    const std::vector<std::int32_t>& durations);

struct Piece {
  std::string phonemes;
  std::optional<KokoroAnePunctuationMap> punctuation;
};
// The two halves of the string cut at the span end nearest its middle scalar (the first of equally
// near ones), or nothing without a span end inside the string.
std::optional<std::pair<Piece, Piece>> splitNearMiddle(std::string_view phonemes, const std::vector<Span>& spans,
                                                       const std::optional<KokoroAnePunctuationMap>& punctuation);

}  // namespace KokoroAnePauses

}  // namespace sonwick
