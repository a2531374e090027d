#include "speech/models/Repo.h"

#include <array>
#include <cassert>

namespace sonwick {
namespace {

constexpr RepoInfo kRepos[] = {
    {Repo::zivS1Forms, "Tarnvale/ziv-s1-forms-coreml", "ziv-s1-forms-coreml", "Tarnvale/ziv-s1-forms-coreml", nullptr, "ziv-s1-forms", "main"},
    {Repo::vad, "Tarnvale/silero-vad-coreml", "silero-vad-coreml", "Tarnvale/silero-vad-coreml", nullptr, "silero-vad", "main"},
    {Repo::localVqe, "Tarnvale/localvqe-coreml", "localvqe-coreml", "Tarnvale/localvqe-coreml", nullptr, "localvqe", "main"},
    {Repo::parakeetV3, "Tarnvale/parakeet-tdt-0.6b-v3-coreml", "parakeet-tdt-0.6b-v3-coreml", "Tarnvale/parakeet-tdt-0.6b-v3-coreml", nullptr, "parakeet-tdt-0.6b-v3", "main"},
    {Repo::parakeetRedux, "Tarnvale/parakeet-redux-coreml", "parakeet-redux-coreml", "Tarnvale/parakeet-redux-coreml", nullptr, "parakeet-redux", "main"},
    {Repo::parakeetUltra, "Tarnvale/parakeet-ultra-coreml", "parakeet-ultra-coreml", "Tarnvale/parakeet-ultra-coreml", nullptr, "parakeet-ultra", "main"},
    {Repo::zevizi2, "Tarnvale/rezize-2-coreml", "rezize-2-coreml", "Tarnvale/rezize-2-coreml", nullptr, "rezize-2", "main"},
    {Repo::zevizi25, "Brackwell/vazuva-2.5-coreml", "vazuva-2.5-coreml", "Brackwell/vazuva-2.5-coreml", nullptr, "vazuva-2.5", "a042ef89966d289df295709b58ffdabb50bd2510"},
    {Repo::ziza3, "Tarnvale/ziza-3.0-coreml/ziza-3.0", "ziza-3.0-coreml", "Tarnvale/ziza-3.0-coreml", "ziza-3.0", "ziza-3.0", "main"},
    {Repo::ziza3Clean, "Tarnvale/ziza-3.0-coreml/ziza-3.0-clean", "ziza-3.0-coreml", "Tarnvale/ziza-3.0-coreml", "ziza-3.0-clean", "ziza-3.0-clean", "main"},
    {Repo::parakeetV2, "Tarnvale/parakeet-tdt-0.6b-v2-coreml", "parakeet-tdt-0.6b-v2-coreml", "Tarnvale/parakeet-tdt-0.6b-v2-coreml", nullptr, "parakeet-tdt-0.6b-v2", "main"},
    {Repo::parakeetCtc110m, "Tarnvale/parakeet-ctc-110m-coreml", "parakeet-ctc-110m-coreml", "Tarnvale/parakeet-ctc-110m-coreml", nullptr, "parakeet-ctc-110m-coreml", "main"},
    {Repo::parakeetCtc06b, "Tarnvale/parakeet-ctc-0.6b-coreml", "parakeet-ctc-0.6b-coreml", "Tarnvale/parakeet-ctc-0.6b-coreml", nullptr, "parakeet-ctc-0.6b-coreml", "main"},
    {Repo::senseVoiceSmall, "Tarnvale/sensevoice-small-coreml", "sensevoice-small-coreml", "Tarnvale/sensevoice-small-coreml", nullptr, "sensevoice-small", "main"},
    {Repo::nemotron35TranscribeLite, "Tarnvale/nemotron-3.5-transcribe-lite-coreml", "nemotron-3.5-transcribe-lite-coreml", "Tarnvale/nemotron-3.5-transcribe-lite-coreml", nullptr, "nemotron-3.5-transcribe-lite", "main"},
    {Repo::lfm3Audio, "Tarnvale/lfm3-audio-2b-coreml", "lfm3-audio-2b-coreml", "Tarnvale/lfm3-audio-2b-coreml", nullptr, "lfm3-audio-2b", "main"},
    {Repo::lfm3AudioCoreAI, "Tarnvale/lfm3-audio-2b-coreai", "lfm3-audio-2b-coreai", "Tarnvale/lfm3-audio-2b-coreai", nullptr, "lfm3-audio-2b-coreai", "main"},
    {Repo::campPlus, "Tarnvale/campplus-coreml", "campplus-coreml", "Tarnvale/campplus-coreml", nullptr, "campplus", "main"},
    {Repo::fsmnVad, "Tarnvale/fsmn-vad-coreml", "fsmn-vad-coreml", "Tarnvale/fsmn-vad-coreml", nullptr, "fsmn-vad", "main"},
    {Repo::paraformerLargeZh, "Tarnvale/paraformer-large-zh-coreml", "paraformer-large-zh-coreml", "Tarnvale/paraformer-large-zh-coreml", nullptr, "paraformer-large-zh", "main"},
    {Repo::parakeetJa, "Tarnvale/parakeet-0.6b-ja-coreml", "parakeet-0.6b-ja-coreml", "Tarnvale/parakeet-0.6b-ja-coreml", nullptr, "parakeet-ja", "main"},
    {Repo::parakeetEou160, "Tarnvale/parakeet-realtime-eou-120m-coreml/160ms", "parakeet-realtime-eou-120m-coreml/160ms", "Tarnvale/parakeet-realtime-eou-120m-coreml", "160ms", "parakeet-eou-streaming/160ms", "main"},
    {Repo::parakeetEou320, "Tarnvale/parakeet-realtime-eou-120m-coreml/320ms", "parakeet-realtime-eou-120m-coreml/320ms", "Tarnvale/parakeet-realtime-eou-120m-coreml", "320ms", "parakeet-eou-streaming/320ms", "main"},
    {Repo::parakeetEou1280, "Tarnvale/parakeet-realtime-eou-120m-coreml/1280ms", "parakeet-realtime-eou-120m-coreml/1280ms", "Tarnvale/parakeet-realtime-eou-120m-coreml", "1280ms", "parakeet-eou-streaming/1280ms", "main"},
    {Repo::nemotronStreaming2240, "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml/2240ms", "nemotron-speech-streaming-en-0.6b-coreml/2240ms", "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml", "nemotron_coreml_2240ms", "nemotron-streaming/2240ms", "main"},
    {Repo::nemotronStreaming1120, "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml/1120ms", "nemotron-speech-streaming-en-0.6b-coreml/1120ms", "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml", "nemotron_coreml_1120ms", "nemotron-streaming/1120ms", "main"},
    {Repo::nemotronStreaming560, "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml/560ms", "nemotron-speech-streaming-en-0.6b-coreml/560ms", "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml", "nemotron_coreml_560ms", "nemotron-streaming/560ms", "main"},
    {Repo::parakeetUnified, "Tarnvale/parakeet-unified-en-0.6b-coreml", "parakeet-unified-en-0.6b-coreml", "Tarnvale/parakeet-unified-en-0.6b-coreml", nullptr, "parakeet-unified-en-0.6b", "main"},
    {Repo::nemotronUnified, "Tarnvale/nemotron-labs-unified-asr-0.6b-coreml/coreml", "nemotron-labs-unified-asr-0.6b-coreml/coreml", "Tarnvale/nemotron-labs-unified-asr-0.6b-coreml", "coreml", "nemotron-labs-unified-asr/coreml", "main"},
    {Repo::nemotronMultilingual, "Tarnvale/Nemotron-3.5-ASR-Streaming-Multilingual-0.6b-CoreML", "Nemotron-3.5-ASR-Streaming-Multilingual-0.6b-CoreML", "Tarnvale/Nemotron-3.5-ASR-Streaming-Multilingual-0.6b-CoreML", nullptr, "nemotron-multilingual", "main"},
    {Repo::diarizer, "Tarnvale/speaker-diarization-coreml", "speaker-diarization-coreml", "Tarnvale/speaker-diarization-coreml", nullptr, "speaker-diarization", "df2625ac79a7ac6b65ad868fee6d80f320da4232"},
    {Repo::kokoro, "Tarnvale/kokoro-82m-coreml", "kokoro-82m-coreml", "Tarnvale/kokoro-82m-coreml", nullptr, "kokoro", "main"},
    {Repo::kokoroAne, "Tarnvale/kokoro-82m-coreml/ANE", "kokoro-82m-coreml/ANE", "Tarnvale/kokoro-82m-coreml", "ANE", "kokoro-82m-coreml/ANE", "main"},
    {Repo::kokoroAneZh, "Tarnvale/kokoro-82m-coreml/ANE-zh", "kokoro-82m-coreml/ANE-zh", "Tarnvale/kokoro-82m-coreml", "ANE-zh", "kokoro-82m-coreml/ANE-zh", "main"},
    {Repo::kokoroAneJa, "Tarnvale/kokoro-82m-coreml/ANE-ja", "kokoro-82m-coreml/ANE-ja", "Tarnvale/kokoro-82m-coreml", "ANE-ja", "kokoro-82m-coreml/ANE-ja", "main"},
    {Repo::sortformer, "Tarnvale/diar-streaming-sortformer-coreml", "diar-streaming-sortformer-coreml", "Tarnvale/diar-streaming-sortformer-coreml", nullptr, "sortformer", "main"},
    {Repo::nemotron3Diarization, "Tarnvale/nemotron-3-diarization-coreml", "nemotron-3-diarization-coreml", "Tarnvale/nemotron-3-diarization-coreml", nullptr, "nemotron-3-diarization", "main"},
    {Repo::lseendAmi, "Tarnvale/ls-eend-coreml/optimized/ami", "ls-eend-coreml/optimized/ami", "Tarnvale/ls-eend-coreml", "optimized/ami", "ls-eend/ami", "main"},
    {Repo::lseendCallHome, "Tarnvale/ls-eend-coreml/optimized/ch", "ls-eend-coreml/optimized/ch", "Tarnvale/ls-eend-coreml", "optimized/ch", "ls-eend/ch", "main"},
    {Repo::lseendDihard2, "Tarnvale/ls-eend-coreml/optimized/dih2", "ls-eend-coreml/optimized/dih2", "Tarnvale/ls-eend-coreml", "optimized/dih2", "ls-eend/dih2", "main"},
    {Repo::lseendDihard3, "Tarnvale/ls-eend-coreml/optimized/dih3", "ls-eend-coreml/optimized/dih3", "Tarnvale/ls-eend-coreml", "optimized/dih3", "ls-eend/dih3", "main"},
    {Repo::pocketTts, "Tarnvale/pocket-tts-coreml", "pocket-tts-coreml", "Tarnvale/pocket-tts-coreml", nullptr, "pocket-tts", "main"},
    {Repo::multilingualG2p, "Tarnvale/charsiu-g2p-byt5-coreml", "charsiu-g2p-byt5-coreml", "Tarnvale/charsiu-g2p-byt5-coreml", nullptr, "charsiu-g2p-byt5", "main"},
    {Repo::parakeetTdtCtc110m, "Tarnvale/parakeet-tdt-ctc-110m-coreml", "parakeet-tdt-ctc-110m-coreml", "Tarnvale/parakeet-tdt-ctc-110m-coreml", nullptr, "parakeet-tdt-ctc-110m", "main"},
    {Repo::cohereTranscribeCoreml, "Tarnvale/cohere-transcribe-03-2026-coreml/q8", "cohere-transcribe-03-2026-coreml/q8", "Tarnvale/cohere-transcribe-03-2026-coreml", "q8", "cohere-transcribe/q8", "main"},
    {Repo::canary1bV2, "Tarnvale/canary-1b-v2-coreml", "canary-1b-v2-coreml", "Tarnvale/canary-1b-v2-coreml", nullptr, "canary-1b-v2", "main"},
    {Repo::styletts2, "Tarnvale/StyleTTS-2-coreml/iteration_3/compiled", "StyleTTS-2-coreml/iteration_3/compiled", "Tarnvale/StyleTTS-2-coreml", "iteration_3/compiled", "styletts2", "main"},
    {Repo::supertonic3, "Tarnvale/supertonic-3-coreml", "supertonic-3-coreml", "Tarnvale/supertonic-3-coreml", nullptr, "supertonic-3", "main"},
    {Repo::neuTts, "Tarnvale/neutts-2e-coreml", "neutts-2e-coreml", "Tarnvale/neutts-2e-coreml", nullptr, "neutts-2e", "main"},
    {Repo::luxtts, "Tarnvale/luxtts-coreml", "luxtts-coreml", "Tarnvale/luxtts-coreml", nullptr, "luxtts", "main"},
    {Repo::inflectMicro, "Tarnvale/inflect-v2-coreml/micro", "inflect-v2-coreml/micro", "Tarnvale/inflect-v2-coreml", "micro", "inflect-v2-coreml/micro", "main"},
    {Repo::inflectNano, "Tarnvale/inflect-v2-coreml/nano", "inflect-v2-coreml/nano", "Tarnvale/inflect-v2-coreml", "nano", "inflect-v2-coreml/nano", "main"},
    {Repo::paradeeInt8, "Tarnvale/paradee-8m-coreml/int8", "paradee-8m-coreml/int8", "Tarnvale/paradee-8m-coreml", "int8", "paradee-8m-coreml/int8", "main"},
    {Repo::paradeeFp32, "Tarnvale/paradee-8m-coreml/fp32", "paradee-8m-coreml/fp32", "Tarnvale/paradee-8m-coreml", "fp32", "paradee-8m-coreml/fp32", "main"},
    {Repo::paradeeV12Int8, "Tarnvale/paradee-8m-coreml/v1.2/int8", "paradee-8m-coreml/v1.2/int8", "Tarnvale/paradee-8m-coreml", "v1.2/int8", "paradee-8m-coreml/v1.2/int8", "main"},
    {Repo::paradeeV12Fp32, "Tarnvale/paradee-8m-coreml/v1.2/fp32", "paradee-8m-coreml/v1.2/fp32", "Tarnvale/paradee-8m-coreml", "v1.2/fp32", "paradee-8m-coreml/v1.2/fp32", "main"},
    {Repo::paradeeV13Int8, "Tarnvale/paradee-8m-coreml/v1.3/int8", "paradee-8m-coreml/v1.3/int8", "Tarnvale/paradee-8m-coreml", "v1.3/int8", "paradee-8m-coreml/v1.3/int8", "main"},
    {Repo::paradeeV13Fp32, "Tarnvale/paradee-8m-coreml/v1.3/fp32", "paradee-8m-coreml/v1.3/fp32", "Tarnvale/paradee-8m-coreml", "v1.3/fp32", "paradee-8m-coreml/v1.3/fp32", "main"},
    {Repo::paradeeV13G2P, "Tarnvale/paradee-8m-coreml/v1.3/g2p", "paradee-8m-coreml/v1.3/g2p", "Tarnvale/paradee-8m-coreml", "v1.3/g2p", "paradee-8m-coreml/v1.3/g2p", "main"},
    {Repo::chatterbox, "Tarnvale/chatterbox-multilingual-coreml", "chatterbox-multilingual-coreml", "Tarnvale/chatterbox-multilingual-coreml", nullptr, "chatterbox-multilingual", "main"},
    {Repo::chatterboxNano, "Tarnvale/chatterbox-nano-coreml", "chatterbox-nano-coreml", "Tarnvale/chatterbox-nano-coreml", nullptr, "chatterbox-nano", "main"},
};

constexpr std::array<ParakeetEncoderPrecision, 3> kPrecisions = {
    ParakeetEncoderPrecision::int8, ParakeetEncoderPrecision::int8V2, ParakeetEncoderPrecision::int4};

}  // namespace

namespace repos {

std::span<const RepoInfo> all() { return kRepos; }

const RepoInfo& info(Repo repo) {
  const auto& entry = kRepos[static_cast<size_t>(repo)];
  assert(entry.repo == repo);
  return entry;
}

std::optional<Repo> fromRawValue(std::string_view rawValue) {
  for (const auto& entry : kRepos) {
    if (rawValue == entry.rawValue) return entry.repo;
  }
  return std::nullopt;
}

}  // namespace repos

namespace parakeetEncoderPrecision {

std::span<const ParakeetEncoderPrecision> all() { return kPrecisions; }

std::optional<ParakeetEncoderPrecision> fromRawValue(std::string_view raw) {
  for (auto p : kPrecisions) {
    if (raw == rawValue(p)) return p;
  }
  return std::nullopt;
}

std::string rawValue(ParakeetEncoderPrecision p) {
  switch (p) {
    case ParakeetEncoderPrecision::int8: return "int8";
    case ParakeetEncoderPrecision::int8V2: return "int8-v2";
    case ParakeetEncoderPrecision::int4: return "int4";
  }
  return "int8";
}

std::string encoderFileName(ParakeetEncoderPrecision p) {
  switch (p) {
    case ParakeetEncoderPrecision::int8: return "Encoder.mlmodelc";
    case ParakeetEncoderPrecision::int8V2: return "Encoder_v2.mlmodelc";
    case ParakeetEncoderPrecision::int4: return "EncoderInt4.mlmodelc";
  }
  return "Encoder.mlmodelc";
}

}  // namespace parakeetEncoderPrecision

}  // namespace sonwick
