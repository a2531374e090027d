/*
 * Turns a request into the token ids the prefill model reads, and generated ids back into speech
 * codes. `SpeakerReference` brings in the speaker's transcript and codes from JSON, `build` cleans
 * and encodes both texts and lays the ids out between the marker tokens, and `extractCodes` undoes
 * the shift that `build` applies to speech codes. Both directions find that shift by looking up
 * the first speech token, so they must be given the same tokenizer. Bad requests end in a
 * `PromptError` that carries a kind, a payload and a readable message.
 */
#include "speech/tts/neutts/NeuTtsPrompt.h"

#include <algorithm>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/neutts/NeuTtsConstants.h"

namespace sonwick::NeuTtsPrompt {
namespace {

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
  std::string out;
  for (const auto name : names) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

// Copies the stretch before each match, then the replacement, and resumes after the match, so
// replaced text is not searched again. `from` must not be empty, as `at` would then never advance.
// A curly quote takes three UTF-8 bytes: in a’b the match is at 1 and the search goes on at 4.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (auto found = s.find(from); found != std::string::npos; found = s.find(from, at)) {
    out.append(s, at, found - at);
    out.append(to);
    at = found + from.size();
  }
  out.append(s, at);
  return out;
}

void append(std::vector<std::int64_t>& to, const std::vector<std::int64_t>& ids) { to.insert(to.end(), ids.begin(), ids.end()); }

}  // namespace

SpeakerReference SpeakerReference::load(const std::filesystem::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read speaker reference", file, error);
  return fromJson(*bytes);
}

// Requires both keys and ignores others. The codes are checked one by one while being copied, so
// the first bad one ends the load.
SpeakerReference SpeakerReference::fromJson(std::string_view source) {
  const auto parsed = quillory::json::parse(source);
  if (!parsed || !parsed->is_object()) throw quillory::json::DecodeError("speaker reference is not a JSON object");
  SpeakerReference reference;
  reference.text = quillory::json::requireString(*parsed, "text");
  for (const auto& code : quillory::json::requireArray(*parsed, "codes")) {
    const auto value = quillory::json::wholeInteger(code);
    if (!value) throw quillory::json::DecodeError("speaker reference: codes must be integers");
    // A code names one of the speech tokens: one outside them would be another token of the model.
    if (*value < 0 || *value >= NeuTtsConstants::codebookSize) {
      throw quillory::json::DecodeError("speaker reference: code " + std::to_string(*value) + " is outside 0 to " +
                                        std::to_string(NeuTtsConstants::codebookSize - 1));
    }
    reference.codes.push_back(*value);
  }
  return reference;
}

// Writes the codes as they stand; their range is checked on reading, in `fromJson`.
std::string SpeakerReference::toJson() const {
  quillory::json::Json object = quillory::json::Json::object();
  object["codes"] = codes;
  object["text"] = text;
  return object.dump();
}

// The constructor is private, so errors are made through these factories, which keeps kind,
// payload and message in step.
PromptError PromptError::unknownSpeaker(const std::string& name) {
  return {Kind::unknownSpeaker, name,
          "Unknown speaker '" + name + "'. Available: " + joined(NeuTtsConstants::speakers)};
}

PromptError PromptError::unknownEmotion(const std::string& name) {
  return {Kind::unknownEmotion, name,
          "Unknown emotion '" + name + "'. Available: " + joined(NeuTtsConstants::emotions)};
}

PromptError PromptError::missingSpecialToken(const std::string& token) {
  return {Kind::missingSpecialToken, token, "Special token " + token + " missing from tokenizer vocabulary"};
}

PromptError PromptError::promptTooLong(int length, int window) {
  return {Kind::promptTooLong, std::to_string(length) + "/" + std::to_string(window),
          "Prompt is " + std::to_string(length) + " tokens; prefill window is " + std::to_string(window) +
              ". Use shorter text."};
}

PromptError PromptError::nothingToSpeak(const std::string& text) {
  return {Kind::nothingToSpeak, text, "Text has nothing to speak: no letter or digit in '" + text + "'"};
}

// NFKC leaves curly quotes alone, so they are replaced by hand; it does turn the single character
// ﬁ into the letters fi. Case and outer spaces are left as they are.
std::string cleanText(const std::string& text) {
  std::string s = replaceAll(text, "\u2018", "'");
  s = replaceAll(std::move(s), "\u2019", "'");
  s = replaceAll(std::move(s), "\u201C", "\"");
  s = replaceAll(std::move(s), "\u201D", "\"");
  return quillory::text::nfkc(s);
}

std::int64_t requiredTokenId(std::string_view token, const NeuTtsBpeTokenizer& tokenizer) {
  const auto id = tokenizer.tokenId(token);
  if (!id) throw PromptError::missingSpecialToken(std::string(token));
  return *id;
}

// The order of the checks decides which error a request with several faults reports: emotion, then
// speakable text, then the emotion's tag, then the marker tokens, and the length last.
std::vector<std::int64_t> build(const NeuTtsBpeTokenizer& tokenizer, const std::string& text,
                                const SpeakerReference& reference, const std::string& emotion, int window) {
  const auto& emotions = NeuTtsConstants::emotions;
  // The match is exact, so "Happy" is refused although its upper-case form would give the same tag
  // as "happy".
  if (std::find(emotions.begin(), emotions.end(), emotion) == emotions.end()) throw PromptError::unknownEmotion(emotion);
  const std::string referenceText = cleanText(reference.text);
  const std::string spoken = cleanText(text);
  // The cleaned text is tested, but the error carries the text as the caller wrote it.
  if (!quillory::text::hasLetterOrNumber(spoken)) throw PromptError::nothingToSpeak(text);
  std::vector<std::int64_t> textPart;
  if (emotion == NeuTtsConstants::defaultEmotion) {
    // One call over the joined string lets the tokenizer see the space before the new text; two
    // calls would lose it.
    textPart = tokenizer.encode(referenceText + " " + spoken);
  } else {
    // "happy" becomes "<|HAPPY|>". The neutral branch has no tag and looks none up.
    const std::int64_t tag = requiredTokenId("<|" + quillory::text::toUpper(emotion) + "|>", tokenizer);
    textPart = tokenizer.encode(referenceText);
    textPart.push_back(tag);
    append(textPart, tokenizer.encode(spoken));
  }
  const std::int64_t speech0 = requiredTokenId(firstSpeechToken, tokenizer);
  const std::int64_t start = requiredTokenId(textPromptStart, tokenizer);
  const std::int64_t end = requiredTokenId(textPromptEnd, tokenizer);
  const std::int64_t generation = requiredTokenId(speechGenerationStart, tokenizer);

  std::vector<std::int64_t> prompt;
  // The 3 stands for the start, end and generation markers.
  prompt.reserve(textPart.size() + reference.codes.size() + 3);
  prompt.push_back(start);
  append(prompt, textPart);
  prompt.push_back(end);
  prompt.push_back(generation);
  // Relies on speech tokens having consecutive ids: with the first at 320, code 4 becomes 324. The
  // range is not checked again here.
  for (const auto code : reference.codes) prompt.push_back(speech0 + code);
  // A prompt that exactly fills the window passes. A longer one is refused, not cut, since cutting
  // would drop reference codes from the end.
  if (static_cast<std::int64_t>(prompt.size()) > window) {
    throw PromptError::promptTooLong(static_cast<int>(prompt.size()), window);
  }
  return prompt;
}

std::vector<std::int64_t> extractCodes(const std::vector<std::int64_t>& generated, const NeuTtsBpeTokenizer& tokenizer) {
  const std::int64_t speech0 = requiredTokenId(firstSpeechToken, tokenizer);
  std::vector<std::int64_t> codes;
  for (const auto id : generated) {
    const std::int64_t offset = id - speech0;
    // Text and marker ids are dropped wherever they stand, and an end marker does not stop the
    // loop. With the first speech token at 320, id 323 gives 3 and id 319 gives -1, which is
    // skipped.
    if (offset >= 0 && offset < NeuTtsConstants::codebookSize) codes.push_back(offset);
  }
  return codes;
}

}  // namespace sonwick::NeuTtsPrompt
