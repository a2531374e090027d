#pragma once
// Log categories of the package's components whose category is not simply their type name, and
// the subsystem of the three synthesis components that log apart from the rest.
#include <string_view>

namespace sonwick::logCategories {

inline constexpr std::string_view ttsSubsystem = "com.sonwick.tts";

inline constexpr std::string_view asrManager = "ASR";
inline constexpr std::string_view slidingWindowAsrManager = "SlidingWindowASR";
inline constexpr std::string_view slidingWindowAsrSession = "SlidingWindowSession";
inline constexpr std::string_view streamingEouAsrManager = "StreamingEOU";
inline constexpr std::string_view streamingNemotronAsrManager = "NemotronStreaming";
inline constexpr std::string_view streamingNemotronMultilingualAsrManager = "NemotronMultilingualStreaming";
inline constexpr std::string_view streamingUnifiedAsrManager = "UnifiedStreaming";
inline constexpr std::string_view unifiedAsrManager = "UnifiedOffline";
inline constexpr std::string_view vocabularyBoostingSession = "VocabBoosting";
inline constexpr std::string_view diarizerManager = "Diarizer";
inline constexpr std::string_view segmentationProcessor = "Segmentation";
inline constexpr std::string_view offlineDiarizerManager = "OfflineDiarizer";
inline constexpr std::string_view pldaTransform = "OfflinePLDA";
inline constexpr std::string_view sortformerDiarizer = "SortformerDiarizerPipeline";
inline constexpr std::string_view asrModels = "AsrModels";

// The model download layer.
inline constexpr std::string_view downloadUtils = "DownloadUtils";
inline constexpr std::string_view treeLister = "HFTreeLister";
inline constexpr std::string_view modelRegistry = "ModelRegistry";

}  // namespace sonwick::logCategories
