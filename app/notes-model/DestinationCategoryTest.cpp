/*
 * Checks the keyword search on pairs of identifier and name, then the JSON strings of the
 * categories. The first test also fixes the accidental hits of a plain substring search, so a
 * change to the keywords or their order shows up here.
 */
#include "app/notes-model/DestinationCategory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/json/Json.h"

namespace quillory {
namespace {

TEST(DestinationCategory, SortsByIdentifierAndName) {
  struct Row {
    std::optional<std::string> bundle;
    const char* name;
    DestinationCategory expected;
  };
  // "com.example.chat" has no keyword of its own and is decided by the "mail" in "Gmail". A
  // missing identifier and an empty one both leave the decision to the name.
  const Row rows[] = {
      {"com.apple.mail", "Mail", DestinationCategory::email},
      {"com.apple.MobileSMS", "Messages", DestinationCategory::message},  // through the name
      {"com.apple.Notes", "Notes", DestinationCategory::note},
      {"com.apple.dt.Xcode", "Xcode", DestinationCategory::code},
      {"org.gnome.Terminal", "Terminal", DestinationCategory::code},
      {"com.example.chat", "Gmail", DestinationCategory::email},
      {"com.tinyspeck.slackmacgap", "Mailchimp", DestinationCategory::email},  // email is tested first
      {"com.example.planner", "Organized", DestinationCategory::code},       // "zed" inside a word
      {"com.example.auth", "Bearer tokens", DestinationCategory::note},      // "bear" inside a word
      {"COM.TINYSPECK.SLACKMACGAP", "SLACK", DestinationCategory::message},
      {std::nullopt, "Another app", DestinationCategory::general},
      {"", "", DestinationCategory::general},
      {std::nullopt, "firefox", DestinationCategory::general},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(destinationCategory(row.bundle, row.name), row.expected) << row.bundle.value_or("-") << " " << row.name;
  }
}

TEST(DestinationCategory, JsonAndStoredStrings) {
  EXPECT_EQ(toJson(DestinationCategory::note), nlohmann::json("note"));
  EXPECT_EQ(destinationCategoryFromJson(nlohmann::json("code")), DestinationCategory::code);
  // Case matters for stored strings, unlike in the keyword search.
  EXPECT_THROW(destinationCategoryFromJson(nlohmann::json("Code")), json::DecodeError);
  EXPECT_THROW(destinationCategoryFromJson(nlohmann::json("sms")), json::DecodeError);
  EXPECT_FALSE(fromRawValue<DestinationCategory>("Email"));
  // The round trip over every listed category would fail if two of them shared a string, since
  // both would then decode to the same one.
  for (DestinationCategory category : allCases<DestinationCategory>()) {
    EXPECT_EQ(destinationCategoryFromJson(toJson(category)), category);
  }
  EXPECT_EQ(allCases<DestinationCategory>().front(), DestinationCategory::general);
}

}  // namespace
}  // namespace quillory
