#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"

namespace sonwick {
namespace {

using Tables = MandarinJiebaHmmTables;
using Words = std::vector<std::string>;
constexpr double kNever = Tables::unknownCharLogProb;

// Tables where every value is 0 unless a test sets it: all paths cost the same, so ties decide.
Tables flat(std::vector<std::string> characters) {
  Tables tables;
  for (const auto& c : characters) tables.emit[c] = {0, 0, 0, 0};
  return tables;
}

TEST(MandarinJiebaHmm, ViterbiCutsAndItsTies) {
  Tables emitting = flat({});
  emitting.start = {-0.3, kNever, kNever, -1.5};
  emitting.emit["你"] = {-1, -9, -9, -6};
  emitting.emit["好"] = {-9, -9, -1, -6};
  emitting.emit["人"] = {-9, -9, -9, -1};
  emitting.emit["中"] = {-1, -9, -9, -9};
  emitting.emit["华"] = {-9, -1, -9, -9};
  emitting.emit["国"] = {-9, -9, -1, -9};
  Tables blocked = flat({});  // a begin can never be closed: every character stands alone
  blocked.trans[0][2] = kNever;
  blocked.trans[0][1] = kNever;
  struct Case {
    const Tables* tables;
    std::string text;
    Words words;
  };
  const Tables ties = flat({"a", "b", "c"});
  const std::vector<Case> cases = {
      {&emitting, "", {}},
      {&emitting, "人", {"人"}},
      {&ties, "a", {"a"}},
      {&emitting, "你好人", {"你好", "人"}},
      {&emitting, "中华国人", {"中华国", "人"}},
      {&emitting, "人你好", {"人", "你好"}},
      // End and single score alike at the last character: it closes a word.
      {&ties, "ab", {"ab"}},
      // Equal predecessors: the first listed wins (end's begin before middle, single's single
      // before end), giving single, begin, end.
      {&ties, "abc", {"a", "bc"}},
      // Characters without entries: the transitions decide.
      {&blocked, "xy", {"x", "y"}},
      {&ties, "xyz", {"x", "yz"}},
      // Characters are user-perceived: a letter with its combining mark stays whole.
      {&blocked, "e\u0301a", {"e\u0301", "a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(MandarinJiebaHmm(*c.tables).segment(c.text), c.words) << c.text;
}

std::string loadError(std::string_view start, std::string_view trans, std::string_view emit) {
  try {
    Tables::decode(start, trans, emit);
  } catch (const Tables::LoadError& error) {
    return error.what();
  }
  return "";
}

std::string record(std::uint32_t codePoint) {
  std::string out(20, '\0');
  for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(codePoint >> (8 * k));
  return out;
}

TEST(MandarinJiebaHmm, TableFilesAreCheckedAndRoundTrip) {
  const std::string start(16, '\0'), trans(64, '\0');
  EXPECT_EQ(loadError(std::string(20, '\0'), trans, ""), "Jieba HMM table start has size 20 bytes, expected 16");
  EXPECT_EQ(loadError(start, std::string(63, '\0'), ""), "Jieba HMM table trans has size 63 bytes, expected 64");
  EXPECT_EQ(loadError(start, trans, std::string(30, '\0')),
            "Jieba HMM table emit (size not a multiple of 20) is truncated");
  EXPECT_EQ(loadError(start, trans, record(0x4eba) + record(0xd800)), "Jieba HMM table emit codepoint U+D800 is truncated");
  EXPECT_EQ(loadError(start, trans, record(0xdfff)), "Jieba HMM table emit codepoint U+DFFF is truncated");
  EXPECT_EQ(loadError(start, trans, record(0x110000)), "Jieba HMM table emit codepoint U+110000 is truncated");
  EXPECT_EQ(loadError(start, trans, record(0x10ffff) + record(0xd7ff) + record(0xe000)), "");
  try {
    Tables::decode(start, std::string(8, '\0'), "");
  } catch (const Tables::LoadError& error) {
    EXPECT_EQ(error.kind(), Tables::LoadError::Kind::wrongSize);
  }

  // Values a float holds exactly come back unchanged.
  const double never = static_cast<float>(kNever);
  Tables tables;
  tables.start = {-0.25, never, -3.5, 1};
  for (int from = 0; from < 4; ++from) tables.trans[from] = {from * 1.0, -from * 0.5, 0.125, never};
  tables.emit["好"] = {-1, -2, -3, -4};
  tables.emit["人"] = {-5, -6, -7, -8};
  const auto [startData, transData, emitData] = tables.encoded();
  ASSERT_EQ(emitData.size(), 40u);
  EXPECT_EQ(emitData.substr(0, 4), record(0x4eba).substr(0, 4));  // 人 before 好
  const Tables decoded = Tables::decode(startData, transData, emitData);
  EXPECT_EQ(decoded.start, tables.start);
  EXPECT_EQ(decoded.trans, tables.trans);
  EXPECT_EQ(decoded.emit, tables.emit);
  // Values are written as floats, rounded to the nearest.
  tables.start[0] = 0.1;
  EXPECT_EQ(Tables::decode(std::get<0>(tables.encoded()), transData, "").start[0], static_cast<double>(0.1f));
}

TEST(MandarinJiebaHmm, JiebasOwnTablesFromTheirFiles) {
  const Tables tables = Tables::load(MANDARIN_FIXTURES);
  EXPECT_GT(tables.emit.size(), 5000u);
  const MandarinJiebaHmm hmm(tables);
  EXPECT_EQ(hmm.segment("我们在北京大学学习"), (Words{"我们", "在", "北京大学", "学习"}));

  quillory::files::PrivateTempDir dir;
  EXPECT_THROW(Tables::load(dir.path()), std::system_error);
  quillory::files::writeAtomically(dir.path() / "jieba_hmm_start.bin", std::string(16, '\0'));
  quillory::files::writeAtomically(dir.path() / "jieba_hmm_trans.bin", std::string(60, '\0'));
  quillory::files::writeAtomically(dir.path() / "jieba_hmm_emit.bin", "");
  EXPECT_THROW(Tables::load(dir.path()), Tables::LoadError);
}

}  // namespace
}  // namespace sonwick
