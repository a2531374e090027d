#!/usr/bin/python3
"""Generates small streaming-recogniser model sets that hear tones as words.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_streaming_tone_models.py [models root]
The root defaults to tests/fixtures/onnx/streaming-tone. Each set is written to the folder its
repository uses in the model cache, in the compiled-model layout (<name>.mlmodelc/model.onnx).

Unified English set (folder parakeet-unified-en-0.6b): the streaming encoders of the 2080 ms
(70_13_13) and 320 ms (70_2_2) windows, the offline 15 s encoder, the decoder, the single-step
joint with "token_prob", "vocab.json" (1,024 pieces, blank 1024) and "metadata.json".
- Encoders take the recogniser's own normalised log-mel features ("mel" [1, 128, F], each band
  scaled to zero mean and unit spread over the valid frames) and "mel_length". For each tone, the
  mel band nearest its frequency is read; an 80 ms encoder frame (8 mel frames) holds the tone
  when all 8 values exceed 2.0. The audio the tests speak carries a little noise, so a band
  without its tone stays near 0 and a tone that fills at most a fifth of a window stands out.
  "encoder" [1, 8, F // 8] (one channel per tone), "encoder_length" = mel_length / 8.
- Decoder: "decoder" [1, 640, 1] is the one-hot of the token fed; h and c [2, 1, 640] pass through.
- Joint: a tone that is present and was not the last token wins over the blank; "token_id" and
  "token_prob" come from the table below.
So a tone becomes its token once, at the first encoder frame it fills; silence is blank.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import save

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32

UNIFIED_BLANK = 1024
UNIFIED_MELS = 128
UNIFIED_CHANNELS = 8
UNIFIED_THRESHOLD = 2.0
# (frequency Hz, token id, piece, probability); tones at least 1.1 kHz apart.
UNIFIED_TONES = [
    (500.0, 101, "\u2581one", 0.95),
    (1600.0, 102, "\u2581two", 0.90),
    (2700.0, 103, "\u2581three", 0.85),
    (3800.0, 104, "\u2581fo", 0.80),
    (5000.0, 105, "ur", 0.75),
    (6300.0, 106, ".", 0.99),
]
# Audio samples of one encoder call: streaming windows (left + chunk + right frames of 1,280
# samples) and the offline 15 s window.
UNIFIED_ENCODERS = {
    "parakeet_unified_encoder_streaming_70_13_13_int8": (70 + 13 + 13) * 1280,
    "parakeet_unified_encoder_streaming_70_2_2_int8": (70 + 2 + 2) * 1280,
    "parakeet_unified_encoder_int8": 15 * 16000,
}


def const(name, array):
    return helper.make_node("Constant", [], [name], value=numpy_helper.from_array(array, name=name + "_value"))


def value(name, elem, shape):
    return helper.make_tensor_value_info(name, elem, shape)


def slaney_hz_to_mel(f):
    f = np.asarray(f, dtype=np.float64)
    return np.where(f >= 1000.0, 15.0 + np.log(np.maximum(f, 1e-9) / 1000.0) / (np.log(6.4) / 27.0), f / (200.0 / 3.0))


def slaney_mel_to_hz(m):
    m = np.asarray(m, dtype=np.float64)
    return np.where(m >= 15.0, 1000.0 * np.exp((m - 15.0) * (np.log(6.4) / 27.0)), m * (200.0 / 3.0))


def nearest_band(frequency, n_mels, f_max=8000.0):
    """The band of the recogniser's Slaney filterbank (0 Hz to f_max) whose centre is nearest."""
    edges = slaney_mel_to_hz(np.linspace(0.0, slaney_hz_to_mel(f_max), n_mels + 2))
    return int(np.argmin(np.abs(edges[1:-1] - frequency)))


def unified_encoder(folder, name, window_samples):
    frames = window_samples // 160 + 1
    steps = frames // 8
    k = len(UNIFIED_TONES)
    bands = np.array([nearest_band(t[0], UNIFIED_MELS) for t in UNIFIED_TONES], dtype=np.int64)
    nodes = [
        const("bands", bands),
        helper.make_node("Gather", ["mel", "bands"], ["tone_mel"], axis=1),
        const("starts", np.array([0], dtype=np.int64)),
        const("ends", np.array([steps * 8], dtype=np.int64)),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["tone_mel", "starts", "ends", "axis2"], ["whole"]),
        const("grouped_shape", np.array([1, k, steps, 8], dtype=np.int64)),
        helper.make_node("Reshape", ["whole", "grouped_shape"], ["grouped"]),
        helper.make_node("ReduceMin", ["grouped"], ["lowest"], axes=[3], keepdims=0),
        const("threshold", np.array(UNIFIED_THRESHOLD, dtype=np.float32)),
        helper.make_node("Greater", ["lowest", "threshold"], ["present"]),
        helper.make_node("Cast", ["present"], ["flags"], to=F32),
        const("channel_pads", np.array([0, 0, 0, 0, UNIFIED_CHANNELS - k, 0], dtype=np.int64)),
        helper.make_node("Pad", ["flags", "channel_pads"], ["encoder"]),
        const("eight", np.array([8], dtype=np.int32)),
        helper.make_node("Div", ["mel_length", "eight"], ["encoder_length"]),
    ]
    graph = helper.make_graph(
        nodes, "unified_encoder",
        [value("mel", F32, [1, UNIFIED_MELS, frames]), value("mel_length", I32, [1])],
        [value("encoder", F32, [1, UNIFIED_CHANNELS, steps]), value("encoder_length", I32, [1])])
    save(graph, os.path.join(folder, name + ".mlmodelc", "model.onnx"))


def unified_ids():
    return np.array([t[1] for t in UNIFIED_TONES] + [UNIFIED_BLANK], dtype=np.int32)


def unified_decoder(folder):
    k = len(UNIFIED_TONES)
    nodes = [
        const("ids", unified_ids()[:k]),
        helper.make_node("Equal", ["targets", "ids"], ["hits"]),
        helper.make_node("Cast", ["hits"], ["onehot"], to=F32),
        const("pads", np.array([0, 0, 0, 640 - k], dtype=np.int64)),
        helper.make_node("Pad", ["onehot", "pads"], ["wide"]),
        const("shape", np.array([1, 640, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["wide", "shape"], ["decoder"]),
        helper.make_node("Identity", ["h_in"], ["h_out"]),
        helper.make_node("Identity", ["c_in"], ["c_out"]),
    ]
    state = [2, 1, 640]
    graph = helper.make_graph(
        nodes, "unified_decoder",
        [value("targets", I32, [1, 1]), value("target_length", I32, [1]), value("h_in", F32, state),
         value("c_in", F32, state)],
        [value("decoder", F32, [1, 640, 1]), value("h_out", F32, state), value("c_out", F32, state)])
    save(graph, os.path.join(folder, "parakeet_unified_decoder.mlmodelc", "model.onnx"))


def unified_joint(folder):
    k = len(UNIFIED_TONES)
    nodes = [
        const("starts", np.array([0], dtype=np.int64)),
        const("ends", np.array([k], dtype=np.int64)),
        const("axis1", np.array([1], dtype=np.int64)),
        const("flat", np.array([k], dtype=np.int64)),
        helper.make_node("Slice", ["encoder_step", "starts", "ends", "axis1"], ["present3"]),
        helper.make_node("Reshape", ["present3", "flat"], ["present"]),
        helper.make_node("Slice", ["decoder_step", "starts", "ends", "axis1"], ["last3"]),
        helper.make_node("Reshape", ["last3", "flat"], ["last"]),
        const("two", np.array(2.0, dtype=np.float32)),
        helper.make_node("Mul", ["last", "two"], ["penalty"]),
        helper.make_node("Sub", ["present", "penalty"], ["tone_logits"]),
        const("blank_logit", np.array([0.5], dtype=np.float32)),
        helper.make_node("Concat", ["tone_logits", "blank_logit"], ["logits"], axis=0),
        helper.make_node("ArgMax", ["logits"], ["choice"], axis=0, keepdims=1),
        const("ids", unified_ids()),
        const("probs", np.array([t[3] for t in UNIFIED_TONES] + [0.97], dtype=np.float32)),
        const("one_shape", np.array([1, 1, 1], dtype=np.int64)),
        helper.make_node("Gather", ["ids", "choice"], ["token"]),
        helper.make_node("Reshape", ["token", "one_shape"], ["token_id"]),
        helper.make_node("Gather", ["probs", "choice"], ["prob"]),
        helper.make_node("Reshape", ["prob", "one_shape"], ["token_prob"]),
    ]
    graph = helper.make_graph(
        nodes, "unified_joint",
        [value("encoder_step", F32, [1, UNIFIED_CHANNELS, 1]), value("decoder_step", F32, [1, 640, 1])],
        [value("token_id", I32, [1, 1, 1]), value("token_prob", F32, [1, 1, 1])])
    save(graph, os.path.join(folder, "parakeet_unified_joint_decision_single_step.mlmodelc", "model.onnx"))


def unified_vocabulary(folder):
    """1,024 pieces: "<unk>" at 0, word starts and continuations built from syllables, the
    sentence marks, and the tone pieces."""
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo"]
    pieces = ["<unk>"]
    i = 0
    while len(pieces) < UNIFIED_BLANK:
        word = syllables[i % 8] + syllables[(i // 8) % 8] + syllables[(i // 64) % 8]
        pieces.append(("\u2581" + word) if i % 3 != 2 else word)
        i += 1
    for index, piece in {1000: "?", 1001: "!", 1002: ",", 1003: "'"}.items():
        pieces[index] = piece
    for _frequency, token, piece, _prob in UNIFIED_TONES:
        pieces[token] = piece
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as out:
        json.dump({str(i): p for i, p in enumerate(pieces)}, out, ensure_ascii=False, separators=(",", ":"))
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump({"model": "parakeet-unified-tone", "blank_id": UNIFIED_BLANK, "mel_features": UNIFIED_MELS,
                   "frame_samples": 1280}, out)


def unified_set(root):
    folder = os.path.join(root, "parakeet-unified-en-0.6b")
    os.makedirs(folder, exist_ok=True)
    for name, window in UNIFIED_ENCODERS.items():
        unified_encoder(folder, name, window)
    unified_decoder(folder)
    unified_joint(folder)
    unified_vocabulary(folder)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "onnx", "streaming-tone")
    unified_set(root)


if __name__ == "__main__":
    main()
