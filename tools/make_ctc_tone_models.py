#!/usr/bin/python3
"""Generates small CTC model sets that hear tones as tokens, for vocabulary boosting tests.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_ctc_tone_models.py [root]
The root defaults to tests/fixtures/onnx/ctc-tone. Each set is a folder in the compiled-model
layout (<Name>.mlmodelc/model.onnx) with vocab.json (1,024 pieces; the blank is id 1024) and a
tokenizer.json whose merges spell the tone words:
- parakeet-ctc-110m-coreml: float32 "audio" [1, 240000], rank-3 "ctc_head_raw_output"
  [1, 188, 1025] (raw logits);
- half-rank4: float16 "audio" [240000], rank-4 "ctc_head_output" [1, 1025, 1, 188] holding
  log-probabilities already.

MelSpectrogram: real log-mel features, "melspectrogram_features" [1, 80, 1501] and
"mel_length" = audio_length / 160 + 1. AudioEncoder: for each tone, the mel band nearest its
frequency averaged over the 8 mel frames of one 80 ms encoder frame; where that average is
positive the tone's token gets logit 4, else -60 (a tone word that is not heard is clearly absent,
not merely unlikely); the blank always gets 0 and every other token -30. So each encoder frame a tone fills reads as its token, and silence as the blank.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, htk_mel_filterbank, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32
WINDOW = 240000
MEL_FRAMES = WINDOW // 160 + 1
FRAMES = 188
N_MELS = 80
N_FFT = 400
HOP = 160
VOCAB = 1024
CLASSES = VOCAB + 1

# (frequency Hz, token id, piece): "▁qu" "ill" "or" "y" spell "quillory"; "▁ne" "w" spell "new".
TONES = [
    (440.0, 101, "\u2581qu"),
    (700.0, 102, "ill"),
    (1100.0, 103, "or"),
    (1800.0, 104, "y"),
    (2900.0, 105, "\u2581ne"),
    (3700.0, 106, "w"),
]
K = len(TONES)


def mel_spectrogram(folder, half):
    bank, _ = htk_mel_filterbank(N_FFT, N_MELS)
    n = np.arange(N_FFT)
    window = (0.5 - 0.5 * np.cos(2 * np.pi * n / N_FFT)).astype(np.float32)
    nodes = []
    audio = "audio"
    if half:
        nodes.append(helper.make_node("Cast", ["audio"], ["audio32"], to=F32))
        nodes.append(const("row_shape", np.array([1, WINDOW], dtype=np.int64)))
        nodes.append(helper.make_node("Reshape", ["audio32", "row_shape"], ["audio_row"]))
        audio = "audio_row"
    nodes += [
        const("pads", np.array([0, N_FFT // 2, 0, N_FFT // 2], dtype=np.int64)),
        helper.make_node("Pad", [audio, "pads"], ["padded"]),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["padded", "axis2"], ["signal"]),
        const("step", np.array(HOP, dtype=np.int64)),
        const("window", window),
        const("length", np.array(N_FFT, dtype=np.int64)),
        helper.make_node("STFT", ["signal", "step", "window", "length"], ["spectrum"], onesided=1),
        helper.make_node("Mul", ["spectrum", "spectrum"], ["squares"]),
        const("last", np.array([3], dtype=np.int64)),
        helper.make_node("ReduceSum", ["squares", "last"], ["power"], keepdims=0),
        const("bank", bank),
        helper.make_node("MatMul", ["power", "bank"], ["energies"]),
        const("floor", np.array(2.0 ** -24, dtype=np.float32)),
        helper.make_node("Add", ["energies", "floor"], ["floored"]),
        helper.make_node("Log", ["floored"], ["logmel"]),
        helper.make_node("Transpose", ["logmel"], ["melspectrogram_features"], perm=[0, 2, 1]),
        const("hop", np.array([HOP], dtype=np.int32)),
        const("one", np.array([1], dtype=np.int32)),
        helper.make_node("Div", ["audio_length", "hop"], ["hops"]),
        helper.make_node("Add", ["hops", "one"], ["mel_length"]),
    ]
    audio_input = value("audio", F16, [WINDOW]) if half else value("audio", F32, [1, WINDOW])
    graph = helper.make_graph(
        nodes, "mel", [audio_input, value("audio_length", I32, [1])],
        [value("melspectrogram_features", F32, [1, N_MELS, MEL_FRAMES]), value("mel_length", I32, [1])])
    save(graph, os.path.join(folder, "MelSpectrogram.mlmodelc", "model.onnx"))


def audio_encoder(folder, rank4):
    _, centres = htk_mel_filterbank(N_FFT, N_MELS)
    bands = np.zeros((N_MELS, K), dtype=np.float32)
    for k, (frequency, *_rest) in enumerate(TONES):
        bands[int(np.argmin(np.abs(centres - frequency))), k] = 1.0
    # Tone k's flag goes to its token's column; the rest of the row is a fixed base.
    spread = np.zeros((K, CLASSES), dtype=np.float32)
    base = np.full((CLASSES,), -30.0, dtype=np.float32)
    for k, (_f, token, _p) in enumerate(TONES):
        spread[k, token] = 64.0
        base[token] = -60.0
    base[VOCAB] = 0.0
    padded_frames = FRAMES * 8
    nodes = [
        helper.make_node("Transpose", ["melspectrogram_features"], ["frames"], perm=[0, 2, 1]),
        const("bands", bands),
        helper.make_node("MatMul", ["frames", "bands"], ["levels"]),
        const("time_pads", np.array([0, 0, 0, 0, padded_frames - MEL_FRAMES, 0], dtype=np.int64)),
        const("silence", np.array(-20.0, dtype=np.float32)),
        helper.make_node("Pad", ["levels", "time_pads", "silence"], ["padded"]),
        const("grouped_shape", np.array([1, FRAMES, 8, K], dtype=np.int64)),
        helper.make_node("Reshape", ["padded", "grouped_shape"], ["grouped"]),
        helper.make_node("ReduceMean", ["grouped"], ["mean"], axes=[2], keepdims=0),
        const("zero", np.array(0.0, dtype=np.float32)),
        helper.make_node("Greater", ["mean", "zero"], ["present"]),
        helper.make_node("Cast", ["present"], ["flags"], to=F32),
        const("spread", spread),
        helper.make_node("MatMul", ["flags", "spread"], ["raised"]),
        const("base", base),
        helper.make_node("Add", ["raised", "base"], ["logits"]),
    ]
    if rank4:
        nodes += [
            helper.make_node("LogSoftmax", ["logits"], ["logprobs"], axis=2),
            helper.make_node("Transpose", ["logprobs"], ["transposed"], perm=[0, 2, 1]),
            const("axis_two", np.array([2], dtype=np.int64)),
            helper.make_node("Unsqueeze", ["transposed", "axis_two"], ["ctc_head_output"]),
        ]
        output = value("ctc_head_output", F32, [1, CLASSES, 1, FRAMES])
    else:
        nodes.append(helper.make_node("Identity", ["logits"], ["ctc_head_raw_output"]))
        output = value("ctc_head_raw_output", F32, [1, FRAMES, CLASSES])
    # The scale input and the mel length are read so that the graph declares them.
    nodes += [
        helper.make_node("Cast", ["input_1"], ["scale32"], to=F32),
        helper.make_node("Cast", ["mel_length"], ["mel_length_f"], to=F32),
        helper.make_node("Identity", ["scale32"], ["unused_scale"]),
    ]
    graph = helper.make_graph(
        nodes, "encoder",
        [value("melspectrogram_features", F32, [1, N_MELS, MEL_FRAMES]), value("mel_length", I32, [1]),
         value("input_1", F16, [1, 1, 1, 1])],
        [output])
    save(graph, os.path.join(folder, "AudioEncoder.mlmodelc", "model.onnx"))


def pieces():
    """1,024 pieces: "<unk>", the letters a-z, the bare marker, syllable pieces, and the tone words."""
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "pa", "qi", "do", "fe", "gi", "ho", "ju"]
    out = ["<unk>"] + [chr(ord("a") + i) for i in range(26)] + ["\u2581"]
    i = 0
    while len(out) < VOCAB:
        word = syllables[i % 16] + syllables[(i // 16) % 16]
        out.append(("\u2581" + word) if i % 2 == 0 else word)
        i += 1
    for _f, token, piece in TONES:
        out[token] = piece
    return out


def vocabulary(folder):
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump({str(i): p for i, p in enumerate(pieces())}, f, ensure_ascii=False, separators=(",", ":"))


def tokenizer(folder):
    vocab = {p: i for i, p in enumerate(pieces())}
    merges = ["\u2581 q", "\u2581q u", "i l", "il l", "o r", "\u2581 n", "\u2581n e"]
    data = {"version": "1.0", "added_tokens": [{"id": 0, "content": "<unk>", "special": True}],
            "model": {"type": "BPE", "vocab": vocab, "merges": merges}}
    with open(os.path.join(folder, "tokenizer.json"), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "onnx", "ctc-tone")
    for name, half, rank4 in [("parakeet-ctc-110m-coreml", False, False), ("half-rank4", True, True)]:
        folder = os.path.join(root, name)
        os.makedirs(folder, exist_ok=True)
        mel_spectrogram(folder, half)
        audio_encoder(folder, rank4)
        vocabulary(folder)
        tokenizer(folder)


if __name__ == "__main__":
    main()
