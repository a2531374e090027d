#pragma once
// Test support: the mock model hub, with the model layer pointed at it for the life of the
// object, and a fresh folder to download into.
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/models/ModelHub.h"
#include "speech/models/Net.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Sleeper.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick::tonetest {

class ToneModelHub {
 public:
  ToneModelHub() {
    ModelHub::setSleeper(&sleeper_);
    ModelHub::setSession(&session_);
    ModelHub::forgetIntactFolders();
  }
  ~ToneModelHub() {
    ModelHub::setSession(nullptr);
    ModelHub::setSleeper(nullptr);
    ModelHub::forgetIntactFolders();
  }
  ToneModelHub(const ToneModelHub&) = delete;
  ToneModelHub& operator=(const ToneModelHub&) = delete;

  // Publishes every file under `folder` to repository `repo`, at its path relative to `folder`.
  void publish(std::string_view repo, const std::filesystem::path& folder) const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::error_code error;
      hub.addFile(repo, entry.path().lexically_relative(folder).generic_string(),
                  quillory::files::readFile(entry.path(), error).value());
    }
  }
  const std::filesystem::path& cache() const { return cache_.path(); }

  // Runs `action` with the file at `path` answered 404: it must end in the download layer's
  // error, naming that file.
  template <class Action>
  void expectMissing(std::string_view path, Action action) const {
    hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", path}, {"status", 404}}})}});
    try {
      action();
      ADD_FAILURE() << "succeeded without " << path;
    } catch (const DownloadError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }

 private:
  quillory::testing::ScopedEnv https_{"https_proxy", std::nullopt};
  quillory::testing::ScopedEnv http_{"http_proxy", std::nullopt};

 public:
  quillory::testing::MockHub hub;

 private:
  quillory::testing::ScopedEnv registry_{"REGISTRY_URL", hub.baseUrl()};
  VirtualSleeper sleeper_;
  CurlSession session_{std::nullopt, hub.certificateAuthority()};
  quillory::files::PrivateTempDir cache_{"diarization-models-test"};
};

}  // namespace sonwick::tonetest
