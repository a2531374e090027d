#pragma once
// Writers of a finished transcription as a file in a folder: the whole result as JSON, SubRip
// subtitles and WebVTT captions (one cue per word when a segment has word timings, else one per
// segment). A writer keeps only its folder, creates no folders and logs nothing; failures are
// returned, never thrown.
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "whisper/core/Transcription.h"

namespace murmel {

// The "file://" URL of the written file, or the error that stopped the write.
using WriteResult = std::variant<std::string, std::exception_ptr>;

class ResultWriting {
 public:
  virtual ~ResultWriting() = default;
  virtual const std::string& outputDir() const = 0;
  virtual WriteResult write(const TranscriptionResult& result, const std::string& file,
                            const std::optional<std::map<std::string, std::string>>& options = std::nullopt) const = 0;
  // Hours (when above 0 or asked for), minutes and seconds, then the marker and truncated
  // milliseconds: 3725.5 s is 01:02:05,500.
  virtual std::string formatTime(float seconds, bool alwaysIncludeHours, const std::string& decimalMarker) const;
  std::string formatSegment(long long index, float start, float end, const std::string& text) const;
  std::string formatTiming(float start, float end, const std::string& text) const;
};

class WriteJSON final : public ResultWriting {
 public:
  explicit WriteJSON(std::string outputDir) : outputDir_(std::move(outputDir)) {}
  const std::string& outputDir() const override { return outputDir_; }
  WriteResult write(const TranscriptionResult& result, const std::string& file,
                    const std::optional<std::map<std::string, std::string>>& options = std::nullopt) const override;

 private:
  std::string outputDir_;
};

class WriteSRT final : public ResultWriting {
 public:
  explicit WriteSRT(std::string outputDir) : outputDir_(std::move(outputDir)) {}
  const std::string& outputDir() const override { return outputDir_; }
  WriteResult write(const TranscriptionResult& result, const std::string& file,
                    const std::optional<std::map<std::string, std::string>>& options = std::nullopt) const override;

 private:
  std::string outputDir_;
};

class WriteVTT final : public ResultWriting {
 public:
  explicit WriteVTT(std::string outputDir) : outputDir_(std::move(outputDir)) {}
  const std::string& outputDir() const override { return outputDir_; }
  WriteResult write(const TranscriptionResult& result, const std::string& file,
                    const std::optional<std::map<std::string, std::string>>& options = std::nullopt) const override;

 private:
  std::string outputDir_;
};

}  // namespace murmel
