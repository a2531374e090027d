#pragma once
// Doubles of an import for the tests of the import card and its view: a host whose
// transcriptions the test answers one by one, and file work that writes placeholder files.
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/audio/AudioStore.h"
#include "app/audio/ImportJob.h"

namespace quillory::testing {

struct SteppedHost final : ImportHost {
  explicit SteppedHost(const std::filesystem::path& root) : store(root) {}
  void transcribeFile(const std::filesystem::path&, double, std::function<void(Transcribed)> done) override {
    pending = std::move(done);
  }
  bool keepAudio() const override { return false; }
  AudioStore& audioStore() override { return store; }
  void addNote(const ImportedNote&) override {}
  AudioStore store;
  std::function<void(Transcribed)> pending;
};

// A source whose sound lasts `seconds`.
inline MediaSlicer placeholderSlicer(double seconds) {
  return {[seconds](const std::filesystem::path&, const std::filesystem::path& sound, std::stop_token) {
            std::ofstream(sound) << "s";
            return seconds;
          },
          [](const std::filesystem::path&, double, double, const std::filesystem::path& piece, std::stop_token) {
            std::ofstream(piece) << "p";
          }};
}

}  // namespace quillory::testing
