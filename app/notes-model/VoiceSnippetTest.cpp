/*
 * Checks snippet matching, the JSON form of one snippet and the stored list's round trip through
 * an in-memory settings store. The last test also follows a list that can't be decoded through
 * load, edit and save, to prove that the old data survives.
 */
#include "app/notes-model/VoiceSnippet.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/defaults/MemorySettingsStore.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

using Json = nlohmann::json;

const Uuid kId = *Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");

TEST(VoiceSnippet, ExpandsOnlyAWholeDictation) {
  // The second and third triggers are equal once case is folded, so the list order decides between
  // them. The spaces around the second expansion show that only the transcript is trimmed for
  // matching, not the text that is returned.
  std::vector<VoiceSnippet> snippets{
      {Uuid::random(), "sign off", "Best,\nAnna"},
      {kId, "my address", "  12 Long Road\nLeeds  "},
      {Uuid::random(), "My Address", "second"},
  };
  EXPECT_EQ(expandSnippets("  My Address \n", snippets), "  12 Long Road\nLeeds  ");  // first match, as stored
  EXPECT_EQ(expandSnippets("MY ADDRESS", snippets), "  12 Long Road\nLeeds  ");
  EXPECT_EQ(expandSnippets("My address.", snippets), "My address.");  // punctuation is not trimmed
  EXPECT_EQ(expandSnippets("send my address", snippets), "send my address");
  EXPECT_EQ(expandSnippets(" nothing ", {}), " nothing ");
  // Case folding turns ß into ss, so both sides become "strasse"; lower-casing alone would leave
  // them different.
  EXPECT_EQ(expandSnippets("STRASSE", {{kId, "stra\u00dfe", "Street"}}), "Street");
}

TEST(VoiceSnippet, Json) {
  VoiceSnippet snippet{kId, "sig", "Cheers"};
  Json written = toJson(snippet);
  EXPECT_EQ(written, (Json{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"trigger", "sig"}, {"expansion", "Cheers"}}));
  EXPECT_EQ(voiceSnippetFromJson(written), snippet);

  // Unknown keys such as "x" are ignored, and the lower-case id gives the same Uuid.
  Json lowerAndExtra{{"expansion", "Cheers"}, {"id", "6f9619ff-8b86-d011-b42d-00c04fc964ff"}, {"trigger", "sig"}, {"x", 1}};
  EXPECT_EQ(voiceSnippetFromJson(lowerAndExtra), snippet);

  const Json failing[] = {
      Json{{"id", kId.string()}, {"trigger", "sig"}},
      Json{{"id", "not-a-uuid"}, {"trigger", "sig"}, {"expansion", "x"}},
      Json{{"id", kId.string()}, {"trigger", 3}, {"expansion", "x"}},
      Json{{"id", kId.string()}, {"trigger", "sig"}, {"expansion", nullptr}},
  };
  for (const Json& value : failing) EXPECT_THROW(voiceSnippetFromJson(value), json::DecodeError) << value;
}

TEST(VoiceSnippet, StoredListWithABrokenSnippetIsKept) {
  MemorySettingsStore store;
  StoredList<VoiceSnippet> snippets{{{kId, "sig", "Cheers"}, {Uuid::random(), "addr", "Leeds"}}};
  saveVoiceSnippets(store, snippets);
  EXPECT_EQ(loadVoiceSnippets(store).items, snippets.items);

  // The first object is complete and the second lacks its expansion. One bad element is enough to
  // make the whole list load as empty and unreadable.
  const std::string broken = R"([{"id":")" + kId.string() + R"(","trigger":"sig","expansion":"Cheers"},{"id":")" +
                             kId.string() + R"(","trigger":"addr"}])";
  store.set(kVoiceSnippetsKey, SettingsData{broken});
  auto read = loadVoiceSnippets(store);
  EXPECT_TRUE(read.items.empty());
  EXPECT_TRUE(read.unreadable);
  read.items = snippets.items;
  // Saving a list marked unreadable first puts the old text under the key with the suffix
  // ".unreadable", then stores the new items.
  saveVoiceSnippets(store, read);
  EXPECT_EQ(store.dataValue("voiceSnippets.unreadable"), broken);
  EXPECT_EQ(loadVoiceSnippets(store).items, snippets.items);
}

}  // namespace
}  // namespace quillory
