#pragma once
// Performance intervals of the pipeline, recorded on three loggers of their own (subsystem
// "com.halvane.murmel", categories "AudioEncoding", "FeatureExtractor" and "TranscribeTask") at
// debug level: "begin <name> #<id>" and "end <name> #<id> <seconds> s". They carry nothing else;
// the package's messages go through `Logging`.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/log/Logger.h"

namespace murmel {

class Signposter {
 public:
  explicit Signposter(std::string category);
  const quillory::Logger& logger() const { return logger_; }

  // An interval that begins when made and ends when destroyed, on every way out.
  class Interval {
   public:
    Interval(const Signposter& signposter, std::string name);
    ~Interval();
    Interval(const Interval&) = delete;
    Interval& operator=(const Interval&) = delete;

   private:
    const Signposter& signposter_;
    std::string name_;
    std::uint64_t id_;
    std::chrono::steady_clock::time_point start_;
  };
  Interval interval(std::string name) const { return Interval(*this, std::move(name)); }

 private:
  quillory::Logger logger_;
};

const Signposter& audioEncodingSignposter();
const Signposter& featureExtractorSignposter();
const Signposter& transcribeTaskSignposter();

}  // namespace murmel
