/*
 * Checks the Supertonic-3 configuration, the quantization and vector-estimator choices, the error
 * messages and the engine constants. The configuration tests start from a valid JSON document and
 * change it, so that each refusal has one known cause, and they tell a malformed member
 * (DecodeError) from an unusable number (Supertonic3Error). Many expectations compare message
 * text, so rewording a message in the error factories means changing it here too.
 */
#include "speech/tts/supertonic3/Supertonic3Config.h"

#include <gtest/gtest.h>

#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/shared/RealModelChecks.h"
#include "speech/tts/supertonic3/Supertonic3Constants.h"

namespace sonwick {
namespace {

using quillory::json::Json;

TEST(Supertonic3ConfigTest, DecodesTheFourIntegersStrictly) {
  const Json file = {{"ae", {{"sample_rate", 22050}, {"base_chunk_size", 256}, {"extra", "kept out"}}},
                     {"ttl", {{"chunk_compress_factor", 4}, {"latent_dim", 16}}},
                     {"other", 1}};
  // The extra keys, one inside a group and one beside the groups, must not disturb decoding.
  const auto config = Supertonic3Config::decode(file);
  EXPECT_EQ(config.ae.sampleRate, 22050);
  EXPECT_EQ(config.ae.baseChunkSize, 256);
  EXPECT_EQ(config.ttl.chunkCompressFactor, 4);
  EXPECT_EQ(config.ttl.latentDim, 16);
  // The round trip shows that encode writes the keys decode requires, with the same values; the
  // size check below shows that it adds no others to the group.
  EXPECT_EQ(Supertonic3Config::decode(config.encode()), config);
  EXPECT_EQ(config.encode()["ttl"].size(), 2U);

  const auto defaults = Supertonic3Config::defaults();
  EXPECT_EQ(defaults.ae.sampleRate, 44100);
  EXPECT_EQ(defaults.ae.baseChunkSize, 512);
  EXPECT_EQ(defaults.ttl.chunkCompressFactor, 6);
  EXPECT_EQ(defaults.ttl.latentDim, 24);

  // Each variant is a copy with a single fault, leaving the valid document as it was for the next
  // one.
  Json noLatent = file;
  noLatent["ttl"].erase("latent_dim");
  Json fractional = file;
  fractional["ae"]["sample_rate"] = 44100.5;
  Json text = file;
  text["ttl"]["chunk_compress_factor"] = "6";
  // In order: a missing member, a fractional number, a number written as a string, a root that is
  // not an object, and a document without its "ttl" group. All count as malformed, not as out of
  // range.
  for (const auto& bad : {noLatent, fractional, text, Json::array(), Json{{"ae", file["ae"]}}}) {
    EXPECT_THROW(Supertonic3Config::decode(bad), quillory::json::DecodeError) << bad.dump();
  }
}

TEST(Supertonic3ConfigTest, RefusesEachValueOutsideItsRangeNamingIt) {
  // The members a case leaves alone keep the default sizes, so an accepted limit also passes the
  // check on one second of speech. A base_chunk_size of 1, for example, gives 44100 / 6 = 7350
  // frames of 144 rows, which is 1058400 values and well under 16777216.
  const Json file = {{"ae", {{"sample_rate", 44100}, {"base_chunk_size", 512}}},
                     {"ttl", {{"chunk_compress_factor", 6}, {"latent_dim", 24}}}};
  // The limits are tried on both sides, along with integers too wide for an int: 4294967296 would
  // turn into 0 if it were cut to 32 bits before the range check. The lowest 64-bit value is
  // written as a subtraction because its digits alone do not fit a long long.
  struct Case {
    const char* group;
    const char* key;
    Json value;
    bool accepted;
  } cases[] = {
      {"ae", "sample_rate", 8000, true},
      {"ae", "sample_rate", 7999, false},
      {"ae", "sample_rate", 192000, true},
      {"ae", "sample_rate", 192001, false},
      {"ae", "sample_rate", 2147483647, false},
      {"ae", "sample_rate", 4294967296LL, false},
      {"ae", "sample_rate", -44100, false},
      {"ae", "base_chunk_size", 1, true},
      {"ae", "base_chunk_size", 0, false},
      {"ae", "base_chunk_size", -512, false},
      {"ae", "base_chunk_size", 8192, true},
      {"ae", "base_chunk_size", 8193, false},
      {"ttl", "chunk_compress_factor", 1, true},
      {"ttl", "chunk_compress_factor", 0, false},
      {"ttl", "chunk_compress_factor", 64, true},
      {"ttl", "chunk_compress_factor", 65, false},
      {"ttl", "latent_dim", 1, true},
      {"ttl", "latent_dim", 0, false},
      {"ttl", "latent_dim", 1024, true},
      {"ttl", "latent_dim", 1025, false},
      {"ttl", "latent_dim", -9223372036854775807LL - 1, false},
  };
  for (const auto& c : cases) {
    Json changed = file;
    changed[c.group][c.key] = c.value;
    const std::string label = std::string(c.key) + " " + c.value.dump();
    // Accepted cases stop here, so the code below deals with refusals alone.
    if (c.accepted) {
      EXPECT_NO_THROW(Supertonic3Config::decode(changed)) << label;
      continue;
    }
    // Caught by hand because the kind and the message are both inspected. If decode returns,
    // ADD_FAILURE records the miss and the loop goes on to the next case.
    try {
      Supertonic3Config::decode(changed);
      ADD_FAILURE() << label;
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), Supertonic3Error::Kind::configLoadFailed) << label;
      // The message must hold the key in quotes and the value as JSON prints it, for example
      // 'latent_dim' is 1025.
      EXPECT_NE(std::string(error.what()).find("'" + std::string(c.key) + "' is " + c.value.dump()), std::string::npos)
          << error.what();
    }
  }
  // The members are read in order: the first bad one is the one reported, whatever its fault.
  Json both = file;
  // Both values are out of range, and base_chunk_size is read before chunk_compress_factor, so its
  // name must be the one in the message.
  both["ae"]["base_chunk_size"] = 0;
  both["ttl"]["chunk_compress_factor"] = 0;
  // The inner handler checks the text and rethrows, so that the macro can still confirm the type.
  EXPECT_THROW(
      {
        try {
          Supertonic3Config::decode(both);
        } catch (const Supertonic3Error& error) {
          EXPECT_NE(std::string(error.what()).find("base_chunk_size"), std::string::npos) << error.what();
          throw;
        }
      },
      Supertonic3Error);
  // sample_rate is read before either zero, so its absence is now met first and the error type
  // changes from a range refusal to a DecodeError.
  both["ae"].erase("sample_rate");
  EXPECT_THROW(Supertonic3Config::decode(both), quillory::json::DecodeError);
}

// Each value here is within its own range, so a refusal can come only from the combined check.
TEST(Supertonic3ConfigTest, RefusesValuesThatTogetherCannotHoldOneSecond) {
  // One second is ceil(rate / (chunk x compress)) frames of compress x latent rows; 2^24 values fit.
  struct Case {
    // The cases sit on the limit and one step past it. 32768 frames of 512 rows are exactly
    // 16777216 values and pass, while one more row or one more frame fails. A rate of 32769 over
    // chunks of 2 samples shows the rounding: 16385 frames are needed, where rounding down would
    // give 16384 and let 1024 rows through. The last case joins the largest sizes, yet its chunk
    // of 8192 x 64 samples covers a second in a single frame.
    int rate, chunk, compress, latent;
    const char* refusal;  // empty: accepted
  } cases[] = {
      {32768, 1, 1, 512, ""},
      {32768, 1, 1, 513, "32768 frames of 513 rows exceed 16777216 values"},
      {32769, 1, 1, 512, "32769 frames of 512 rows exceed 16777216 values"},
      {32768, 2, 1, 1024, ""},
      {32769, 2, 1, 1024, "16385 frames of 1024 rows exceed 16777216 values"},
      {32768, 1, 2, 512, ""},
      {32768, 1, 2, 513, "16384 frames of 1026 rows exceed 16777216 values"},
      {192000, 1, 1, 1024, "192000 frames of 1024 rows exceed 16777216 values"},
      {192000, 8192, 64, 1024, ""},
  };
  for (const auto& c : cases) {
    const Json file = {{"ae", {{"sample_rate", c.rate}, {"base_chunk_size", c.chunk}}},
                       {"ttl", {{"chunk_compress_factor", c.compress}, {"latent_dim", c.latent}}}};
    const std::string label = std::to_string(c.rate) + "/" + std::to_string(c.chunk) + "/" +
                              std::to_string(c.compress) + "/" + std::to_string(c.latent);
    // An empty refusal string marks a case that must decode.
    if (!*c.refusal) {
      EXPECT_NO_THROW(Supertonic3Config::decode(file)) << label;
      continue;
    }
    try {
      Supertonic3Config::decode(file);
      ADD_FAILURE() << label;
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), Supertonic3Error::Kind::configLoadFailed) << label;
      // Compared whole, so the four settings, the frame and row counts and the limit must all
      // appear in this wording.
      EXPECT_EQ(std::string(error.what()),
                "Supertonic3 tts.json load failed: 'sample_rate' " + std::to_string(c.rate) + ", 'base_chunk_size' " +
                    std::to_string(c.chunk) + ", 'chunk_compress_factor' " + std::to_string(c.compress) +
                    " and 'latent_dim' " + std::to_string(c.latent) + " cannot produce one second of speech: " +
                    c.refusal)
          << label;
    }
  }
}

// Covers the names in both directions, then equality and the download variant of the
// vector-estimator choices.
TEST(Supertonic3ConfigTest, QuantizationsAndVectorEstimators) {
  using Q = Supertonic3Quantization;
  using VE = Supertonic3VectorEstimator;
  EXPECT_EQ(Supertonic3Quantizations::fromRawValue("int6"), Q::int6);
  // Matching is case-sensitive, so upper case finds nothing.
  EXPECT_EQ(Supertonic3Quantizations::fromRawValue("INT8"), std::nullopt);
  // The last enumerator has the last name, which ties the order of the cases to the order of the
  // name table.
  EXPECT_EQ(Supertonic3Quantizations::rawValue(Supertonic3Quantizations::allCases.back()), "int4");

  EXPECT_EQ(VE::defaultOption(), VE::aneBucketed(Q::int4));
  EXPECT_NE(VE::aneBucketed(Q::int8), VE::aneBucketed(Q::int4));
  EXPECT_NE(VE::dynamic(Q::int4), VE::aneBucketed(Q::int4));
  // The two differ in quantization, int4 against int8, and are still equal because this form
  // ignores the field. For the other forms, as checked above, a different quantization makes them
  // unequal.
  EXPECT_EQ(VE::fp16Dynamic(), (VE{VE::Form::fp16Dynamic, Q::int8}));
  EXPECT_EQ(VE::dynamic(Q::int6).veVariant(), "dyn-int6");
  EXPECT_EQ(VE::aneBucketed(Q::int8).veVariant(), "ane-int8");
  // No variant exists for this form, even though its quantization field holds int4.
  EXPECT_EQ(VE::fp16Dynamic().veVariant(), std::nullopt);
}

TEST(Supertonic3ErrorTest, Descriptions) {
  // Each factory is paired with its full message. The empty shape must print as [], and the text
  // given to invalidArgument has no full stop because the factory adds one.
  const std::pair<Supertonic3Error, const char*> cases[] = {
      {Supertonic3Error::modelFileNotFound("Vocoder.mlmodelc"), "Supertonic3 model file not found: Vocoder.mlmodelc"},
      {Supertonic3Error::corruptedModel("Vocoder.mlmodelc", "bad graph"),
       "Supertonic3 model appears corrupted: Vocoder.mlmodelc (bad graph)"},
      {Supertonic3Error::downloadFailed("offline"), "Supertonic3 download failed: offline"},
      {Supertonic3Error::voiceStyleShapeMismatch("style_dp", {1, 8, 16}, {}),
       "Supertonic3 voice style style_dp shape mismatch: expected [1, 8, 16], got []"},
      {Supertonic3Error::configLoadFailed("x"), "Supertonic3 tts.json load failed: x"},
      {Supertonic3Error::textTooLong(80, 70), "Supertonic3 input chunk has 80 chars; max chunk length is 70."},
      {Supertonic3Error::inferenceFailed("vocoder", "boom"), "Supertonic3 vocoder inference failed: boom"},
      {Supertonic3Error::invalidTensorShape("tensor", "[1]", "len=2"),
       "Supertonic3 tensor tensor shape mismatch: expected [1], got len=2"},
      {Supertonic3Error::notInitialized(), "Supertonic3 manager has not been initialized. Call initialize() first."},
      {Supertonic3Error::emptyText(), "Supertonic3 received empty text after normalization."},
      {Supertonic3Error::invalidArgument("speed inf is outside finite numbers"),
       "Supertonic3 speed inf is outside finite numbers."},
  };
  // EXPECT_STREQ compares the characters; comparing two C strings with EXPECT_EQ would compare
  // their addresses.
  for (const auto& [error, message] : cases) EXPECT_STREQ(error.what(), message);
  EXPECT_EQ(Supertonic3Error::emptyText().kind(), Supertonic3Error::Kind::emptyText);
}


// The real models' numbers.
TEST(Supertonic3Constants, TheRealModels) {
  namespace c = Supertonic3Constants;
  // Each row names a constant beside the literal it must equal. Those literals are written out
  // instead of taken from the configuration defaults, so changing a constant by accident cannot
  // change the expectation with it.
  ttstest::expectRealNumbers({
      {"languages", static_cast<long long>(c::availableLanguages.size()), 32},
      {"textTFixed", c::textTFixed, 128},
      {"maxChunkLengthCJK", c::maxChunkLengthCJK, 57},
      {"maxChunkLengthLatin", c::maxChunkLengthLatin, 70},
      {"sampleRate", c::sampleRate, 44'100},
      {"baseChunkSize", c::baseChunkSize, 512},
      {"chunkCompressFactor", c::chunkCompressFactor, 6},
      {"latentDim", c::latentDim, 24},
      {"ttlStyleTokens", c::ttlStyleTokens, 50},
      {"ttlStyleDim", c::ttlStyleDim, 256},
      {"dpStyleTokens", c::dpStyleTokens, 8},
      {"dpStyleDim", c::dpStyleDim, 16},
      {"textEmbDim", c::textEmbDim, 256},
      {"defaultTotalSteps", c::defaultTotalSteps, 8},
  });
  // Exact comparison works because both sides are the same float literal; without the F the right
  // side would be a double, and 1.05 differs between the two.
  EXPECT_EQ(c::defaultSpeed, 1.05F);
  EXPECT_EQ(c::defaultSilenceDuration, 0.05F);
}

}  // namespace
}  // namespace sonwick
