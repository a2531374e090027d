/*
 * Runs the parser and the lead-in splitter over tables of input and expected output. Each row is
 * traced by its input, so a failure names the text behind it, and the remaining rows still run.
 */
#include "app/updater/NoteBlock.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

using BlockKind = NoteBlock::Kind;

TEST(NoteBlockTest, LinesBecomeHeadingsBulletsAndParagraphs) {
  struct Case {
    const char* notes;
    std::vector<NoteBlock> blocks;
  };
  // A blank line does not close a bullet: it flushes an empty pending list, so in "- item\n\n
  // after a blank" the bullet is still the last block and takes the indented line. A tab does not
  // continue a bullet, and an indented "- " starts a new one at the same level.
  const Case cases[] = {
      {"one\ntwo\n\nthree", {{BlockKind::paragraph, "one two"}, {BlockKind::paragraph, "three"}}},
      {"- first\n  more\n- second", {{BlockKind::bullet, "first more"}, {BlockKind::bullet, "second"}}},
      {"- item\nplain", {{BlockKind::bullet, "item"}, {BlockKind::paragraph, "plain"}}},
      {"para\n  indented", {{BlockKind::paragraph, "para indented"}}},
      {"##", {{BlockKind::heading, ""}}},
      {"## - Fixes\n# Title", {{BlockKind::heading, "- Fixes"}, {BlockKind::heading, "Title"}}},
      {"- # not a heading", {{BlockKind::bullet, "# not a heading"}}},
      {"-word", {{BlockKind::paragraph, "-word"}}},
      {"*  two spaces", {{BlockKind::bullet, " two spaces"}}},
      {"- item\n\n  after a blank", {{BlockKind::bullet, "item after a blank"}}},
      {"- item\n\tby tab", {{BlockKind::bullet, "item"}, {BlockKind::paragraph, "by tab"}}},
      {"- item\n  - nested", {{BlockKind::bullet, "item"}, {BlockKind::bullet, "nested"}}},
      {"one\r\ntwo\r\n\r\n# Head", {{BlockKind::paragraph, "one two"}, {BlockKind::heading, "Head"}}},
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
  // A colon inside the marks is cut from the lead-in, while one outside them leaves the text
  // whole. In "****text" the closing marks follow at once, so the lead-in is empty and the text
  // comes back unchanged.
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
