/*
 * Checks the enhancement stream and its manager with small model files on disk and with fakes
 * whose predict function is a lambda. Because the file fixture adds the block number to the
 * signal, an expected value shows both which input sample it came from and which block produced
 * it. Most size checks rest on one sum: whole blocks times block length, minus the 256 lead-in
 * samples, with flush supplying what is still owed. The last two tests use fakes to break a
 * prediction and to hold one open while other calls queue behind it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <thread>

#include "platform/files/PrivateTempDir.h"
#include "platform/ml/FakeModel.h"
#include "speech/audio/TestAudio.h"
#include "speech/audio/enhancement/LocalVqeManager.h"
#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "tests/support/TestEnvironment.h"
#include "speech/runtime/Errors.h"

namespace sonwick {
namespace {
namespace ml = quillory::ml;
namespace fs = std::filesystem;

const fs::path folder = fs::path(QUILLORY_ONNX_FIXTURES) / "localvqe";

// The fixture model: enhanced = mic - ref + k, k counting the blocks through the state "h".
LocalVqeManager fixtureManager(LocalVqeChunk chunk) {
  LocalVqeConfig config;
  config.chunk = chunk;
  return LocalVqeManager(config, folder);
}

// Repeats 0 to 0.999 every 1000 samples, so ramp(10000)[4256] is 0.256. Values stay below 1, so
// the whole number that the fixture adds per block stands apart from the signal.
std::vector<float> ramp(std::size_t count) {
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(i % 1000) / 1000.0f;
  return out;
}

TEST(LocalVqe, ConfiguresAndChecksTheModel) {
  const LocalVqeConfig defaults;
  EXPECT_EQ(ModelNames::LocalVQE::modelFile(defaults.variant, defaults.chunk), "localvqe-v1.3-4.8M-256ms.mlmodelc");
  EXPECT_EQ(defaults.computeUnits, ComputeUnits::cpuOnly);
  EXPECT_EQ(localVqeChunkFromRawValue("16ms"), LocalVqeChunk::realtime16ms);
  EXPECT_FALSE(localVqeVariantFromRawValue("v2"));

  auto manager = fixtureManager(LocalVqeChunk::batch256ms);
  auto stream = manager.makeStream();
  EXPECT_EQ(stream->stateCount(), 2);
  EXPECT_EQ(stream->stateNames(), (std::vector<std::string>{"c", "h"}));

  // A 16 ms model under a 256 ms configuration.
  auto small = ml::onnxLoader().load(folder / "localvqe-v1.3-4.8M-16ms.mlmodelc", {});
  // Construction from a loaded model has to succeed here, as it stands outside the try. The
  // mismatch comes up in process(), and the expected message counts samples: 256 for 16 ms, 4096
  // for 256 ms.
  LocalVqeManager mismatched(LocalVqeConfig{}, small);
  try {
    mismatched.process(std::vector<float>(10, 0.f));
    FAIL();
  } catch (const LocalVqeError& e) {
    EXPECT_EQ(e.kind(), LocalVqeError::Kind::modelLoadingFailed);
    EXPECT_STREQ(e.what(), "Failed to load LocalVQE model: model consumes 256 samples per call, expected 4096");
  }
  // Given a folder, the constructor itself has to throw, without waiting for process().
  EXPECT_THROW(LocalVqeManager(LocalVqeConfig{LocalVqeVariant::v12}, folder), LocalVqeError);

  // The input "in_z" declares a state z, but there is no "out_z" to carry it to the next block.
  // The predict function can be null because the description alone must be enough to reject the
  // model.
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("mic", {1, 256}), ml::floatFeature("ref", {1, 256}), ml::floatFeature("in_z", {1})};
  d.outputs = {ml::floatFeature("enhanced", {1, 256})};
  auto noOutput = std::make_shared<ml::FakeModel>(d, nullptr);
  try {
    LocalVqeStream(noOutput, 256);
    FAIL();
  } catch (const LocalVqeError& e) {
    EXPECT_STREQ(e.what(), "Failed to load LocalVQE model: state 'z' has no matching output");
  }
}

TEST(LocalVqe, LoadsFromACompleteCacheWithoutTheNetwork) {
  quillory::testing::ScopedHome home;
  const fs::path repo = ModelHub::defaultModelsDirectory(Repo::localVqe);
  fs::create_directories(repo);
  fs::copy(folder / "localvqe-v1.3-4.8M-16ms.mlmodelc", repo / "localvqe-v1.3-4.8M-16ms.mlmodelc",
           fs::copy_options::recursive);
  // The cache counts as complete only with the expected revision noted beside the model folder.
  // Offline mode then makes sure that load() has to work from these files.
  std::ofstream(repo / ".sonwick-revision") << ModelHub::expectedRevision(Repo::localVqe) << "\n";
  ModelHub::setOfflineMode(true);
  quillory::ScopedLogCapture capture;
  std::unique_ptr<LocalVqeManager> manager;
  // EXPECT_NO_THROW catches an exception from load(), so the next line still runs. Offline mode is
  // a static setting and would otherwise leak into later tests; for the same reason the ASSERT,
  // which returns on failure, comes after it is switched off.
  EXPECT_NO_THROW(manager = LocalVqeManager::load(LocalVqeConfig{LocalVqeVariant::v13, LocalVqeChunk::realtime16ms}));
  ModelHub::setOfflineMode(false);
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->isAvailable());
  // With blocks of 256, 300 samples need 256 + 300 = 556 model outputs, so three blocks run and
  // the surplus is cut off.
  EXPECT_EQ(manager->process(ramp(300)).size(), 300u);
  bool logged = false;
  // rfind with position 0 tests for a prefix; the rest of the message holds the load time, which
  // differs from run to run.
  for (const auto& m : capture.sink().messages()) logged = logged || m.rfind("LocalVQE v1.3/16ms loaded in ", 0) == 0;
  EXPECT_TRUE(logged);
}

TEST(LocalVqe, ReturnsExactlyAsManySamplesAsGoIn) {
  auto manager = fixtureManager(LocalVqeChunk::batch256ms);
  const auto mic = ramp(10000);
  auto stream = manager.makeStream();
  const auto first = stream->enhance(mic, std::vector<float>(10000, 0.f));
  // Two whole blocks give 8192 samples, less 256 of lead-in is 7936. The other 1808 inputs wait
  // for flush, which owes 10000 - 7936 = 2064 samples.
  ASSERT_EQ(first.size(), 7936u);
  const auto tail = stream->flush();
  ASSERT_EQ(tail.size(), 2064u);
  // The one-frame lead-in is dropped, and the block state advances: sample j of the output is
  // mic[j + 256] plus the block number.
  EXPECT_FLOAT_EQ(first[0], mic[256]);
  // Output 4000 comes from input 4256, which lies in the second block (4096 to 8191), hence + 1.
  // The tail begins at input 8192, the first sample of the third block, hence + 2.
  EXPECT_FLOAT_EQ(first[4000], mic[4256] + 1.0f);
  EXPECT_FLOAT_EQ(tail[0], mic[7936 + 256] + 2.0f);

  std::vector<float> joined = first;
  joined.insert(joined.end(), tail.begin(), tail.end());
  EXPECT_EQ(manager.process(mic), joined);  // microphone only = zero reference
  EXPECT_EQ(manager.process(std::vector<float>{}).size(), 0u);

  // Any split gives the same samples.
  auto split = manager.makeStream();
  std::vector<float> pieces;
  std::size_t at = 0;
  // The sizes add up to 10000 and hit the edges: 1 + 4095 fills the first block exactly, 3000 and
  // 1 leave the second one open, and 2903 completes it with 1808 samples over.
  for (std::size_t size : {1u, 4095u, 3000u, 1u, 2903u}) {
    std::span<const float> part(mic.data() + at, size);
    auto out = split->enhance(part, std::vector<float>(size, 0.f));
    pieces.insert(pieces.end(), out.begin(), out.end());
    at += size;
  }
  auto rest = split->flush();
  pieces.insert(pieces.end(), rest.begin(), rest.end());
  EXPECT_EQ(pieces, joined);

  struct Case {
    std::size_t in;
    std::vector<std::size_t> out;  // enhance, then flush
  } cases[] = {{100, {0, 100}}, {4096, {3840, 256}}};
  for (const auto& c : cases) {
    auto s = manager.makeStream();
    EXPECT_EQ(s->enhance(ramp(c.in), std::vector<float>(c.in, 0.f)).size(), c.out[0]);
    EXPECT_EQ(s->flush().size(), c.out[1]);
    // The first flush leaves the stream as new, so a second one has no input to account for and
    // must not return padding.
    EXPECT_TRUE(s->flush().empty());
    EXPECT_EQ(s->enhance(ramp(4096), std::vector<float>(4096, 0.f)).size(), 3840u);  // lead-in dropped again
  }
}

TEST(LocalVqe, StreamsSmallBlocks) {
  auto manager = fixtureManager(LocalVqeChunk::realtime16ms);
  auto stream = manager.makeStream();
  EXPECT_TRUE(stream->enhance(ramp(100), std::vector<float>(100, 0.f)).empty());
  stream->reset();
  // Two blocks run and the first is swallowed whole by the lead-in, which is as long as a block
  // here. From then on each block of 256 comes out in full, as the next line checks.
  EXPECT_EQ(stream->enhance(ramp(512), std::vector<float>(512, 0.f)).size(), 256u);
  EXPECT_EQ(stream->enhance(ramp(256), std::vector<float>(256, 0.f)).size(), 256u);

  auto fresh = manager.makeStream();
  try {
    fresh->enhance(ramp(100), ramp(99));
    FAIL();
  } catch (const LocalVqeError& e) {
    EXPECT_EQ(e.kind(), LocalVqeError::Kind::lengthMismatch);
    EXPECT_STREQ(e.what(), "LocalVQE mic (100) and reference (99) sample counts differ");
  }
  EXPECT_TRUE(fresh->flush().empty());  // nothing was taken in
}

TEST(LocalVqe, ProcessesFilesWithAMatchedReference) {
  // As floats, 8192 / 32768 is 0.25 and 4096 / 32768 is 0.125. The reference is longer than the
  // microphone file on purpose: the manager has to match its length, as the stream refuses unequal
  // lists, and the result keeps the microphone's 8000 samples.
  quillory::files::PrivateTempDir dir("vqe-test");
  std::vector<std::int16_t> mic(8000, 8192), longRef(12000, 4096);
  testaudio::writeWav(dir.path() / "mic.wav", 16000, 1, mic);
  testaudio::writeWav(dir.path() / "ref.wav", 16000, 1, longRef);
  auto manager = fixtureManager(LocalVqeChunk::batch256ms);
  const auto withRef = manager.process(dir.path() / "mic.wav", dir.path() / "ref.wav");
  ASSERT_EQ(withRef.size(), 8000u);
  // The first block has number 0, so the fixture adds nothing and plain mic minus reference
  // remains.
  EXPECT_FLOAT_EQ(withRef[0], 0.25f - 0.125f);
  const auto alone = manager.process(dir.path() / "mic.wav", std::nullopt);
  EXPECT_FLOAT_EQ(alone[0], 0.25f);
}

TEST(LocalVqe, ResetsAfterModelFailures) {
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("mic", {256}), ml::floatFeature("ref", {256}), ml::floatFeature("in_s", {1})};
  d.outputs = {ml::floatFeature("enhanced", {256}), ml::floatFeature("out_s", {1})};
  // The state output is present, so the missing "enhanced" is the only thing that can fail.
  auto model = std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features& in) {
    return ml::FakeModel::Features{{"out_s", in.at("in_s")}};  // no "enhanced"
  });
  LocalVqeStream stream(model, 256);
  try {
    // 300 samples make one block, which fails, and 44 more that would wait for the next. The flush
    // below shows that those 44 are gone too.
    stream.enhance(ramp(300), ramp(300));
    FAIL();
  } catch (const LocalVqeError& e) {
    EXPECT_STREQ(e.what(), "LocalVQE processing failed: missing 'enhanced' output");
  }
  EXPECT_TRUE(stream.flush().empty());  // pending audio was dropped
  model->failNextPrediction("runtime fault");
  // An error raised by the prediction itself has to reach the caller as LocalVqeError as well.
  EXPECT_THROW(stream.enhance(ramp(256), ramp(256)), LocalVqeError);
}

TEST(LocalVqe, RunsOperationsInCallOrderAndCancelsWaiters) {
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("mic", {256}), ml::floatFeature("ref", {256}), ml::floatFeature("in_s", {1})};
  d.outputs = {ml::floatFeature("enhanced", {256}), ml::floatFeature("out_s", {1})};
  // The mutex guards `open` and `order`. `entered` is atomic because the main thread polls it
  // without the lock.
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  std::vector<float> order;
  std::atomic<int> entered{0};
  auto model = std::make_shared<ml::FakeModel>(d, [&](const ml::FakeModel::Features& in) {
    std::unique_lock lock(mutex);
    // Each caller fills its microphone block with its own number, so the first sample tells whose
    // call reached the model.
    order.push_back(static_cast<float>(in.at("mic").value(0)));
    ++entered;
    // Holds the first call inside the model, and with it the stream's slot, until the main thread
    // opens the gate. The wait releases the mutex; later calls find `open` already true and pass
    // straight through.
    released.wait(lock, [&] { return open; });
    return ml::FakeModel::Features{{"enhanced", in.at("mic")}, {"out_s", in.at("in_s")}};
  });
  LocalVqeStream stream(model, 256);
  std::thread first([&] { stream.enhance(std::vector<float>(256, 1.f), std::vector<float>(256, 0.f)); });
  while (entered.load() < 1) std::this_thread::yield();
  // Starts only once the first call is inside the model, so this one is sure to find the slot
  // taken.
  std::thread second([&] { stream.enhance(std::vector<float>(256, 2.f), std::vector<float>(256, 0.f)); });
  std::stop_source cancel;
  std::atomic<bool> cancelled{false};
  std::thread third([&] {
    try {
      stream.enhance(std::vector<float>(256, 3.f), std::vector<float>(256, 0.f), cancel.get_token());
    } catch (const CancelledError&) {
      cancelled = true;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let both queue up behind the first
  cancel.request_stop();
  // The gate is still shut, so this join returns only if the cancelled call leaves the queue while
  // the slot is held.
  third.join();
  EXPECT_TRUE(cancelled);
  {
    // Setting `open` under the mutex keeps the change from falling between the waiter's check and
    // its sleep, where the notification would be lost.
    std::lock_guard lock(mutex);
    open = true;
  }
  released.notify_all();
  first.join();
  second.join();
  // Both remaining threads are joined, so `order` can be read without the lock. The 3 is absent
  // because the cancelled call never reached the model.
  EXPECT_EQ(order, (std::vector<float>{1.f, 2.f}));
}

}  // namespace
}  // namespace sonwick
