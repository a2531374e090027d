#pragma once
// The inner records of StreamingNemotronMultilingualAsrManager: the installed models, the stream
// state a chunk carries to the next, and the encoding of the next chunk made ahead of time.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ml/Model.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/MultiArray.h"
#include "speech/streaming/nemotron/NemotronMelExtractor.h"
#include "speech/streaming/nemotron/NemotronMultilingualDecoder.h"
#include "speech/streaming/nemotron/NemotronSplitEncoder.h"
#include "speech/streaming/nemotron/StreamingNemotronMultilingualAsrManager.h"

namespace sonwick {

struct StreamingNemotronMultilingualAsrManager::Installed {
  NemotronMultilingualStreamingConfig config;
  std::shared_ptr<const NemotronMultilingualTokenizer> tokenizer;
  NemotronMultilingualEncoder encoder;
  std::shared_ptr<quillory::ml::Model> encoderModel;  // the single encoder model, or none (split)
  bool hasBareDecoder = false;  // the forced prefix is seeded through "decoder"
  // Preallocated outputs of a single encoder model (not its caches or state tensors).
  quillory::ml::PredictionOptions encoderOptions;
  // The chunk's front end, and a second one of its own for the next chunk's encoding.
  NemotronMelExtractor melExtractor, prefetchMelExtractor;
  // Its committed state is read and written under the short lock; chunks decode under the
  // operation lock.
  std::unique_ptr<NemotronMultilingualDecoder> decoder;
};

// The encoder output of the chunk after the one that made it, with the caches and mel frames
// after that chunk.
struct StreamingNemotronMultilingualAsrManager::PrefetchedEncoding {
  quillory::ml::MultiArray encoded;
  std::optional<quillory::ml::MultiArray> encoderProj;
  quillory::ml::MultiArray cacheChannel, cacheTime, cacheLen;
  quillory::ml::MultiArray newMelCache;
};

// What a chunk carries to the next; replaced whole when a chunk commits. Copies share the arrays
// (no prediction writes into a carried array), so a copy is a snapshot.
struct StreamingNemotronMultilingualAsrManager::StreamState {
  quillory::ml::MultiArray cacheChannel, cacheTime, cacheLen;
  // The stateful encoder's state tensors; with one, the channel and time caches are unused.
  std::optional<quillory::ml::ModelState> encoderState;
  std::optional<quillory::ml::MultiArray> melCache;
  // This chunk's encoder output, made while the chunk before was decoded; the caches and the mel
  // cache then already describe the state after this chunk.
  std::optional<PrefetchedEncoding> prefetched;
  std::int64_t absoluteFrameBase = 0;
  std::int64_t lowChunkRun = 0;  // chunks below the speech gate in a row
};

// The values the next chunk's encoding works on, copied when it starts.
struct StreamingNemotronMultilingualAsrManager::PrefetchRequest {
  std::vector<float> nextSamples;
  quillory::ml::MultiArray cacheChannel, cacheTime, cacheLen;
  std::optional<quillory::ml::MultiArray> melCache;
  NemotronMelExtractor melExtractor;
  std::int32_t promptId = 0;
  std::int64_t totalMelFrames = 0, melFeatures = 0, preEncodeCache = 0;
  NemotronMultilingualEncoder encoder;
};

// One chunk step, before it is committed.
struct StreamingNemotronMultilingualAsrManager::ChunkOutcome {
  StreamState stream;
  std::optional<NemotronChunkDecoding> decoding;  // none for a chunk the speech gate skipped
  Counters increments;
};

}  // namespace sonwick
