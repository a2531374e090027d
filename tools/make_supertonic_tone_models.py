#!/usr/bin/python3
"""Generates a Supertonic-3 repository of tone models, laid out as the hub repository.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_supertonic_tone_models.py [--wide] <root>
The root receives the files of "Tarnvale/supertonic-3-coreml" in the compiled-model layout
(<Name>.mlmodelc/model.onnx), with the models' real input and output names and shapes:
- DurationPredictor_v2: "duration" [1] = 0.05 s per scalar the text mask holds;
- TextEncoder_v2: "text_emb" [1, 256, 128], each scalar's id times its mask on every row;
- the vector estimators (base, "dyn-<q>" and the ANE buckets 128, 256 and 512 of each
  quantization): "denoised_latent" = x + (target - x) / (total_step - current_step), where the
  target is TARGET in every channel of each frame the latent mask holds and 0 past it, so that
  running the steps 0 ... total - 1 lands exactly on the target whatever the noise; a frame the
  mask holds whose noise at step 0 is zero in every channel (a frame of padding) moves every frame
  by 100 as well, so that a mask that marks padding as speech shows in the audio;
- Vocoder: "wav" [1, 3072 T], frame t a sine of TONE_HZ (phase restarting at each frame) scaled by
  the mean over the channels of latent frame t.
With --wide the models also carry two or more layers of random weights at the widths of the real
ones (256-wide text embedding and encoder, 144 latent channels, a 256-wide estimator attending to
the text, a 512-wide vocoder), whose result adds nothing noticeable, so that a call costs what a
call of that width does; the benchmarks time against them.
Beside them: tts.json, unicode_indexer.json (ASCII, Latin letters with their combining marks,
Hangul jamo: the id of a scalar is its value; everything else -1), and the ten voice styles.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32
TEXT = 128
CHANNELS = 144
FRAME = 3072
RATE = 44100
TARGET = 0.5
TONE_HZ = 441.0
QUANTIZATIONS = ["int8", "int6", "int4"]
BUCKETS = [128, 256, 512]
WIDE = False
RNG = np.random.default_rng(11)
VOICES = ["F1", "F2", "F3", "F4", "F5", "M1", "M2", "M3", "M4", "M5"]


def weights(name, shape):
    return const(name, (RNG.standard_normal(shape) * 0.05).astype(np.float32))


def embedded_layers(prefix, width, layers):
    """Nodes from "text_ids" to "<prefix>_out" [1, 128, width]: an embedding and dense layers."""
    nodes = [
        weights(prefix + "_table", [0x1200, width]),
        helper.make_node("Gather", [prefix + "_table", "text_ids"], [prefix + "_h0"], axis=0),
    ]
    for layer in range(layers):
        nodes += [
            weights("%s_w%d" % (prefix, layer), [width, width]),
            helper.make_node("MatMul", ["%s_h%d" % (prefix, layer), "%s_w%d" % (prefix, layer)],
                             ["%s_m%d" % (prefix, layer)]),
            helper.make_node("Relu", ["%s_m%d" % (prefix, layer)], ["%s_h%d" % (prefix, layer + 1)]),
        ]
    nodes.append(helper.make_node("Identity", ["%s_h%d" % (prefix, layers)], [prefix + "_out"]))
    return nodes


def negligible(name, source, nodes):
    """Adds "<name>" = 1e-9 x the mean of `source`: ties a wide branch into the result."""
    nodes += [
        helper.make_node("ReduceMean", [source], [name + "_mean"], keepdims=0),
        const(name + "_tiny", np.array(1e-9, dtype=np.float32)),
        helper.make_node("Mul", [name + "_mean", name + "_tiny"], [name]),
    ]


def text_inputs(style, style_shape):
    return [value("text_ids", I32, [1, TEXT]), value("text_mask", F32, [1, 1, TEXT]), value(style, F32, style_shape)]


def duration_predictor(path):
    nodes = [
        helper.make_node("ReduceSum", ["text_mask"], ["scalars"], keepdims=0),
        const("per_scalar", np.array([0.05], dtype=np.float32)),
        helper.make_node("Mul", ["scalars", "per_scalar"], ["planned" if WIDE else "duration"]),
    ]
    if WIDE:
        nodes += embedded_layers("dp", 64, 2)
        negligible("dp_tie", "dp_out", nodes)
        nodes.append(helper.make_node("Add", ["planned", "dp_tie"], ["duration"]))
    graph = helper.make_graph(nodes, "duration_predictor", text_inputs("style_dp", [1, 8, 16]),
                              [value("duration", F32, [1])])
    save(graph, path)


def text_encoder(path):
    nodes = [
        helper.make_node("Cast", ["text_ids"], ["ids"], to=F32),
        const("row", np.array([1, 1, TEXT], dtype=np.int64)),
        helper.make_node("Reshape", ["ids", "row"], ["id_row"]),
        helper.make_node("Mul", ["id_row", "text_mask"], ["masked"]),
        const("widths", np.ones((1, 256, 1), dtype=np.float32)),
        helper.make_node("Mul", ["masked", "widths"], ["planned" if WIDE else "text_emb"]),
    ]
    if WIDE:
        nodes += embedded_layers("te", 256, 2)
        nodes += [
            helper.make_node("Transpose", ["te_out"], ["te_channels"], perm=[0, 2, 1]),
            const("te_tiny", np.array(1e-9, dtype=np.float32)),
            helper.make_node("Mul", ["te_channels", "te_tiny"], ["te_small"]),
            helper.make_node("Add", ["planned", "te_small"], ["text_emb"]),
        ]
    graph = helper.make_graph(nodes, "text_encoder", text_inputs("style_ttl", [1, 50, 256]),
                              [value("text_emb", F32, [1, 256, TEXT])])
    save(graph, path)


def vector_estimator(path, frames):
    nodes = [
        const("target_level", np.array(TARGET, dtype=np.float32)),
        helper.make_node("Mul", ["latent_mask", "target_level"], ["target"]),
        helper.make_node("Sub", ["target", "noisy_latent"], ["towards"]),
        helper.make_node("Sub", ["total_step", "current_step"], ["remaining"]),
        helper.make_node("Div", ["towards", "remaining"], ["move"]),
        helper.make_node("Add", ["noisy_latent", "move"], ["planned"]),
        helper.make_node("Abs", ["noisy_latent"], ["magnitude"]),
        const("channel_axis", np.array([1], dtype=np.int64)),
        helper.make_node("ReduceSum", ["magnitude", "channel_axis"], ["frame_energy"], keepdims=1),
        const("nothing", np.array(0.0, dtype=np.float32)),
        helper.make_node("Equal", ["frame_energy", "nothing"], ["silent_b"]),
        helper.make_node("Cast", ["silent_b"], ["silent"], to=F32),
        helper.make_node("Mul", ["silent", "latent_mask"], ["padding_as_speech"]),
        helper.make_node("ReduceSum", ["padding_as_speech"], ["padded_speech"], keepdims=0),
        helper.make_node("Equal", ["current_step", "nothing"], ["first_b"]),
        helper.make_node("Cast", ["first_b"], ["first"], to=F32),
        helper.make_node("Mul", ["padded_speech", "first"], ["wrong_count"]),
        helper.make_node("Greater", ["wrong_count", "nothing"], ["wrong_b"]),
        helper.make_node("Cast", ["wrong_b"], ["wrong"], to=F32),
        const("far", np.array(100.0, dtype=np.float32)),
        helper.make_node("Mul", ["wrong", "far"], ["wrong_shift"]),
        helper.make_node("Add", ["planned", "wrong_shift"], ["stepped" if WIDE else "denoised_latent"]),
    ]
    if WIDE:
        nodes += [
            helper.make_node("Transpose", ["noisy_latent"], ["frames_first"], perm=[0, 2, 1]),
            weights("ve_in", [CHANNELS, 256]),
            helper.make_node("MatMul", ["frames_first", "ve_in"], ["ve_m0"]),
            helper.make_node("Relu", ["ve_m0"], ["ve_h0"]),
            helper.make_node("MatMul", ["ve_h0", "text_emb"], ["ve_scores"]),
            helper.make_node("Softmax", ["ve_scores"], ["ve_attention"], axis=-1),
            helper.make_node("Transpose", ["text_emb"], ["text_rows"], perm=[0, 2, 1]),
            helper.make_node("MatMul", ["ve_attention", "text_rows"], ["ve_context"]),
            helper.make_node("Add", ["ve_h0", "ve_context"], ["ve_joined"]),
            weights("ve_mid", [256, 256]),
            helper.make_node("MatMul", ["ve_joined", "ve_mid"], ["ve_m1"]),
            helper.make_node("Relu", ["ve_m1"], ["ve_h1"]),
            weights("ve_out", [256, CHANNELS]),
            helper.make_node("MatMul", ["ve_h1", "ve_out"], ["ve_result"]),
        ]
        negligible("ve_tie", "ve_result", nodes)
        nodes.append(helper.make_node("Add", ["stepped", "ve_tie"], ["denoised_latent"]))
    inputs = [
        value("noisy_latent", F32, [1, CHANNELS, frames]),
        value("text_emb", F32, [1, 256, TEXT]),
        value("style_ttl", F32, [1, 50, 256]),
        value("latent_mask", F32, [1, 1, frames]),
        value("text_mask", F32, [1, 1, TEXT]),
        value("current_step", F32, [1]),
        value("total_step", F32, [1]),
    ]
    graph = helper.make_graph(nodes, "vector_estimator", inputs,
                              [value("denoised_latent", F32, [1, CHANNELS, frames])])
    save(graph, path)


def vocoder(path):
    k = np.arange(FRAME)
    tone = np.sin(2 * np.pi * TONE_HZ * k / RATE).astype(np.float32).reshape(1, 1, FRAME)
    nodes = [
        helper.make_node("ReduceMean", ["latent"], ["level"], axes=[1], keepdims=0),
        const("last", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["level", "last"], ["levels"]),
        const("tone", tone),
        helper.make_node("Mul", ["levels", "tone"], ["frames"]),
        const("flat", np.array([1, -1], dtype=np.int64)),
        helper.make_node("Reshape", ["frames", "flat"], ["planned" if WIDE else "wav"]),
    ]
    if WIDE:
        nodes += [
            helper.make_node("Transpose", ["latent"], ["voc_frames"], perm=[0, 2, 1]),
            weights("voc_in", [CHANNELS, 512]),
            helper.make_node("MatMul", ["voc_frames", "voc_in"], ["voc_m0"]),
            helper.make_node("Relu", ["voc_m0"], ["voc_h0"]),
            weights("voc_out", [512, FRAME]),
            helper.make_node("MatMul", ["voc_h0", "voc_out"], ["voc_samples"]),
        ]
        negligible("voc_tie", "voc_samples", nodes)
        nodes.append(helper.make_node("Add", ["planned", "voc_tie"], ["wav"]))
    graph = helper.make_graph(nodes, "vocoder", [value("latent", F32, [1, CHANNELS, "T"])],
                              [value("wav", F32, [1, "samples"])])
    save(graph, path)


def indexer():
    ids = [-1] * 0x1200
    for start, end in [(0x20, 0x7F), (0xC0, 0x250), (0x300, 0x370), (0x1100, 0x1200)]:
        for v in range(start, end):
            ids[v] = v
    return ids


def voice_style(seed):
    rng = np.random.default_rng(seed)
    def component(dims):
        return {"data": rng.uniform(-1, 1, dims).astype(np.float32).round(4).tolist(), "dims": dims,
                "type": "float32"}
    return {"style_ttl": component([1, 50, 256]), "style_dp": component([1, 8, 16])}


def main(root):
    model = lambda name: os.path.join(root, name + ".mlmodelc", "model.onnx")
    duration_predictor(model("DurationPredictor_v2"))
    text_encoder(model("TextEncoder_v2"))
    vocoder(model("Vocoder"))
    vector_estimator(model("VectorEstimator_v2"), "P")
    for q in QUANTIZATIONS:
        vector_estimator(model("VectorEstimatorVariants/VectorEstimator_v2_" + q), "P")
        for bucket in BUCKETS:
            vector_estimator(model("VectorEstimatorVariants/VectorEstimator_v2_L%d_%s" % (bucket, q)), bucket)
    with open(os.path.join(root, "tts.json"), "w") as f:
        json.dump({"ae": {"sample_rate": RATE, "base_chunk_size": 512},
                   "ttl": {"chunk_compress_factor": 6, "latent_dim": 24}, "tts_version": "tone"}, f)
    with open(os.path.join(root, "unicode_indexer.json"), "w") as f:
        json.dump(indexer(), f)
    os.makedirs(os.path.join(root, "voice_styles"), exist_ok=True)
    for seed, voice in enumerate(VOICES):
        with open(os.path.join(root, "voice_styles", voice + ".json"), "w") as f:
            json.dump(voice_style(seed), f)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments and arguments[0] == "--wide":
        WIDE = True
        arguments = arguments[1:]
    main(arguments[0])
