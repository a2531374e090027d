#pragma once
// The result of one recognition with its per-token and per-word timings, and their JSON form:
// one object per value, keys named after the fields, optional fields left out when absent and
// read as absent when missing; a missing required key or a value of the wrong type fails.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "speech/runtime/ASRPerformanceMetrics.h"
#include "speech/runtime/VocabularyRescoringResult.h"

namespace sonwick {

struct TokenTiming {
  std::string token;  // the vocabulary piece, word-boundary mark included
  std::int64_t tokenId = 0;
  double startTime = 0;
  double endTime = 0;
  float confidence = 0;

  quillory::json::OrderedJson toJson() const;
  static TokenTiming fromJson(const quillory::json::Json& json);
  bool operator==(const TokenTiming&) const = default;
};

struct WordTiming {
  std::string word;
  double startTime = 0;
  double endTime = 0;

  quillory::json::OrderedJson toJson() const;
  static WordTiming fromJson(const quillory::json::Json& json);
  bool operator==(const WordTiming&) const = default;
};

struct ASRResult {
  std::string text;
  float confidence = 0;
  double duration = 0;        // seconds of recognised audio
  double processingTime = 0;  // wall-clock seconds
  std::optional<std::vector<TokenTiming>> tokenTimings;
  std::optional<ASRPerformanceMetrics> performanceMetrics;
  std::optional<std::vector<std::string>> ctcDetectedTerms;
  std::optional<std::vector<std::string>> ctcAppliedTerms;
  std::optional<std::vector<VocabularyRescoringResult>> ctcReplacements;

  // duration / processingTime in single precision, unguarded.
  float rtfx() const;
  ASRResult withRescoring(std::string newText, std::optional<std::vector<std::string>> detected,
                          std::optional<std::vector<std::string>> applied,
                          std::optional<std::vector<VocabularyRescoringResult>> replacements) const;

  quillory::json::OrderedJson toJson() const;
  static ASRResult fromJson(const quillory::json::Json& json);
};

// Groups token pieces into words: a piece with a leading U+2581 or space starts a word, others
// continue it; "<blank>", "<pad>", "<unk>" and empty pieces are skipped.
std::vector<WordTiming> buildWordTimings(const std::vector<TokenTiming>& tokens);

}  // namespace sonwick
