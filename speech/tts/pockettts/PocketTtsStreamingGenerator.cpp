/*
 * Produces the frames of one streaming request by supplying PocketTtsStepLoop with callbacks that
 * run the transformer and the flow decoder. The callbacks share locals of the chunk: a step leaves
 * its output for the latent callback, which in turn writes the input of the next step. Failures do
 * not leave run() but reach the consumer through the stream.
 */
#include "speech/tts/pockettts/PocketTtsStreamingGenerator.h"

#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsFlowDecode.h"
#include "speech/tts/pockettts/PocketTtsFlowLM.h"
#include "speech/tts/pockettts/PocketTtsStepLoop.h"

namespace sonwick {

namespace synth = PocketTtsSynthesizer;

namespace {
const AppLogger& generatorLogger() {
  static const AppLogger instance("PocketTtsSynthesizer");
  return instance;
}
}  // namespace

void PocketTtsStreamingGenerator::run(PocketTtsSession::FrameStream& frames, std::stop_token stop) {
  // Either side can end the run: the pool through the stop token, or the consumer by terminating
  // its stream.
  const auto cancelled = [&] { return stop.stop_requested() || frames.isTerminated(); };
  const int count = static_cast<int>(chunks.size());
  // Every chunk starts from the voice alone, the loaded voice's conditioned cache: a model never
  // writes the arrays it is given, so each chunk's copy shares them until its first prediction.
  std::optional<PocketTtsKVCacheState> voiceState;
  // Holds plain pointers into this object's members, so it is valid only while the generator is.
  const PocketTtsFlowLM::CondModels models{condModel.get(), &condLayerKeys, condPrefillModel.get(),
                                           condPrefillLayerKeys ? &*condPrefillLayerKeys : nullptr, useCondPrefill};
  try {
    for (int i = 0; i < count; ++i) {
      const auto& chunk = chunks[static_cast<std::size_t>(i)];
      const auto prepared = synth::prepareText(chunk.text, chunk.isMidSentence, language);
      generatorLogger().info("Stream chunk " + std::to_string(i + 1) + "/" + std::to_string(count) + ": '" + prepared.text +
                    "'");
      std::vector<int> ids;
      if (!prepared.text.empty()) ids = constants->tokenizer.encode(prepared.text);
      // Conditioned on first use and inside the try, so a failure here also ends the stream with
      // its error.
      if (!voiceState) voiceState = voice->conditioned(constants->bosBeforeVoice, models);
      PocketTtsKVCacheState state = *voiceState;
      PocketTtsFlowLM::conditionText(state, synth::embedTokens(ids, *constants), models);
      const std::int64_t position = state.currentPosition();
      auto sequence = flowlmLayerKeys.vCacheKeys ? synth::makeLatentInput(constants->bosEmbedding)
                                                 : synth::makeBosLatentInput();
      const auto bosEmb = synth::makeVectorInput(constants->bosEmbedding);
      std::optional<PocketTtsFlowLM::StepOutput> output;
      const PocketTtsStepLoop::Steps steps{
          [&] {
            output = PocketTtsFlowLM::runFlowLMStep(sequence, bosEmb, state, *stepModel, flowlmLayerKeys);
            return output->eosLogit;
          },
          [&] {
            // The noise stream moves on only once the flow decoder has returned.
            PocketTtsSeededRng advanced = rng;
            auto latent = synth::flowDecode(output->transformerOut, *flowModel, advanced, temperature);
            rng = advanced;
            // Feeds the latent back as the next step's input; without it each step would see the
            // same sequence.
            sequence = synth::makeLatentInput(latent);
            return latent;
          },
          [&](std::vector<float> samples, int step) {
            frames.push({std::move(samples), step, i, count, std::nullopt});
          },
          cancelled};
      // The frame budget comes from the chunk's original text, not the prepared one.
      PocketTtsStepLoop::run({position, chunk.text, prepared.framesAfterEos, "Stream chunk " + std::to_string(i + 1)},
                             steps, mimiState, *mimiModel, mimiKeys, generatorLogger());
      if (cancelled()) break;
    }
    // Reached after a stop as well, so a cancelled stream still gets finished.
    frames.finish();
  } catch (...) {
    frames.finish(std::current_exception());
  }
}

}  // namespace sonwick
