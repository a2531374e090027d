/*
 * Logs a begin line when an interval is made and an end line with its duration when it is
 * destroyed. An interval keeps a reference to its signposter, which must outlive it; the shared
 * ones are function-local statics.
 */
#include "whisper/core/Signposts.h"

#include <atomic>

#include "whisper/core/Logging.h"

namespace murmel {

namespace {
// One counter serves all signposters, so overlapping intervals of the same name can be matched by
// id across threads.
std::atomic<std::uint64_t> nextId{1};
}

Signposter::Signposter(std::string category) : logger_("com.halvane.murmel", std::move(category)) {}

Signposter::Interval::Interval(const Signposter& signposter, std::string name)
    : signposter_(signposter), name_(std::move(name)), id_(nextId++), start_(std::chrono::steady_clock::now()) {
  signposter_.logger().debug("begin " + name_ + " #" + std::to_string(id_));
}

Signposter::Interval::~Interval() {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  signposter_.logger().debug("end " + name_ + " #" + std::to_string(id_) + " " + format("%.6f", seconds) + " s");
}

const Signposter& audioEncodingSignposter() {
  static const Signposter signposter("AudioEncoding");
  return signposter;
}

const Signposter& featureExtractorSignposter() {
  static const Signposter signposter("FeatureExtractor");
  return signposter;
}

const Signposter& transcribeTaskSignposter() {
  static const Signposter signposter("TranscribeTask");
  return signposter;
}

}  // namespace murmel
