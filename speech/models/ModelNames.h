/*
 * Gives each model family a namespace of compile-time file names and functions that return the
 * names the family needs. A caller picks the namespace, asks for the required set, optionally for
 * one precision or variant, and compares whole strings against paths below the cache folder.
 * Functions that return a const reference expose a set the caller can read but not change, while
 * those returning by value build their answer from an argument. Short identifiers such as encoder
 * recur with different values, so use them qualified by their namespace.
 */
#pragma once
// File names of every model family, relative to the family's repository cache folder, and the
// sets of names that must be present before a family can load.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "speech/models/ModelFamilyOptions.h"
#include "speech/models/Repo.h"

namespace sonwick::ModelNames {

using NameSet = std::set<std::string>;

// The required names of a repository and an optional variant.
NameSet getRequiredModelNames(Repo repo, const std::optional<std::string>& variant);

namespace ASR {
// The first constant is the bare name and the second adds the extension: "Preprocessor" becomes
// "Preprocessor.mlmodelc". NameSet holds std::string, and a string_view does not convert to that
// implicitly, so inserting one takes an explicit std::string(...).
inline constexpr std::string_view preprocessor = "Preprocessor", preprocessorFile = "Preprocessor.mlmodelc";
inline constexpr std::string_view encoder = "Encoder", encoderFile = "Encoder.mlmodelc";
// These alternatives to encoderFile exist as file names alone, with no bare-name partner. The
// version is set off by an underscore and the precision is not, so neither name can be derived
// from the other's pattern.
inline constexpr std::string_view encoderV2File = "Encoder_v2.mlmodelc", encoderInt4File = "EncoderInt4.mlmodelc";
inline constexpr std::string_view decoder = "Decoder", decoderFile = "Decoder.mlmodelc";
inline constexpr std::string_view joint = "JointDecision", jointFile = "JointDecision.mlmodelc";
// Here v3 follows the name without an underscore, unlike Encoder_v2 above. Use the constant rather
// than assembling the name from a base and a version.
inline constexpr std::string_view jointV3File = "JointDecisionv3.mlmodelc";
inline constexpr std::string_view ctcHead = "CtcHead", ctcHeadFile = "CtcHead.mlmodelc";
inline constexpr std::string_view vocabularyFile = "parakeet_vocab.json";
const NameSet& requiredModels();
const NameSet& requiredModelsFused();
// Returned by value because the set depends on the precision. Keep it in a local before taking
// iterators: calling begin() and end() on two separate calls would give iterators into two
// different temporaries.
NameSet requiredModelsV3(ParakeetEncoderPrecision precision);
// Returns an owned string chosen by repository. Assigning the result to a string_view leaves the
// view dangling once the statement ends, so store it as std::string.
std::string vocabulary(Repo repo);
}  // namespace ASR

namespace CTC {
// The Path suffix in this namespace marks the same kind of value as File elsewhere: the name with
// its extension.
inline constexpr std::string_view melSpectrogram = "MelSpectrogram", melSpectrogramPath = "MelSpectrogram.mlmodelc";
inline constexpr std::string_view audioEncoder = "AudioEncoder", audioEncoderPath = "AudioEncoder.mlmodelc";
inline constexpr std::string_view vocabularyPath = "vocab.json";
const NameSet& requiredModels();
const NameSet& requiredFiles();
}  // namespace CTC

namespace TDTJa {
inline constexpr std::string_view preprocessor = "Preprocessor", preprocessorFile = "Preprocessor.mlmodelc";
inline constexpr std::string_view encoder = "Encoder", encoderFile = "Encoder.mlmodelc";
// The version sits in the value and not in the identifier: decoder is "Decoderv2" here but
// "Decoder" in ASR. Code shared between the two families has to take the constant as input instead
// of a fixed literal.
inline constexpr std::string_view decoder = "Decoderv2", decoderFile = "Decoderv2.mlmodelc";
inline constexpr std::string_view joint = "Jointerv2", jointFile = "Jointerv2.mlmodelc";
inline constexpr std::string_view vocabularyFile = "vocab.json";
const NameSet& requiredModels();
}  // namespace TDTJa

namespace Canary {
inline constexpr std::string_view preprocessor = "Preprocessor", preprocessorFile = "Preprocessor.mlmodelc";
inline constexpr std::string_view projection = "Projection", projectionFile = "Projection.mlmodelc";
// Unlike preprocessor and projection, the encoder and decoder names come without a File partner.
// Used directly as a path, "EncoderInt4" would lack the .mlmodelc ending.
inline constexpr std::string_view encoder = "Encoder", encoderInt4 = "EncoderInt4", encoderInt8 = "EncoderInt8";
inline constexpr std::string_view decoder = "Decoder", decoderInt4 = "DecoderInt4", decoderInt8 = "DecoderInt8";
inline constexpr std::string_view vocabularyFile = "vocab.json";
NameSet requiredModels(CanaryPrecision precision);
}  // namespace Canary

namespace CohereTranscribe {
inline constexpr std::string_view encoder = "cohere_encoder", encoderCompiledFile = "cohere_encoder.mlmodelc";
inline constexpr std::string_view decoderCacheExternal = "cohere_decoder_cache_external",
                                  decoderCacheExternalCompiledFile = "cohere_decoder_cache_external.mlmodelc";
// The first decoder's bare name is a prefix of this one and of the v3 one. A test by prefix or
// substring would take "cohere_decoder_cache_external_v2" for the first decoder, so compare whole
// names.
inline constexpr std::string_view decoderCacheExternalV2 = "cohere_decoder_cache_external_v2",
                                  decoderCacheExternalV2CompiledFile = "cohere_decoder_cache_external_v2.mlmodelc";
inline constexpr std::string_view decoderCacheExternalV3 = "cohere_decoder_cache_external_v3",
                                  decoderCacheExternalV3CompiledFile = "cohere_decoder_cache_external_v3.mlmodelc";
inline constexpr std::string_view vocab = "vocab.json";
const NameSet& requiredModels();
const NameSet& requiredModelsV2();
const NameSet& requiredModelsLegacy();
}  // namespace CohereTranscribe

namespace NemotronTranscribeLite {
// The file constant is more than the bare name plus an extension, as it also carries the coreml/
// folder. Appending .mlmodelc to "lite_encoder_w48" gives a path outside that folder, and
// comparing only the last path component would never match this value.
inline constexpr std::string_view encoder = "lite_encoder_w48", encoderFile = "coreml/lite_encoder_w48.mlmodelc";
inline constexpr std::string_view ctcHead = "lite_ctc_head_w48", ctcHeadFile = "coreml/lite_ctc_head_w48.mlmodelc";
inline constexpr std::string_view vocabularyFile = "assets/vocab.json";
inline constexpr std::string_view melWindowFile = "assets/mel_window.bin";
inline constexpr std::string_view melFilterbankFile = "assets/mel_filterbank.bin";
const NameSet& requiredModels();
}  // namespace NemotronTranscribeLite

namespace ParaformerZh {
inline constexpr std::string_view preprocessor = "ParaformerPreprocessor", preprocessorFile = "ParaformerPreprocessor.mlmodelc";
inline constexpr std::string_view encoder = "ParaformerEncoder", encoderFile = "ParaformerEncoder.mlmodelc";
inline constexpr std::string_view encoderInt8 = "ParaformerEncoder_int8", encoderInt8File = "ParaformerEncoder_int8.mlmodelc";
inline constexpr std::string_view cifAlphas = "ParaformerCifAlphas", cifAlphasFile = "ParaformerCifAlphas.mlmodelc";
inline constexpr std::string_view decoder = "ParaformerDecoder", decoderFile = "ParaformerDecoder.mlmodelc";
inline constexpr std::string_view decoderInt8 = "ParaformerDecoder_int8", decoderInt8File = "ParaformerDecoder_int8.mlmodelc";
inline constexpr std::string_view vocabularyFile = "vocab.json";
const NameSet& requiredModels();
}  // namespace ParaformerZh

namespace SenseVoice {
inline constexpr std::string_view preprocessor = "SenseVoicePreprocessor", preprocessorFile = "SenseVoicePreprocessor.mlmodelc";
// The name without a precision mark stands beside the _int8 and _fp32 names and is a distinct
// file. It is also a prefix of both, so match it whole.
inline constexpr std::string_view encoder = "SenseVoiceSmall", encoderFile = "SenseVoiceSmall.mlmodelc";
inline constexpr std::string_view encoderInt8 = "SenseVoiceSmall_int8", encoderInt8File = "SenseVoiceSmall_int8.mlmodelc";
inline constexpr std::string_view encoderFp32 = "SenseVoiceSmall_fp32", encoderFp32File = "SenseVoiceSmall_fp32.mlmodelc";
inline constexpr std::string_view vocabularyFile = "vocab.json";
const NameSet& requiredModels();
// This overload is chosen as soon as an argument is given, even std::nullopt; a call with no
// argument takes the one above. The precision is text, so the compiler cannot catch a misspelled
// value as it would with an enum.
NameSet requiredModels(const std::optional<std::string>& precision);
}  // namespace SenseVoice

namespace ZivS1Forms {
inline constexpr std::string_view model = "ziv_s1_forms_fp16_options32", modelFile = "ziv_s1_forms_fp16_options32.mlmodelc";
const NameSet& requiredModels();
}  // namespace ZivS1Forms

namespace ParakeetEOU {
inline constexpr std::string_view encoder = "streaming_encoder", encoderFile = "streaming_encoder.mlmodelc";
// Lower case matters: NameSet compares byte by byte, so "decoder.mlmodelc" and the
// "Decoder.mlmodelc" of ASR are different entries, even on a file system that ignores case.
inline constexpr std::string_view decoder = "decoder", decoderFile = "decoder.mlmodelc";
inline constexpr std::string_view joint = "joint_decision", jointFile = "joint_decision.mlmodelc";
inline constexpr std::string_view vocab = "vocab.json";
const NameSet& requiredModels();
}  // namespace ParakeetEOU

namespace NemotronStreaming {
inline constexpr std::string_view preprocessor = "preprocessor", preprocessorFile = "preprocessor.mlmodelc";
inline constexpr std::string_view encoder = "encoder", encoderFile = "encoder.mlmodelc";
// The int8 encoders lie in an encoder/ folder, whereas encoderFile lies directly in the cache
// folder. The word "encoder" is therefore both a bare model name and a folder name, and the two
// uses must not be mixed when paths are joined.
inline constexpr std::string_view encoderInt8File = "encoder/encoder_int8.mlmodelc";
inline constexpr std::string_view encoderV2File = "encoder/encoder_int8_v2.mlmodelc";
inline constexpr std::string_view decoder = "decoder", decoderFile = "decoder.mlmodelc";
inline constexpr std::string_view joint = "joint", jointFile = "joint.mlmodelc";
inline constexpr std::string_view decoderJointFile = "decoder_joint.mlmodelc";
// These hold complete file names although the identifiers lack the File suffix, so no extension
// may be added.
inline constexpr std::string_view tokenizer = "tokenizer.json", metadata = "metadata.json";
const NameSet& requiredModels();
}  // namespace NemotronStreaming

namespace NemotronMultilingualStreaming {
// An .mlpackage is the source form of a Core ML model and an .mlmodelc the compiled form. Core ML
// loads the compiled form, so a package has to be compiled before it can be opened as a model.
inline constexpr std::string_view preprocessor = "preprocessor", preprocessorFile = "preprocessor.mlmodelc",
                                  preprocessorPackage = "preprocessor.mlpackage";
inline constexpr std::string_view encoder = "encoder", encoderFile = "encoder.mlmodelc", encoderPackage = "encoder.mlpackage";
// Lies directly in the cache folder, while the NemotronStreaming constant of the same name points
// into encoder/. Swapping the namespaces compiles but yields a different path.
inline constexpr std::string_view encoderV2File = "encoder_v2.mlmodelc";
inline constexpr std::string_view decoder = "decoder", decoderFile = "decoder.mlmodelc", decoderPackage = "decoder.mlpackage";
inline constexpr std::string_view joint = "joint", jointFile = "joint.mlmodelc", jointPackage = "joint.mlpackage";
inline constexpr std::string_view tokenizer = "tokenizer.json", metadata = "metadata.json";
// Membership in this set is exact: a number that falls between two members, or merely close to
// one, is not found.
const std::set<int>& encoderV2ChunkMs();
}  // namespace NemotronMultilingualStreaming

namespace ParakeetUnified {
// Int8 names end in _int8, while the fp16 names carry no precision mark:
// "parakeet_unified_encoder.mlmodelc" is the fp16 offline encoder and
// "parakeet_unified_encoder_int8.mlmodelc" its int8 counterpart. A missing mark therefore still
// means a definite precision.
inline constexpr std::string_view streamingEncoderInt8File = "parakeet_unified_encoder_streaming_70_13_13_int8.mlmodelc";
inline constexpr std::string_view streamingEncoderFp16File = "parakeet_unified_encoder_streaming_70_13_13.mlmodelc";
inline constexpr std::string_view offlineEncoderInt8File = "parakeet_unified_encoder_int8.mlmodelc";
inline constexpr std::string_view offlineEncoderFp16File = "parakeet_unified_encoder.mlmodelc";
inline constexpr std::string_view decoderFile = "parakeet_unified_decoder.mlmodelc";
inline constexpr std::string_view jointDecisionFile = "parakeet_unified_joint_decision_single_step.mlmodelc";
inline constexpr std::string_view vocab = "vocab.json", metadata = "metadata.json";
// The suffix is taken as a view and the result is an owned string, so a temporary passed as
// contextSuffix need only live until the call's full expression ends.
std::string streamingEncoderFile(UnifiedEncoderPrecision precision, std::string_view contextSuffix);
std::string offlineEncoderFile(UnifiedEncoderPrecision precision);
NameSet requiredModels(const std::optional<std::string>& variant);
}  // namespace ParakeetUnified

namespace NemotronUnified {
// Has the same name and parameter type as the ParakeetUnified function, so a call qualified with
// the wrong namespace still compiles.
std::string offlineEncoderFile(UnifiedEncoderPrecision precision);
NameSet requiredModels(const std::optional<std::string>& variant);
}  // namespace NemotronUnified

namespace LFM3Audio {
// The model names in this namespace have no extension. They go through compiledModelFile or
// coreAIBundleFile to become file names, whereas the assets/ constants are already complete
// relative paths.
inline constexpr std::string_view backboneStageA = "LFM3-A-C4160-int8b32", backboneStageB = "LFM3-B-C4160-int8b32";
inline constexpr std::string_view head = "LFM3-Head-int8b32";
inline constexpr std::string_view encoder = "AudioEncoder-fp16";
inline constexpr std::string_view depthDecoder = "DepthDecoder-fp16";
inline constexpr std::string_view codec = "CodecDecoder-fp16";
inline constexpr std::string_view packConfigFile = "assets/config.json";
inline constexpr std::string_view tokenizerFile = "assets/tokenizer.json";
inline constexpr std::string_view embeddingFile = "assets/embed_tokens.f16.bin";
inline constexpr std::string_view codebookFile = "assets/codebook_embedding.f16.bin";
inline constexpr std::string_view depthTablesFile = "assets/depth_tables.f16.bin";
// The name marks f32 where the three binary files above mark f16. A 32-bit float takes four bytes
// and a 16-bit float two, so the element count derived from a file's size differs by a factor of
// two between the kinds.
inline constexpr std::string_view codecHeadFile = "assets/codec_head.f32.bin";
inline constexpr std::string_view coreAILanguageModel = "LFM3-Audio-u8b32-f16L20-23";
inline constexpr std::string_view coreAIDepthDecoder = "DepthDecoder-fp16-gpu";
// A vector keeps the sequence it was built with, while a NameSet iterates in byte order. Copying
// the stages into a NameSet would replace their sequence with alphabetical order.
const std::vector<std::string>& backboneStages();
std::string compiledModelFile(std::string_view name);
std::string coreAIBundleFile(std::string_view name);
// Differs from the function above by one letter: that one gives a single string for a name, this
// one a set of names for it. The types are unrelated, so a mix-up normally shows at compile time.
NameSet coreAIBundleFiles(std::string_view name);
const NameSet& languageModels();
const NameSet& sharedRecognitionModels();
const NameSet& recognitionModels();
const NameSet& speechCodecModels();
const NameSet& speechModels();
const NameSet& requiredModels();
// Passing std::nullopt selects this overload and returns a fresh set, while an empty argument list
// returns a reference to the fixed one. The coreAIRequiredModels pair below is split in the same
// way.
NameSet requiredModels(const std::optional<std::string>& variant);
const NameSet& coreAIRequiredModels();
NameSet coreAIRequiredModels(const std::optional<std::string>& variant);
}  // namespace LFM3Audio

// Diarization, voice activity, speaker embedding and enhancement.

namespace Diarizer {
inline constexpr std::string_view segmentation = "pyannote_segmentation", segmentationFile = "pyannote_segmentation.mlmodelc";
inline constexpr std::string_view embedding = "wespeaker_v2", embeddingFile = "wespeaker_v2.mlmodelc";
const NameSet& requiredModels();
}  // namespace Diarizer

namespace OfflineDiarizer {
// The File and Path constants hold equal text here, as they do for the other models of this
// namespace. They are separate literals, so renaming a model means changing both.
inline constexpr std::string_view segmentation = "Segmentation", segmentationFile = "Segmentation.mlmodelc",
                                  segmentationPath = "Segmentation.mlmodelc";
inline constexpr std::string_view fbank = "FBank", fbankFile = "FBank.mlmodelc", fbankPath = "FBank.mlmodelc";
inline constexpr std::string_view embedding = "Embedding", embeddingFile = "Embedding.mlmodelc",
                                  embeddingPath = "Embedding.mlmodelc";
inline constexpr std::string_view pldaRho = "PldaRho", pldaRhoFile = "PldaRho.mlmodelc", pldaRhoPath = "PldaRho.mlmodelc";
inline constexpr std::string_view pldaParameters = "plda-parameters.json";
const NameSet& requiredModels();
}  // namespace OfflineDiarizer

namespace Nemotron3 {
inline constexpr std::string_view silenceEmbeddingFile = "learnable_sil_emb.bin";
inline constexpr std::string_view preEncodeProjectionFile = "pre_encode_proj_t.bin";
// This is a version label and not a file name, so it does not belong in a set of required files.
inline constexpr std::string_view weightsVersion = "ga-2026-09-23";
// The leading dot makes this a hidden file on Unix-like systems. Directory listings that skip
// hidden entries will not report it, so look it up by name.
inline constexpr std::string_view weightsVersionFile = ".sonwick-nemotron3-weights";
const NameSet& requiredAssets();
}  // namespace Nemotron3

namespace VAD {
// The bare name contains dots. Calling std::filesystem::path::stem() on sileroVadFile gives this
// name back, but calling it on the bare name treats ".1" as an extension and leaves
// "silero-vad-unified-256ms-v6.2".
inline constexpr std::string_view sileroVad = "silero-vad-unified-256ms-v6.2.1",
                                  sileroVadFile = "silero-vad-unified-256ms-v6.2.1.mlmodelc";
const NameSet& requiredModels();
}  // namespace VAD

namespace FsmnVad {
inline constexpr std::string_view preprocessor = "FsmnVadPreprocessor", preprocessorFile = "FsmnVadPreprocessor.mlmodelc";
inline constexpr std::string_view scorer = "FsmnVad", scorerFile = "FsmnVad.mlmodelc";
const NameSet& requiredModels();
}  // namespace FsmnVad

namespace CampPlus {
// The literals are spelled CamPlus while the namespace is CampPlus. Files are looked up by the
// literal, so do not align the two spellings on one side alone.
inline constexpr std::string_view preprocessor = "CamPlusPreprocessor_v2", preprocessorFile = "CamPlusPreprocessor_v2.mlmodelc";
inline constexpr std::string_view model = "CamPlusPlus_v2", modelFile = "CamPlusPlus_v2.mlmodelc";
const NameSet& requiredModels();
}  // namespace CampPlus

namespace Sortformer {
enum class ModelPrecision { fp16, palettized };
// The enumerators count from 0, so a value-initialised Variant is fastV2 and not defaultVariant,
// which is fastV2_1. Inserting one in the middle renumbers those after it, which matters wherever
// the integer is stored.
enum class Variant { fastV2, fastV2_1, balancedV2, balancedV2_1, highContextV2, highContextV2_1, efficientV2_1 };

// The fields of a Sortformer configuration that file names and compatibility depend on.
struct Configuration {
  // Empty unless the caller sets it: a default-constructed Configuration names no variant, and
  // defaultVariant is not filled in here.
  std::optional<Variant> modelVariant;
  ModelPrecision precision = ModelPrecision::fp16;
  int subsamplingFactor = 8;
  // With the defaults, the chunk and its two contexts add up to 6 + 1 + 7 = 14. These neighbouring
  // fields are plain ints, so positional braces that swap two of them still compile; assign them
  // by name.
  int chunkLen = 6;
  int chunkLeftContext = 1;
  int chunkRightContext = 7;
  int fifoLen = 40;
  int spkcacheLen = 188;
};

// Text may match neither precision, hence the optional. Check it before dereferencing, as reading
// an empty optional with * is undefined. rawValue goes the other way and starts from an enum, so
// it needs no such result.
std::optional<ModelPrecision> precisionFromRawValue(std::string_view raw);
std::string rawValue(ModelPrecision precision);
std::string subdirectory(ModelPrecision precision);
std::string name(Variant variant);
std::string fileName(Variant variant, ModelPrecision precision);
// Leaving out the precision means fp16, a default that fileName does not offer. This overload
// returns a plain string; the one that takes a Configuration returns an optional, so its callers
// must handle the case of no bundle.
std::string bundle(Variant variant, ModelPrecision precision = ModelPrecision::fp16);
std::optional<std::string> bundle(const Configuration& configuration);
std::string offlineBundle(ModelPrecision precision);
// Whether `configuration` runs with the same total context, FIFO and cache as `preset`.
bool isCompatible(const Configuration& preset, const Configuration& configuration);
inline constexpr std::string_view modelsSubdirectory = "v3/fp16";
inline constexpr Variant defaultVariant = Variant::fastV2_1;
// Repeats by hand what modelsSubdirectory supplies: "v3/fp16", then "/", then
// "Sortformer_v2.1.mlmodelc". Nothing ties the literal to defaultVariant or to the subdirectory,
// so a change to one of them must be carried over to the others.
inline constexpr std::string_view defaultBundle = "v3/fp16/Sortformer_v2.1.mlmodelc";
// Has neither folder nor extension. The dot belongs to the version, so stripping an extension from
// this name would cut it to "SortformerOffline_v2".
inline constexpr std::string_view offlineModelName = "SortformerOffline_v2.1";
// C++ does not list enumerators by itself, so a new Variant does not appear here until it is added
// to this list too.
const std::vector<Variant>& allVariants();
const NameSet& requiredModels();
}  // namespace Sortformer

namespace LSEEND {
enum class Variant { ami, callhome, dihard2, dihard3 };
// Counting starts at 1, so the integer times 100 is the step in milliseconds: step300ms is 3,
// giving 300. A value-initialised StepSize is 0, which is no enumerator.
enum class StepSize { step100ms = 1, step200ms, step300ms, step400ms, step500ms };
// The enumerators cover 1 to 5, so 0 matches none of them, nor does 100 if a caller passes
// milliseconds by mistake. Test the optional before use.
std::optional<StepSize> stepFromRawValue(int raw);
// The two overloads are told apart by enum type. Scoped enums do not convert from int, so
// description(1) does not compile and a raw number must first become a StepSize.
std::string description(Variant variant);  // "ls_eend_ami"
std::string description(StepSize step);    // "100ms"
// Depends on the variant alone, while name, fileName and bundle also take the step. Changing the
// step size therefore stays within the same repository.
Repo repo(Variant variant);
std::string name(Variant variant, StepSize step);
std::string fileName(Variant variant, StepSize step);
// Returns a list of strings where Sortformer::bundle returns one path. Handle the whole list, not
// just its first element.
std::vector<std::string> bundle(Variant variant, StepSize step);
// The default is the last enumerator, not the zero one: Variant{} would give ami. Name this
// constant instead of relying on value-initialisation.
inline constexpr Variant defaultVariant = Variant::dihard3;
inline constexpr StepSize defaultStep = StepSize::step100ms;
const std::vector<std::string>& defaultBundle();
const NameSet& requiredModels();
}  // namespace LSEEND

namespace LocalVQE {
// Both enums go into one string key, so two configurations that differ in variant or chunk should
// not be looked up by the variant alone.
std::string variantKey(LocalVqeVariant variant, LocalVqeChunk chunk);
std::string modelFile(LocalVqeVariant variant, LocalVqeChunk chunk);
const NameSet& allModels();
NameSet requiredModels(const std::optional<std::string>& variant);
}  // namespace LocalVQE

// Speech synthesis and grapheme-to-phoneme models.

namespace PocketTTS {
inline constexpr std::string_view condStep = "cond_step", condStepFile = "cond_step.mlmodelc";
inline constexpr std::string_view condPrefill = "cond_prefill", condPrefillFile = "cond_prefill.mlmodelc";
inline constexpr std::string_view condPrefillAne = "cond_prefill_ane", condPrefillAneFile = "cond_prefill_ane.mlmodelc";
// The precision shows in the identifier Fp16File but not in the literal, so it cannot be read back
// from the file name. flowlmStepFile(precision) makes the choice for callers that hold the enum.
inline constexpr std::string_view flowlmStep = "flowlm_step", flowlmStepFp16File = "flowlm_step.mlmodelc";
inline constexpr std::string_view flowlmStepV2 = "flowlm_stepv2", flowlmStepV2File = "flowlm_stepv2.mlmodelc";
inline constexpr std::string_view flowlmStepAne = "flowlm_step_ane", flowlmStepAneFile = "flowlm_step_ane.mlmodelc";
inline constexpr std::string_view flowDecoder = "flow_decoder", flowDecoderFile = "flow_decoder.mlmodelc";
inline constexpr std::string_view flowDecoderFused = "flow_decoder_fused", flowDecoderFusedFile = "flow_decoder_fused.mlmodelc";
inline constexpr std::string_view pocketState = "pocket_state", pocketStateFile = "pocket_state.mlmodelc";
inline constexpr std::string_view mimiDecoder = "mimi_decoder", mimiDecoderFile = "mimi_decoder.mlmodelc";
// The unversioned identifier holds the v2 name. It does not follow the newest encoder, which has
// its own constant below.
inline constexpr std::string_view mimiEncoder = "mimi_encoderv2", mimiEncoderFile = "mimi_encoderv2.mlmodelc";
inline constexpr std::string_view mimiEncoderV3 = "mimi_encoderv3", mimiEncoderV3File = "mimi_encoderv3.mlmodelc";
// A folder name without a trailing slash; joining a file name to it needs a separator.
inline constexpr std::string_view constantsBinDir = "constants_bin";
inline constexpr std::string_view speakerProjWeightFile = "speaker_proj_weight.bin";
inline constexpr std::string_view encoderRecoverPinvFile = "encoder_recover_pinv.bin";
namespace StateFunction {
// These are function names, not files, and have no place in a NameSet. The literal can differ from
// the identifier, as generateDecode is "generate_decode", so pass the constant's value.
inline constexpr std::string_view writeState = "write_state", prefill = "prefill", generate = "generate",
                                  decode = "decode", generateDecode = "generate_decode";
}
std::string flowlmStepFile(PocketTtsPrecision precision);
const NameSet& requiredModels();
// Giving a precision without a placement means gpu. The precision itself has no default, which
// keeps the call without arguments unambiguous: it takes the overload above.
NameSet requiredModels(PocketTtsPrecision precision, PocketTtsModelPlacement placement = PocketTtsModelPlacement::gpu);
}  // namespace PocketTTS

namespace StyleTTS2 {
inline constexpr std::string_view textEncoder = "text_encoder_fp16", textEncoderFile = "text_encoder_fp16.mlmodelc";
inline constexpr std::string_view bert = "bert_fp16", bertFile = "bert_fp16.mlmodelc";
inline constexpr std::string_view bertT64File = "bert_fp16_t64.mlmodelc", bertT128File = "bert_fp16_t128.mlmodelc",
                                  bertT256File = "bert_fp16_t256.mlmodelc";
inline constexpr std::string_view refEncoder = "ref_encoder_fp16", refEncoderFile = "ref_encoder_fp16.mlmodelc";
inline constexpr std::string_view fusedDiffusionSampler = "fused_diffusion_sampler_fp16",
                                  fusedDiffusionSamplerFile = "fused_diffusion_sampler_fp16.mlmodelc";
// Sizes 64, 128 and 256 match the three sized bert files above. For size 128 the matching names
// are "bert_fp16_t128.mlmodelc" and "fused_diffusion_sampler_fp16_t128.mlmodelc".
inline constexpr std::string_view fusedDiffusionSamplerT64File = "fused_diffusion_sampler_fp16_t64.mlmodelc",
                                  fusedDiffusionSamplerT128File = "fused_diffusion_sampler_fp16_t128.mlmodelc",
                                  fusedDiffusionSamplerT256File = "fused_diffusion_sampler_fp16_t256.mlmodelc";
inline constexpr std::string_view durationPredictor = "duration_predictor_fp16",
                                  durationPredictorFile = "duration_predictor_fp16.mlmodelc";
// The one bare name in this namespace without _fp16, so a rule that appends that mark to a base
// name would miss this model.
inline constexpr std::string_view fusedF0nHarSource = "fused_f0n_har_source", fusedF0nHarSourceFile = "fused_f0n_har_source.mlmodelc";
inline constexpr std::string_view decoderPre = "decoder_pre_fp16", decoderPreFile = "decoder_pre_fp16.mlmodelc";
inline constexpr std::string_view decoderUpsample = "decoder_upsample_fp16", decoderUpsampleFile = "decoder_upsample_fp16.mlmodelc";
const NameSet& requiredModels();
const NameSet& allModels();
// Takes a plain int, so the type does not confine it to the sizes 64, 128 and 256 for which the
// names above exist.
NameSet bucketModels(int t);
}  // namespace StyleTTS2

namespace Supertonic3 {
inline constexpr std::string_view textEncoder = "TextEncoder_v2", textEncoderFile = "TextEncoder_v2.mlmodelc";
inline constexpr std::string_view durationPredictor = "DurationPredictor_v2", durationPredictorFile = "DurationPredictor_v2.mlmodelc";
inline constexpr std::string_view vectorEstimator = "VectorEstimator_v2", vectorEstimatorBaseFile = "VectorEstimator_v2.mlmodelc";
// Carries no _v2, unlike the other three models here; a version suffix cannot be applied across
// the whole family.
inline constexpr std::string_view vocoder = "Vocoder", vocoderFile = "Vocoder.mlmodelc";
inline constexpr std::string_view configFile = "tts.json", unicodeIndexerFile = "unicode_indexer.json";
inline constexpr std::string_view variantsSubdir = "VectorEstimatorVariants";
const std::vector<int>& aneBuckets();
const NameSet& requiredModels();
// To combine this with another set, copy it first and insert into the copy, since the reference is
// const. Names present in both are harmless, as std::set keeps one of each.
const NameSet& sharedModelFiles();
const NameSet& companionFiles();
const NameSet& requiredFiles();
// The options are independent, which gives four cases: neither, suffix only, bucket only, or both.
// A bucket of 0 counts as present; only std::nullopt means that there is none.
std::string vectorEstimatorName(const std::optional<std::string>& precisionSuffix, std::optional<int> bucket);
std::string vectorEstimatorFile(const std::optional<std::string>& precisionSuffix, std::optional<int> bucket);
NameSet requiredFiles(const std::optional<std::string>& veVariant);
}  // namespace Supertonic3

namespace Inflect {
inline constexpr std::string_view encoderFile = "encoder.mlmodelc";
const std::vector<int>& frameBuckets();
// Accepts an arbitrary int, so the signature does not tie the count to the entries of
// frameBuckets().
std::string synthesizerFile(int frames);
const NameSet& requiredModels();
}  // namespace Inflect

namespace Paradee {
inline constexpr std::string_view textFile = "ParadeeText.mlmodelc", acousticFile = "ParadeeAcoustic.mlmodelc",
                                  vocabFile = "vocab.json";
inline constexpr std::string_view g2pFile = "ParadeeG2P.mlmodelc", g2pDataFile = "paradee_g2p.json";
const NameSet& requiredModels();
const NameSet& g2pRequiredModels();
}  // namespace Paradee

namespace LuxTts {
inline constexpr std::string_view gpuVariant = "gpu", aneVariant = "ane";
inline constexpr std::string_view tokensFile = "tokens.txt", configFile = "config.json";
inline constexpr std::string_view vocoder282File = "vocoder/Vocoder282.mlmodelc", vocoder555File = "vocoder/Vocoder555.mlmodelc";
// The result depends on the environment, so it is not a constant. Take it once and pass the same
// string to textEncoderFile and fmDecoderFile, so that both names belong to one variant.
std::string defaultVariant();  // from SONWICK_LUXTTS_VARIANT, else "gpu"
std::string textEncoderFile(std::string_view variant);
std::string fmDecoderFile(std::string_view variant);
NameSet requiredFiles(const std::optional<std::string>& variant);
}  // namespace LuxTts

namespace MultilingualG2P {
// This name contains the whole of "G2PEncoder" from the G2P namespace, so a substring or suffix
// test would confuse the two models.
inline constexpr std::string_view encoder = "MultilingualG2PEncoder", encoderFile = "MultilingualG2PEncoder.mlmodelc";
inline constexpr std::string_view decoder = "MultilingualG2PDecoder", decoderFile = "MultilingualG2PDecoder.mlmodelc";
const NameSet& requiredModels();
}  // namespace MultilingualG2P

namespace G2P {
inline constexpr std::string_view encoder = "G2PEncoder", encoderFile = "G2PEncoder.mlmodelc";
inline constexpr std::string_view decoder = "G2PDecoder", decoderFile = "G2PDecoder.mlmodelc";
// The bare name pairs with a .json file, so appending .mlmodelc to bare names does not work for
// this entry.
inline constexpr std::string_view vocabulary = "g2p_vocab", vocabularyFile = "g2p_vocab.json";
const NameSet& requiredModels();
}  // namespace G2P

namespace KokoroAne {
// In this namespace the short identifiers already include the extension, while elsewhere a name
// such as encoder is usually bare. Adding .mlmodelc again would produce a wrong path.
inline constexpr std::string_view albert = "KokoroAlbert.mlmodelc", postAlbert = "KokoroPostAlbert.mlmodelc",
                                  alignment = "KokoroAlignment.mlmodelc";
inline constexpr std::string_view prosody = "KokoroProsody_v2.mlmodelc", noise = "KokoroNoise_v2.mlmodelc";
// The float32 vocoder is told apart in the file name only by _v2, so use the identifier and not
// the literal to see which one is meant.
inline constexpr std::string_view vocoder = "KokoroVocoder.mlmodelc", vocoderFloat32 = "KokoroVocoder_v2.mlmodelc",
                                  tail = "KokoroTail_v2.mlmodelc";
inline constexpr std::string_view vocab = "vocab.json";
// The first voice lies directly in the cache folder and the other two below voices/. A loader that
// prefixes the folder itself would be wrong for the first and double it for the others.
inline constexpr std::string_view defaultVoiceFile = "af_heart.bin", defaultVoiceFileZh = "voices/zf_001.bin",
                                  defaultVoiceFileJa = "voices/jf_alpha.bin";
inline constexpr std::string_view g2pwModelZh = "g2pw/g2pw.mlmodelc";
const NameSet& requiredCoreMLModels();
const NameSet& requiredModels();
const NameSet& requiredModelsZh();
const NameSet& requiredModelsJa();
}  // namespace KokoroAne

namespace NeuTts {
// The prefill and decode names share the tag M2048. The corresponding pairs in Chatterbox and
// ChatterboxNano share M1024 and M1536, so keep the two files of a pair from the same family.
inline constexpr std::string_view prefillFile = "LM-Prefill-T768-M2048-fp16.mlmodelc";
inline constexpr std::string_view decodeFile = "LM-Decode-M2048-fp16-stateful.mlmodelc";
inline constexpr std::string_view codecFile = "NeuCodec-Decoder-fp16.mlmodelc";
inline constexpr std::string_view tokenizerFile = "tokenizer.json";
const NameSet& requiredModels();
}  // namespace NeuTts

namespace Chatterbox {
inline constexpr std::string_view prefillFile = "T3-Prefill-T256-M1024-fp16.mlmodelc";
inline constexpr std::string_view decodeFile = "T3-Decode-M1024-fp16-stateful.mlmodelc";
inline constexpr std::string_view flowFile = "Flow-N500-fp16.mlmodelc";
inline constexpr std::string_view vocoderFile = "HiFT-T1000-fp16.mlmodelc";
inline constexpr std::string_view tablesFile = "tables/tables.safetensors";
inline constexpr std::string_view defaultVoiceFile = "tables/voice-default.safetensors";
inline constexpr std::string_view tokenizerFile = "tokenizer/grapheme_mtl_merged_expanded_v1.json";
const NameSet& requiredModels();
const std::vector<std::string>& auxFiles();
}  // namespace Chatterbox

namespace ChatterboxNano {
inline constexpr std::string_view prefillFile = "T3Nano-Prefill-T512-M1536-fp16.mlmodelc";
inline constexpr std::string_view decodeFile = "T3Nano-Decode-M1536-fp16-stateful.mlmodelc";
inline constexpr std::string_view flowFile = "FlowMean-N500-fp16.mlmodelc";
// Chatterbox uses the same vocoder file name, as well as the same tables/ paths. They stay apart
// because names are relative to the family's own cache folder; putting both families in one folder
// would make them collide.
inline constexpr std::string_view vocoderFile = "HiFT-T1000-fp16.mlmodelc";
// The extended names double both tags: N500 with T1000 becomes N1000 with T2000. Switch flow and
// vocoder together so that this one-to-two relation is kept.
inline constexpr std::string_view flowFileExtended = "FlowMean-N1000-fp16.mlmodelc";
inline constexpr std::string_view vocoderFileExtended = "HiFT-T2000-fp16.mlmodelc";
inline constexpr std::string_view tablesFile = "tables/tables.safetensors";
inline constexpr std::string_view defaultVoiceFile = "tables/voice-default.safetensors";
// The tokenizer is split over three files here, where Chatterbox has one. Vocabulary and merge
// rules refer to the same tokens, so replace them together.
inline constexpr std::string_view vocabFile = "tokenizer/vocab.json", mergesFile = "tokenizer/merges.txt",
                                  addedTokensFile = "tokenizer/added_tokens.json";
const NameSet& requiredModels();
// The output capacity is an input to this set, so a caller that wants a particular capacity must
// pass it here; the overload without arguments has no way to take it into account.
NameSet requiredModels(ChatterboxNanoOutputCapacity capacity);
const std::vector<std::string>& auxFiles();
}  // namespace ChatterboxNano

}  // namespace sonwick::ModelNames
