#include "textnorm/fst/GrammarArchive.h"

#include "textnorm/fst/Engine.h"
#include "textnorm/fst/TestGrammars.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace textnorm::fst {
namespace {
using namespace std::string_literals;

using testing::patchedBinary;

std::string loadError(std::string_view member) {
  try {
    load_embedded_fst(member);
  } catch (const GrammarLoadError& error) {
    return error.what();
  }
  return "loaded";
}

TEST(GrammarArchive, LoadsABuiltMemberAndRunsIt) {
  const auto member = grammars::gzip_member(testing::digitTagger(), "en_classify.fst");
  EXPECT_EQ(static_cast<unsigned char>(member[3]), 8u) << "the header carries the file name";
  const auto grammar = load_embedded_fst(member);
  EXPECT_EQ(engine::apply(*grammar, "I have 25"),
            "tokens { name: \"I\" } tokens { name: \"have\" } tokens { cardinal { integer: \"two five\" } } "s);
}

// A gzip member of `size` zero bytes, deflated a mebibyte at a time.
std::string zerosMember(std::size_t size) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string zeros(std::size_t{1} << 20, '\0'), out;
  char buffer[1 << 16];
  for (std::size_t left = size;;) {
    const std::size_t take = std::min(left, zeros.size());
    left -= take;
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(take);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int status;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      status = deflate(&stream, flush);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
    if (status == Z_STREAM_END) break;
  }
  deflateEnd(&stream);
  return out;
}

// A member inflates to 256 MiB at most: one of exactly that many bytes is read, one byte more not.
TEST(GrammarArchive, AMemberInflatesTo256MiBAtMost) {
  constexpr std::size_t kLargest = std::size_t{256} << 20;
  EXPECT_EQ(inflate_member(zerosMember(kLargest)).size(), kLargest);
  try {
    inflate_member(zerosMember(kLargest + 1));
    ADD_FAILURE() << "read";
  } catch (const GrammarLoadError& error) {
    EXPECT_STREQ(error.what(), "bundled grammar is valid gzip: the member inflates to more than 268435456 bytes");
  }
}

// The bytes deflated with zlib's own header and trailer instead of gzip's.
std::string zlibStream(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  out.resize(size);
  return out;
}

TEST(GrammarArchive, SkipsTheSymbolTablesAWrittenGrammarCarries) {
  auto grammar = testing::identityGrammar();
  ::fst::SymbolTable in("in"), out("out");
  for (const char* symbol : {"<eps>", "a", "b"}) in.AddSymbol(symbol);
  for (const char* symbol : {"<eps>", "x"}) out.AddSymbol(symbol);
  grammar.SetInputSymbols(&in);
  grammar.SetOutputSymbols(&out);
  const auto plain = read_fst_binary(grammars::fst_binary(testing::identityGrammar()));
  const auto withSymbols = read_fst_binary(grammars::fst_binary(grammar));
  EXPECT_EQ(withSymbols->NumStates(), plain->NumStates());
  EXPECT_EQ(engine::apply(*withSymbols, "ab"), engine::apply(*plain, "ab"));
}

TEST(GrammarArchive, RefusesDamagedMembersWithTheirKindOfMessage) {
  const auto grammar = testing::identityGrammar();
  const auto good = grammars::gzip_member(grammar, "g.fst");
  std::string badCrc = good;
  badCrc[badCrc.size() - 8] ^= 0x01;
  std::string badSize = good;
  badSize[badSize.size() - 1] ^= 0x01;
  const auto binary = grammars::fst_binary(grammar);
  struct Case {
    const char* what;
    std::string member;
    const char* message;
  } cases[] = {
      {"CRC32", badCrc, "bundled grammar is valid gzip: incorrect data check"},
      {"ISIZE", badSize, "bundled grammar is valid gzip: incorrect length check"},
      {"cut short", good.substr(0, good.size() / 2), "bundled grammar is valid gzip: the member ends before its deflate stream does"},
      {"not gzip", "plain text", "bundled grammar is valid gzip: incorrect header check"},
      {"a zlib stream", zlibStream(binary), "bundled grammar is valid gzip: incorrect header check"},
      {"trailing", good + "x", "bundled grammar is valid gzip: bytes follow the end of the member"},
      {"const", grammars::gzip(patchedBinary(grammar, "const", 2, 0), ""),
       "bundled grammar is valid OpenFST binary: the transducer type is \"const\", not \"vector\""},
      {"no type", grammars::gzip(patchedBinary(grammar, "", 2, 0), ""),
       "bundled grammar is valid OpenFST binary: the transducer type is \"\", not \"vector\""},
      {"version 1", grammars::gzip(patchedBinary(grammar, "vector", 1, 0), ""),
       "bundled grammar is valid OpenFST binary: version 1 is older than 2"},
      {"flags 8", grammars::gzip(patchedBinary(grammar, "vector", 2, 8), ""),
       "bundled grammar is valid OpenFST binary: flags 8 are above 7"},
      {"short", grammars::gzip(binary.substr(0, binary.size() - 3), ""),
       "bundled grammar is valid OpenFST binary: state 0 announces 255 arcs"},
      {"header cut", grammars::gzip(binary.substr(0, 20), ""),
       "bundled grammar is valid OpenFST binary: the arc type has a length of 8"},
      {"magic", grammars::gzip("\x01\x02\x03\x04" + binary.substr(4), ""),
       "bundled grammar is valid OpenFST binary: bad magic number"},
  };
  for (const auto& c : cases) EXPECT_EQ(loadError(c.member), c.message) << c.what;
  // Versions above 2 and flags up to 7 pass the header checks.
  EXPECT_EQ(loadError(grammars::gzip(patchedBinary(grammar, "vector", 3, 4), "")), "loaded");
}

// A transducer written field by field: start state, then per state its final weight and arcs
// (input, output, weight, target).
struct RawArc {
  int32_t in, out;
  float weight;
  int32_t next;
};
std::string rawBinary(int64_t start, const std::vector<std::pair<float, std::vector<RawArc>>>& states,
                      int64_t headerArcs = 0) {
  std::string out;
  auto put = [&](const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(int32_t{2125659606});
  put(int32_t{6});
  out += "vector";
  put(int32_t{8});
  out += "standard";
  put(int32_t{2});
  put(int32_t{0});
  put(uint64_t{3});
  put(start);
  put(static_cast<int64_t>(states.size()));
  put(headerArcs);
  for (const auto& [final, arcs] : states) {
    put(final);
    put(static_cast<int64_t>(arcs.size()));
    for (const auto& arc : arcs) {
      put(arc.in);
      put(arc.out);
      put(arc.weight);
      put(arc.next);
    }
  }
  return out;
}

TEST(GrammarArchive, StateRecordsAreAuthoritative) {
  constexpr float kNotFinal = std::numeric_limits<float>::infinity();
  // Header arc count 0 while the records carry arcs; "b" before "a" in the file is put in order
  // (equal labels keep their order: the first "a" arc writes "x").
  const auto grammar = read_fst_binary(rawBinary(
      0, {{kNotFinal, {{'b', 'y', 0, 1}, {'a', 'x', 0, 1}, {'a', 'z', 0, 1}}}, {0.0f, {}}, {kNotFinal, {}}}));
  EXPECT_EQ(grammar->NumStates(), 3);
  EXPECT_EQ(grammar->NumArcs(0), 3u);
  EXPECT_TRUE(grammar->Properties(::fst::kILabelSorted, true));
  std::string order;
  for (::fst::ArcIterator<Grammar> arcs(*grammar, 0); !arcs.Done(); arcs.Next()) {
    order += {static_cast<char>(arcs.Value().ilabel), static_cast<char>(arcs.Value().olabel), ' '};
  }
  EXPECT_EQ(order, "ax az by ");
  EXPECT_EQ(engine::apply(*grammar, "b"), "y"s);
  EXPECT_EQ(grammar->Final(2), Grammar::Weight::Zero()) << "+infinity is not final";
  EXPECT_EQ(grammar->Final(1), Grammar::Weight::One()) << "0 is final at no cost";
}

TEST(GrammarArchive, RefusesWhatTheEngineCannotRun) {
  constexpr float kNotFinal = std::numeric_limits<float>::infinity();
  const auto message = [](const std::string& binary) {
    try {
      read_fst_binary(binary);
    } catch (const GrammarLoadError& error) {
      return std::string(error.what());
    }
    return std::string("loaded");
  };
  const std::string prefix = "bundled grammar is valid OpenFST binary: ";
  // Labels on either side are bytes, 0 to 255 (0 reads or writes nothing).
  for (const auto& [in, out] : {std::pair<int32_t, int32_t>{256, 'a'}, {'a', 256}, {-1, 'a'}, {'a', -1}, {300, 'a'}}) {
    EXPECT_EQ(message(rawBinary(0, {{0.0f, {{in, out, 0, 0}}}})), prefix + "state 0 has a label outside the bytes") << in << " " << out;
  }
  for (const auto& [in, out] : {std::pair<int32_t, int32_t>{255, 255}, {'a', 0}}) {
    EXPECT_EQ(message(rawBinary(0, {{0.0f, {{in, out, 0, 0}}}})), "loaded") << in << " " << out;
  }
  EXPECT_EQ(message(rawBinary(0, {{0.0f, {{'a', 'a', 0, 5}}}})), prefix + "state 0 has an arc to no state");
  EXPECT_EQ(message(rawBinary(2, {{0.0f, {}}})), prefix + "the start state 2 does not exist");
  EXPECT_EQ(message(rawBinary(0, {{std::nanf(""), {}}})), prefix + "state 0 has a final weight that is not a number");
  EXPECT_EQ(message(rawBinary(0, {{0.0f, {{0, 'a', -1, 1}}}, {kNotFinal, {{0, 'b', 0, 0}}}})),
            prefix + "a cycle of input-epsilon arcs may have a negative weight");
  // The same cycle at no negative cost is fine, and so is a negative arc on no cycle.
  EXPECT_EQ(message(rawBinary(0, {{0.0f, {{0, 'a', 1, 1}}}, {kNotFinal, {{0, 'b', 0, 0}}}})), "loaded");
  EXPECT_EQ(message(rawBinary(0, {{0.0f, {{0, 'a', -1, 1}}}, {kNotFinal, {{'c', 'b', 0, 0}}}})), "loaded");
  // A symbol table of empty names takes 12 bytes a symbol: one that fills the rest of the data
  // exactly is read, one that claims a symbol more is refused. With every flag, the largest, both
  // tables follow the header.
  const auto withSymbols = [](int64_t claimed, int64_t written, char flags = 1) {
    std::string binary = rawBinary(-1, {});
    binary[30] = flags;  // 1: an input symbol table follows the header, 2: an output one
    auto put = [&](const auto& value) { binary.append(reinterpret_cast<const char*>(&value), sizeof value); };
    for (int table = 0; table < (flags & 1) + ((flags >> 1) & 1); ++table) {
      put(int32_t{2125658996});
      put(int32_t{0});
      put(int64_t{0});
      put(claimed);
      for (int64_t i = 0; i < written; ++i) {
        put(int32_t{0});
        put(i);
      }
    }
    return binary;
  };
  EXPECT_EQ(message(withSymbols(2, 2)), "loaded");
  EXPECT_EQ(message(withSymbols(3, 2)), prefix + "bad symbol table size");
  EXPECT_EQ(message(withSymbols(2, 2, 7)), "loaded");
  // A state count far beyond the bytes is refused before anything is allocated.
  std::string huge = rawBinary(-1, {});
  const int64_t count = int64_t{1} << 40;
  std::memcpy(huge.data() + 50, &count, sizeof count);
  EXPECT_EQ(message(huge), prefix + "the number of states 1099511627776 does not fit the data");
}

TEST(GrammarArchive, KnowsTheStatesOnCyclesOfArcsThatReadNothing) {
  constexpr float kNotFinal = std::numeric_limits<float>::infinity();
  // 1 and 2 read nothing round in a circle, 3 back to itself; 0 only leads into the circle, and
  // 4 and 5 go round reading bytes (5 with an arc that reads nothing out of it).
  const auto grammar = read_fst_binary(rawBinary(0, {{kNotFinal, {{0, 'x', 0, 1}, {'a', 'x', 0, 4}, {0, 'y', 0, 3}}},
                                                    {kNotFinal, {{0, 'x', 0, 2}}},
                                                    {kNotFinal, {{0, 'x', 0, 1}}},
                                                    {kNotFinal, {{0, 'x', 0, 3}}},
                                                    {kNotFinal, {{'b', 'x', 0, 5}}},
                                                    {kNotFinal, {{'c', 'x', 0, 4}, {0, 'x', 0, 6}}},
                                                    {0.0f, {}}}));
  const auto& loaded = dynamic_cast<const LoadedGrammar&>(*grammar);
  const bool expected[] = {false, true, true, true, false, false, false};
  ASSERT_EQ(loaded.onEpsilonCycle().size(), 7u);
  for (int s = 0; s < 7; ++s) EXPECT_EQ(loaded.onEpsilonCycle()[s], expected[s]) << "state " << s;
  // A circle through the first state.
  const auto throughFirst = read_fst_binary(rawBinary(0, {{kNotFinal, {{0, 'x', 0, 1}}},
                                                         {kNotFinal, {{0, 'x', 0, 0}, {'a', 'x', 0, 2}}},
                                                         {0.0f, {}}}));
  EXPECT_EQ(dynamic_cast<const LoadedGrammar&>(*throughFirst).onEpsilonCycle(), (std::vector<bool>{true, true, false}));
  // Without any such cycle nothing is kept.
  const auto acyclic = read_fst_binary(rawBinary(0, {{kNotFinal, {{0, 'x', 0, 1}}}, {0.0f, {{'a', 'x', 0, 0}}}}));
  EXPECT_TRUE(dynamic_cast<const LoadedGrammar&>(*acyclic).onEpsilonCycle().empty());
}

}  // namespace
}  // namespace textnorm::fst
