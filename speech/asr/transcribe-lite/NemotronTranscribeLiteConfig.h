#pragma once
// Constants of the Nemotron 3.5 Transcribe Lite recogniser. The encoder runs over 48 s windows
// of log-mel frames (a 40 s core and 4 s of context on each side), one encoder frame per 8 mel
// frames; the CTC head runs over 600 encoder frames (500 core, 50 context on each side) and
// emits two token ids per encoder frame.
#include <cstdint>
#include <string_view>

namespace sonwick::NemotronTranscribeLiteConfig {

inline constexpr std::int64_t sampleRate = 16000;
inline constexpr std::int64_t hopLength = 160;  // 10 ms
inline constexpr std::int64_t nFFT = 512;
inline constexpr std::int64_t winLength = 400;  // window table size
inline constexpr std::int64_t nMels = 128;      // filterbank: nMels rows of nFFT / 2 + 1
inline constexpr std::int64_t stack = 8;        // mel frames per encoder frame
inline constexpr std::int64_t coreMelFrames = 4000;
inline constexpr std::int64_t contextMelFrames = 400;
inline constexpr std::int64_t windowMelFrames = 4800;
inline constexpr std::int64_t coreEncoderFrames = 500;
inline constexpr std::int64_t contextEncoderFrames = 50;
inline constexpr std::int64_t windowEncoderFrames = 600;
inline constexpr std::int64_t encoderChannels = 1280;
inline constexpr double ctcFrameSeconds = 0.04;
inline constexpr std::int64_t vocabularySize = 23862;
inline constexpr std::int32_t blankId = 23862;  // one past the last piece
inline constexpr std::string_view wordStart = "\u2581";

// Speaker turns: the diarizer's 10 ms probabilities are pooled onto 80 ms encoder frames; a
// speaker counts as active above the threshold, is dropped when active in fewer frames than the
// minimum, and a word looks this many frames either way for an active speaker.
inline constexpr double encoderFrameSeconds = 0.08;
inline constexpr std::int64_t speakerColumns = 8;  // the diarizer's offline speaker count
inline constexpr float speakerActivityThreshold = 0.5f;
inline constexpr std::int64_t minSpeakerFrames = 25;
inline constexpr std::int64_t speakerSearchFrames = 12;

inline constexpr std::int64_t filterbankValues = nMels * (nFFT / 2 + 1);  // 32896
inline constexpr std::int64_t minimumSamples = 2 * hopLength;             // two mel frames

}  // namespace sonwick::NemotronTranscribeLiteConfig
