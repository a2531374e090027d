// Both unified recognisers fetch their files from the model hub into the repository's folder,
// and a file the hub lacks ends in the download error naming it.
#include <gtest/gtest.h>

#include "speech/diarization/ToneModelHub.h"
#include "speech/models/Repo.h"
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedToneAudio.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;

TEST(UnifiedModelDownload, StreamingAndOfflineLoadFromTheHub) {
  // One recording serves both recognisers, so the streaming and the offline path must arrive at
  // the same text from the same samples.
  const auto audio = speakUnified({{one, 40}, {two, 55}}, 80 * 1280);
  {
    tonetest::ToneModelHub hub;
    hub.publish(remotePath(Repo::parakeetUnified), unifiedToneFolder());
    const auto folder = hub.cache() / folderName(Repo::parakeetUnified);
    // The progress callback captures this flag by reference, and a single call is enough to set
    // it.
    bool progressed = false;
    StreamingUnifiedAsrManager streaming(UnifiedConfig::english(13, 13));
    streaming.loadModels(hub.cache(), std::nullopt, [&](const DownloadProgress&) { progressed = true; });
    EXPECT_TRUE(progressed);
    EXPECT_TRUE(std::filesystem::exists(folder / "parakeet_unified_encoder_streaming_70_13_13_int8.mlmodelc"));
    // The published folder also serves the offline encoder, yet a streaming load must fetch just
    // its own variant. This absence gives the later check its meaning: once the offline load has
    // run, the file can only have come from that load, although the repository folder already
    // existed.
    EXPECT_FALSE(std::filesystem::exists(folder / "parakeet_unified_encoder_int8.mlmodelc"));
    streaming.appendAudio(pcmBuffer(audio.data(), audio.size()));
    EXPECT_EQ(streaming.finish(), "one two");

    UnifiedAsrManager offline(UnifiedConfig::english(13, 13));
    offline.loadModels(hub.cache(), std::nullopt, {});
    EXPECT_TRUE(std::filesystem::exists(folder / "parakeet_unified_encoder_int8.mlmodelc"));
    EXPECT_EQ(offline.transcribe(audio), "one two");
  }
  tonetest::ToneModelHub hub;
  hub.publish(remotePath(Repo::parakeetUnified), unifiedToneFolder());
  // The encoder file name follows the configuration: english(13, 13) led to 70_13_13 above, so
  // english(2, 2) asks for 70_2_2.
  hub.expectMissing("parakeet_unified_encoder_streaming_70_2_2_int8.mlmodelc/model.onnx", [&] {
    StreamingUnifiedAsrManager(UnifiedConfig::english(2, 2)).loadModels(hub.cache(), std::nullopt, {});
  });
}

}  // namespace
}  // namespace sonwick
