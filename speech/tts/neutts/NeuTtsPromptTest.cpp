/*
 * Checks prompt building, its errors, code extraction and the reading of speaker references
 * against a tiny tokenizer made in memory, so no model or asset file is needed. `promptTokenizer`
 * gives plain bytes their own value as id, which lets expected prompts be written with character
 * literals. `speech` and `concat` assemble the expected ids, and `promptError` captures an error
 * so that its kind, payload and message can be compared. Tests that need an incomplete vocabulary
 * build their own tokenizer with tokens left out.
 */
#include "speech/tts/neutts/NeuTtsPrompt.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace sonwick {
namespace {

using quillory::json::Json;
using Ids = std::vector<std::int64_t>;
using Kind = NeuTtsPrompt::PromptError::Kind;

// These ids lie above 0 to 256, which the vocabulary takes, so a marker cannot be mistaken for
// text. The first speech token has the highest id, leaving the ids after it free for codes.
constexpr std::int64_t kStart = 300, kEnd = 301, kGeneration = 302, kEos = 303, kHappy = 307, kSpeech0 = 320;

// The byte alphabet as ids 0 ... 255 with the "h i" merge (256), the prompt's special tokens and
// "<|speech_0|>" as added tokens, less any of `missing`.
NeuTtsBpeTokenizer promptTokenizer(const std::vector<std::string>& missing = {}) {
  Json vocab = Json::object();
  // Byte 'o' (111) gets id 111 and a space gets 32, whatever character stands for the byte in the
  // vocabulary.
  for (int b = 0; b < 256; ++b) vocab[NeuTtsBpeTokenizer::byteCharacter(static_cast<std::uint8_t>(b))] = b;
  vocab["hi"] = 256;
  Json added = Json::array();
  const std::pair<const char*, std::int64_t> specials[] = {
      {"<|TEXT_PROMPT_START|>", kStart}, {"<|TEXT_PROMPT_END|>", kEnd}, {"<|SPEECH_GENERATION_START|>", kGeneration},
      {"<|SPEECH_GENERATION_END|>", kEos}, {"<|HAPPY|>", kHappy}, {"<|speech_0|>", kSpeech0}};
  for (const auto& [content, id] : specials) {
    // A token left out here makes `requiredTokenId` fail, which is how the missing-token cases are
    // produced.
    if (std::find(missing.begin(), missing.end(), content) == missing.end()) {
      added.push_back(Json{{"content", content}, {"id", id}});
    }
  }
  // The one merge makes "hi" a single id, 256, while "ok" stays two, so a wrong split of the text
  // shows up in the expected ids.
  Json doc{{"model", Json{{"vocab", vocab}, {"merges", Json::array({"h i"})}}}, {"added_tokens", added}};
  return NeuTtsBpeTokenizer::fromJson(doc.dump());
}

// The codes are unsorted and include 0, so a change of order or a dropped zero would be noticed.
const NeuTtsPrompt::SpeakerReference reference{{4, 0, 9}, "ok"};

// Applies the same shift as `build`: {4, 0, 9} becomes 324, 320, 329.
Ids speech(const Ids& codes) {
  Ids ids;
  for (const auto c : codes) ids.push_back(kSpeech0 + c);
  return ids;
}

Ids concat(std::initializer_list<Ids> parts) {
  Ids all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Exceptions of other types pass through and fail the test. `ADD_FAILURE` does not stop the
// function, so a placeholder error must still be returned.
NeuTtsPrompt::PromptError promptError(const std::function<void()>& action) {
  try {
    action();
  } catch (const NeuTtsPrompt::PromptError& e) {
    return e;
  }
  ADD_FAILURE() << "no prompt error";
  return NeuTtsPrompt::PromptError::unknownSpeaker("");
}

TEST(NeuTtsPrompt, SegmentsForNeutralAndOtherEmotions) {
  const auto t = promptTokenizer();
  // Neutral: "ok hi" as one string, so the text's first word keeps its leading space.
  EXPECT_EQ(NeuTtsPrompt::build(t, "hi", reference, "neutral", 768),
            concat({{kStart, 'o', 'k', 32, 256, kEnd, kGeneration}, speech({4, 0, 9})}));
  // Another emotion: each part alone around the tag, no space.
  EXPECT_EQ(NeuTtsPrompt::build(t, "hi", reference, "happy", 768),
            concat({{kStart, 'o', 'k', kHappy, 256, kEnd, kGeneration}, speech({4, 0, 9})}));
  // Curly quotes become straight ones and compatibility characters decompose, in both texts.
  EXPECT_EQ(NeuTtsPrompt::cleanText("\u2018a\u2019 \u201Cb\u201D \uFB01"), "'a' \"b\" fi");
  // With no reference codes the prompt ends at the generation marker. Both texts are cleaned
  // before encoding: the reference becomes a straight double quote, the new text an apostrophe
  // followed by "fi".
  EXPECT_EQ(NeuTtsPrompt::build(t, "\u2019\uFB01", {{}, "\u201C"}, "neutral", 768),
            (Ids{kStart, '"', 32, '\'', 'f', 'i', kEnd, kGeneration}));
  // Cleaning neither trims, changes case nor touches digits.
  EXPECT_EQ(NeuTtsPrompt::cleanText("  Mixed Case 12 "), "  Mixed Case 12 ");
}

TEST(NeuTtsPrompt, WindowEmotionAndSpecialTokenFaults) {
  const auto t = promptTokenizer();
  // 10 ids: fits a window of 10, not one of 9.
  EXPECT_EQ(NeuTtsPrompt::build(t, "hi", reference, "neutral", 10).size(), 10U);
  // The ten are the start marker, four text ids (o, k, space, hi), two more markers and three
  // codes.
  const auto tooLong = promptError([&] { NeuTtsPrompt::build(t, "hi", reference, "neutral", 9); });
  EXPECT_EQ(tooLong.kind(), Kind::promptTooLong);
  EXPECT_EQ(std::string(tooLong.what()), "Prompt is 10 tokens; prefill window is 9. Use shorter text.");

  // The tag is missing from this tokenizer as well, so the result shows that the emotion's name is
  // checked before its token is looked up, and that case matters.
  const auto emotion = promptError([&] { NeuTtsPrompt::build(promptTokenizer({"<|HAPPY|>"}), "hi", reference, "Happy", 768); });
  EXPECT_EQ(emotion.kind(), Kind::unknownEmotion);
  EXPECT_EQ(std::string(emotion.what()),
            "Unknown emotion 'Happy'. Available: angry, disgusted, fearful, happy, neutral, sad, surprised");
  // `build` takes a loaded reference and not a speaker's name, so this message is checked on the
  // factory directly.
  EXPECT_EQ(std::string(NeuTtsPrompt::PromptError::unknownSpeaker("bob").what()),
            "Unknown speaker 'bob'. Available: emily, paul, sophie, steven");

  // The first missing token in the order of the steps is the one reported.
  const struct {
    std::vector<std::string> missing;
    const char* emotion;
    const char* reported;
  } cases[] = {
      {{"<|HAPPY|>", "<|speech_0|>"}, "happy", "<|HAPPY|>"},
      {{"<|HAPPY|>", "<|speech_0|>"}, "neutral", "<|speech_0|>"},
      {{"<|TEXT_PROMPT_START|>", "<|SPEECH_GENERATION_START|>"}, "neutral", "<|TEXT_PROMPT_START|>"},
      {{"<|TEXT_PROMPT_END|>", "<|SPEECH_GENERATION_START|>"}, "neutral", "<|TEXT_PROMPT_END|>"},
      {{"<|SPEECH_GENERATION_START|>"}, "neutral", "<|SPEECH_GENERATION_START|>"},
  };
  // A new tokenizer is built per row, so tokens left out in one do not affect the next.
  for (const auto& c : cases) {
    const auto e = promptError([&] { NeuTtsPrompt::build(promptTokenizer(c.missing), "hi", reference, c.emotion, 768); });
    EXPECT_EQ(e.kind(), Kind::missingSpecialToken);
    EXPECT_EQ(e.payload(), c.reported);
    EXPECT_EQ(std::string(e.what()), std::string("Special token ") + c.reported + " missing from tokenizer vocabulary");
  }
}

TEST(NeuTtsPrompt, ATextWithoutLetterOrDigitHasNothingToSpeak) {
  const auto t = promptTokenizer();
  // The last text adds a space and an exclamation mark to the emoji: punctuation does not count as
  // something to speak.
  for (const std::string text : {"", "  ", "\U0001F600", "\U0001F600 \U0001F389!"}) {
    const auto e = promptError([&] { NeuTtsPrompt::build(t, text, reference, "neutral", 768); });
    EXPECT_EQ(e.kind(), Kind::nothingToSpeak) << text;
    EXPECT_EQ(e.payload(), text);
  }
  // An unknown emotion is reported first; one letter or digit is enough.
  EXPECT_EQ(promptError([&] { NeuTtsPrompt::build(t, "\U0001F600", reference, "Happy", 768); }).kind(),
            Kind::unknownEmotion);
  // "7" is one id, as "hi" is, so the prompt again has ten ids.
  EXPECT_EQ(NeuTtsPrompt::build(t, "7", reference, "neutral", 768).size(), 10U);
}

TEST(NeuTtsPrompt, ExtractsOnlyTheSpeechCodes) {
  const auto t = promptTokenizer();
  // The ids sit on both sides of each limit: offsets 0 and 65535 are kept, -1 and 65536 dropped.
  // Codes after the end marker are still returned, in their order.
  EXPECT_EQ(NeuTtsPrompt::extractCodes({kSpeech0 + 3, 97, kEos, kSpeech0 - 1, kSpeech0, kSpeech0 + 65535,
                                        kSpeech0 + 65536, kSpeech0 + 7},
                                       t),
            (Ids{3, 0, 65535, 7}));
  // The speech token is looked up before the loop, so its absence is an error even though id 1
  // would not be a code.
  EXPECT_EQ(promptError([] { NeuTtsPrompt::extractCodes({1}, promptTokenizer({"<|speech_0|>"})); }).payload(),
            "<|speech_0|>");
}

TEST(NeuTtsPrompt, SpeakerReferenceFiles) {
  const auto back = NeuTtsPrompt::SpeakerReference::fromJson(reference.toJson());
  EXPECT_EQ(back.codes, reference.codes);
  EXPECT_EQ(back.text, reference.text);
  // The order of keys does not matter and an unknown key is ignored.
  EXPECT_EQ(NeuTtsPrompt::SpeakerReference::fromJson(R"({"text": "x", "codes": [1], "extra": 2})").codes, (Ids{1}));
  // Codes hold 0 to 65535, the speech tokens.
  EXPECT_EQ(NeuTtsPrompt::SpeakerReference::fromJson(R"({"text": "x", "codes": [0, 65535]})").codes, (Ids{0, 65535}));
  // Covers a missing key on either side, a code of the wrong type, an array at the top level,
  // broken JSON, and codes outside the range up to the largest signed 64-bit value.
  for (const char* bad : {R"({"text": "x"})", R"({"codes": []})", R"({"text": "x", "codes": ["a"]})", "[]", "{",
                          R"({"text": "x", "codes": [65536]})", R"({"text": "x", "codes": [-1]})",
                          R"({"text": "x", "codes": [9223372036854775807]})"}) {
    EXPECT_THROW(NeuTtsPrompt::SpeakerReference::fromJson(bad), quillory::json::DecodeError) << bad;
  }
  // The nearest values beyond each end, to check that the message names the offending code.
  for (const char* outside : {"65536", "-1"}) {
    try {
      NeuTtsPrompt::SpeakerReference::fromJson(std::string(R"({"text": "x", "codes": [)") + outside + "]}");
      ADD_FAILURE() << outside;
    } catch (const quillory::json::DecodeError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("speaker reference: code ") + outside + " is outside 0 to 65535");
    }
  }
  // The "{" does not parse, while the other two parse to something other than an object;
  // `fromJson` gives the same message for both.
  for (const char* notAnObject : {"[]", "{", "\"text\""}) {
    try {
      NeuTtsPrompt::SpeakerReference::fromJson(notAnObject);
      ADD_FAILURE() << notAnObject;
    } catch (const quillory::json::DecodeError& e) {
      EXPECT_EQ(std::string(e.what()), "speaker reference is not a JSON object") << notAnObject;
    }
  }
}

}  // namespace
}  // namespace sonwick
