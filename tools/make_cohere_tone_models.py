#!/usr/bin/python3
"""Generates a small Cohere model folder whose encoder and decoders hear tones as tokens.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_cohere_tone_models.py <folder>
The build runs it into its own tree. The folder holds, in the compiled-model layout
(<name>.mlmodelc/model.onnx):

- cohere_encoder.mlmodelc: "input_features" [1, 128, 3500] (the normalised log-mel features) and
  "feature_length" [1] (int32) to "hidden_states" [1, 438, 7]. Tone k (TONES) is heard in a
  feature frame when the mel band nearest its frequency (BANDS) is above 0.5; eight frames make
  one state. Values 0-5 of a state flag the tones whose sound begins in it, value 6 counts the
  onsets so far. Test audio keeps a quiet bed of all six tones under the louder tone bursts
  (CohereToneAudio.h): with every band's level varying only with its own tone, the per-band
  normalisation cannot lift another tone's leakage above the threshold.
- three cache-external decoders with a cache of CACHE positions (8 heads of 128 values, 8
  layers): "input_id", "position_id" [1, 1] (int32), "encoder_hidden_states" [1, T, 7],
  "cross_attention_mask" [1, 1, 1, T], "attention_mask" and "k_cache_<i>", "v_cache_<i>" to
  "logits" [1, 1, VOCAB] and "k_cache_<i>_out", "v_cache_<i>_out". A step adds 1 at its position
  to every value of that position in k_cache_0, so the filled positions count the steps fed so
  far; a step that has seen s steps before it answers with the piece of the (s - 8)-th onset
  among the unmasked encoder states, or the end token when there is none. A self-attention mask
  whose open positions are not position_id + 1 pushes the unknown token (id 0) to the top.
    v3  cohere_decoder_cache_external_v3.mlmodelc  float16 caches and masks, fixed shapes, static
        mask [1, 1, 1, CACHE], float16 logits
    v2  cohere_decoder_cache_external_v2.mlmodelc  float32, k_cache_0 listed in
        "enumerated_shapes.k_cache_0" (16 or CACHE positions), static mask, float32 logits
    v1  cohere_decoder_cache_external.mlmodelc     float16, k_cache_0 declared by
        "shape_range.k_cache_0" (1 to CACHE positions), a mask that grows with the step
- vocab.json: id -> piece; tones 3, 4 and 5 are the byte pieces of the euro sign.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from make_mel_reference import filterbank
from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32
TONES = [500.0, 1500.0, 2500.0, 3500.0, 4500.0, 5500.0]
K = len(TONES)
MEL_FRAMES = 3500
STATES = 438
FRAMES_PER_STATE = 8
HEARD = 0.5
CACHE = 24
LAYERS = 8
HEADS = 8
HEAD_DIM = 128
VOCAB_SIZE = 32
EOS = 3
TONE_IDS = [20, 21, 22, 23, 24, 25]
VOCAB = {"0": "<unk>", "1": "<|nospeech|>", "2": "<pad>", "3": "<|endoftext|>", "4": "<|startoftranscript|>",
         "5": "<|pnc|>", "7": "<|startofcontext|>", "9": "<|noitn|>", "11": "<|notimestamp|>",
         "13": "<|nodiarize|>", "16": "<|emo:undefined|>", "20": "\u2581good", "21": "\u2581mor", "22": "ning",
         "23": "<0xE2>", "24": "<0x82>", "25": "<0xAC>"}


def bands():
    """The mel band that weighs each tone's FFT bin most."""
    fb = filterbank()
    return [int(np.argmax(fb[:, int(round(f * 512 / 16000))])) for f in TONES]


def encoder(path):
    frame_index = np.arange(MEL_FRAMES, dtype=np.float32)
    nodes = [
        const("band_index", np.array(bands(), dtype=np.int64)),
        helper.make_node("Gather", ["input_features", "band_index"], ["tone_bands"], axis=1),
        const("heard_level", np.array(HEARD, dtype=np.float32)),
        helper.make_node("Greater", ["tone_bands", "heard_level"], ["above"]),
        helper.make_node("Cast", ["above"], ["above_values"], to=F32),
        const("frame_index", frame_index),
        helper.make_node("Cast", ["feature_length"], ["length"], to=F32),
        helper.make_node("Less", ["frame_index", "length"], ["in_audio"]),
        helper.make_node("Cast", ["in_audio"], ["in_audio_values"], to=F32),
        helper.make_node("Mul", ["above_values", "in_audio_values"], ["heard"]),
        const("state_pads", np.array([0, 0, 0, 0, 0, STATES * FRAMES_PER_STATE - MEL_FRAMES], dtype=np.int64)),
        helper.make_node("Pad", ["heard", "state_pads"], ["heard_padded"]),
        const("state_shape", np.array([1, K, STATES, FRAMES_PER_STATE], dtype=np.int64)),
        helper.make_node("Reshape", ["heard_padded", "state_shape"], ["heard_frames"]),
        helper.make_node("ReduceMax", ["heard_frames"], ["state_heard_by_tone"], axes=[3], keepdims=0),
        helper.make_node("Transpose", ["state_heard_by_tone"], ["state_heard"], perm=[0, 2, 1]),
        const("shift_pads", np.array([0, 1, 0, 0, 0, 0], dtype=np.int64)),
        helper.make_node("Pad", ["state_heard", "shift_pads"], ["shifted"]),
        const("shift_start", np.array([0], dtype=np.int64)),
        const("shift_end", np.array([STATES], dtype=np.int64)),
        const("state_axis", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["shifted", "shift_start", "shift_end", "state_axis"], ["before"]),
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Sub", ["one", "before"], ["quiet_before"]),
        helper.make_node("Mul", ["state_heard", "quiet_before"], ["onsets"]),
        const("tone_axis", np.array([2], dtype=np.int64)),
        helper.make_node("ReduceSum", ["onsets", "tone_axis"], ["onset_any"], keepdims=1),
        const("cum_axis", np.array(1, dtype=np.int64)),
        helper.make_node("CumSum", ["onset_any", "cum_axis"], ["onset_count"]),
        helper.make_node("Concat", ["onsets", "onset_count"], ["hidden_states"], axis=2),
    ]
    inputs = [value("input_features", F32, [1, 128, MEL_FRAMES]), value("feature_length", I32, [1])]
    graph = helper.make_graph(nodes, "cohere_encoder", inputs, [value("hidden_states", F32, [1, STATES, K + 1])])
    save(graph, path)


def decoder(path, elem, logits_elem, cache_dims, mask_dims, metadata=None):
    spread = np.zeros((K, VOCAB_SIZE), dtype=np.float32)
    for k, token in enumerate(TONE_IDS):
        spread[k, token] = 12.0
    base = np.full((VOCAB_SIZE,), -4.0, dtype=np.float32)
    base[EOS] = 4.0
    unknown = np.zeros((1, 1, VOCAB_SIZE), dtype=np.float32)
    unknown[0, 0, 0] = 1000.0
    slots = np.arange(CACHE, dtype=np.float32).reshape(1, 1, CACHE, 1)
    nodes = [
        # Steps fed so far: the positions marked in k_cache_0.
        helper.make_node("Cast", ["k_cache_0"], ["keys"], to=F32),
        const("mark_start", np.array([0, 0], dtype=np.int64)),
        const("mark_end", np.array([1, 1], dtype=np.int64)),
        const("mark_axes", np.array([1, 3], dtype=np.int64)),
        helper.make_node("Slice", ["keys", "mark_start", "mark_end", "mark_axes"], ["marks"]),
        helper.make_node("ReduceSum", ["marks"], ["filled"], keepdims=0),
        const("prompt_offset", np.array(8.0, dtype=np.float32)),
        helper.make_node("Sub", ["filled", "prompt_offset"], ["wanted"]),
        # This step's mark.
        helper.make_node("Cast", ["position_id"], ["position"], to=F32),
        const("mark_shape", np.array([1, 1, 1, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["position", "mark_shape"], ["position_4d"]),
        const("slots", slots),
        helper.make_node("Equal", ["slots", "position_4d"], ["at_position"]),
        helper.make_node("Cast", ["at_position"], ["mark"], to=F32),
        helper.make_node("Add", ["keys", "mark"], ["keys_marked"]),
        helper.make_node("Cast", ["keys_marked"], ["k_cache_0_out"], to=elem),
        # The wanted onset among the unmasked states.
        const("onset_start", np.array([0], dtype=np.int64)),
        const("onset_end", np.array([K], dtype=np.int64)),
        const("count_end", np.array([K + 1], dtype=np.int64)),
        const("feature_axis", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["encoder_hidden_states", "onset_start", "onset_end", "feature_axis"], ["onsets"]),
        helper.make_node("Slice", ["encoder_hidden_states", "onset_end", "count_end", "feature_axis"], ["counts"]),
        helper.make_node("ReduceSum", ["onsets", "feature_axis"], ["onset_any"], keepdims=1),
        helper.make_node("Cast", ["cross_attention_mask"], ["cross"], to=F32),
        const("open_level", np.array(-1.0, dtype=np.float32)),
        helper.make_node("Greater", ["cross", "open_level"], ["open"]),
        helper.make_node("Cast", ["open"], ["open_values"], to=F32),
        const("state_column", np.array([1, -1, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["open_values", "state_column"], ["open_states"]),
        helper.make_node("Equal", ["counts", "wanted"], ["is_wanted"]),
        helper.make_node("Cast", ["is_wanted"], ["wanted_values"], to=F32),
        helper.make_node("Mul", ["wanted_values", "onset_any"], ["wanted_onset"]),
        helper.make_node("Mul", ["wanted_onset", "open_states"], ["chosen"]),
        helper.make_node("Mul", ["onsets", "chosen"], ["chosen_tones"]),
        const("state_axis", np.array([1], dtype=np.int64)),
        helper.make_node("ReduceSum", ["chosen_tones", "state_axis"], ["tone"], keepdims=1),
        const("spread", spread),
        helper.make_node("MatMul", ["tone", "spread"], ["tone_scores"]),
        const("base", base),
        helper.make_node("Add", ["tone_scores", "base"], ["scores"]),
        # A self mask that does not open exactly the positions 0 ... position_id.
        helper.make_node("Cast", ["attention_mask"], ["self_mask"], to=F32),
        const("zero", np.array(0.0, dtype=np.float32)),
        helper.make_node("Equal", ["self_mask", "zero"], ["self_open"]),
        helper.make_node("Cast", ["self_open"], ["self_open_values"], to=F32),
        helper.make_node("ReduceSum", ["self_open_values"], ["opened"], keepdims=0),
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", ["position", "one"], ["expected_open"]),
        helper.make_node("Sub", ["opened", "expected_open"], ["mask_error"]),
        helper.make_node("Abs", ["mask_error"], ["mask_wrong"]),
        const("unknown", unknown),
        helper.make_node("Mul", ["mask_wrong", "unknown"], ["mask_push"]),
        helper.make_node("Add", ["scores", "mask_push"], ["checked_scores"]),
        helper.make_node("Cast", ["checked_scores"], ["logits"], to=logits_elem),
    ]
    for i in range(LAYERS):
        if i > 0:
            nodes.append(helper.make_node("Identity", ["k_cache_%d" % i], ["k_cache_%d_out" % i]))
        nodes.append(helper.make_node("Identity", ["v_cache_%d" % i], ["v_cache_%d_out" % i]))
    inputs = [value("input_id", I32, [1, 1]), value("position_id", I32, [1, 1]),
              value("encoder_hidden_states", F32, [1, "T", K + 1]), value("cross_attention_mask", elem, [1, 1, 1, "T"]),
              value("attention_mask", elem, mask_dims)]
    outputs = [value("logits", logits_elem, [1, 1, VOCAB_SIZE])]
    for i in range(LAYERS):
        for kind in ("k", "v"):
            inputs.append(value("%s_cache_%d" % (kind, i), elem, cache_dims))
            outputs.append(value("%s_cache_%d_out" % (kind, i), elem, cache_dims))
    graph = helper.make_graph(nodes, "cohere_decoder", inputs, outputs)
    save(graph, path, metadata)


def main():
    out = sys.argv[1]
    fixed = [1, HEADS, CACHE, HEAD_DIM]
    ranged = [1, HEADS, "L", HEAD_DIM]
    encoder(os.path.join(out, "cohere_encoder.mlmodelc", "model.onnx"))
    decoder(os.path.join(out, "cohere_decoder_cache_external_v3.mlmodelc", "model.onnx"), F16, F16, fixed,
            [1, 1, 1, CACHE])
    decoder(os.path.join(out, "cohere_decoder_cache_external_v2.mlmodelc", "model.onnx"), F32, F32, ranged,
            [1, 1, 1, CACHE], {"enumerated_shapes.k_cache_0": "1x8x16x128;1x8x%dx128" % CACHE})
    decoder(os.path.join(out, "cohere_decoder_cache_external.mlmodelc", "model.onnx"), F16, F32, ranged,
            [1, 1, 1, "S"], {"shape_range.k_cache_0": "1x8x1:%dx128" % CACHE})
    with open(os.path.join(out, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump(VOCAB, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
