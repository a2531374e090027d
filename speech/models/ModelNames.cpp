/*
 * Maps a model repository and an optional variant string to the set of file names required from
 * it. Each namespace builds its sets from name constants or small path builders, and
 * getRequiredModelNames() at the end picks the namespace by repository and interprets the variant.
 * Fixed sets are built once and returned by reference, while sets that depend on a precision,
 * placement or variant are returned by value. Names are paths relative to the repository and may
 * include subfolders. An unknown variant mostly falls back to a default set instead of being
 * reported, so a misspelt one goes unnoticed here.
 */
#include "speech/models/ModelNames.h"

#include <algorithm>
#include <cstdlib>

namespace sonwick::ModelNames {
namespace {

using S = std::string;

// Takes the first set by value, so uniting two of the shared static sets changes neither. A name
// found in both appears once in the result.
NameSet unite(NameSet a, const NameSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// substr() stops at the end of the text, so a text shorter than the prefix simply compares
// unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view text, std::string_view suffix) {
  // The size check has to come first: for a shorter text the subtraction would wrap around to a
  // huge position and substr() would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Required sets are built once, on first use (thread-safe static initialisation).
#define CONST_SET(fn, ...)            \
  const NameSet& fn() {               \
    static const NameSet value = __VA_ARGS__; \
    return value;                     \
  }

NameSet unifiedSet(const std::optional<std::string>& variant, NameSet base, std::string_view fp16,
                   std::string_view int8) {
  // The base set holds no encoder; only a variant starting with "offline" adds one. "offline-fp16"
  // adds the fp16 file, plain "offline" or any other ending the int8 file, and no variant or one
  // such as "streaming" returns the base unchanged.
  if (variant && startsWith(*variant, "offline")) base.insert(S(endsWith(*variant, "fp16") ? fp16 : int8));
  return base;
}

}  // namespace

namespace ASR {
// The macro is variadic because braces do not protect commas from the preprocessor: this list
// reaches it as several arguments and is put back together. The returned reference stays valid
// until the process exits.
CONST_SET(requiredModels, {S(preprocessorFile), S(encoderFile), S(decoderFile), S(jointFile)})
CONST_SET(requiredModelsFused, {S(preprocessorFile), S(decoderFile), S(jointFile)})
NameSet requiredModelsV3(ParakeetEncoderPrecision precision) {
  // Two things differ from the plain set: the encoder name follows the precision, and the joint
  // model is the V3 file. The result varies by argument, so it is built on each call.
  return {S(preprocessorFile), parakeetEncoderPrecision::encoderFileName(precision), S(decoderFile), S(jointV3File)};
}
// The repository is accepted but ignored; the answer is the same file name for all of them.
std::string vocabulary(Repo) { return S(vocabularyFile); }
}  // namespace ASR

namespace CTC {
// Models only. The vocabulary is added in requiredFiles(), which is the set the repository lookup
// returns.
CONST_SET(requiredModels, {S(melSpectrogramPath), S(audioEncoderPath)})
CONST_SET(requiredFiles, unite(requiredModels(), {S(vocabularyPath)}))
}  // namespace CTC

namespace TDTJa {
CONST_SET(requiredModels, {S(preprocessorFile), S(encoderFile), S(decoderFile), S(jointFile)})
}

namespace Canary {
NameSet requiredModels(CanaryPrecision precision) {
  // Starts from int4, and each test below replaces encoder and decoder together so that their
  // precisions cannot differ. These constants carry no extension, unlike the other names in the
  // set, which is why ".mlmodelc" is appended at the end.
  std::string_view enc = encoderInt4, dec = decoderInt4;
  if (precision == CanaryPrecision::fp16) enc = encoder, dec = decoder;
  if (precision == CanaryPrecision::int8) enc = encoderInt8, dec = decoderInt8;
  return {S(preprocessorFile), S(projectionFile), S(enc) + ".mlmodelc", S(dec) + ".mlmodelc", S(vocabularyFile)};
}
}  // namespace Canary

namespace CohereTranscribe {
// The three sets share the encoder and vocabulary and differ only in the decoder. The lookup
// returns V2 for "v2", the legacy set for "v1" and this one otherwise.
CONST_SET(requiredModels, {S(encoderCompiledFile), S(decoderCacheExternalV3CompiledFile), S(vocab)})
CONST_SET(requiredModelsV2, {S(encoderCompiledFile), S(decoderCacheExternalV2CompiledFile), S(vocab)})
CONST_SET(requiredModelsLegacy, {S(encoderCompiledFile), S(decoderCacheExternalCompiledFile), S(vocab)})
}  // namespace CohereTranscribe

namespace NemotronTranscribeLite {
CONST_SET(requiredModels, {S(encoderFile), S(ctcHeadFile), S(vocabularyFile), S(melWindowFile), S(melFilterbankFile)})
}

namespace ParaformerZh {
// Holds both the plain and the int8 files for encoder and decoder, because no variant is taken
// into account for this repository.
CONST_SET(requiredModels, {S(preprocessorFile), S(encoderFile), S(encoderInt8File), S(cifAlphasFile), S(decoderFile),
                           S(decoderInt8File)})
}

namespace SenseVoice {
CONST_SET(requiredModels, {S(preprocessorFile), S(encoderFile)})
NameSet requiredModels(const std::optional<std::string>& precision) {
  // Comparing an empty optional with a string gives false, so a missing precision needs no test of
  // its own and, like an unknown one, ends at the default encoder.
  if (precision == "int8") return {S(preprocessorFile), S(encoderInt8File)};
  if (precision == "fp32") return {S(preprocessorFile), S(encoderFp32File)};
  return requiredModels();
}
}  // namespace SenseVoice

namespace ZivS1Forms {
CONST_SET(requiredModels, {S(modelFile)})
}

namespace ParakeetEOU {
CONST_SET(requiredModels, {S(encoderFile), S(decoderFile), S(jointFile), S(vocab)})
}

namespace NemotronStreaming {
// The lookup removes the int8 encoder from a copy of this set for "without-encoder", so the
// constant used here and the one erased there must stay the same.
CONST_SET(requiredModels, {S(preprocessorFile), S(encoderInt8File), S(decoderFile), S(jointFile), S(decoderJointFile),
                           S(tokenizer), S(metadata)})
}

namespace NemotronMultilingualStreaming {
const std::set<int>& encoderV2ChunkMs() {
  static const std::set<int> value{560, 1120, 2240};
  return value;
}
}  // namespace NemotronMultilingualStreaming

namespace ParakeetUnified {
std::string streamingEncoderFile(UnifiedEncoderPrecision precision, std::string_view contextSuffix) {
  // The precision mark follows the context suffix: with suffix "a", int8 gives
  // "parakeet_unified_encoder_streaming_a_int8.mlmodelc" and the other precision
  // "parakeet_unified_encoder_streaming_a.mlmodelc".
  return "parakeet_unified_encoder_streaming_" + S(contextSuffix) +
         (precision == UnifiedEncoderPrecision::int8 ? "_int8.mlmodelc" : ".mlmodelc");
}
std::string offlineEncoderFile(UnifiedEncoderPrecision precision) {
  return S(precision == UnifiedEncoderPrecision::int8 ? offlineEncoderInt8File : offlineEncoderFp16File);
}
NameSet requiredModels(const std::optional<std::string>& variant) {
  // Streaming encoders are not part of this set for any variant, since their names depend on a
  // context suffix that is not known here.
  return unifiedSet(variant, {S(decoderFile), S(jointDecisionFile), S(vocab), S(metadata)}, offlineEncoderFp16File,
                    offlineEncoderInt8File);
}
}  // namespace ParakeetUnified

namespace NemotronUnified {
std::string offlineEncoderFile(UnifiedEncoderPrecision precision) {
  // The same two names are written out again in requiredModels() below, so a change to one place
  // must be made in the other.
  return precision == UnifiedEncoderPrecision::int8 ? "nemotron_unified_encoder_int8.mlmodelc"
                                                    : "nemotron_unified_encoder.mlmodelc";
}
NameSet requiredModels(const std::optional<std::string>& variant) {
  return unifiedSet(variant,
                    {"nemotron_unified_decoder.mlmodelc", "nemotron_unified_joint_decision_single_step.mlmodelc",
                     "vocab.json", "metadata.json"},
                    "nemotron_unified_encoder.mlmodelc", "nemotron_unified_encoder_int8.mlmodelc");
}
}  // namespace NemotronUnified

namespace LFM3Audio {
const std::vector<std::string>& backboneStages() {
  // A vector and not a set, so that the stages keep their order: A before B.
  static const std::vector<std::string> value{S(backboneStageA), S(backboneStageB)};
  return value;
}
std::string compiledModelFile(std::string_view name) { return "coreml/" + S(name) + ".mlmodelc"; }
std::string coreAIBundleFile(std::string_view name) { return "coreai/" + S(name) + ".aimodel"; }
NameSet coreAIBundleFiles(std::string_view name) {
  // A bundle is a folder whose files are required one by one. For the name "x" the first entry is
  // "coreai/x.aimodel/main.mlirb".
  const auto bundle = coreAIBundleFile(name);
  return {bundle + "/main.mlirb", bundle + "/main.hash", bundle + "/metadata.json"};
}
// The larger sets below are composed by calling the smaller ones. Each is initialised inside its
// function on first call, so the order in which they are first used does not matter.
CONST_SET(languageModels, {compiledModelFile(backboneStageA), compiledModelFile(backboneStageB), compiledModelFile(head)})
CONST_SET(sharedRecognitionModels, {compiledModelFile(encoder), S(packConfigFile), S(tokenizerFile), S(embeddingFile)})
CONST_SET(recognitionModels, unite(languageModels(), sharedRecognitionModels()))
CONST_SET(speechCodecModels, {compiledModelFile(codec), S(codebookFile), S(codecHeadFile)})
CONST_SET(speechModels, unite(speechCodecModels(), {compiledModelFile(depthDecoder), S(depthTablesFile)}))
CONST_SET(requiredModels, unite(recognitionModels(), speechModels()))
NameSet requiredModels(const std::optional<std::string>& variant) {
  // "recognition" drops the speech output files. "coreai" keeps the encoder, its shared files and
  // the speech codec, but leaves out the language models, the depth decoder and the depth tables.
  // "coreai-recognition" drops the codec as well. No variant, or an unknown one, returns
  // everything.
  if (!variant) return requiredModels();
  if (*variant == "recognition") return recognitionModels();
  if (*variant == "coreai") return unite(sharedRecognitionModels(), speechCodecModels());
  if (*variant == "coreai-recognition") return sharedRecognitionModels();
  return requiredModels();
}
CONST_SET(coreAIRequiredModels, unite(coreAIBundleFiles(coreAILanguageModel), coreAIBundleFiles(coreAIDepthDecoder)))
NameSet coreAIRequiredModels(const std::optional<std::string>& variant) {
  // Recognition needs just the three files of the language model bundle, not those of the depth
  // decoder. The repository lookup makes the same choice in its own code, so both must change
  // together.
  if (variant == "recognition") return coreAIBundleFiles(coreAILanguageModel);
  return coreAIRequiredModels();
}
}  // namespace LFM3Audio

namespace Diarizer {
CONST_SET(requiredModels, {S(segmentationFile), S(embeddingFile)})
}
namespace OfflineDiarizer {
CONST_SET(requiredModels, {S(segmentationFile), S(fbankFile), S(embeddingFile), S(pldaRhoFile), S(pldaParameters)})
}
namespace Nemotron3 {
CONST_SET(requiredAssets, {S(silenceEmbeddingFile), S(preEncodeProjectionFile)})
}
namespace VAD {
CONST_SET(requiredModels, {S(sileroVadFile)})
}
namespace FsmnVad {
CONST_SET(requiredModels, {S(preprocessorFile), S(scorerFile)})
}
namespace CampPlus {
CONST_SET(requiredModels, {S(preprocessorFile), S(modelFile)})
}

namespace Sortformer {
// Accepts the exact spellings written by rawValue() and is case-sensitive; anything else gives no
// value, so the caller must choose a default.
std::optional<ModelPrecision> precisionFromRawValue(std::string_view raw) {
  if (raw == "fp16") return ModelPrecision::fp16;
  if (raw == "palettized") return ModelPrecision::palettized;
  return std::nullopt;
}
// Any precision other than fp16 is written as "palettized". The text is also a folder name through
// subdirectory(), so a new precision needs its own spelling here and in precisionFromRawValue().
std::string rawValue(ModelPrecision precision) { return precision == ModelPrecision::fp16 ? "fp16" : "palettized"; }
std::string subdirectory(ModelPrecision precision) { return "v3/" + rawValue(precision); }
std::string name(Variant variant) {
  switch (variant) {
    case Variant::fastV2: return "Sortformer_v2";
    case Variant::fastV2_1: return "Sortformer_v2.1";
    case Variant::balancedV2: return "SortformerNvidiaLow_v2";
    case Variant::balancedV2_1: return "SortformerNvidiaLow_v2.1";
    case Variant::highContextV2: return "SortformerNvidiaHigh_v2";
    case Variant::highContextV2_1: return "SortformerNvidiaHigh_v2.1";
    case Variant::efficientV2_1: return "SortformerEfficient_v2.1";
  }
  // Reached only for a value outside the cases above, and gives the same name as fastV2_1.
  return "Sortformer_v2.1";
}
std::string fileName(Variant variant, ModelPrecision precision) {
  // For fastV2_1 at fp16 this gives "v3/fp16/Sortformer_v2.1.mlmodelc".
  return subdirectory(precision) + "/" + name(variant) + ".mlmodelc";
}
std::string bundle(Variant variant, ModelPrecision precision) { return fileName(variant, precision); }
std::optional<std::string> bundle(const Configuration& configuration) {
  // A configuration without a variant has no bundle, and the caller gets no value instead of a
  // default name.
  if (!configuration.modelVariant) return std::nullopt;
  return fileName(*configuration.modelVariant, configuration.precision);
}
std::string offlineBundle(ModelPrecision precision) {
  return subdirectory(precision) + "/" + S(offlineModelName) + ".mlmodelc";
}
bool isCompatible(const Configuration& preset, const Configuration& c) {
  const auto span = [](const Configuration& x) {
    // Only the total input length counts, not how it is split. Chunk 6, left 1 and right 7 with
    // factor 8 give (6 + 1 + 7) * 8 = 112, the same as chunk 10, left 2 and right 2. The queue and
    // cache lengths must match exactly.
    return (x.chunkLen + x.chunkLeftContext + x.chunkRightContext) * x.subsamplingFactor;
  };
  return span(preset) == span(c) && preset.fifoLen == c.fifoLen && preset.spkcacheLen == c.spkcacheLen;
}
const std::vector<Variant>& allVariants() {
  // requiredModels() below walks this list, so a variant added to the enum but not here would be
  // missing from the required set.
  static const std::vector<Variant> value{Variant::fastV2,        Variant::fastV2_1,        Variant::balancedV2,
                                          Variant::balancedV2_1,  Variant::highContextV2,   Variant::highContextV2_1,
                                          Variant::efficientV2_1};
  return value;
}
const NameSet& requiredModels() {
  static const NameSet value = [] {
    NameSet s;
    // Only the fp16 bundles are included; a palettized one has to be requested by its own name.
    for (auto v : allVariants()) s.insert(fileName(v, ModelPrecision::fp16));
    return s;
  }();
  return value;
}
}  // namespace Sortformer

namespace LSEEND {
std::optional<StepSize> stepFromRawValue(int raw) {
  // Raw steps run from 1 to 5, so 0 and 6 give no value. The check protects the cast, and the loop
  // in requiredModels() below uses the same range.
  if (raw < 1 || raw > 5) return std::nullopt;
  return static_cast<StepSize>(raw);
}
std::string description(Variant variant) {
  switch (variant) {
    case Variant::ami: return "ls_eend_ami";
    case Variant::callhome: return "ls_eend_ch";
    case Variant::dihard2: return "ls_eend_dih2";
    case Variant::dihard3: return "ls_eend_dih3";
  }
  return "ls_eend_dih3";
}
// A step counts units of 100 ms, so step 3 becomes "300ms".
std::string description(StepSize step) { return std::to_string(static_cast<int>(step) * 100) + "ms"; }
Repo repo(Variant variant) {
  switch (variant) {
    case Variant::ami: return Repo::lseendAmi;
    case Variant::callhome: return Repo::lseendCallHome;
    case Variant::dihard2: return Repo::lseendDihard2;
    case Variant::dihard3: return Repo::lseendDihard3;
  }
  return Repo::lseendDihard3;
}
std::string name(Variant variant, StepSize step) { return description(variant) + "_" + description(step); }
// The step appears twice, as the folder and in the file name: ami at step 3 gives
// "300ms/ls_eend_ami_300ms.mlmodelc".
std::string fileName(Variant variant, StepSize step) { return description(step) + "/" + name(variant, step) + ".mlmodelc"; }
std::vector<std::string> bundle(Variant variant, StepSize step) { return {fileName(variant, step)}; }
const std::vector<std::string>& defaultBundle() {
  static const std::vector<std::string> value = bundle(defaultVariant, defaultStep);
  return value;
}
const NameSet& requiredModels() {
  static const NameSet value = [] {
    NameSet s;
    // Four variants times five steps gives 20 names.
    for (auto v : {Variant::ami, Variant::callhome, Variant::dihard2, Variant::dihard3}) {
      for (int step = 1; step <= 5; ++step) s.insert(fileName(v, static_cast<StepSize>(step)));
    }
    return s;
  }();
  return value;
}
}  // namespace LSEEND

namespace LocalVQE {
namespace {
// The one list of valid combinations, used both to build the full set and to recognise a variant
// string. A pair missing here could not be selected by its key.
constexpr std::pair<LocalVqeVariant, LocalVqeChunk> kKeys[] = {{LocalVqeVariant::v13, LocalVqeChunk::realtime16ms},
                                                               {LocalVqeVariant::v13, LocalVqeChunk::batch256ms},
                                                               {LocalVqeVariant::v12, LocalVqeChunk::realtime16ms},
                                                               {LocalVqeVariant::v12, LocalVqeChunk::batch256ms}};
std::string chunkTag(LocalVqeChunk chunk) { return chunk == LocalVqeChunk::realtime16ms ? "16ms" : "256ms"; }
}  // namespace
std::string variantKey(LocalVqeVariant variant, LocalVqeChunk chunk) {
  // These keys are what requiredModels() compares the variant with, for example "v1.3-16ms". The
  // file name carries a longer label: the same pair is "localvqe-v1.3-4.8M-16ms.mlmodelc".
  return S(variant == LocalVqeVariant::v13 ? "v1.3" : "v1.2") + "-" + chunkTag(chunk);
}
std::string modelFile(LocalVqeVariant variant, LocalVqeChunk chunk) {
  return S(variant == LocalVqeVariant::v13 ? "localvqe-v1.3-4.8M" : "localvqe-v1.2-1.3M") + "-" + chunkTag(chunk) +
         ".mlmodelc";
}
const NameSet& allModels() {
  static const NameSet value = [] {
    NameSet s;
    for (auto [v, c] : kKeys) s.insert(modelFile(v, c));
    return s;
  }();
  return value;
}
NameSet requiredModels(const std::optional<std::string>& variant) {
  if (variant) {
    for (auto [v, c] : kKeys) {
      // A known key narrows the set to one file. An unknown key falls out of the loop and gets all
      // four models, just as no variant does.
      if (*variant == variantKey(v, c)) return {modelFile(v, c)};
    }
  }
  return allModels();
}
}  // namespace LocalVQE

namespace PocketTTS {
std::string flowlmStepFile(PocketTtsPrecision precision) {
  return S(precision == PocketTtsPrecision::fp16 ? flowlmStepFp16File : flowlmStepV2File);
}
// The same files as the gpu placement at fp16, and what the repository lookup returns, since it
// passes on neither precision nor placement.
CONST_SET(requiredModels, {S(condPrefillFile), S(flowlmStepFp16File), S(flowDecoderFusedFile), S(mimiDecoderFile),
                           S(constantsBinDir)})
NameSet requiredModels(PocketTtsPrecision precision, PocketTtsModelPlacement placement) {
  // Precision matters only for gpu, where it picks the step model. The ane set has its own prefill
  // and step files, and aneState lists one state file in place of the prefill, step and flow
  // decoder models.
  switch (placement) {
    case PocketTtsModelPlacement::gpu:
      return {S(condPrefillFile), flowlmStepFile(precision), S(flowDecoderFusedFile), S(mimiDecoderFile),
              S(constantsBinDir)};
    case PocketTtsModelPlacement::ane:
      return {S(condPrefillAneFile), S(flowlmStepAneFile), S(flowDecoderFusedFile), S(mimiDecoderFile),
              S(constantsBinDir)};
    case PocketTtsModelPlacement::aneState:
      return {S(pocketStateFile), S(mimiDecoderFile), S(constantsBinDir)};
  }
  return requiredModels();
}
}  // namespace PocketTTS

namespace StyleTTS2 {
CONST_SET(requiredModels, {S(textEncoderFile), S(bertFile), S(refEncoderFile), S(fusedDiffusionSamplerFile),
                           S(durationPredictorFile), S(fusedF0nHarSourceFile), S(decoderPreFile), S(decoderUpsampleFile)})
CONST_SET(allModels, unite(requiredModels(), {S(bertT64File), S(bertT128File), S(bertT256File),
                                              S(fusedDiffusionSamplerT64File), S(fusedDiffusionSamplerT128File),
                                              S(fusedDiffusionSamplerT256File)}))
NameSet bucketModels(int t) {
  // Returns only the two models of that size, not the base set, so a caller that needs both must
  // ask for both. A size other than 64, 128 or 256 gives an empty set.
  if (t == 64) return {S(bertT64File), S(fusedDiffusionSamplerT64File)};
  if (t == 128) return {S(bertT128File), S(fusedDiffusionSamplerT128File)};
  if (t == 256) return {S(bertT256File), S(fusedDiffusionSamplerT256File)};
  return {};
}
}  // namespace StyleTTS2

namespace Supertonic3 {
const std::vector<int>& aneBuckets() {
  static const std::vector<int> value{128, 256, 512};
  return value;
}
// The base estimator is the only model missing from sharedModelFiles(), because it is the one that
// variants replace.
CONST_SET(requiredModels, {S(textEncoderFile), S(durationPredictorFile), S(vectorEstimatorBaseFile), S(vocoderFile)})
CONST_SET(sharedModelFiles, {S(textEncoderFile), S(durationPredictorFile), S(vocoderFile)})
CONST_SET(companionFiles, {S(configFile), S(unicodeIndexerFile)})
CONST_SET(requiredFiles, unite(requiredModels(), companionFiles()))
std::string vectorEstimatorName(const std::optional<std::string>& suffix, std::optional<int> bucket) {
  std::string name(vectorEstimator);
  // The bucket goes before the suffix: bucket 256 with suffix "x" appends "_L256_x" to the base
  // name.
  if (bucket) name += "_L" + std::to_string(*bucket);
  if (suffix) name += "_" + *suffix;
  return name;
}
std::string vectorEstimatorFile(const std::optional<std::string>& suffix, std::optional<int> bucket) {
  const auto file = vectorEstimatorName(suffix, bucket) + ".mlmodelc";
  // Only the plain estimator lies at the top of the repository; a bucket or a suffix alone is
  // enough to move the file into the variants folder.
  if (!suffix && !bucket) return file;
  return S(variantsSubdir) + "/" + file;
}
NameSet requiredFiles(const std::optional<std::string>& veVariant) {
  NameSet s = unite(sharedModelFiles(), companionFiles());
  // Both prefixes are four characters long, hence substr(4) for the rest. "dyn-x" adds one
  // estimator with suffix "x", "ane-x" adds one for each of the buckets 128, 256 and 512, and
  // anything else adds the base file.
  if (veVariant && startsWith(*veVariant, "dyn-")) {
    s.insert(vectorEstimatorFile(veVariant->substr(4), std::nullopt));
  } else if (veVariant && startsWith(*veVariant, "ane-")) {
    for (int bucket : aneBuckets()) s.insert(vectorEstimatorFile(veVariant->substr(4), bucket));
  } else {
    s.insert(S(vectorEstimatorBaseFile));
  }
  return s;
}
}  // namespace Supertonic3

namespace Inflect {
const std::vector<int>& frameBuckets() {
  static const std::vector<int> value{256, 384, 512, 640, 768, 896, 1024, 2048};
  return value;
}
std::string synthesizerFile(int frames) { return "synthesizer_f" + std::to_string(frames) + ".mlmodelc"; }
const NameSet& requiredModels() {
  static const NameSet value = [] {
    NameSet s{S(encoderFile)};
    // One synthesizer per frame count, "synthesizer_f256.mlmodelc" up to
    // "synthesizer_f2048.mlmodelc", which with the encoder makes nine files.
    for (int f : frameBuckets()) s.insert(synthesizerFile(f));
    return s;
  }();
  return value;
}
}  // namespace Inflect

namespace Paradee {
CONST_SET(requiredModels, {S(textFile), S(acousticFile), S(vocabFile)})
CONST_SET(g2pRequiredModels, {S(g2pFile), S(g2pDataFile)})
}  // namespace Paradee

namespace LuxTts {
namespace {
std::optional<std::string> environmentVariant() {
  // Lets the environment choose the default variant. The value is trimmed at both ends and put in
  // lower case before the comparison, so stray spaces and capitals do no harm.
  const char* raw = std::getenv("SONWICK_LUXTTS_VARIANT");
  if (!raw) return std::nullopt;
  std::string value(raw);
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!value.empty() && blank(value.back())) value.pop_back();
  size_t start = 0;
  while (start < value.size() && blank(value[start])) ++start;
  value = value.substr(start);
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  // Only the two known variants are accepted. Any other text, including an empty one, counts as
  // unset, so the default applies.
  if (value == gpuVariant || value == aneVariant) return value;
  return std::nullopt;
}
}  // namespace
// Read again on each call and not cached, so a change to the environment in between can change the
// names returned.
std::string defaultVariant() { return environmentVariant().value_or(S(gpuVariant)); }
std::string textEncoderFile(std::string_view variant) { return S(variant) + "/TextEncoder.mlmodelc"; }
std::string fmDecoderFile(std::string_view variant) { return S(variant) + "/FmDecoder.mlmodelc"; }
NameSet requiredFiles(const std::optional<std::string>& variant) {
  // An explicit variant wins over the environment and is not checked: whatever it holds becomes
  // the folder of the text encoder and decoder. The vocoders, tokens and configuration are the
  // same for all variants.
  const std::string v = variant ? *variant : defaultVariant();
  return {textEncoderFile(v), fmDecoderFile(v), S(vocoder282File), S(vocoder555File), S(tokensFile), S(configFile)};
}
}  // namespace LuxTts

namespace MultilingualG2P {
CONST_SET(requiredModels, {S(encoderFile), S(decoderFile)})
}
namespace G2P {
CONST_SET(requiredModels, {S(encoderFile), S(decoderFile), S(vocabularyFile)})
}

namespace KokoroAne {
// The seven models common to all languages. The sets below add the vocabulary and a default voice
// per language, and the Chinese one also its g2pwModelZh file.
CONST_SET(requiredCoreMLModels, {S(albert), S(postAlbert), S(alignment), S(prosody), S(noise), S(vocoder), S(tail)})
CONST_SET(requiredModels, unite(requiredCoreMLModels(), {S(vocab), S(defaultVoiceFile)}))
CONST_SET(requiredModelsZh, unite(requiredCoreMLModels(), {S(vocab), S(defaultVoiceFileZh), S(g2pwModelZh)}))
CONST_SET(requiredModelsJa, unite(requiredCoreMLModels(), {S(vocab), S(defaultVoiceFileJa)}))
}  // namespace KokoroAne

namespace NeuTts {
CONST_SET(requiredModels, {S(prefillFile), S(decodeFile), S(codecFile)})
}

namespace Chatterbox {
CONST_SET(requiredModels, {S(prefillFile), S(decodeFile), S(flowFile), S(vocoderFile)})
const std::vector<std::string>& auxFiles() {
  // These files are not part of requiredModels() and so not of the repository lookup either; a
  // caller that needs them must ask for them separately.
  static const std::vector<std::string> value{S(tablesFile), S(defaultVoiceFile), S(tokenizerFile)};
  return value;
}
}  // namespace Chatterbox

namespace ChatterboxNano {
CONST_SET(requiredModels, {S(prefillFile), S(decodeFile), S(flowFile), S(vocoderFile)})
NameSet requiredModels(ChatterboxNanoOutputCapacity capacity) {
  // The extended capacity exchanges only the flow and vocoder models, so the prefill and decode
  // files are shared by both capacities.
  if (capacity == ChatterboxNanoOutputCapacity::standard) return requiredModels();
  return {S(prefillFile), S(decodeFile), S(flowFileExtended), S(vocoderFileExtended)};
}
const std::vector<std::string>& auxFiles() {
  static const std::vector<std::string> value{S(tablesFile), S(defaultVoiceFile), S(vocabFile), S(mergesFile),
                                              S(addedTokensFile)};
  return value;
}
}  // namespace ChatterboxNano

// The meaning of the variant depends on the repository: a precision, a keyword or a file name.
// Many repositories ignore it. The result is a copy, so callers may change it freely.
NameSet getRequiredModelNames(Repo repo, const std::optional<std::string>& variant) {
  switch (repo) {
    case Repo::zivS1Forms: return ZivS1Forms::requiredModels();
    case Repo::vad: return VAD::requiredModels();
    case Repo::localVqe: return LocalVQE::requiredModels(variant);
    case Repo::parakeetV3: {
      // A missing variant and one that fromRawValue() does not recognise both end at int8.
      const auto precision = variant ? parakeetEncoderPrecision::fromRawValue(*variant) : std::nullopt;
      return ASR::requiredModelsV3(precision.value_or(ParakeetEncoderPrecision::int8));
    }
    case Repo::parakeetRedux:
    case Repo::parakeetUltra:
    case Repo::zevizi2:
    case Repo::zevizi25:
    case Repo::ziza3:
    case Repo::ziza3Clean:
      return {"Preprocessor.mlmodelc", "Encoder.mlmodelc", "Decoder.mlmodelc", "JointDecisionv3.mlmodelc"};
    case Repo::parakeetV2: return ASR::requiredModels();
    case Repo::parakeetCtc110m:
    case Repo::parakeetCtc06b: return CTC::requiredFiles();
    case Repo::senseVoiceSmall: return SenseVoice::requiredModels(variant);
    case Repo::nemotron35TranscribeLite: return NemotronTranscribeLite::requiredModels();
    case Repo::lfm3Audio: return LFM3Audio::requiredModels(variant);
    case Repo::lfm3AudioCoreAI:
      if (variant == "recognition") return LFM3Audio::coreAIBundleFiles(LFM3Audio::coreAILanguageModel);
      return LFM3Audio::coreAIRequiredModels();
    case Repo::campPlus: return CampPlus::requiredModels();
    case Repo::fsmnVad: return FsmnVad::requiredModels();
    case Repo::paraformerLargeZh: return ParaformerZh::requiredModels();
    case Repo::parakeetJa: return TDTJa::requiredModels();
    case Repo::parakeetEou160:
    case Repo::parakeetEou320:
    case Repo::parakeetEou1280: return ParakeetEOU::requiredModels();
    case Repo::nemotronStreaming2240:
    case Repo::nemotronStreaming1120:
    case Repo::nemotronStreaming560: {
      // Declared with auto so that it is a copy. With a reference, the erase below would be aimed
      // at the static set shared by all callers.
      auto set = NemotronStreaming::requiredModels();
      if (variant == "without-encoder") set.erase(S(NemotronStreaming::encoderInt8File));
      return set;
    }
    case Repo::parakeetUnified: return ParakeetUnified::requiredModels(variant);
    case Repo::nemotronUnified: return NemotronUnified::requiredModels(variant);
    case Repo::nemotronMultilingual:
      return {"preprocessor.mlmodelc",  "encoder.mlmodelc",
              "decoder.mlmodelc",       "joint.mlmodelc",
              "decoder_joint.mlmodelc", "decoder_joint_noencproj.mlmodelc",
              "joint_noencproj_batched.mlmodelc"};
    case Repo::diarizer:
      return variant == "offline" ? OfflineDiarizer::requiredModels() : Diarizer::requiredModels();
    case Repo::kokoro: return G2P::requiredModels();
    case Repo::kokoroAne: return KokoroAne::requiredModels();
    case Repo::kokoroAneZh: return KokoroAne::requiredModelsZh();
    case Repo::kokoroAneJa: return KokoroAne::requiredModelsJa();
    // Here the variant is itself the file name, for example "v3/fp16/Sortformer_v2.1.mlmodelc",
    // and is returned unchecked as the only entry.
    case Repo::sortformer: return variant ? NameSet{*variant} : Sortformer::requiredModels();
    case Repo::nemotron3Diarization: return variant ? NameSet{*variant} : Nemotron3::requiredAssets();
    case Repo::lseendAmi:
    case Repo::lseendCallHome:
    case Repo::lseendDihard2:
    // Unlike the Sortformer case, the variant comes without its extension:
    // "300ms/ls_eend_ami_300ms" becomes "300ms/ls_eend_ami_300ms.mlmodelc".
    case Repo::lseendDihard3: return variant ? NameSet{*variant + ".mlmodelc"} : LSEEND::requiredModels();
    case Repo::pocketTts: return PocketTTS::requiredModels();
    case Repo::multilingualG2p: return MultilingualG2P::requiredModels();
    case Repo::parakeetTdtCtc110m: return ASR::requiredModelsFused();
    case Repo::cohereTranscribeCoreml:
      if (variant == "v2") return CohereTranscribe::requiredModelsV2();
      if (variant == "v1") return CohereTranscribe::requiredModelsLegacy();
      return CohereTranscribe::requiredModels();
    case Repo::canary1bV2: {
      // int4 is kept for a missing or unknown variant; only the two exact strings below change it.
      CanaryPrecision precision = CanaryPrecision::int4;
      if (variant == "fp16") precision = CanaryPrecision::fp16;
      if (variant == "int8") precision = CanaryPrecision::int8;
      return Canary::requiredModels(precision);
    }
    case Repo::styletts2:
      if (variant == "all") return StyleTTS2::allModels();
      // The size variants return just the two extra models of that size, while "all" includes the
      // base set.
      if (variant == "t64") return StyleTTS2::bucketModels(64);
      if (variant == "t128") return StyleTTS2::bucketModels(128);
      if (variant == "t256") return StyleTTS2::bucketModels(256);
      return StyleTTS2::requiredModels();
    case Repo::supertonic3: return Supertonic3::requiredFiles(variant);
    case Repo::neuTts: return NeuTts::requiredModels();
    case Repo::luxtts: return LuxTts::requiredFiles(variant);
    case Repo::inflectMicro:
    case Repo::inflectNano: return Inflect::requiredModels();
    case Repo::paradeeInt8:
    case Repo::paradeeFp32:
    case Repo::paradeeV12Int8:
    case Repo::paradeeV12Fp32:
    case Repo::paradeeV13Int8:
    case Repo::paradeeV13Fp32: return Paradee::requiredModels();
    case Repo::paradeeV13G2P: return Paradee::g2pRequiredModels();
    case Repo::chatterbox: return Chatterbox::requiredModels();
    case Repo::chatterboxNano:
      return variant == "extended" ? ChatterboxNano::requiredModels(ChatterboxNanoOutputCapacity::extended)
                                   : ChatterboxNano::requiredModels();
  }
  // A repository value without a case ends here with an empty set, which a caller cannot tell from
  // one that requires nothing.
  return {};
}

}  // namespace sonwick::ModelNames
