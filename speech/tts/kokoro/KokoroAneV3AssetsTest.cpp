/*
 * Checks how the v3 asset set is installed, verified and cached, with a hub object that publishes
 * a fixture repository and records the requests it gets. The tests built on the fixture class pin
 * digests computed from those same files, run ensureAssets() or ensureVoice() on a cache folder,
 * and then look at the files on disk, the recorded paths or the error kind and message. The plain
 * tests need no hub: they hand made-up manifests, tree entries and voice data to the decoding and
 * checking functions. Pinned digests are shared state that outlives a test, so a test that sets
 * them has to reset them.
 */
#include "speech/tts/kokoro/KokoroAneV3Assets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/errors/DomainError.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelRegistry.h"
#include "speech/runtime/Sleeper.h"
#include "speech/tts/kokoro/KokoroAneVoicePack.h"
#include "speech/tts/kokoro/KokoroToneFixtures.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace V3 = KokoroAneV3Assets;
using Kind = KokoroAneError::Kind;

using kokorotest::kFixtures;
using kokorotest::kRepo;

std::string readAll(const fs::path& path) {
  std::error_code error;
  // The error code is not looked at: a file that cannot be read yields no value, and value() then
  // throws, so a missing file fails the test instead of being compared as empty text.
  return quillory::files::readFile(path, error).value();
}

using kokorotest::writeFile;

// The digests of the tone repository's manifests and English vocabulary.
V3::PinnedDigests fixtureDigests() {
  // The values go by position: the English, Chinese and Japanese manifests, then the English
  // vocabulary. Hashing the fixtures here means that a changed fixture needs no edit to this test.
  return {V3::sha256Hex(readAll(kFixtures / "ANE-v3/manifest.json")),
          V3::sha256Hex(readAll(kFixtures / "ANE-v3/zh/manifest.json")),
          V3::sha256Hex(readAll(kFixtures / "ANE-v3/ja/manifest.json")), V3::sha256Hex(readAll(kFixtures / "ANE/vocab.json"))};
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  // Keys are paths relative to the folder with forward slashes, so comparing two maps finds added,
  // removed and changed files alike. Folders are skipped, so an extra empty folder would not show.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).generic_string()] = readAll(entry.path());
  }
  return files;
}

using kokorotest::expectKokoroError;

// Every test gets a fixture object of its own, with the repository published and digests pinned
// that fit it. A test for a failure then has to break just one thing: a digest, a published file,
// a local file or a hub rule.
class KokoroAneV3AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hub_.publish(kRepo, kFixtures);
    V3::setPinnedDigests(fixtureDigests());
  }
  // The digests are kept outside this object and would otherwise stay in force for the tests that
  // run after it.
  void TearDown() override { V3::setPinnedDigests({}); }

  // Gives the paths the hub has recorded since the last clearRequests(), so a test clears first
  // when it wants to judge a single run.
  std::vector<std::string> requestPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : hub_.hub.requests()) paths.push_back(request["path"]);
    return paths;
  }
  void clearRequests() const { hub_.hub.control({{"clear_requests", true}}); }
  // Passing an empty array takes earlier rules away again, which lets one test go from a failing
  // hub to a working one.
  void rules(nlohmann::json list) const { hub_.hub.control({{"rules", std::move(list)}}); }
  // Names the folder that install() fills for the variant, so that tests can prepare or damage
  // files there before a run.
  fs::path root(KokoroAneVariant variant = KokoroAneVariant::english) const {
    return V3::languageRoot(variant, hub_.cache());
  }
  // Takes the cache folder, not the language root, and returns the root that ensureAssets()
  // reports. With decoders false the files that only the fast path needs are left out.
  fs::path install(KokoroAneVariant variant = KokoroAneVariant::english, bool decoders = true) const {
    return V3::ensureAssets(variant, hub_.cache(), decoders);
  }

  tonetest::ToneModelHub hub_;
  quillory::ScopedLogCapture log_;
};

TEST_F(KokoroAneV3AssetsTest, InstallsTheSetAndASecondRunMakesNoRequestAndChangesNoByte) {
  const fs::path installed = install();
  EXPECT_EQ(installed, hub_.cache() / "kokoro-82m-coreml/ANE-v3/6c0750dd02ef9d981fb82f147d784a3f171755ee/en");
  // The names cover each source of the set: v3 files, the vocabulary, the default voice and the
  // base packages. Base files change folder on the way: "ANE/KokoroVocoder.mlpackage/..." on the
  // hub is stored as "base/KokoroVocoder.mlpackage/...".
  for (const char* file : {"manifest.json", "base-index-v3.json", "vocab.json", "voices/af_heart.bin",
                           "fast/KokoroAlbert_32.mlpackage/model.onnx", "fast/native-source.json",
                           "decoder/KokoroDecoderPre_200.mlpackage/Manifest.json",
                           "base/KokoroVocoder.mlpackage/Data/com.apple.CoreML/weights/weight.bin",
                           "base/KokoroTail_v2.mlmodelc/model.onnx", "base/KokoroTail_v2.mlmodelc/coremldata.bin"}) {
    EXPECT_TRUE(fs::is_regular_file(installed / file)) << file;
  }
  // The staged models and voices of the base folder are not part of the set.
  EXPECT_FALSE(fs::exists(installed / "base/KokoroAlbert.mlmodelc"));
  EXPECT_FALSE(fs::exists(installed / "fast/native-source-reference.json"));
  EXPECT_EQ(readAll(installed / "manifest.json"), readAll(kFixtures / "ANE-v3/manifest.json"));

  const auto before = snapshot(installed);
  // Drops the requests of the first run, so that the empty list below speaks for the second run
  // alone.
  clearRequests();
  EXPECT_EQ(install(), installed);
  EXPECT_THAT(requestPaths(), ::testing::IsEmpty());
  // Compares bytes, not file times: basePackageFiles() writes the index anew on each run, and the
  // content has to come out the same.
  EXPECT_EQ(snapshot(installed), before);
}

TEST_F(KokoroAneV3AssetsTest, WithoutDecodersLeavesOutTheFastPathFiles) {
  // The Albert packages are needed either way, so they are the sign that the set was installed.
  // The decoder packages, the source generator and native-source.json depend on the flag.
  const fs::path installed = install(KokoroAneVariant::japanese, false);
  EXPECT_TRUE(fs::exists(installed / "fast/KokoroAlbert_64.mlpackage/model.onnx"));
  EXPECT_TRUE(fs::exists(installed / "jf_alpha.bin"));  // listed in the manifest: no voice download
  EXPECT_FALSE(fs::exists(installed / "voices"));
  EXPECT_FALSE(fs::exists(installed / "decoder"));
  EXPECT_FALSE(fs::exists(installed / "fast/KokoroSourceGenerator.mlpackage"));
  EXPECT_FALSE(fs::exists(installed / "fast/native-source.json"));
}

TEST_F(KokoroAneV3AssetsTest, MandarinTakesItsCompiledNoiseFromTheChineseBaseFolder) {
  const fs::path installed = install(KokoroAneVariant::mandarin);
  // The base folder "ANE-zh" makes basePackagePrefix() pick the compiled form of this one model.
  // With the folder "ANE" the same model comes as an .mlpackage.
  EXPECT_TRUE(fs::exists(installed / "base/KokoroNoise_v2.mlmodelc/model.mil"));
  EXPECT_FALSE(fs::exists(installed / "base/KokoroNoise_v2.mlpackage"));
  EXPECT_TRUE(fs::exists(installed / "zf_001.bin"));
}

TEST_F(KokoroAneV3AssetsTest, ManifestsFailClosedWithoutTheirPinnedDigest) {
  V3::setPinnedDigests({});
  // After the reset there is no digest a manifest could match, so the run has to stop instead of
  // accepting what the hub sends.
  expectKokoroError(Kind::downloadFailed, "Invalid pinned v3 manifest checksum", [&] { install(); });
  EXPECT_FALSE(fs::exists(root() / "manifest.json"));

  // A local manifest one byte off is fetched again, never decoded.
  V3::setPinnedDigests(fixtureDigests());
  std::string local = readAll(kFixtures / "ANE-v3/manifest.json");
  // The new last byte differs from the old one in either case, while the length stays the same, so
  // a check of the size alone would not notice the change.
  local.back() = local.back() == ' ' ? '\n' : ' ';
  writeFile(root() / "manifest.json", local);
  install();
  EXPECT_EQ(readAll(root() / "manifest.json"), readAll(kFixtures / "ANE-v3/manifest.json"));
}

TEST_F(KokoroAneV3AssetsTest, EnglishVocabularyMustMatchItsDigest) {
  auto digests = fixtureDigests();
  // This has the length of a SHA-256 in hex but does not fit the vocabulary. The manifest digests
  // stay right, so the run gets past the manifest and fails at the vocabulary.
  digests.englishVocab = std::string(64, 'a');
  V3::setPinnedDigests(digests);
  expectKokoroError(Kind::downloadFailed, "Invalid English vocab checksum", [&] { install(); });
  EXPECT_FALSE(fs::exists(root() / "vocab.json"));
  // The manifest had already passed its own check, yet it must not be on disk, because its
  // presence marks a complete set.
  EXPECT_FALSE(fs::exists(root() / "manifest.json"));
}

TEST_F(KokoroAneV3AssetsTest, DownloadsThatDoNotMatchAreNeverWritten) {
  // A v3 file whose published bytes differ from the manifest's.
  const std::string albert = "fast/KokoroAlbert_32.mlpackage/Manifest.json";
  // Replaces one published file while the published manifest keeps the old size and digest, so the
  // download cannot fit its entry.
  hub_.hub.addFile(kRepo, "ANE-v3/" + albert, "other bytes");
  expectKokoroError(Kind::downloadFailed, "Checksum mismatch: " + albert, [&] { install(); });
  EXPECT_FALSE(fs::exists(root() / albert));
  EXPECT_FALSE(fs::exists(root() / "manifest.json"));
}

TEST_F(KokoroAneV3AssetsTest, BaseFilesAreCheckedAgainstTheListing) {
  install();
  // The listing is cached; a base file changed on the hub then fails its cached entry.
  fs::remove(root() / "base/KokoroVocoder.mlpackage/Manifest.json");
  // With the local copy gone the file has to be fetched. Had it stayed, it would still fit its
  // cached entry, and the run would make no request and not see the change.
  hub_.hub.addFile(kRepo, "ANE/KokoroVocoder.mlpackage/Manifest.json", "changed");
  expectKokoroError(Kind::downloadFailed, "Checksum mismatch: base/KokoroVocoder.mlpackage/Manifest.json",
                    [&] { install(); });
}

TEST_F(KokoroAneV3AssetsTest, AChangedLocalFileIsReplacedAndACompiledPackageIsNeverRead) {
  install();
  const std::string file = "fast/KokoroAlbert_64.mlpackage/Manifest.json";
  std::string changed = readAll(root() / file);
  // Flipping one bit keeps the size, so only the digest can tell that the file has changed.
  changed[0] ^= 1;
  writeFile(root() / file, changed);
  // A compiled folder stands for its package, whose files may then be missing.
  fs::remove_all(root() / "fast/KokoroAlbert_32.mlpackage");
  // The presence of the marker is what counts: an empty coremldata.bin is enough, and its content
  // is not compared with anything.
  writeFile(root() / "fast/KokoroAlbert_32.mlmodelc/coremldata.bin", "");
  // Without its marker a compiled folder does not count.
  fs::remove_all(root() / "decoder/KokoroDecoderPre_120.mlpackage");
  fs::create_directories(root() / "decoder/KokoroDecoderPre_120.mlmodelc");
  clearRequests();
  install();
  EXPECT_EQ(readAll(root() / file), readAll(kFixtures / "ANE-v3" / file));
  EXPECT_FALSE(fs::exists(root() / "fast/KokoroAlbert_32.mlpackage"));
  EXPECT_TRUE(fs::exists(root() / "decoder/KokoroDecoderPre_120.mlpackage/model.onnx"));
  // Looks at every request of the second run: not one file of the package replaced by its compiled
  // folder may be asked for, not even to be thrown away later.
  for (const auto& path : requestPaths()) EXPECT_THAT(path, ::testing::Not(::testing::HasSubstr("KokoroAlbert_32")));
}

TEST_F(KokoroAneV3AssetsTest, ListingGuards) {
  struct Case {
    const char* name;
    nlohmann::json rule;
    const char* message;  // empty: success
  };
  const std::string tree = "/tree/";
  // The path has the same form as a real listing link and only the host differs, so the case fails
  // on the start of the URL. The page itself is a valid empty list, and the link check runs before
  // packageEntries() could complain about missing packages.
  const std::string foreign = "<https://elsewhere.example/api/models/" + std::string(kRepo) + "/tree/x>; rel=\"next\"";
  const Case cases[] = {
      {"pages of five", nullptr, ""},
      {"a page naming itself", {{"match", tree}, {"repeat_link", true}, {"times", -1}}, "Repeated asset listing page"},
      {"a link to another host",
       {{"match", tree}, {"status", 200}, {"body", "[]"}, {"headers", {{"Link", foreign}}}},
       "Invalid pagination URL"},
      {"partial content", {{"match", tree}, {"status", 206}, {"body", "[]"}}, "Unable to list pinned base packages"},
      {"not modified", {{"match", tree}, {"status", 304}}, "Unable to list pinned base packages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the index and files of the case before. A kept index would be read from disk, and
    // the listing under test would not be requested at all.
    fs::remove_all(root());
    // Small pages force the listing to follow next links, so the success case also shows that the
    // pages are joined.
    hub_.hub.control({{"page_size", 5}});
    // A case without a rule sends an empty array, which also removes the rule of an earlier case.
    rules(c.rule.is_null() ? nlohmann::json::array() : nlohmann::json::array({c.rule}));
    if (std::string(c.message).empty()) {
      EXPECT_NO_THROW(install());
      EXPECT_TRUE(fs::exists(root() / "base/KokoroAlignment.mlpackage/model.onnx"));
    } else {
      expectKokoroError(Kind::downloadFailed, c.message, [&] { install(); });
      // The index is written only after the whole listing has been fetched and checked, so a
      // failed listing leaves nothing that a later run could take for a good one.
      EXPECT_FALSE(fs::exists(root() / "base-index-v3.json"));
    }
  }
}

TEST_F(KokoroAneV3AssetsTest, TheIndexKeepsOnlyThePackageFiles) {
  install();
  const auto index = V3::TreeFile::decodeList(readAll(root() / "base-index-v3.json"));
  // Without this an empty index would pass, since the loop below would check nothing.
  ASSERT_FALSE(index.empty());
  for (const auto& entry : index) {
    EXPECT_EQ(entry.type, "file");
    // Entries keep the path they have on the hub, starting with "ANE/", not the local "base/"
    // path. In the English set two models are compiled folders, and the others are packages.
    EXPECT_TRUE(entry.path.find(".mlpackage/") != std::string::npos ||
                entry.path.starts_with("ANE/KokoroProsody_v2.mlmodelc/") ||
                entry.path.starts_with("ANE/KokoroTail_v2.mlmodelc/"))
        << entry.path;
    // The size must survive encoding, because matches() refuses an entry without one even when its
    // id is right.
    EXPECT_TRUE(entry.size.has_value());
  }
}

TEST_F(KokoroAneV3AssetsTest, ACachedIndexThatFailsTheChecksIsListedAgain) {
  install();
  const fs::path index = root() / "base-index-v3.json";
  auto entries = V3::TreeFile::decodeList(readAll(index));
  // Leaves a list that still decodes but lacks one file each compiled folder must have, so it
  // fails in packageEntries(). The second damaged text fails earlier, in decoding, because its
  // type is a number.
  std::erase_if(entries, [](const V3::TreeFile& e) { return e.path == "ANE/KokoroProsody_v2.mlmodelc/weights/weight.bin"; });
  for (const std::string& damaged : {V3::TreeFile::encodeList(entries), std::string("[{\"type\": 1}]")}) {
    writeFile(index, damaged);
    clearRequests();
    EXPECT_NO_THROW(install());
    // A request for the tree shows that the listing was fetched anew; the other files are still in
    // place and need no download.
    EXPECT_THAT(requestPaths(), ::testing::Contains(::testing::HasSubstr("/tree/")));
    EXPECT_THAT(readAll(index), ::testing::HasSubstr("ANE/KokoroProsody_v2.mlmodelc/weights/weight.bin"));
  }
}

TEST_F(KokoroAneV3AssetsTest, TheManifestIsWrittenAfterTheLastStep) {
  // The default voice is fetched last: when it fails, every other file is in place but the
  // manifest that marks the set complete is not.
  rules(nlohmann::json::array({{{"match", "/ANE/af_heart.bin"}, {"status", 500}, {"times", -1}}}));
  VirtualSleeper sleeper;
  // The hub keeps a pointer to this local object, so it has to be taken back before the test
  // returns. EXPECT_ANY_THROW catches the exception, so the line that does this is reached.
  ModelHub::setSleeper(&sleeper);
  EXPECT_ANY_THROW(install());
  ModelHub::setSleeper(nullptr);
  // Four attempts, waiting 1, 2 and 4 s between them.
  EXPECT_EQ(sleeper.sleeps(), (std::vector<double>{1, 2, 4}));
  EXPECT_TRUE(fs::exists(root() / "vocab.json"));
  EXPECT_TRUE(fs::exists(root() / "base/KokoroTail_v2.mlmodelc/model.onnx"));
  EXPECT_FALSE(fs::exists(root() / "voices/af_heart.bin"));
  EXPECT_FALSE(fs::exists(root() / "manifest.json"));
  // With the rule gone the next run can finish from the files already there, and only then does
  // the manifest appear.
  rules(nlohmann::json::array());
  install();
  EXPECT_EQ(readAll(root() / "manifest.json"), readAll(kFixtures / "ANE-v3/manifest.json"));
}

TEST_F(KokoroAneV3AssetsTest, ACancelledRunKeepsThePreviousManifest) {
  std::stop_source stop;
  // The stop is requested before the call, so the run meets it without any timing. It must come
  // out as CancelledError, not as a failed download.
  stop.request_stop();
  EXPECT_THROW(V3::ensureAssets(KokoroAneVariant::english, hub_.cache(), true, stop.get_token()),
               quillory::CancelledError);
  EXPECT_FALSE(fs::exists(root() / "manifest.json"));
}

// ---- Manifest rules ----

std::string manifestText(const std::string& language, const std::string& directory, std::vector<std::string> models,
                         const std::vector<std::string>& paths) {
  nlohmann::json files = nlohmann::json::array();
  // Sizes and digests are fillers. The tests using this text judge the manifest's own fields and
  // paths and never compare a listed file with its entry.
  for (const auto& path : paths) files.push_back({{"path", path}, {"bytes", 1}, {"sha256", std::string(64, '0')}});
  // Repository and revision are always the expected ones, so a case can go wrong only by language,
  // directory or models. dump() without arguments writes no spaces, which the text replacements in
  // DecodingIsStrictAboutTypes rely on.
  return nlohmann::json{{"schema_version", 1},
                        {"language", language},
                        {"base",
                         {{"repo_id", kRepo},
                          {"revision", V3::baseRevision},
                          {"directory", directory},
                          {"models", models}}},
                        {"files", files}}
      .dump();
}

// The first nine entries are the ones requiredFiles() picks with decoders; the last three of the
// twelve must be left out. Keep the order: RequiredFiles compares it, and uses index 7 as
// vocab.json.
std::vector<std::string> completeFiles() {
  return {"fast/KokoroAlbert_32.mlpackage/Manifest.json",        "fast/KokoroAlbert_32.mlpackage/Data/x.bin",
          "fast/KokoroAlbert_64.mlpackage/Manifest.json",        "fast/KokoroSourceGenerator.mlpackage/Manifest.json",
          "decoder/KokoroDecoderPre_120.mlpackage/Manifest.json", "decoder/KokoroDecoderPre_200.mlpackage/Manifest.json",
          "fast/native-source.json",                             "vocab.json",
          "af_heart.bin",                                        "voices/af_bella.bin",
          "fast/README.md",                                      "decoder/notes.txt"};
}

std::vector<std::string> allModels() {
  return {V3::expectedBaseModels().begin(), V3::expectedBaseModels().end()};
}

TEST(KokoroAneV3ManifestTest, AssetPaths) {
  // Covers empty, absolute, doubled and trailing slashes, "." and ".." as whole segments, and
  // characters with a meaning in a URL or as a separator: backslash, "?", "#" and "%".
  for (const char* bad : {"", "/fast/x", "fast//x", "fast/", "./x", "fast/./x", "fast/../x", "..", "a\\b", "a?b", "a#b",
                          "a%2e"}) {
    expectKokoroError(Kind::downloadFailed, "Unsafe asset path: " + std::string(bad), [&] { V3::validateAssetPath(bad); });
  }
  EXPECT_NO_THROW(V3::validateAssetPath("fast/KokoroAlbert_32.mlpackage/Manifest.json"));
  // Dots are refused only when they make up a whole segment, so "a..b" and ".c" are ordinary
  // names.
  EXPECT_NO_THROW(V3::validateAssetPath("a..b/.c"));
  EXPECT_EQ(V3::assetURL("ANE/vocab.json", V3::baseRevision),
            ModelRegistry::baseURL() +
                "/Tarnvale/kokoro-82m-coreml/resolve/006395f65025af251858b1ab0a7178a6a1e73f9f/ANE/vocab.json");
  // assetURL() checks the path itself, so a caller cannot turn an unchecked path into a URL.
  expectKokoroError(Kind::downloadFailed, "Unsafe asset path: a b/../c", [&] { V3::assetURL("a b/../c", "x"); });
}

TEST(KokoroAneV3ManifestTest, CheckpointDependencies) {
  struct Case {
    KokoroAneVariant variant;
    std::string language;
    std::string directory;
    std::vector<std::string> models;
    bool accepted;
  };
  // A model named twice is accepted and a missing one is not: what matters is which models are
  // named, not how often.
  auto twice = allModels();
  twice.push_back("KokoroAlbert");
  auto noTail = allModels();
  std::erase(noTail, "KokoroTail");
  const Case cases[] = {
      {KokoroAneVariant::english, "en", "ANE", twice, true},
      {KokoroAneVariant::english, "en", "ANE", noTail, false},
      {KokoroAneVariant::english, "ja", "ANE", allModels(), false},
      {KokoroAneVariant::mandarin, "zh", "ANE-zh", allModels(), true},
      {KokoroAneVariant::mandarin, "zh", "ANE", allModels(), false},
      {KokoroAneVariant::japanese, "ja", "ANE", allModels(), true},
      {KokoroAneVariant::japanese, "ja", "ANE-ja", allModels(), false},
  };
  quillory::files::PrivateTempDir dir("v3-manifest");
  for (const auto& c : cases) {
    const std::string text = manifestText(c.language, c.directory, c.models, completeFiles());
    writeFile(dir.path() / "manifest.json", text);
    const std::string digest = V3::sha256Hex(text);
    // The same digest is pinned for all three languages, so each case passes the digest check
    // whatever its variant and reaches the check of the dependencies.
    V3::setPinnedDigests({digest, digest, digest, ""});
    std::string bytes;
    if (c.accepted) {
      EXPECT_EQ(V3::pinnedManifest(c.variant, dir.path(), bytes).language, c.language);
      EXPECT_EQ(bytes, text);
    } else {
      expectKokoroError(Kind::downloadFailed, "Unexpected v3 checkpoint dependencies",
                        [&] { V3::pinnedManifest(c.variant, dir.path(), bytes); });
    }
  }
  // A plain TEST has no TearDown to do this.
  V3::setPinnedDigests({});
}

TEST(KokoroAneV3ManifestTest, RequiredFiles) {
  auto manifest = V3::Manifest::decode(manifestText("en", "ANE", allModels(), completeFiles()));
  std::vector<std::string> all;
  // The picked files come in the order of the manifest, so the lists below are compared as
  // sequences.
  for (const auto& file : V3::requiredFiles(manifest, true)) all.push_back(file.path);
  EXPECT_EQ(all, std::vector<std::string>({"fast/KokoroAlbert_32.mlpackage/Manifest.json",
                                           "fast/KokoroAlbert_32.mlpackage/Data/x.bin",
                                           "fast/KokoroAlbert_64.mlpackage/Manifest.json",
                                           "fast/KokoroSourceGenerator.mlpackage/Manifest.json",
                                           "decoder/KokoroDecoderPre_120.mlpackage/Manifest.json",
                                           "decoder/KokoroDecoderPre_200.mlpackage/Manifest.json",
                                           "fast/native-source.json", "vocab.json", "af_heart.bin"}));
  // Without decoders nine files become five: the source generator, both decoder packages and
  // native-source.json drop out.
  std::vector<std::string> plain;
  for (const auto& file : V3::requiredFiles(manifest, false)) plain.push_back(file.path);
  EXPECT_EQ(plain, std::vector<std::string>({"fast/KokoroAlbert_32.mlpackage/Manifest.json",
                                             "fast/KokoroAlbert_32.mlpackage/Data/x.bin",
                                             "fast/KokoroAlbert_64.mlpackage/Manifest.json", "vocab.json",
                                             "af_heart.bin"}));

  struct Case {
    const char* name;
    std::function<void(V3::Manifest&)> change;
    std::string message;
  };
  // Each change breaks one rule. Taking away only the 200 decoder shows that the 120 one does not
  // stand in for it, files[7] repeats vocab.json, and the unsafe path is refused although it is no
  // file the set would pick.
  const Case cases[] = {
      {"schema 2", [](V3::Manifest& m) { m.schemaVersion = 2; }, "Unsupported v3 manifest"},
      {"no decoder 200",
       [](V3::Manifest& m) {
         std::erase_if(m.files, [](const V3::File& f) { return f.path.starts_with("decoder/KokoroDecoderPre_200"); });
       },
       "Incomplete v3 manifest"},
      {"no native source",
       [](V3::Manifest& m) { std::erase_if(m.files, [](const V3::File& f) { return f.path == "fast/native-source.json"; }); },
       "Incomplete v3 manifest"},
      {"a path twice", [](V3::Manifest& m) { m.files.push_back(m.files[7]); }, "Incomplete v3 manifest"},
      {"an unsafe path last", [](V3::Manifest& m) { m.files.push_back({"fast/../x", 1, ""}); },
       "Unsafe asset path: fast/../x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the changes from adding up.
    V3::Manifest changed = manifest;
    c.change(changed);
    // The rules hold for both settings: a manifest without its decoder files is refused even when
    // the caller does not want decoders.
    for (const bool decoders : {false, true}) {
      expectKokoroError(Kind::downloadFailed, c.message, [&] { V3::requiredFiles(changed, decoders); });
    }
  }
}

TEST(KokoroAneV3ManifestTest, DecodingIsStrictAboutTypes) {
  // One file is enough, because decode() checks the shape of the text and leaves completeness to
  // requiredFiles().
  const std::string good = manifestText("en", "ANE", allModels(), {"vocab.json"});
  EXPECT_NO_THROW(V3::Manifest::decode(good));
  // A number in quotes, a fraction such as 1.5 and a renamed key all have to fail, so nothing is
  // converted, rounded or filled in silently.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"\"schema_version\":1", "\"schema_version\":\"1\""},
           {"\"schema_version\":1", "\"schema_version\":1.5"},
           {"\"bytes\":1", "\"bytes\":\"1\""},
           {"\"language\":\"en\"", "\"lang\":\"en\""}}) {
    std::string text = good;
    // Makes sure the case really changes the text. Otherwise a new JSON layout would show up as an
    // obscure exception from replace().
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
    EXPECT_THROW(V3::Manifest::decode(text), quillory::json::DecodeError) << to;
  }
  EXPECT_THROW(V3::Manifest::decode("not json"), quillory::json::DecodeError);
}

// ---- Digests, prefixes ----

TEST(KokoroAneV3DigestTest, TreeEntriesMatchByBlobOrLargeFileId) {
  // git hash-object of an empty file and of "hello\n".
  EXPECT_TRUE(V3::matches("", V3::TreeFile{"file", "a", 0, "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391", std::nullopt}));
  // A git blob id is the SHA-1 of a short header, here "blob 6" and a zero byte, followed by the
  // content. It therefore differs from the plain SHA-1 of the same bytes.
  EXPECT_TRUE(V3::matches("hello\n", V3::TreeFile{"file", "a", 6, "ce013625030ba8dba906f756967f9e9ca394464a", std::nullopt}));
  // Ids are compared as text, so the same id in capitals does not match. The two entries after it
  // lack the size or both ids, and are refused as well.
  EXPECT_FALSE(V3::matches("hello\n", V3::TreeFile{"file", "a", 6, "CE013625030BA8DBA906F756967F9E9CA394464A", std::nullopt}));
  EXPECT_FALSE(V3::matches("hello\n", V3::TreeFile{"file", "a", std::nullopt, "ce013625030ba8dba906f756967f9e9ca394464a", std::nullopt}));
  EXPECT_FALSE(V3::matches("hello\n", V3::TreeFile{"file", "a", 6, std::nullopt, std::nullopt}));
  const std::string sha = "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03";  // sha256("hello\n")
  // When a large-file digest is present it decides, and the blob id "ce01" is ignored. For such
  // files the blob id belongs to the small pointer file in git, not to the content.
  EXPECT_TRUE(V3::matches("hello\n", V3::TreeFile{"file", "a", 6, "ce01", sha}));
  EXPECT_FALSE(V3::matches("hello\n", V3::TreeFile{"file", "a", 7, "ce01", sha}));
  EXPECT_TRUE(V3::matches("hello\n", 6, sha));
  EXPECT_FALSE(V3::matches("hello\n", 5, sha));
}

TEST(KokoroAneV3DigestTest, BasePackagePrefixes) {
  const V3::Manifest::Base ane{kRepo, "", "ANE", {}};
  const V3::Manifest::Base zh{kRepo, "", "ANE-zh", {}};
  // Covers the three outcomes: a plain package, a model that gains "_v2" and is compiled in both
  // folders, and the noise model, whose form depends on the folder.
  EXPECT_EQ(V3::basePackagePrefix("KokoroAlbert", ane), "ANE/KokoroAlbert.mlpackage/");
  EXPECT_EQ(V3::basePackagePrefix("KokoroProsody", ane), "ANE/KokoroProsody_v2.mlmodelc/");
  EXPECT_EQ(V3::basePackagePrefix("KokoroTail", zh), "ANE-zh/KokoroTail_v2.mlmodelc/");
  EXPECT_EQ(V3::basePackagePrefix("KokoroNoise_v2", ane), "ANE/KokoroNoise_v2.mlpackage/");
  EXPECT_EQ(V3::basePackagePrefix("KokoroNoise_v2", zh), "ANE-zh/KokoroNoise_v2.mlmodelc/");
}

// ---- Voices ----

using kokorotest::voiceBytes;

TEST(KokoroAneV3VoiceTest, VoiceIdsAndData) {
  EXPECT_NO_THROW(V3::validateVoice("bm_george", KokoroAneVariant::english));
  EXPECT_NO_THROW(V3::validateVoice("zm_010", KokoroAneVariant::mandarin));
  // The wrong ids are a prefix of another language, a capital letter, a hyphen instead of the
  // underscore, and an empty id.
  for (const auto& [voice, variant, name] : std::vector<std::tuple<std::string, KokoroAneVariant, std::string>>{
           {"zf_001", KokoroAneVariant::english, "english"},
           {"af_Heart", KokoroAneVariant::english, "english"},
           {"af-heart", KokoroAneVariant::english, "english"},
           {"", KokoroAneVariant::japanese, "japanese"},
           {"jf_alpha", KokoroAneVariant::mandarin, "mandarin"}}) {
    expectKokoroError(Kind::invalidVoicePack, "Voice '" + voice + "' does not belong to " + name,
                      [&] { V3::validateVoice(voice, variant); });
  }
  for (const auto variant : {KokoroAneVariant::spanish, KokoroAneVariant::french}) {
    expectKokoroError(Kind::invalidVoicePack, "Unsupported ANE-v3 language", [&] { V3::validateVoice("af_heart", variant); });
  }
  EXPECT_TRUE(V3::isValidVoiceData(voiceBytes()));
  // Four bytes less is exactly one float less, so the length stays a multiple of four and only the
  // full size check catches it.
  EXPECT_FALSE(V3::isValidVoiceData(voiceBytes().substr(4)));
  EXPECT_FALSE(V3::isValidVoiceData(voiceBytes(NAN)));
  EXPECT_FALSE(V3::isValidVoiceData(voiceBytes(-INFINITY)));
  // Lies just below the largest finite float, about 3.4028e38: large values are fine as long as
  // they are finite.
  EXPECT_TRUE(V3::isValidVoiceData(voiceBytes(3.4e38F)));
}

// Writes rows "1" to "510", each starting with its own number and going on with 0.5, so a
// misplaced row can be recognised. Row numbers start at 1, so 0 for skipRow or shortRow means
// none.
std::string numberedJsonVoice(int skipRow, int shortRow = 0, const std::string& extra = "") {
  std::string text = "{" + extra;
  for (int k = 1; k <= 510; ++k) {
    if (k == skipRow) continue;
    // The text is longer than the opening brace once extra or a row has been written, so the comma
    // is right with or without extra.
    text += std::string(text.size() > 1 ? ", " : "") + "\"" + std::to_string(k) + "\": [";
    for (int j = 0; j < (k == shortRow ? 255 : 256); ++j) text += (j ? ",0.5" : std::to_string(k));
    text += "]";
  }
  return text + "}";
}

TEST(KokoroAneV3VoiceTest, EnglishJsonVoices) {
  // Row "0" has only two values and is still accepted, so keys outside 1 to 510 that hold number
  // lists are ignored.
  const std::string data = V3::englishVoiceData(numberedJsonVoice(0, 0, "\"0\": [1, 2]"));
  ASSERT_EQ(data.size(), KokoroAneVoicePack::byteCount);
  float row510 = 0;
  // Row k starts at (k - 1) * 256 * 4 bytes, so row 510 starts at 521216. Its first value must be
  // 510, which shows that rows are ordered by number, not by text.
  std::memcpy(&row510, data.data() + 509 * 256 * 4, 4);
  EXPECT_EQ(row510, 510.0F);
  expectKokoroError(Kind::invalidVoicePack, "Invalid English voice row 510", [&] { V3::englishVoiceData(numberedJsonVoice(510)); });
  expectKokoroError(Kind::invalidVoicePack, "Invalid English voice row 1", [&] { V3::englishVoiceData(numberedJsonVoice(0, 1)); });
  expectKokoroError(Kind::invalidVoicePack, "Invalid English voice row 3",
                    [&] {
                      // 1e39 is a valid JSON number but too large for a float, so it would become
                      // infinity. The row has its full 256 values, which leaves the size of that
                      // number as its only fault.
                      std::string row = "\"3\": [1e39";
                      for (int j = 1; j < 256; ++j) row += ",0.5";
                      V3::englishVoiceData(numberedJsonVoice(3, 0, row + "]"));
                    });
  // A value that is no list of numbers fails while decoding, so it gives a DecodeError and not the
  // voice error of a bad row.
  EXPECT_THROW(V3::englishVoiceData(numberedJsonVoice(0, 0, "\"name\": \"x\"")), quillory::json::DecodeError);
}

TEST_F(KokoroAneV3AssetsTest, VoicesPreferTheManifestsAndStoreDownloadsAside) {
  const fs::path en = root();
  // A top-level voice is used without any request.
  writeFile(en / "af_heart.bin", voiceBytes());
  clearRequests();
  EXPECT_EQ(V3::ensureVoice("af_heart", KokoroAneVariant::english, en), en / "af_heart.bin");
  EXPECT_THAT(requestPaths(), ::testing::IsEmpty());

  // Invalid local copies at both places lead to a download into "voices/".
  writeFile(en / "af_heart.bin", voiceBytes(NAN));
  writeFile(en / "voices/af_heart.bin", voiceBytes(NAN));
  EXPECT_EQ(V3::ensureVoice("af_heart", KokoroAneVariant::english, en), en / "voices/af_heart.bin");
  EXPECT_EQ(readAll(en / "voices/af_heart.bin"), readAll(kFixtures / "ANE/af_heart.bin"));
  // The invalid top-level copy is left as it was; the download goes only to "voices/".
  EXPECT_EQ(readAll(en / "af_heart.bin"), voiceBytes(NAN));

  // Other English voices come as JSON; Mandarin ones from the Chinese voices folder.
  EXPECT_EQ(V3::ensureVoice("am_adam", KokoroAneVariant::english, en), en / "voices/am_adam.bin");
  // The JSON voice is stored in the binary form, so later calls read both kinds of voice in the
  // same way.
  EXPECT_TRUE(V3::isValidVoiceData(readAll(en / "voices/am_adam.bin")));
  const fs::path zh = root(KokoroAneVariant::mandarin);
  EXPECT_EQ(V3::ensureVoice("zf_001", KokoroAneVariant::mandarin, zh), zh / "voices/zf_001.bin");
  EXPECT_THAT(requestPaths(), ::testing::Contains(::testing::HasSubstr("/ANE-zh/voices/zf_001.bin")));

  // One float short: the download itself succeeds, and the voice has to be refused before it is
  // written.
  hub_.hub.addFile(kRepo, "ANE-ja/voices/jf_short.bin", voiceBytes().substr(4));
  const fs::path ja = root(KokoroAneVariant::japanese);
  expectKokoroError(Kind::invalidVoicePack, "Invalid downloaded voice size",
                    [&] { V3::ensureVoice("jf_short", KokoroAneVariant::japanese, ja); });
  EXPECT_FALSE(fs::exists(ja / "voices/jf_short.bin"));
}

}  // namespace
}  // namespace sonwick
