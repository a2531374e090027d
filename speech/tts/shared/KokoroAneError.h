#pragma once
// The Kokoro engine's error: its front ends, downloader, model store, synthesizer and manager
// throw it. Each kind keeps the values it was made from; the description is a fixed English text
// that always begins "KokoroAne ".
#include <exception>
#include <string>
#include <vector>

namespace sonwick {

class KokoroAneError : public std::exception {
 public:
  enum class Kind {
    modelNotLoaded,
    downloadFailed,
    vocabMissing,
    vocabParseFailed,
    voicePackMissing,
    voiceNotFound,
    invalidVoicePack,
    phonemeSequenceTooLong,
    inputProcessingFailed,
    acousticFramesExceedCap,
    predictionFailed,
    unexpectedOutputShape,
    nonFiniteModelOutput,
    audioConversionFailed,
  };

  static KokoroAneError modelNotLoaded(std::string name);
  static KokoroAneError downloadFailed(std::string reason);
  static KokoroAneError vocabMissing(std::string path);
  static KokoroAneError vocabParseFailed(std::string path, std::string reason);
  static KokoroAneError voicePackMissing(std::string path);
  // `variant` is the variant's raw value ("english", "japanese", ...).
  static KokoroAneError voiceNotFound(std::string voice, std::string variant, std::vector<std::string> available);
  static KokoroAneError invalidVoicePack(std::string reason);
  static KokoroAneError phonemeSequenceTooLong(long long length);
  static KokoroAneError inputProcessingFailed(std::string reason);
  static KokoroAneError acousticFramesExceedCap(long long have, long long cap);
  // `underlying` is the failed call's own description.
  static KokoroAneError predictionFailed(std::string stage, std::string underlying);
  static KokoroAneError unexpectedOutputShape(std::string stage, std::string expected, std::string got);
  static KokoroAneError nonFiniteModelOutput(std::string stage, std::string output);
  static KokoroAneError audioConversionFailed(std::string reason);

  Kind kind() const { return kind_; }
  // The first text value (name, reason, path, voice, stage); empty for the numeric kinds.
  const std::string& message() const { return message_; }
  // The second and third text values where the kind has them (vocabParseFailed's reason, the
  // stage errors' output / expected and got, voiceNotFound's variant).
  const std::string& detail() const { return detail_; }
  const std::string& extra() const { return extra_; }
  // The voices voiceNotFound lists.
  const std::vector<std::string>& available() const { return available_; }
  // The numbers of phonemeSequenceTooLong (the length) and acousticFramesExceedCap (have, cap).
  long long have() const { return have_; }
  long long cap() const { return cap_; }
  const std::string& errorDescription() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  KokoroAneError(Kind kind, std::string description) : kind_(kind), description_(std::move(description)) {}
  Kind kind_;
  std::string description_;
  std::string message_;
  std::string detail_;
  std::string extra_;
  std::vector<std::string> available_;
  long long have_ = 0;
  long long cap_ = 0;
};

}  // namespace sonwick
