#include "app/updater/NoteBlock.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

using Kind = NoteBlock::Kind;

TEST(NoteBlockTest, LinesBecomeHeadingsBulletsAndParagraphs) {
  struct Case {
    const char* notes;
    std::vector<NoteBlock> blocks;
  };
  const Case cases[] = {
      {"one\ntwo\n\nthree", {{Kind::paragraph, "one two"}, {Kind::paragraph, "three"}}},
      {"- first\n  more\n- second", {{Kind::bullet, "first more"}, {Kind::bullet, "second"}}},
      {"- item\nplain", {{Kind::bullet, "item"}, {Kind::paragraph, "plain"}}},
      {"para\n  indented", {{Kind::paragraph, "para indented"}}},
      {"##", {{Kind::heading, ""}}},
      {"## - Fixes\n# Title", {{Kind::heading, "- Fixes"}, {Kind::heading, "Title"}}},
      {"- # not a heading", {{Kind::bullet, "# not a heading"}}},
      {"-word", {{Kind::paragraph, "-word"}}},
      {"*  two spaces", {{Kind::bullet, " two spaces"}}},
      {"- item\n\n  after a blank", {{Kind::bullet, "item after a blank"}}},
      {"- item\n\tby tab", {{Kind::bullet, "item"}, {Kind::paragraph, "by tab"}}},
      {"- item\n  - nested", {{Kind::bullet, "item"}, {Kind::bullet, "nested"}}},
      {"one\r\ntwo\r\n\r\n# Head", {{Kind::paragraph, "one two"}, {Kind::heading, "Head"}}},
      {"", {}},
      {" \n\t\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_EQ(NoteBlock::parse(c.notes), c.blocks);
  }
}

TEST(NoteBlockTest, BoldLeadInIsSetApartOnlyWhenItOpensTheBlock) {
  struct Case {
    const char* text;
    std::optional<std::string> lead;
    const char* body;
  };
  const Case cases[] = {
      {"**Faster start.** Opens at once.", "Faster start", "Opens at once."},
      {"**Fixes:** a crash", "Fixes", "a crash"},
      {"**Bold**: part of a sentence", std::nullopt, "**Bold**: part of a sentence"},
      {"**Bold**, then more", std::nullopt, "**Bold**, then more"},
      {"**Lead**. Body", "Lead", "Body"},
      {"****text", std::nullopt, "****text"},
      {"**Only a lead**", "Only a lead", ""},
      {"**unclosed", std::nullopt, "**unclosed"},
      {"plain **bold** later", std::nullopt, "plain **bold** later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [lead, body] = NoteBlock::splitLead(c.text);
    EXPECT_EQ(lead, c.lead);
    EXPECT_EQ(body, c.body);
  }
}

}  // namespace
}  // namespace quillory
