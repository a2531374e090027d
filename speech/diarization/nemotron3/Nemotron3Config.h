#pragma once
// The Nemotron-3 diarizer's shared values: the configuration (model geometry, chunk geometry,
// memory sizes, cache-compression tuning and the compiled graph's name) with its named presets,
// the streaming state of speaker cache and FIFO, the records of a chunk's probabilities and of a
// speaker segment, and the family's error.
//
// Units: a mel frame is 10 ms; an encoder frame is `subsamplingFactor` mel frames (80 ms) and
// counts chunk lengths, contexts, FIFO and cache sizes; an output frame is 10 ms. Arrays are
// frame-major (frame f, column c at f * width + c).
//
// Plain values; whoever holds one serialises its changes.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sonwick {

class Nemotron3Error : public std::runtime_error {
 public:
  enum class Kind { modelLoadFailed, inferenceFailed, invalidState };
  static Nemotron3Error modelLoadFailed(const std::string& m) {
    return {Kind::modelLoadFailed, "Failed to load Nemotron 3 diarization model: " + m};
  }
  static Nemotron3Error inferenceFailed(const std::string& m) {
    return {Kind::inferenceFailed, "Nemotron 3 diarization inference failed: " + m};
  }
  static Nemotron3Error invalidState(const std::string& m) {
    return {Kind::invalidState, "Invalid Nemotron 3 diarization state: " + m};
  }
  Kind kind() const { return kind_; }

 private:
  Nemotron3Error(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  Kind kind_;
};

struct Nemotron3Config {
  Nemotron3Config(std::int64_t chunkLen, std::int64_t chunkLeftContext, std::int64_t chunkRightContext,
                  std::int64_t fifoLen, std::int64_t spkcacheLen, std::int64_t spkcacheUpdatePeriod,
                  std::string modelFileName, bool splitGraph);

  static const Nemotron3Config& offline();
  static const Nemotron3Config& low();
  static const Nemotron3Config& veryLow();
  static const Nemotron3Config& ultraLow();
  static const Nemotron3Config& fast();
  static const Nemotron3Config& efficient();
  static const Nemotron3Config& fast24();
  static const Nemotron3Config& fast32();
  static const Nemotron3Config& fast128();
  // "offline", "low", "verylow", "ultra", "fast", "fast24", "fast32", "fast128", "efficient", the
  // split-graph names ("fast32-split", "fast32-split-w8a8", "c128-split", "c128-split-w8a8",
  // "c192-split", "c256-split"), each optionally followed by "-int8" (the graph's int8 build).
  // Case matters; any other name gives nothing.
  static std::optional<Nemotron3Config> preset(const std::string& name);

  // Throws std::invalid_argument when a size would break the chunk walk, the state or the graph
  // inputs: speakers, widths, factors and the chunk at least 1; contexts, FIFO, update period and
  // silence frames not negative; a cache of at least 1 frame; compression's slot indices below
  // `maxIndex`; a graph name that is a plain folder name; a split graph's 8 x 128 mel values per encoder frame and 512-wide embeddings
  // (the size of its projection). Every component checks the configuration it is given.
  void validate() const;

  std::int64_t numSpeakers = 8;
  std::int64_t preEncoderDims = 512;
  std::int64_t subsamplingFactor = 8;
  std::int64_t melFeatures = 128;
  std::int64_t sampleRate = 16000;
  std::int64_t upsampleFactor = 8;
  std::int64_t chunkLen;
  std::int64_t chunkLeftContext;
  std::int64_t chunkRightContext;
  std::int64_t fifoLen;
  std::int64_t spkcacheLen;
  std::int64_t spkcacheUpdatePeriod;
  float silenceThreshold = 0.2f;  // carried; nothing reads it
  float predScoreThreshold = 0.25f;
  float scoresBoostLatest = 0.05f;
  float strongBoostRate = 0.75f;
  float weakBoostRate = 1.5f;
  float minPosScoresRate = 0.5f;
  std::int64_t spkcacheSilFramesPerSpk = 1;
  std::int64_t maxIndex = 99999;
  bool debugMode = false;  // carried; nothing reads it
  std::string modelFileName;
  bool splitGraph;

  std::int64_t chunkEncFrames() const { return chunkLeftContext + chunkLen + chunkRightContext; }
  std::int64_t chunkMelFrames() const { return chunkEncFrames() * subsamplingFactor; }
  // The graph's whole input sequence: cache, FIFO, chunk.
  std::int64_t packedFrames() const { return spkcacheLen + fifoLen + chunkEncFrames(); }
  // The repository folder that holds the graph.
  std::string hubSubdirectory() const { return splitGraph ? "split" : "monolithic/v2"; }
  static constexpr float outputFrameSeconds = 0.01f;
  double chunkSeconds() const { return double(chunkLen * subsamplingFactor) * 0.01; }
  double latencySeconds() const { return double((chunkLen + chunkRightContext) * subsamplingFactor) * 0.01; }
};

// The two memories, as pre-encoder embeddings. The arrays always have their full size; the
// lengths say how many leading frames are valid, the rest is zero.
struct Nemotron3StreamingState {
  explicit Nemotron3StreamingState(const Nemotron3Config& config);

  std::vector<float> spkcache;       // spkcacheLen x preEncoderDims
  std::int64_t spkcacheLength = 0;
  std::vector<float> spkcachePreds;  // spkcacheLen x numSpeakers; read once the cache was compressed
  bool spkcacheCompressed = false;
  std::vector<float> fifo;           // fifoLen x preEncoderDims, oldest first
  std::int64_t fifoLength = 0;
  std::vector<float> fifoPreds;      // fifoLen x numSpeakers
};

// Speaker probabilities of one chunk, one row of `numSpeakers` values per 10 ms output frame.
struct Nemotron3ChunkResult {
  std::vector<float> probabilities;
  std::int64_t frameCount = 0;
  std::int64_t numSpeakers = 0;
  bool operator==(const Nemotron3ChunkResult&) const = default;
};

struct Nemotron3Segment {
  std::int64_t speakerIndex = 0;
  float startSeconds = 0;
  float endSeconds = 0;
  bool operator==(const Nemotron3Segment&) const = default;
};

}  // namespace sonwick
