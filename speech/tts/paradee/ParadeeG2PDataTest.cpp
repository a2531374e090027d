/*
 * Builds a small converter document in memory, parses it with ParadeeG2PData::fromJson and
 * compares the tables or the exact error text. document() gives a valid base that the fault cases
 * alter in one place, and failure() turns a parse into a string, so a document that loads by
 * mistake shows up as a plain mismatch.
 */
#include "speech/tts/paradee/ParadeeG2PData.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "speech/tts/paradee/ParadeeError.h"

namespace sonwick {
namespace {

using quillory::json::Json;

// Ids are positions in this list: "a" stands at 9 and again at 12, "b" at 11 and the empty string
// at 10, which covers a duplicate and a symbol that is not one scalar.
Json document(Json in = Json::array({"<pad>", "<s1>", "<s2>", "<unk>", "<en-us>", "<en-gb>", "<hi>", "<fr>", "<es>",
                                      "a", "", "b", "a"})) {
  return Json{{"vocab", Json{{"in", in}, {"out", Json::array({"", "\u0251", "b"})}}},
              {"numbers", Json{{"es", Json{{"1", "uno"}}}}},
              {"lexicon", Json{{"en-us", Json{{"w", Json{{"Paris", "pA"}, {"paris", "pa"}, {"Nice", "ni"}, {"NICE", "NI"},
                                                         {"e\u0301t\u00E9", "ete"}}},
                                              {"c", Json{{"read\ta\t#", "rEd"}}}}},
                               {"fr", Json{{"w", Json::object()}, {"c", Json::object()}}}}}};
}

// Gives "loaded" when nothing was thrown, which no expected message equals. An exception of
// another type is not caught here and fails the test.
std::string failure(const std::string& text) {
  try {
    ParadeeG2PData::fromJson(text);
  } catch (const ParadeeError& e) {
    EXPECT_EQ(e.kind(), ParadeeError::Kind::corruptedModel);
    return e.what();
  }
  return "loaded";
}

TEST(ParadeeG2PData, TablesFromTheFile) {
  const auto data = ParadeeG2PData::fromJson(document().dump());
  EXPECT_EQ(data.inputs.at(U'a'), 12);  // the later position wins
  EXPECT_EQ(data.inputs.at(U'b'), 11);
  EXPECT_EQ(data.specials.at("<pad>"), 0);
  EXPECT_EQ(data.specials.at("<es>"), 8);
  EXPECT_EQ(data.specials.at(""), 10);
  EXPECT_EQ(data.outputs, (std::vector<std::string>{"", "\u0251", "b"}));
  EXPECT_EQ(data.numbers.at("es").at("1"), "uno");
  EXPECT_EQ(data.lexicon.at("en-us").inContext.at("read\ta\t#"), "rEd");
  // The lower-case entry wins; without one, the first in sort order (NICE before Nice).
  const auto& lowered = data.englishLowercased.at("en-us");
  EXPECT_EQ(lowered.at("paris"), "pa");
  EXPECT_EQ(lowered.at("nice"), "NI");
  // Keys compare under canonical equivalence.
  EXPECT_EQ(data.lexicon.at("en-us").words.at("\u00E9t\u00E9"), "ete");
  // The document has no en-gb lexicon, so no list may appear for it; fr has a lexicon but is not
  // English.
  EXPECT_FALSE(data.englishLowercased.contains("en-gb"));
  EXPECT_FALSE(data.englishLowercased.contains("fr"));
}

TEST(ParadeeG2PData, Faults) {
  const std::string prefix = "Paradee model paradee_g2p.json failed to load: ";
  EXPECT_EQ(failure(document(Json::array({"a", "b"})).dump()), prefix + "symbol <pad> missing");
  EXPECT_EQ(failure(document(Json::array({"<pad>", "<s1>", "<s2>", "<unk>", "<en-us>", "<en-gb>", "<hi>", "<fr>"})).dump()),
            prefix + "symbol <es> missing");
  // Erasing "c" leaves "w" in place, so the error must come from the missing half of the lexicon.
  auto noContext = document();
  noContext["lexicon"]["fr"].erase("c");
  EXPECT_EQ(failure(noContext.dump()), prefix + "missing key \"c\" in lexicon/fr");
  auto notText = document();
  notText["numbers"]["es"]["2"] = 2;
  EXPECT_EQ(failure(notText.dump()), prefix + "numbers/es/2 is not a string");
  EXPECT_EQ(failure("{"), prefix + "not valid JSON");
  EXPECT_EQ(failure("[]"), prefix + "the file is not an object");
  try {
    ParadeeG2PData::load("/nonexistent/folder/paradee_g2p.json");
    ADD_FAILURE() << "read a missing file";
  } catch (const ParadeeError& e) {
    // The 17 characters are the file name and a slash, so the folder must not come first; the rest
    // of the payload is left open.
    EXPECT_EQ(e.payload().substr(0, 17), "paradee_g2p.json/");
  }
}

}  // namespace
}  // namespace sonwick
