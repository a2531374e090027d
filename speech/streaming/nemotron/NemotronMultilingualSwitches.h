#pragma once
// The "SONWICK_*" environment switches of the multilingual Nemotron recogniser, read into one
// value that a recogniser is given (tests and benchmarks make their own). A value that does not
// parse gives the default, silently.
// Plain value; any thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "speech/streaming/nemotron/NemotronMultilingualDecoder.h"

namespace sonwick {

struct NemotronMultilingualSwitches {
  // "SONWICK_DISABLE_BLANK_RESCUE": the rescue stays on for "0", "false" and "no" (any case) and
  // when unset; any other value, the empty one included, turns it off.
  bool blankRescueEnabled = true;
  // "SONWICK_RESCUE_RMS_THRESHOLD": loudness of a window that counts as speech; a whole C-locale
  // number, used as it is (0 or less turns the rescue off).
  float rescueRmsThreshold = 0.0025f;
  // "SONWICK_VAD_RMS_THRESHOLD": a chunk below it counts as low; only values strictly between 0
  // and 1 are taken, 0 leaves the speech gate off.
  float vadRmsThreshold = 0.0f;
  // "SONWICK_VAD_HANGOVER_CHUNKS": low chunks in a row from which on chunks are skipped; a
  // positive decimal integer (an optional sign, nothing else).
  std::int64_t vadHangoverChunks = 2;
  // "SONWICK_ENABLE_SMART_SPECULATIVE" (off for "0", "false" and "no", any case) and
  // "SONWICK_DISABLE_TOKEN_PREALLOC" (set to anything) for the decoder.
  NemotronDecoderSwitches decoder;
  // "SONWICK_DISABLE_TRIPLE_STAGE": set to anything, no encoding of the next chunk ahead of time.
  bool tripleStageDisabled = false;

  using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
  static NemotronMultilingualSwitches from(const Lookup& lookup);
  // The process environment, read once.
  static const NemotronMultilingualSwitches& process();

  // The rescue runs, and partial transcripts are held back for it.
  bool blankRescueActive() const { return blankRescueEnabled && rescueRmsThreshold > 0; }
};

}  // namespace sonwick
