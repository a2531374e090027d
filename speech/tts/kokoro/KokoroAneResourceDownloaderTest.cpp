/*
 * Exercises the downloader against a test hub that each test fills and steers. A test typically
 * writes some files into the cache folder, publishes others on the hub, calls one of the ensure
 * functions, then compares the returned path, the recorded file requests and the captured log
 * text. The requests tell a cache hit from a fetch, since the returned path is the same in both
 * cases. Cache, hub content and log carry over between the steps of one test, so the order of
 * steps matters, and clearRequests separates one phase's requests from the next.
 */
#include "speech/tts/kokoro/KokoroAneResourceDownloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/models/AssetDownloader.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/kokoro/KokoroAneVoicePack.h"
#include "speech/tts/kokoro/KokoroToneFixtures.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace D = KokoroAneResourceDownloader;
using ::testing::Contains;
using ::testing::HasSubstr;
using Kind = KokoroAneError::Kind;

using kokorotest::kRepo;

using kokorotest::voiceBytes;
using kokorotest::writeFile;

// Builds a voice in the JSON form: rows keyed "1" to "510", each with 256 numbers, the first 7 and
// the rest 0.5. A nonzero `skipRow` leaves out that row, which makes the voice incomplete; the
// default 0 matches no row, so the result is whole.
std::string plainJsonVoice(int skipRow = 0) {
  std::string text = "{";
  for (int k = 1; k <= 510; ++k) {
    if (k == skipRow) continue;
    // The text starts as "{", so a size of 1 means no row has been written yet. Testing the size
    // instead of `k` keeps the commas right even when row 1 is the skipped one.
    text += std::string(text.size() > 1 ? ", " : "") + "\"" + std::to_string(k) + "\": [";
    for (int j = 0; j < 256; ++j) text += (j ? ",0.5" : "7");
    text += "]";
  }
  return text + "}";
}

class KokoroAneResourceDownloaderTest : public ::testing::Test {
 protected:
  // The paths of the hub's file requests, without the repository and revision prefix.
  std::vector<std::string> fileRequests() const {
    // The order of the requests is kept, and the vector comparisons in the tests depend on it.
    // Requests outside the prefix are dropped, so an empty result rules out file downloads but not
    // other traffic; tests that demand complete silence check `hub_.hub.requests()` instead.
    std::vector<std::string> paths;
    const std::string prefix = std::string("/") + kRepo + "/resolve/main/";
    for (const auto& request : hub_.hub.requests()) {
      const std::string path = request["path"];
      if (path.rfind(prefix, 0) == 0) paths.push_back(path.substr(prefix.size()));
    }
    return paths;
  }
  // Empties the recorded requests but not the published files, so a later phase can fetch what an
  // earlier one published.
  void clearRequests() const { hub_.hub.control({{"clear_requests", true}}); }
  // Sets a rule by which requests matching `match` get `status`; a part of the path is enough, as
  // with "pinyin_single" for "ANE-zh/assets/pinyin_single.bin".
  void answer(const std::string& match, int status) const {
    hub_.hub.control({{"rules", nlohmann::json::array({{{"match", match}, {"status", status}}})}});
  }
  // `path` counts from the repository root, so it carries the variant's folder, as in
  // "ANE/af_heart.bin"; the shared lexicons and G2P bundles have no such folder.
  void publish(const std::string& path, const std::string& bytes) const { hub_.hub.addFile(kRepo, path, bytes); }
  // A complete cached repository folder of the variant.
  fs::path cachedRepository(KokoroAneVariant variant) const {
    const fs::path folder = D::repoDirectory(variant, hub_.cache());
    // The names come from the same kind of list the product code uses, so the folder stays
    // complete when a required model is added. A compiled bundle is a directory and needs a file
    // inside it; any other name becomes a one-byte file, which is enough because ensureModels
    // checks existence only.
    for (const auto& name : ModelNames::getRequiredModelNames(kokoroAneVariant::repo(variant), std::nullopt)) {
      if (name.ends_with(".mlmodelc")) {
        writeFile(folder / name / "model.onnx", "graph FlexibleShapeInformation");
      } else {
        writeFile(folder / name, "x");
      }
    }
    return folder;
  }

  // GoogleTest builds a new fixture for each test, so recorded requests and captured messages do
  // not leak from one test into another.
  tonetest::ToneModelHub hub_;
  quillory::ScopedLogCapture log_;
};

TEST_F(KokoroAneResourceDownloaderTest, CachedModelsMakeNoRequestAndShareTheEnglishFolder) {
  const fs::path folder = cachedRepository(KokoroAneVariant::english);
  EXPECT_EQ(folder, hub_.cache() / "kokoro-82m-coreml/ANE");
  // One cached folder must serve all three variants, because Spanish and French resolve to the
  // English "ANE" folder. The log still names the variant that was asked for, not the folder's.
  for (const auto variant : {KokoroAneVariant::english, KokoroAneVariant::spanish, KokoroAneVariant::french}) {
    EXPECT_EQ(D::ensureModels(variant, hub_.cache()), folder);
  }
  EXPECT_TRUE(hub_.hub.requests().empty());
  EXPECT_THAT(log_.sink().messages(), Contains("Kokoro models (english) found in cache at " + folder.string()));
  EXPECT_THAT(log_.sink().messages(), Contains("Kokoro models (french) found in cache at " + folder.string()));
}

TEST_F(KokoroAneResourceDownloaderTest, MissingAdditionalNameDownloadsTheRepository) {
  // Everything required is already cached, so the extra name passed below is the sole reason for a
  // download.
  const fs::path folder = cachedRepository(KokoroAneVariant::english);
  publish("ANE/KokoroVocoder_v2.mlmodelc/model.onnx", "vocoder v2 FlexibleShapeInformation");
  EXPECT_EQ(D::ensureModels(KokoroAneVariant::english, hub_.cache(), {"KokoroVocoder_v2.mlmodelc"}), folder);
  EXPECT_TRUE(fs::exists(folder / "KokoroVocoder_v2.mlmodelc/model.onnx"));
  EXPECT_THAT(log_.sink().messages(), Contains("Downloading Kokoro models (english) from HuggingFace..."));
}

TEST_F(KokoroAneResourceDownloaderTest, VoicePackNamesAndCacheHits) {
  const fs::path folder = hub_.cache() / "repo";
  publish("ANE/afheart.bin", voiceBytes(1));
  publish("ANE/af_heart.bin", voiceBytes(2));
  publish("ANE-zh/voices/zf_001.bin", voiceBytes(3));
  // The space and "!" are dropped, so "af heart!" becomes "afheart", a different voice from
  // "af_heart", whose underscore is kept. Both are published with different contents to keep them
  // apart.
  EXPECT_EQ(D::ensureVoicePack("af heart!", folder, KokoroAneVariant::english), folder / "afheart.bin");
  EXPECT_EQ(D::ensureVoicePack("af_heart", folder, KokoroAneVariant::spanish), folder / "af_heart.bin");
  // The target folder is the same as for the English calls; the variant alone decides the "ANE-zh"
  // prefix on the hub and the "voices/" subfolder in both places.
  EXPECT_EQ(D::ensureVoicePack("zf_001", folder, KokoroAneVariant::mandarin), folder / "voices/zf_001.bin");
  EXPECT_EQ(KokoroAneVoicePack::load(folder / "voices/zf_001.bin").storage()[0], 3.0F);
  EXPECT_EQ(fileRequests(), (std::vector<std::string>{"ANE/afheart.bin", "ANE/af_heart.bin", "ANE-zh/voices/zf_001.bin"}));

  // A cached file is returned as it is, whatever its size; CJK letters stay in the name.
  clearRequests();
  writeFile(folder / "short.bin", "tiny");
  EXPECT_EQ(D::ensureVoicePack("short", folder, KokoroAneVariant::english), folder / "short.bin");
  EXPECT_EQ(D::ensureVoicePack("af_heart", folder, KokoroAneVariant::english), folder / "af_heart.bin");
  EXPECT_TRUE(fileRequests().empty());
  publish("ANE-ja/voices/声音.bin", voiceBytes(4));
  EXPECT_EQ(D::ensureVoicePack("声音", folder, KokoroAneVariant::japanese), folder / "voices/声音.bin");

  // Runs at once and hands the caught error out for inspection. When nothing is thrown it returns
  // an error that is also of kind downloadFailed, so the kind check alone would pass; the message
  // check is what proves the throw.
  const auto invalid = [&] {
    try {
      D::ensureVoicePack("!!!", folder, KokoroAneVariant::english);
    } catch (const KokoroAneError& error) {
      return error;
    }
    return KokoroAneError::downloadFailed("no error");
  }();
  EXPECT_EQ(invalid.kind(), Kind::downloadFailed);
  EXPECT_EQ(invalid.message(), "Invalid voice name: !!!");
}

TEST_F(KokoroAneResourceDownloaderTest, JsonVoiceFallbackAndFailures) {
  const fs::path folder = hub_.cache() / "repo";
  publish("ANE/bf_emma.bin", voiceBytes(1).substr(1));  // 522,239 bytes: not taken
  publish("voices/bf_emma.json", plainJsonVoice());
  publish("voices/bf_lily.json", plainJsonVoice(510));
  // A valid JSON voice is published for Mandarin too, so a wrongly attempted fallback would
  // succeed and show up as a missing exception.
  publish("voices/zf_002.json", plainJsonVoice());

  const fs::path converted = D::ensureVoicePack("bf_emma", folder, KokoroAneVariant::english);
  // 510 rows of 256 four-byte floats make 522,240 bytes, the size a binary pack must have; the
  // published one is a byte short, which sends the call on to the JSON form.
  EXPECT_EQ(fs::file_size(converted), 522240U);
  EXPECT_EQ(KokoroAneVoicePack::load(converted).storage()[0], 7.0F);
  EXPECT_EQ(fileRequests(), (std::vector<std::string>{"ANE/bf_emma.bin", "voices/bf_emma.json"}));
  // Sizes are cut down to whole KB: the JSON text has 526,212 bytes, or 513.9 KB, logged as 513,
  // and the pack's 522,240 bytes are exactly 510 KB.
  EXPECT_THAT(log_.sink().messages(),
              Contains("Converted voice pack 'bf_emma' from voices/bf_emma.json (513 KB \u2192 510 KB)"));

  struct Case {
    std::string voice;
    KokoroAneVariant variant;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"af_nova", KokoroAneVariant::english, {"ANE/af_nova.bin", "voices/af_nova.json"}},
      {"bf_lily", KokoroAneVariant::french, {"ANE/bf_lily.bin", "voices/bf_lily.json"}},  // malformed JSON
      {"zf_002", KokoroAneVariant::mandarin, {"ANE-zh/voices/zf_002.bin"}},                 // no JSON attempt
  };
  for (const auto& c : cases) {
    // Without this, a case would also see the requests of the cases before it.
    clearRequests();
    try {
      D::ensureVoicePack(c.voice, folder, c.variant);
      ADD_FAILURE() << c.voice;
    } catch (const KokoroAneError& error) {
      EXPECT_EQ(error.kind(), Kind::voiceNotFound);
      EXPECT_EQ(error.available(), kokoroAneVariant::knownVoices(c.variant));
    }
    // Placed after the try block so that the requests are compared whether or not the call threw.
    EXPECT_EQ(fileRequests(), c.requests) << c.voice;
  }
}

// Only a 2xx answer is a voice, even when another answer's body would read as one.
TEST_F(KokoroAneResourceDownloaderTest, AVoiceIsTakenOnlyFromASuccessfulAnswer) {
  const std::string voice = plainJsonVoice();
  // 299 and 300 sit on either side of the success limit. Every answer carries the same valid voice
  // as its body, so the status alone decides the outcome.
  for (const int status : {200, 299, 300, 404, 500}) {
    SCOPED_TRACE(status);
    // Each status gets its own folder; in a shared one, the pack converted for 200 would be a
    // cache hit for the later statuses and hide their failures.
    const fs::path folder = hub_.cache() / ("repo" + std::to_string(status));
    hub_.hub.control(
        {{"rules", nlohmann::json::array({{{"match", "voices/bf_emma.json"}, {"status", status}, {"body", voice}}})}});
    if (status / 100 == 2) {
      EXPECT_EQ(fs::file_size(D::ensureVoicePack("bf_emma", folder, KokoroAneVariant::english)), 522240U);
    } else {
      EXPECT_THROW(D::ensureVoicePack("bf_emma", folder, KokoroAneVariant::english), KokoroAneError);
      // A refused answer must leave no pack behind, since the next call would return it as a cache
      // hit unchecked.
      EXPECT_FALSE(fs::exists(folder / "bf_emma.bin"));
    }
  }
}

TEST_F(KokoroAneResourceDownloaderTest, MandarinAndJiebaAssetsFetchOnlyWhatIsMissing) {
  const fs::path repo = hub_.cache() / "kokoro-82m-coreml/ANE-zh";
  // With one of the two tables in place, the request list below must name just the other. The hub
  // keeps them under "assets/", the cache under "g2p/".
  writeFile(repo / "g2p/pinyin_single.bin", "single");
  publish("ANE-zh/assets/pinyin_phrases.bin", "phrases");
  EXPECT_EQ(D::ensureMandarinG2P(repo), repo / "g2p");
  EXPECT_EQ(fileRequests(), std::vector<std::string>{"ANE-zh/assets/pinyin_phrases.bin"});
  // "phrases" is 7 bytes, which rounds down to 0 KB.
  EXPECT_THAT(log_.sink().messages(), Contains("Cached pinyin_phrases.bin (0 KB)"));

  answer("pinyin_single", 404);
  fs::remove(repo / "g2p/pinyin_single.bin");
  EXPECT_THROW(D::ensureMandarinG2P(repo), AssetDownloader::Error);

  publish("ANE-zh/assets/jieba_hmm_start.bin", "start");
  clearRequests();
  EXPECT_EQ(D::ensureMandarinJiebaHmm(repo), std::nullopt);
  EXPECT_THAT(log_.sink().messages(),
              Contains("Jieba HMM asset 'jieba_hmm_trans.bin' unavailable (Unexpected response (status 404) while "
                       "downloading jieba HMM asset jieba_hmm_trans.bin); HMM segmentation disabled."));
  // The table fetched before the failure stays cached, which is why the retry below asks for the
  // other two and not for "jieba_hmm_start.bin".
  EXPECT_TRUE(fs::exists(repo / "g2p/jieba_hmm_start.bin"));
  publish("ANE-zh/assets/jieba_hmm_trans.bin", "trans");
  publish("ANE-zh/assets/jieba_hmm_emit.bin", "emit");
  clearRequests();
  EXPECT_EQ(D::ensureMandarinJiebaHmm(repo), repo / "g2p");
  EXPECT_EQ(fileRequests(),
            (std::vector<std::string>{"ANE-zh/assets/jieba_hmm_trans.bin", "ANE-zh/assets/jieba_hmm_emit.bin"}));
}

TEST_F(KokoroAneResourceDownloaderTest, G2pwNeedsItsBundleAndNeverFetchesIt) {
  const fs::path repo = hub_.cache() / "kokoro-82m-coreml/ANE-zh";
  writeFile(repo / "g2pw/vocab.txt", "[PAD]");
  writeFile(repo / "g2pw/POLYPHONIC_CHARS.txt", "x");
  EXPECT_EQ(D::ensureMandarinG2pw(repo), std::nullopt);
  // Both text files are cached and the bundle is absent, yet no request goes out: the bundle has
  // to be put there by other means.
  EXPECT_TRUE(hub_.hub.requests().empty());
  EXPECT_THAT(log_.sink().messages(), Contains("g2pW CoreML bundle missing at " + (repo / "g2pw/g2pw.mlmodelc").string() +
                                               " \u2014 Mandarin G2P will run dict-only"));
  // An empty directory is enough, because the bundle is checked for existence and not loaded here.
  fs::create_directories(repo / "g2pw/g2pw.mlmodelc");
  EXPECT_EQ(D::ensureMandarinG2pw(repo), repo / "g2pw");

  // Unlike the bundle, a missing vocabulary is requested from the hub; it was not published, so
  // the 404 turns into the second form of the message.
  fs::remove(repo / "g2pw/vocab.txt");
  EXPECT_EQ(D::ensureMandarinG2pw(repo), std::nullopt);
  EXPECT_THAT(log_.sink().messages(),
              Contains("g2pW asset 'vocab.txt' unavailable (Unexpected response (status 404) while downloading "
                       "Mandarin g2pW asset vocab.txt) \u2014 Mandarin G2P will run dict-only"));
}

TEST_F(KokoroAneResourceDownloaderTest, JapaneseAssetsAreValidatedAndARejectedOneFetchedAgain) {
  const fs::path repo = hub_.cache() / "kokoro-82m-coreml/ANE-ja";
  for (const auto name : {"sys.dic", "unk.dic", "char.bin", "matrix.bin"}) {
    publish(std::string("ANE-ja/assets/") + name, "");  // fetched files are not checked by the fetching call
  }
  publish("ANE-ja/assets/ja_words.txt", "");
  EXPECT_EQ(D::ensureJapaneseG2P(repo), repo / "g2p");
  EXPECT_EQ(fileRequests().size(), 5U);

  // The next call rejects the empty word list (and the dictionaries without headers) and fetches them again.
  publish("ANE-ja/assets/ja_words.txt", "今日\n");
  // The cache now holds the empty files of the first call. Validation applies to cached files, so
  // this second call is the first to examine them.
  clearRequests();
  EXPECT_EQ(D::ensureJapaneseG2P(repo), repo / "g2p");
  EXPECT_THAT(fileRequests(), Contains("ANE-ja/assets/ja_words.txt"));
  EXPECT_EQ(fs::file_size(repo / "g2p/ja_words.txt"), std::string("今日\n").size());
  bool warned = false;
  for (const auto& record : log_.sink().records()) {
    // The reason inside the parentheses is left open by matching the start and end of the message.
    // `|=` keeps an earlier match when later records do not fit.
    warned |= record.message.rfind("Cached Japanese G2P asset 'ja_words.txt' rejected (", 0) == 0 &&
              record.message.ends_with("); re-downloading") && record.level == quillory::LogLevel::Warning;
  }
  EXPECT_TRUE(warned);
}

TEST_F(KokoroAneResourceDownloaderTest, LexiconsDegradeOrThrow) {
  publish("us_lexicon_cache.json", R"({"lower": {}})");
  EXPECT_EQ(D::ensureEnglishLexicon(hub_.cache(), false), hub_.cache() / "kokoro");
  EXPECT_TRUE(fs::exists(hub_.cache() / "kokoro/us_lexicon_cache.json"));
  // The British file is not published, so the optional call returns nothing, whereas
  // ensureLexiconCache below throws for the same kind of failure.
  EXPECT_EQ(D::ensureEnglishLexicon(hub_.cache(), true), std::nullopt);
  EXPECT_THAT(log_.sink().messages(),
              Contains("English lexicon cache unavailable (Unexpected response (status 404) while downloading "
                       "gb_lexicon_cache.json) \u2014 falling back to BART G2P only"));
  EXPECT_THROW(D::ensureLexiconCache("fr_lexicon_cache.json", hub_.cache()), AssetDownloader::Error);
  // A failed fetch is not remembered: once the file is published, the same call succeeds. It
  // returns the file itself, while ensureEnglishLexicon returns the folder.
  publish("fr_lexicon_cache.json", "{}");
  EXPECT_EQ(D::ensureLexiconCache("fr_lexicon_cache.json", hub_.cache()), hub_.cache() / "kokoro/fr_lexicon_cache.json");
}

TEST_F(KokoroAneResourceDownloaderTest, SharedG2PBundles) {
  const fs::path kokoro = hub_.cache() / "kokoro";
  const std::string graph("\x08\x07", 2);  // a whole ONNX message: just its IR version
  publish("MultilingualG2PDecoder.mlmodelc/model.onnx", graph);
  publish("MultilingualG2PEncoder.mlmodelc/model.onnx", graph);
  writeFile(kokoro / "MultilingualG2PEncoder.mlmodelc/model.onnx", graph);
  // The directory exists but holds no graph, so a test for existence alone would wrongly count
  // this bundle as cached.
  fs::create_directories(kokoro / "MultilingualG2PDecoder.mlmodelc");  // incomplete: no graph
  D::ensureMultilingualG2PAssets(hub_.cache());
  EXPECT_TRUE(fs::exists(kokoro / "MultilingualG2PDecoder.mlmodelc/model.onnx"));
  // This loop would also pass with no requests at all; the check for the decoder's graph above it
  // shows that a fetch took place.
  for (const auto& path : fileRequests()) EXPECT_THAT(path, HasSubstr("Decoder"));

  clearRequests();
  D::ensureMultilingualG2PAssets(hub_.cache());
  EXPECT_TRUE(hub_.hub.requests().empty());

  // The English set: one missing name runs the whole "g2p-only" download.
  publish("G2PEncoder.mlmodelc/model.onnx", "e");
  publish("G2PDecoder.mlmodelc/model.onnx", "d");
  publish("g2p_vocab.json", "{}");
  // Both bundles are cached and just the vocabulary is missing, so its arrival shows that one gap
  // is enough to start the download.
  writeFile(kokoro / "G2PEncoder.mlmodelc/model.onnx", "e");
  writeFile(kokoro / "G2PDecoder.mlmodelc/model.onnx", "d");
  D::ensureG2PAssets(hub_.cache());
  EXPECT_TRUE(fs::exists(kokoro / "g2p_vocab.json"));
  EXPECT_THAT(log_.sink().messages(), Contains("Downloading shared kokoro G2P assets from HuggingFace..."));
}

}  // namespace
}  // namespace sonwick
