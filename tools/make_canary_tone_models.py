#!/usr/bin/python3
"""Generates a small Canary model set that hears tones as tokens.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_canary_tone_models.py [root]
The root defaults to tests/fixtures/onnx/offline-tone; the set is the repository folder
"canary-1b-v2" in the compiled-model layout (<Name>.mlmodelc/model.onnx), every precision's encoder
and decoder names holding the same graphs.

- Preprocessor: "audio_signal" [1, 240000] and "audio_length" (int32 [1]) to "processed"
  [1, 128, 188] and "processed_length" (int32 [1], the frames the audio reaches). The window is
  padded to 188 frames of 1280 samples (80 ms, a whole number of cycles of every tone); value k of a
  frame is the power of tone k (TONES of make_offline_tone_models.py).
- Encoder: "features" and "features_length" to "encoder" [1, 1024, 188], channels first (channel k:
  tone k heard in the frame; channel 6 + k: tone k begins in it), and "encoder_length" (int32 [1],
  equal to "features_length").
- Decoder: "input_ids" (int32 [1, 64]), "decoder_mask" [1, 64], "encoder_embeddings" [1, 188, 1024]
  and "encoder_mask" [1, 188] to "decoder" [1, 64, 1024]. With c tokens written after the ten-token
  prompt, the hidden state at the last filled position holds the tone of the (c + 1)-th tone onset
  among the masked frames (values 0..5 when the prompt's languages are equal, 6..11 when they
  differ, a translation), or the end flag (value 12) when there is none; every other position is 0.
- Projection: "hidden" [1, 1024] to "logits" [1, 20]: tone k transcribed reads as piece 8 + k, tone
  k translated as piece 14 + k, the end flag as the end token 3; a zero state gives equal logits.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from make_offline_tone_models import K, TONES, heard_nodes, presence_and_onset_nodes
from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32
SAMPLES = 240000
FRAME = 1280
FRAMES = 188
MELS = 128
HIDDEN = 1024
SEQUENCE = 64
PROMPT = 10
EOS = 3

VOCAB = {"0": "<unk>", "1": "<|nospeech|>", "2": "<pad>", "3": "<|endoftext|>", "4": "<|startoftranscript|>",
         "5": "<|pnc|>", "6": "<|nopnc|>", "7": "<|startofcontext|>",
         "8": "\u2581good", "9": "\u2581mor", "10": "ning", "11": "\u2581day", "12": "\u2581to", "13": "day",
         "14": "\u2581gut", "15": "\u2581Mor", "16": "gen", "17": "\u2581Tag", "18": "\u2581heu", "19": "te"}
TRANSCRIBED = [8 + k for k in range(K)]
TRANSLATED = [14 + k for k in range(K)]


def preprocessor(path):
    t = np.arange(FRAME) / 16000.0
    basis = np.zeros((FRAME, 2 * K), dtype=np.float64)
    for k, f in enumerate(TONES):
        basis[:, 2 * k] = np.cos(2 * np.pi * f * t)
        basis[:, 2 * k + 1] = np.sin(2 * np.pi * f * t)
    basis /= FRAME / 2  # a tone of amplitude a gives cos² + sin² = a²
    pairs = np.zeros((2 * K, MELS), dtype=np.float32)
    for k in range(K):
        pairs[2 * k, k] = pairs[2 * k + 1, k] = 1.0
    nodes = [
        const("pads", np.array([0, 0, 0, FRAMES * FRAME - SAMPLES], dtype=np.int64)),
        helper.make_node("Pad", ["audio_signal", "pads"], ["padded"]),
        const("frame_shape", np.array([1, FRAMES, FRAME], dtype=np.int64)),
        helper.make_node("Reshape", ["padded", "frame_shape"], ["frames"]),
        const("basis", basis.astype(np.float32)),
        helper.make_node("MatMul", ["frames", "basis"], ["parts"]),
        helper.make_node("Mul", ["parts", "parts"], ["squares"]),
        const("pairs", pairs),
        helper.make_node("MatMul", ["squares", "pairs"], ["frame_rows"]),
        helper.make_node("Transpose", ["frame_rows"], ["processed"], perm=[0, 2, 1]),
        const("round_up", np.array([FRAME - 1], dtype=np.int32)),
        helper.make_node("Add", ["audio_length", "round_up"], ["rounded"]),
        const("frame_samples", np.array([FRAME], dtype=np.int32)),
        helper.make_node("Div", ["rounded", "frame_samples"], ["processed_length"]),
    ]
    inputs = [value("audio_signal", F32, [1, SAMPLES]), value("audio_length", I32, [1])]
    outputs = [value("processed", F32, [1, MELS, FRAMES]), value("processed_length", I32, [1])]
    save(helper.make_graph(nodes, "canary_preprocessor", inputs, outputs), path)


def encoder(path):
    nodes = [helper.make_node("Transpose", ["features"], ["frame_features"], perm=[0, 2, 1])]
    nodes += heard_nodes("frame_features") + presence_and_onset_nodes(HIDDEN, "rows") + [
        helper.make_node("Transpose", ["rows"], ["encoder"], perm=[0, 2, 1]),
        helper.make_node("Identity", ["features_length"], ["encoder_length"]),
    ]
    inputs = [value("features", F32, [1, MELS, FRAMES]), value("features_length", I32, [1])]
    outputs = [value("encoder", F32, [1, HIDDEN, FRAMES]), value("encoder_length", I32, [1])]
    save(helper.make_graph(nodes, "canary_encoder", inputs, outputs), path)


def decoder(path):
    nodes = [
        # Onsets of the valid frames, and each onset's rank (1 for the first).
        const("onset_start", np.array([K], dtype=np.int64)),
        const("onset_end", np.array([2 * K], dtype=np.int64)),
        const("channel_axis", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["encoder_embeddings", "onset_start", "onset_end", "channel_axis"], ["onsets"]),
        helper.make_node("Unsqueeze", ["encoder_mask", "channel_axis"], ["frame_mask"]),
        helper.make_node("Mul", ["onsets", "frame_mask"], ["valid_onsets"]),
        helper.make_node("ReduceSum", ["valid_onsets", "channel_axis"], ["any_onset"], keepdims=1),
        const("frame_axis", np.array(1, dtype=np.int64)),
        helper.make_node("CumSum", ["any_onset", "frame_axis"], ["rank"]),
        # Filled positions: the prompt and the c tokens written so far; the onset wanted is c + 1.
        const("position_axis", np.array([1], dtype=np.int64)),
        helper.make_node("ReduceSum", ["decoder_mask", "position_axis"], ["filled"], keepdims=1),
        const("scalar_shape", np.array([1, 1, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["filled", "scalar_shape"], ["filled_3d"]),
        const("prompt_less_one", np.array(PROMPT - 1, dtype=np.float32)),
        helper.make_node("Sub", ["filled_3d", "prompt_less_one"], ["wanted"]),
        helper.make_node("Equal", ["rank", "wanted"], ["is_wanted"]),
        helper.make_node("Cast", ["is_wanted"], ["wanted_flag"], to=F32),
        helper.make_node("Mul", ["any_onset", "wanted_flag"], ["chosen"]),
        helper.make_node("Mul", ["valid_onsets", "chosen"], ["chosen_onsets"]),
        const("frames_axis", np.array([1], dtype=np.int64)),
        helper.make_node("ReduceSum", ["chosen_onsets", "frames_axis"], ["tone"], keepdims=1),
        helper.make_node("ReduceSum", ["tone", "channel_axis"], ["found"], keepdims=1),
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Sub", ["one", "found"], ["end_flag"]),
        # A translation prompt names two different languages at positions 4 and 5.
        const("source_start", np.array([4], dtype=np.int64)),
        const("source_end", np.array([5], dtype=np.int64)),
        const("target_end", np.array([6], dtype=np.int64)),
        helper.make_node("Slice", ["input_ids", "source_start", "source_end", "position_axis"], ["source"]),
        helper.make_node("Slice", ["input_ids", "source_end", "target_end", "position_axis"], ["target"]),
        helper.make_node("Equal", ["source", "target"], ["same_language"]),
        helper.make_node("Cast", ["same_language"], ["same_flag"], to=F32),
        helper.make_node("Reshape", ["same_flag", "scalar_shape"], ["same_3d"]),
        helper.make_node("Sub", ["one", "same_3d"], ["translate_3d"]),
        helper.make_node("Mul", ["tone", "same_3d"], ["tone_transcribed"]),
        helper.make_node("Mul", ["tone", "translate_3d"], ["tone_translated"]),
        helper.make_node("Concat", ["tone_transcribed", "tone_translated", "end_flag"], ["state"], axis=2),
        const("state_pads", np.array([0, 0, 0, 0, 0, HIDDEN - (2 * K + 1)], dtype=np.int64)),
        helper.make_node("Pad", ["state", "state_pads"], ["state_row"]),
        # Only the last filled position carries the state.
        const("positions", np.arange(SEQUENCE, dtype=np.float32).reshape(1, SEQUENCE, 1)),
        helper.make_node("Sub", ["filled_3d", "one"], ["last"]),
        helper.make_node("Equal", ["positions", "last"], ["is_last"]),
        helper.make_node("Cast", ["is_last"], ["last_flag"], to=F32),
        helper.make_node("Mul", ["last_flag", "state_row"], ["decoder"]),
    ]
    inputs = [value("input_ids", I32, [1, SEQUENCE]), value("decoder_mask", F32, [1, SEQUENCE]),
              value("encoder_embeddings", F32, [1, FRAMES, HIDDEN]), value("encoder_mask", F32, [1, FRAMES])]
    outputs = [value("decoder", F32, [1, SEQUENCE, HIDDEN])]
    save(helper.make_graph(nodes, "canary_decoder", inputs, outputs), path)


def projection(path):
    weights = np.zeros((HIDDEN, len(VOCAB)), dtype=np.float32)
    for k in range(K):
        weights[k, TRANSCRIBED[k]] = 10.0
        weights[K + k, TRANSLATED[k]] = 10.0
    weights[2 * K, EOS] = 10.0
    nodes = [const("weights", weights), helper.make_node("MatMul", ["hidden", "weights"], ["logits"])]
    graph = helper.make_graph(nodes, "canary_projection", [value("hidden", F32, [1, HIDDEN])],
                              [value("logits", F32, [1, len(VOCAB)])])
    save(graph, path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "tests", "fixtures", "onnx", "offline-tone")
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else default, "canary-1b-v2")
    preprocessor(os.path.join(folder, "Preprocessor.mlmodelc", "model.onnx"))
    for suffix in ("Int4", "", "Int8"):
        encoder(os.path.join(folder, "Encoder" + suffix + ".mlmodelc", "model.onnx"))
        decoder(os.path.join(folder, "Decoder" + suffix + ".mlmodelc", "model.onnx"))
    projection(os.path.join(folder, "Projection.mlmodelc", "model.onnx"))
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump(VOCAB, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
