/*
 * Checks how the two JSON files of a small pack, arch.json and pocket_state.json, are decoded, and
 * which exception and message a bad one brings. Each test starts from a valid fixture and changes
 * a few members, so a refusal can be traced to that change. Malformed values and numbers beyond a
 * fixed limit are expected as DecodeError, while counts that contradict each other and absent
 * files are expected as PocketTTSError with a kind. Values worked out from the files, namely the
 * fade-in ramp and the decoder phase, are compared with numbers computed by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"
#include "speech/tts/pockettts/small/PocketTtsSmallArch.h"
#include "speech/tts/pockettts/small/PocketTtsSmallStateInfo.h"
#include "speech/tts/pockettts/small/PocketTtsSmallTestPack.h"

namespace sonwick {
namespace {

using quillory::json::DecodeError;
using quillory::json::Json;
using pockettts_small_test::archJson;
using pockettts_small_test::stateJson;

TEST(PocketTtsSmallArch, OptionalKeysMayBeAbsentOrNull) {
  const auto arch = PocketTtsSmallArch::fromJson(archJson());
  EXPECT_EQ(arch.modelId, "zevizi-31m-en");
  EXPECT_EQ(arch.numKvHeads, 4);
  EXPECT_EQ(arch.eosThreshold, -4.0f);
  EXPECT_FALSE(arch.textRank || arch.eosTailExtra || arch.fadeIn || arch.fadeInMs || arch.fadeInShape);
  // With the key absent the tail is 2 frames, which is not the same as a stored 0, tested below. A
  // decoder that treated absent and 0 alike would fail one of the two checks.
  EXPECT_EQ(arch.framesAfterEosExtra(), 2);
  EXPECT_TRUE(arch.fadeInRamp().empty());

  auto json = archJson();
  json["eos_tail_extra"] = 0;
  json["text_rank"] = nullptr;
  const auto zeroTail = PocketTtsSmallArch::fromJson(json);
  EXPECT_EQ(zeroTail.framesAfterEosExtra(), 0);
  EXPECT_FALSE(zeroTail.textRank);
}

TEST(PocketTtsSmallArch, RefusesMissingOrMistypedKeys) {
  // A null stands for removal in the first case only; "num_layers" is really set to null, so a
  // mandatory member may be neither absent nor null. 4294967296.0 is whole but is 2^32, which
  // would wrap to 0 if cut down to 32 bits. The 1 for "fade_in" shows that a number does not pass
  // as a boolean.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"insert_bos_before_voice", Json()},  // removed
      {"d_model", 1.5},
      {"d_model", "512"},
      {"d_model", 4294967296.0},
      {"num_layers", nullptr},
      {"temperature", "hot"},
      {"eos_tail_extra", 1.5},
      {"fade_in", 1},
      {"frame_size", 0},
      {"frame_size", -1920},
      {"frame_size", 48001},
      {"frame_size", 2147483647},
  };
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key + " = " + value.dump());
    auto json = archJson();
    if (value.is_null() && key == "insert_bos_before_voice") {
      json.erase(key);
    } else {
      json[key] = value;
    }
    EXPECT_THROW(PocketTtsSmallArch::fromJson(json), DecodeError);
  }
  auto whole = archJson();
  whole["d_model"] = 512.0;  // a whole number written with a fraction part is still an integer
  EXPECT_EQ(PocketTtsSmallArch::fromJson(whole).dModel, 512);
  whole["frame_size"] = 48000;
  EXPECT_EQ(PocketTtsSmallArch::fromJson(whole).frameSize, 48000);
  // The largest and the smallest int are integers in each of the ways JSON holds a number, and
  // only the range refuses them.
  const std::pair<Json, const char*> ends[] = {{Json(2147483647), "2147483647"},
                                               {Json(2147483647ULL), "2147483647"},
                                               {Json(2147483647.0), "2147483647"},
                                               {Json(-2147483648LL), "-2147483648"},
                                               {Json(-2147483648.0), "-2147483648"}};
  // All five are integers that fit an int, so the refusal must be about the range. The text shows
  // the plain integer even where the JSON holds a floating-point number: 2147483647.0 appears
  // without its fraction.
  for (const auto& [value, shown] : ends) {
    whole["frame_size"] = value;
    try {
      PocketTtsSmallArch::fromJson(whole);
      ADD_FAILURE() << "accepted " << value.dump();
    } catch (const DecodeError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("member \"frame_size\" is ") + shown + ", outside 1 to 48000")
          << value.dump();
    }
  }
  // Past the range of an int on either side a value is no integer of ours.
  for (const Json& value : {Json(-2147483649LL), Json(2147483648ULL), Json(-2147483649.0)}) {
    whole["frame_size"] = value;
    try {
      PocketTtsSmallArch::fromJson(whole);
      ADD_FAILURE() << "accepted " << value.dump();
    } catch (const DecodeError& error) {
      EXPECT_STREQ(error.what(), "member \"frame_size\" is not an integer") << value.dump();
    }
  }
}

TEST(PocketTtsSmallArch, EachValueIsHeldToItsRange) {
  // Each member at its limits and just past them; the message names the member.
  struct Case {
    const char* key;
    Json lowest;
    Json highest;
  } cases[] = {
      {"d_model", 1, 16384},           {"num_layers", 1, 128},
      {"num_heads", 1, 256},           {"num_kv_heads", 1, 256},
      {"head_dim", 1, 1024},           {"attn_dim", 1, 16384},
      {"kv_dim", 1, 16384},            {"ff_dim", 1, 65536},
      {"z_dim", 1, 16384},             {"ldim", 1, 16384},
      {"min_frames_before_eos", 0, 1 << 20}, {"text_vocab", 1, 1 << 20},
      {"text_rank", 1, 16384},         {"sample_rate", 1, 192000},
      {"frame_size", 1, 48000},        {"upsample_stride", 1, 48000},
      {"mimi_decoder_dim", 1, 16384},  {"mimi_decoder_layers", 1, 128},
      {"mimi_decoder_heads", 1, 256},  {"mimi_decoder_head_dim", 1, 1024},
      {"mimi_decoder_context", 1, 1 << 20}, {"eos_tail_extra", 0, 1000},
      {"rope_max_period", 1.0, 1e12},  {"eos_threshold", -1e6, 1e6},
      {"temperature", 0.0, 100.0},
  };
  for (const auto& c : cases) {
    // The type of the lower limit decides how to step outside. Integers move by one, so 1 to 16384
    // is probed with 0 and 16385. Real limits go down by 0.5 and up by doubling, so 0.0 to 100.0
    // is probed with -0.5 and 200.0; doubling works because each real upper limit is positive.
    const bool whole = c.lowest.is_number_integer();
    const Json below = whole ? Json(c.lowest.get<int>() - 1) : Json(c.lowest.get<double>() - 0.5);
    const Json above = whole ? Json(c.highest.get<int>() + 1) : Json(c.highest.get<double>() * 2);
    for (const Json& value : {c.lowest, c.highest, below, above}) {
      auto json = archJson();
      // Only this member moves while the rest keep the fixture's values. Accepting both limits
      // therefore also shows that the decoder does not compare members such as "num_heads" and
      // "num_kv_heads" with each other in a way that refuses these values.
      json[c.key] = value;
      const bool inside = value == c.lowest || value == c.highest;
      SCOPED_TRACE(std::string(c.key) + " = " + value.dump());
      if (inside) {
        EXPECT_NO_THROW(PocketTtsSmallArch::fromJson(json));
        continue;
      }
      try {
        PocketTtsSmallArch::fromJson(json);
        ADD_FAILURE() << "accepted";
      } catch (const DecodeError& error) {
        // rfind with position 0 can match only at the start, so this compares a prefix. The range
        // that follows in the message is left out, since it differs from member to member.
        EXPECT_EQ(std::string(error.what()).rfind("member \"" + std::string(c.key) + "\" is " + value.dump(), 0), 0u)
            << error.what();
      }
    }
  }
  // The members are read in order: of two bad ones the first is reported.
  auto two = archJson();
  two["ldim"] = 0;
  two["d_model"] = -512;
  try {
    PocketTtsSmallArch::fromJson(two);
    ADD_FAILURE() << "accepted";
  } catch (const DecodeError& error) {
    EXPECT_STREQ(error.what(), "member \"d_model\" is -512, outside 1 to 16384");
  }
}

TEST(PocketTtsSmallArch, EncodesWhatItDecoded) {
  // These are the five optional members the plain fixture lacks. With them set, an encoder that
  // drops one would miss the count of 31 below.
  auto json = archJson();
  json["fade_in"] = true;
  json["fade_in_ms"] = 5.0;
  json["fade_in_shape"] = "cosine";
  json["text_rank"] = 128;
  json["eos_tail_extra"] = 1;
  const auto arch = PocketTtsSmallArch::fromJson(json);
  const Json encoded = arch.toJson();
  EXPECT_EQ(encoded.size(), 31u);
  EXPECT_EQ(PocketTtsSmallArch::fromJson(encoded), arch);
  // An unset optional member is left out of the output altogether; a null would still count as
  // contained.
  EXPECT_FALSE(PocketTtsSmallArch::fromJson(archJson()).toJson().contains("fade_in"));
  EXPECT_NE(PocketTtsSmallArch::fromJson(archJson()), arch);
}

TEST(PocketTtsSmallArch, FadeInRamp) {
  // A null argument works as an absent key here, so one helper covers set and unset members.
  const auto ramp = [](Json fadeIn, Json ms, Json shape) {
    auto json = archJson();
    json["fade_in"] = fadeIn;
    json["fade_in_ms"] = ms;
    json["fade_in_shape"] = shape;
    return PocketTtsSmallArch::fromJson(json).fadeInRamp();
  };
  const auto linear = ramp(true, 5, nullptr);
  // At the fixture's rate 5 ms make 120 samples. Sample i gets i / 120, so the ramp starts at
  // silence and ends at 119/120; full level comes with the first sample after it.
  ASSERT_EQ(linear.size(), 120u);
  EXPECT_EQ(linear[0], 0.0f);
  EXPECT_EQ(linear[1], 1.0f / 120.0f);
  EXPECT_EQ(linear[119], 119.0f / 120.0f);
  EXPECT_EQ(ramp(true, 100, "linear").size(), 1920u);  // capped at one frame
  // A length of 1e300 ms fits no integer type, so it has to be capped before it is converted to a
  // sample count.
  EXPECT_EQ(ramp(true, 1e300, nullptr).size(), 1920u);
  EXPECT_TRUE(ramp(false, 5, nullptr).empty());
  EXPECT_TRUE(ramp(true, 0, nullptr).empty());
  EXPECT_TRUE(ramp(true, 0.01, nullptr).empty());  // 0.24 samples
  EXPECT_TRUE(ramp(nullptr, 5, nullptr).empty());
  EXPECT_TRUE(ramp(true, nullptr, nullptr).empty());  // no length: no ramp
  // Shape names are case-sensitive: "Cosine" is not "cosine" and gives the linear ramp instead of
  // an error.
  EXPECT_EQ(ramp(true, 5, "Cosine"), linear);

  auto json = archJson();
  json["fade_in"] = true;
  json["fade_in_ms"] = 4.0;
  // 1000 samples a second for 4 ms give just four samples, few enough to check by hand. Sample i
  // is 0.5 * (1 - cos(pi * i / 4)), so i = 1 gives 0.5 * (1 - 0.7071) = 0.1464.
  json["sample_rate"] = 1000;
  json["fade_in_shape"] = "cosine";
  const auto cosine = PocketTtsSmallArch::fromJson(json).fadeInRamp();
  ASSERT_EQ(cosine.size(), 4u);
  EXPECT_EQ(cosine[0], 0.0f);
  EXPECT_NEAR(cosine[1], 0.1464f, 1e-4);
  // This is the float just below one half, compared exactly, so a change in the order or precision
  // of the arithmetic shows up here.
  EXPECT_EQ(cosine[2], 0.49999997f);
  EXPECT_NEAR(cosine[3], 0.8536f, 1e-4);
}

TEST(PocketTtsSmallStateInfo, ChecksTheRingBuffer) {
  const auto info = PocketTtsSmallStateInfo::fromJson(stateJson(12, 4, 6));
  EXPECT_EQ(info.kvCacheLen, 256);
  EXPECT_EQ(info.mimiState.at("attn0_cache"), (std::vector<int>{2, 1, 8, 250, 64}));
  // An empty shape is valid and stands for a scalar, unlike a shape with a dimension of 0.
  EXPECT_TRUE(info.mimiState.at("scalar").empty());
  EXPECT_FALSE(info.hasFusedGenerateDecode());
  // The smallest cache and prefill are one position each.
  EXPECT_EQ(PocketTtsSmallStateInfo::fromJson(stateJson(12, 4, 6, 1, 1)).kvCacheLen, 1);
  // The smallest ring holds one frame of one token.
  EXPECT_EQ(PocketTtsSmallStateInfo::fromJson(stateJson(1, 1, 2)).mimiCapacity, 1);

  struct Case {
    int capacity, tokens, phases, kvLen, prefill;
  };
  // The phases must be twice capacity / tokens, so 12 and 4 need 6 and the first case has half of
  // that. For 10 and 4 integer division would give the matching 4, so the remainder must be
  // checked too. The last two, 0 and -8, satisfy the arithmetic as well and fail only because the
  // capacity must be positive.
  for (const Case& c : std::vector<Case>{{12, 4, 3, 256, 64},
                                         {12, 0, 6, 256, 64},
                                         {10, 4, 4, 512, 64},
                                         {12, 4, 6, 0, 64},
                                         {12, 4, 6, 256, 0},
                                         {0, 4, 0, 256, 64},
                                         {-8, 4, -4, 256, 64}}) {
    // The prefill length is not part of the message, so the case with prefill 0 reports four
    // numbers that look consistent.
    const std::string message = "pocket_state.json is inconsistent: capacity " + std::to_string(c.capacity) +
                                ", tokens/frame " + std::to_string(c.tokens) + ", phases " +
                                std::to_string(c.phases) + ", L " + std::to_string(c.kvLen);
    SCOPED_TRACE(message);
    try {
      PocketTtsSmallStateInfo::fromJson(stateJson(c.capacity, c.tokens, c.phases, c.kvLen, c.prefill));
      ADD_FAILURE() << "accepted";
    } catch (const PocketTTSError& error) {
      EXPECT_EQ(error.kind(), PocketTTSError::Kind::processingFailed);
      EXPECT_EQ(error.message(), message);
    }
  }
  auto badShape = stateJson(12, 4, 6);
  badShape["mimi_state"]["x"] = {1, 2.5};
  EXPECT_THROW(PocketTtsSmallStateInfo::fromJson(badShape), DecodeError);
  // A shape's dimensions are 1 or more and hold at most 2^24 values; the counts have a ceiling
  // before they are compared with each other.
  for (const Json& shape : {Json{1, 0}, Json{-1, -1}, Json{4096, 4097}, Json{65536, 65536, 65536}}) {
    auto json = stateJson(12, 4, 6);
    json["mimi_conv_io"]["conv0_in"] = shape;
    EXPECT_THROW(PocketTtsSmallStateInfo::fromJson(json), DecodeError) << shape.dump();
  }
  auto largest = stateJson(12, 4, 6);
  largest["mimi_conv_io"]["conv0_in"] = {4096, 4096};
  EXPECT_NO_THROW(PocketTtsSmallStateInfo::fromJson(largest));
  EXPECT_NO_THROW(PocketTtsSmallStateInfo::fromJson(stateJson(65536, 1, 131072, 65536, 65536)));
  for (const auto& key : {"kv_cache_len", "cond_prefill_t_max", "mimi_capacity", "mimi_tokens_per_frame"}) {
    auto json = stateJson(12, 4, 6);
    json[key] = 65537;
    EXPECT_THROW(PocketTtsSmallStateInfo::fromJson(json), DecodeError) << key;
  }
  // One phase too many for this ring would otherwise be an inconsistency; DecodeError shows that
  // the ceiling of 131072 is applied first.
  EXPECT_THROW(PocketTtsSmallStateInfo::fromJson(stateJson(65536, 1, 131073)), DecodeError);
  auto badFunction = stateJson(12, 4, 6);
  badFunction["functions"] = {"prefill", 3};
  EXPECT_THROW(PocketTtsSmallStateInfo::fromJson(badFunction), DecodeError);
}

TEST(PocketTtsSmallStateInfo, PhasesFillThenCycle) {
  const auto info = PocketTtsSmallStateInfo::fromJson(stateJson(12, 4, 6));
  std::vector<int> phases;
  for (int frame = 0; frame < 10; ++frame) phases.push_back(info.mimiPhase(frame));
  // The ring holds 12 / 4 = 3 frames. Phases 0 to 2 occur once while it fills, then 3 to 5 repeat:
  // frame 6 gives 3 + (6 - 3) % 3 = 3.
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 4, 5, 3, 4, 5, 3}));
  auto fused = stateJson(12, 4, 6);
  fused["functions"] = {"prefill", "generate", "generate_decode"};
  EXPECT_TRUE(PocketTtsSmallStateInfo::fromJson(fused).hasFusedGenerateDecode());
}

TEST(PocketTtsSmallPackFiles, ReadsBothFilesFromThePackFolder) {
  quillory::files::PrivateTempDir dir("pockettts-small");
  const auto missing = [&](const std::function<void()>& load, const std::string& message) {
    try {
      load();
      ADD_FAILURE() << "accepted";
    } catch (const PocketTTSError& error) {
      EXPECT_EQ(error.kind(), PocketTTSError::Kind::modelNotFound);
      EXPECT_EQ(error.message(), message);
    }
  };
  // Both loads must run while the folder is still empty; the files are written only afterwards.
  missing([&] { PocketTtsSmallArch::load(dir.path()); }, "arch.json missing in " + dir.path().string());
  missing([&] { PocketTtsSmallStateInfo::load(dir.path()); }, "pocket_state.json missing in " + dir.path().string());
  pockettts_test::writeBytes(dir.path() / "arch.json", archJson().dump());
  pockettts_test::writeBytes(dir.path() / "pocket_state.json", stateJson(12, 4, 6).dump());
  EXPECT_EQ(PocketTtsSmallArch::load(dir.path()), PocketTtsSmallArch::fromJson(archJson()));
  EXPECT_EQ(PocketTtsSmallStateInfo::load(dir.path()).mimiPhases, 6);
  // A file that is there but breaks off is a decoding error, not a missing model.
  pockettts_test::writeBytes(dir.path() / "arch.json", "{\"model_id\":");
  EXPECT_THROW(PocketTtsSmallArch::load(dir.path()), DecodeError);
}

TEST(PocketTtsSmallMimiPrecision, RawValues) {
  EXPECT_EQ(rawValue(PocketTtsSmallMimiPrecision::fp16Fused), "fp16-fused");
  EXPECT_EQ(pocketTtsSmallMimiPrecision("fp32"), PocketTtsSmallMimiPrecision::fp32);
  EXPECT_EQ(pocketTtsSmallMimiPrecision("fp16-fused"), PocketTtsSmallMimiPrecision::fp16Fused);
  // Only the full spelling counts; "fp16" is not taken as short for "fp16-fused".
  EXPECT_FALSE(pocketTtsSmallMimiPrecision("fp16"));
}

}  // namespace
}  // namespace sonwick
