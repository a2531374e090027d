/*
 * Turns the words of a transcription into JSON, plain text and speaker turns, and computes the
 * speed figure. The texts of a turn and of the whole result come from the same join, so they space
 * words alike.
 */
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteResult.h"

#include <limits>

namespace sonwick {

namespace json = quillory::json;

namespace {
std::string joinedText(const std::vector<NemotronTranscribeLiteWord>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ' ';
    text += words[i].text;
  }
  return text;
}
}  // namespace

json::Json NemotronTranscribeLiteWord::toJson() const {
  json::Json object{{"text", text}, {"start", start}};
  if (speaker) object["speaker"] = *speaker;
  return object;
}

NemotronTranscribeLiteWord NemotronTranscribeLiteWord::fromJson(const json::Json& object) {
  if (!object.is_object()) throw json::DecodeError("a word is not an object");
  NemotronTranscribeLiteWord word{json::requireString(object, "text"), json::requireNumber(object, "start"), {}};
  // A missing speaker and an explicit null both mean no speaker; toJson writes the first form.
  if (const auto it = object.find("speaker"); it != object.end() && !it->is_null()) {
    // The range is checked before the conversion to int, so 2147483648 is refused instead of being
    // narrowed.
    if (!it->is_number_integer() || *it < 0 || *it > std::numeric_limits<int>::max()) {
      throw json::DecodeError("speaker is not a speaker column");
    }
    word.speaker = it->get<int>();
  }
  return word;
}

std::string NemotronTranscribeLiteResult::Turn::text() const { return joinedText(words); }

std::string NemotronTranscribeLiteResult::text() const { return joinedText(words); }

std::vector<NemotronTranscribeLiteResult::Turn> NemotronTranscribeLiteResult::turns() const {
  std::vector<Turn> turns;
  for (const auto& word : words) {
    // Only neighbouring words are grouped: speakers 0, 0, 1, 0 give three turns. Words without a
    // speaker compare equal and share a turn.
    if (turns.empty() || turns.back().speaker != word.speaker) turns.push_back({word.speaker, word.start, {}});
    turns.back().words.push_back(word);
  }
  return turns;
}

// 100 s of audio handled in 4 s gives 25; a total of zero gives 0 instead of a division by zero.
double NemotronTranscribeLiteResult::rtfx() const { return timings.totalSeconds > 0 ? durationSeconds / timings.totalSeconds : 0; }

}  // namespace sonwick
