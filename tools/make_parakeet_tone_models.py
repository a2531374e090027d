#!/usr/bin/python3
"""Generates a small Parakeet TDT model set that hears tones as words.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_parakeet_tone_models.py [--wide] [models root]
The root defaults to tests/fixtures/onnx/parakeet-tone; the set is written to its folder
parakeet-tdt-0.6b-v3 in the compiled-model layout (<Name>.mlmodelc/model.onnx) with the
vocabulary parakeet_vocab.json (8,192 pieces, the size of the real one).

The models keep the recogniser's contracts (names, shapes, element types) and map audio to a
known token stream:
- Preprocessor: real log-mel features. audio_signal [1, 240000] -> mel [1, 80, 1501] (400-sample
  Hann window, 160-sample hop, centred, 80 HTK mel bands over 0-8 kHz, ln(power + 2^-24)) and
  mel_length = audio_length / 160 + 1.
- Encoder: for each tone, the log-mel band nearest its frequency, averaged over the 8 mel frames
  of one 80 ms encoder frame; a positive average sets that tone's channel to 1. encoder
  [1, 1024, 188], encoder_length = (mel_length + 7) / 8.
- Decoder: the projection is the one-hot of the token fed ([1, 640, 1]); the LSTM state passes through.
- Joint: a tone that is present and was not the last token wins over the blank (logit 0.5); the
  token, its probability and its duration class come from the table below.

With --wide the models also carry layers of random weights at the real widths, whose result adds
nothing noticeable, so that a call costs what a real one does; the benchmarks time against them.
The preprocessor computes its STFT as a convolution (what a compiled front end runs, instead of
ONNX Runtime's slow STFT operator); the encoder stacks eight mel frames into each encoder frame
and runs two conformer-sized layers (1024 wide, 8 heads, feed-forward parts of 4096 before and
after the attention); the decoder embeds the token and runs its two 640-wide LSTM layers on the
state it is handed (h_out and c_out are theirs); the joint projects both steps to 640, adds them
and projects onto the 8,192 tokens, the blank and the 5 durations.

A tone therefore becomes its token once, at the first encoder frame it fills, with a known
duration and confidence; silence and repeated frames of the same tone are blanks.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, dense, htk_mel_filterbank, negligible, random_weights, save, value

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32
BLANK = 8192
WINDOW = 240000
MEL_FRAMES = WINDOW // 160 + 1
ENCODER_FRAMES = 188
N_MELS = 80
N_FFT = 400
HOP = 160
WIDTH = 1024
DECODER = 640
HEADS = 8
FEED_FORWARD = 4096
LAYERS = 2
WIDE = False
RNG = np.random.default_rng(3)

# (frequency Hz, token id, piece, duration class, probability)
TONES = [
    (440.0, 1001, "\u2581hello", 2, 0.96),
    (700.0, 1002, "\u2581wor", 3, 0.90),
    (1100.0, 1003, "ld", 2, 0.85),
    (1800.0, 7883, ".", 1, 0.99),
    (2900.0, 1005, "\u2581again", 4, 0.80),
]
K = len(TONES)


def wide_encoder(nodes):
    """Eight mel frames stacked into each of the 188 encoder frames, projected to WIDTH, then LAYERS
    layers of feed-forward, self-attention and feed-forward. Returns the name of its tie."""
    head = WIDTH // HEADS
    padded_frames = ENCODER_FRAMES * 8
    nodes += [
        const("w_time_pads", np.array([0, 0, 0, 0, padded_frames - MEL_FRAMES, 0], dtype=np.int64)),
        helper.make_node("Pad", ["frames", "w_time_pads"], ["w_padded"]),
        const("w_stack_shape", np.array([ENCODER_FRAMES, 8 * N_MELS], dtype=np.int64)),
        helper.make_node("Reshape", ["w_padded", "w_stack_shape"], ["w_stacked"]),
    ]
    dense("w_x0", "w_stacked", 8 * N_MELS, WIDTH, nodes, RNG)
    x = "w_x0"
    for layer in range(LAYERS):
        p = "w_l%d" % layer
        dense(p + "_f1u", x, WIDTH, FEED_FORWARD, nodes, RNG, relu=True)
        dense(p + "_f1d", p + "_f1u", FEED_FORWARD, WIDTH, nodes, RNG)
        nodes.append(helper.make_node("Add", [x, p + "_f1d"], [p + "_x1"]))
        for part in "qkv":
            dense("%s_%s" % (p, part), p + "_x1", WIDTH, WIDTH, nodes, RNG)
        nodes += [
            const(p + "_split", np.array([ENCODER_FRAMES, HEADS, head], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_q", p + "_split"], [p + "_q3"]),
            helper.make_node("Transpose", [p + "_q3"], [p + "_qh"], perm=[1, 0, 2]),
            helper.make_node("Reshape", [p + "_k", p + "_split"], [p + "_k3"]),
            helper.make_node("Transpose", [p + "_k3"], [p + "_kh"], perm=[1, 2, 0]),
            helper.make_node("Reshape", [p + "_v", p + "_split"], [p + "_v3"]),
            helper.make_node("Transpose", [p + "_v3"], [p + "_vh"], perm=[1, 0, 2]),
            helper.make_node("MatMul", [p + "_qh", p + "_kh"], [p + "_s"]),
            const(p + "_scale", np.array(1.0 / np.sqrt(head), dtype=np.float32)),
            helper.make_node("Mul", [p + "_s", p + "_scale"], [p + "_ss"]),
            helper.make_node("Softmax", [p + "_ss"], [p + "_p"], axis=-1),
            helper.make_node("MatMul", [p + "_p", p + "_vh"], [p + "_a"]),
            helper.make_node("Transpose", [p + "_a"], [p + "_at"], perm=[1, 0, 2]),
            const(p + "_join", np.array([ENCODER_FRAMES, WIDTH], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_at", p + "_join"], [p + "_att"]),
        ]
        dense(p + "_o", p + "_att", WIDTH, WIDTH, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x1", p + "_o"], [p + "_x2"]))
        dense(p + "_f2u", p + "_x2", WIDTH, FEED_FORWARD, nodes, RNG, relu=True)
        dense(p + "_f2d", p + "_f2u", FEED_FORWARD, WIDTH, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x2", p + "_f2d"], [p + "_x3"]))
        x = p + "_x3"
    negligible("w_tie", x, nodes)
    return "w_tie"


def preprocessor(folder):
    bank, _ = htk_mel_filterbank(N_FFT, N_MELS)
    n = np.arange(N_FFT)
    window = (0.5 - 0.5 * np.cos(2 * np.pi * n / N_FFT)).astype(np.float32)
    nodes = [
        const("pads", np.array([0, N_FFT // 2, 0, N_FFT // 2], dtype=np.int64)),
        helper.make_node("Pad", ["audio_signal", "pads"], ["padded"]),
    ]
    if WIDE:
        # The windowed DFT of every frame as one convolution: the cosine and sine rows of each
        # bin times the window; the power is the sum of the two squares.
        bins = N_FFT // 2 + 1
        k = np.arange(bins)[:, None]
        angles = 2 * np.pi * k * n[None, :] / N_FFT
        kernels = np.concatenate([np.cos(angles) * window, -np.sin(angles) * window]).astype(np.float32)
        nodes += [
            const("axis1", np.array([1], dtype=np.int64)),
            helper.make_node("Unsqueeze", ["padded", "axis1"], ["signal"]),
            const("kernels", kernels[:, None, :]),
            helper.make_node("Conv", ["signal", "kernels"], ["spectrum"], strides=[HOP]),
            helper.make_node("Mul", ["spectrum", "spectrum"], ["squares"]),
            const("parts", np.array([1, 2, bins, MEL_FRAMES], dtype=np.int64)),
            helper.make_node("Reshape", ["squares", "parts"], ["split"]),
            const("axis1b", np.array([1], dtype=np.int64)),
            helper.make_node("ReduceSum", ["split", "axis1b"], ["power_bf"], keepdims=0),
            helper.make_node("Transpose", ["power_bf"], ["power"], perm=[0, 2, 1]),
        ]
    else:
        nodes += [
            const("axis2", np.array([2], dtype=np.int64)),
            helper.make_node("Unsqueeze", ["padded", "axis2"], ["signal"]),
            const("step", np.array(HOP, dtype=np.int64)),
            const("window", window),
            const("length", np.array(N_FFT, dtype=np.int64)),
            helper.make_node("STFT", ["signal", "step", "window", "length"], ["spectrum"], onesided=1),
            helper.make_node("Mul", ["spectrum", "spectrum"], ["squares"]),
            const("last", np.array([3], dtype=np.int64)),
            helper.make_node("ReduceSum", ["squares", "last"], ["power"], keepdims=0),
        ]
    nodes += [
        const("bank", bank),
        helper.make_node("MatMul", ["power", "bank"], ["energies"]),
        const("floor", np.array(2.0 ** -24, dtype=np.float32)),
        helper.make_node("Add", ["energies", "floor"], ["floored"]),
        helper.make_node("Log", ["floored"], ["logmel"]),
        helper.make_node("Transpose", ["logmel"], ["mel"], perm=[0, 2, 1]),
        const("hop", np.array([HOP], dtype=np.int32)),
        const("one", np.array([1], dtype=np.int32)),
        helper.make_node("Div", ["audio_length", "hop"], ["hops"]),
        helper.make_node("Add", ["hops", "one"], ["mel_length"]),
    ]
    graph = helper.make_graph(
        nodes, "preprocessor",
        [value("audio_signal", F32, [1, WINDOW]), value("audio_length", I32, [1])],
        [value("mel", F32, [1, N_MELS, MEL_FRAMES]), value("mel_length", I32, [1])])
    save(graph, os.path.join(folder, "Preprocessor.mlmodelc", "model.onnx"))


def encoder(folder):
    _, centres = htk_mel_filterbank(N_FFT, N_MELS)
    bands = np.zeros((N_MELS, K), dtype=np.float32)
    for k, (frequency, *_rest) in enumerate(TONES):
        bands[int(np.argmin(np.abs(centres - frequency))), k] = 1.0
    padded_frames = ENCODER_FRAMES * 8
    nodes = [
        helper.make_node("Transpose", ["mel"], ["frames"], perm=[0, 2, 1]),
        const("bands", bands),
        helper.make_node("MatMul", ["frames", "bands"], ["levels"]),
        const("time_pads", np.array([0, 0, 0, 0, padded_frames - MEL_FRAMES, 0], dtype=np.int64)),
        const("silence", np.array(-20.0, dtype=np.float32)),
        helper.make_node("Pad", ["levels", "time_pads", "silence"], ["padded"]),
        const("grouped_shape", np.array([1, ENCODER_FRAMES, 8, K], dtype=np.int64)),
        helper.make_node("Reshape", ["padded", "grouped_shape"], ["grouped"]),
        helper.make_node("ReduceMean", ["grouped"], ["mean"], axes=[2], keepdims=0),
        const("zero", np.array(0.0, dtype=np.float32)),
        helper.make_node("Greater", ["mean", "zero"], ["present"]),
        helper.make_node("Cast", ["present"], ["flags"], to=F32),
        helper.make_node("Transpose", ["flags"], ["channels"], perm=[0, 2, 1]),
        const("channel_pads", np.array([0, 0, 0, 0, 1024 - K, 0], dtype=np.int64)),
        helper.make_node("Pad", ["channels", "channel_pads"], ["encoder_tone" if WIDE else "encoder"]),
        const("seven", np.array([7], dtype=np.int32)),
        const("eight", np.array([8], dtype=np.int32)),
        helper.make_node("Add", ["mel_length", "seven"], ["rounded"]),
        helper.make_node("Div", ["rounded", "eight"], ["encoder_length"]),
    ]
    if WIDE:
        nodes.append(helper.make_node("Add", ["encoder_tone", wide_encoder(nodes)], ["encoder"]))
    graph = helper.make_graph(
        nodes, "encoder",
        [value("mel", F32, [1, N_MELS, MEL_FRAMES]), value("mel_length", I32, [1])],
        [value("encoder", F32, [1, 1024, ENCODER_FRAMES]), value("encoder_length", I32, [1])])
    save(graph, os.path.join(folder, "Encoder.mlmodelc", "model.onnx"))


def token_ids():
    return np.array([t[1] for t in TONES] + [BLANK], dtype=np.int32)


def decoder(folder):
    nodes = [
        const("ids", token_ids()),
        helper.make_node("Equal", ["targets", "ids"], ["hits"]),
        helper.make_node("Cast", ["hits"], ["onehot"], to=F32),
        const("pads", np.array([0, 0, 0, 640 - (K + 1)], dtype=np.int64)),
        helper.make_node("Pad", ["onehot", "pads"], ["wide"]),
        const("shape", np.array([1, 640, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["wide", "shape"], ["decoder_tone" if WIDE else "decoder"]),
    ]
    if WIDE:
        nodes += [
            random_weights("w_embedding", [BLANK + 1, DECODER], RNG),
            const("w_flat_ids", np.array([1], dtype=np.int64)),
            helper.make_node("Reshape", ["targets", "w_flat_ids"], ["w_id"]),
            helper.make_node("Gather", ["w_embedding", "w_id"], ["w_embedded"], axis=0),
            const("w_seq_shape", np.array([1, 1, DECODER], dtype=np.int64)),
            helper.make_node("Reshape", ["w_embedded", "w_seq_shape"], ["w_x0"]),
        ]
        x = "w_x0"
        hs, cs = [], []
        for layer in range(2):
            p = "w_lstm%d" % layer
            nodes += [
                const(p + "_at", np.array([layer], dtype=np.int64)),
                const(p + "_next", np.array([layer + 1], dtype=np.int64)),
                const(p + "_axis", np.array([0], dtype=np.int64)),
                helper.make_node("Slice", ["h_in", p + "_at", p + "_next", p + "_axis"], [p + "_h0"]),
                helper.make_node("Slice", ["c_in", p + "_at", p + "_next", p + "_axis"], [p + "_c0"]),
                random_weights(p + "_W", [1, 4 * DECODER, DECODER], RNG),
                random_weights(p + "_R", [1, 4 * DECODER, DECODER], RNG),
                helper.make_node("LSTM", [x, p + "_W", p + "_R", "", "", p + "_h0", p + "_c0"],
                                 [p + "_y", p + "_h", p + "_c"], hidden_size=DECODER),
                const(p + "_squeeze", np.array([1], dtype=np.int64)),
                helper.make_node("Squeeze", [p + "_y", p + "_squeeze"], [p + "_out"]),
            ]
            hs.append(p + "_h")
            cs.append(p + "_c")
            x = p + "_out"
        nodes += [
            helper.make_node("Concat", hs, ["h_out"], axis=0),
            helper.make_node("Concat", cs, ["c_out"], axis=0),
        ]
        negligible("w_tie", x, nodes)
        nodes.append(helper.make_node("Add", ["decoder_tone", "w_tie"], ["decoder"]))
    else:
        nodes += [
            helper.make_node("Identity", ["h_in"], ["h_out"]),
            helper.make_node("Identity", ["c_in"], ["c_out"]),
        ]
    state = [2, 1, 640]
    graph = helper.make_graph(
        nodes, "decoder",
        [value("targets", I32, [1, 1]), value("target_length", I32, [1]), value("h_in", F32, state),
         value("c_in", F32, state)],
        [value("decoder", F32, [1, 640, 1]), value("h_out", F32, state), value("c_out", F32, state)])
    save(graph, os.path.join(folder, "Decoder.mlmodelc", "model.onnx"))


def wide_joint(nodes):
    """Both steps projected to 640, added, and projected onto the tokens, the blank and the
    durations; tied into "logits"."""
    nodes += [
        const("w_enc_shape", np.array([1, WIDTH], dtype=np.int64)),
        helper.make_node("Reshape", ["encoder_step", "w_enc_shape"], ["w_enc"]),
        const("w_dec_shape", np.array([1, DECODER], dtype=np.int64)),
        helper.make_node("Reshape", ["decoder_step", "w_dec_shape"], ["w_dec"]),
    ]
    dense("w_enc_proj", "w_enc", WIDTH, DECODER, nodes, RNG)
    dense("w_dec_proj", "w_dec", DECODER, DECODER, nodes, RNG)
    nodes += [
        helper.make_node("Add", ["w_enc_proj", "w_dec_proj"], ["w_sum"]),
        helper.make_node("Relu", ["w_sum"], ["w_hidden"]),
    ]
    dense("w_out", "w_hidden", DECODER, BLANK + 1 + 5, nodes, RNG)
    negligible("w_tie", "w_out", nodes)
    nodes.append(helper.make_node("Add", ["logits_tone", "w_tie"], ["logits"]))


def joint(folder):
    nodes = [
        const("starts", np.array([0], dtype=np.int64)),
        const("ends", np.array([K], dtype=np.int64)),
        const("axis1", np.array([1], dtype=np.int64)),
        const("flat", np.array([K], dtype=np.int64)),
        helper.make_node("Slice", ["encoder_step", "starts", "ends", "axis1"], ["present3"]),
        helper.make_node("Reshape", ["present3", "flat"], ["present"]),
        helper.make_node("Slice", ["decoder_step", "starts", "ends", "axis1"], ["last3"]),
        helper.make_node("Reshape", ["last3", "flat"], ["last"]),
        const("two", np.array(2.0, dtype=np.float32)),
        helper.make_node("Mul", ["last", "two"], ["penalty"]),
        helper.make_node("Sub", ["present", "penalty"], ["tone_logits"]),
        const("blank_logit", np.array([0.5], dtype=np.float32)),
        helper.make_node("Concat", ["tone_logits", "blank_logit"], ["logits_tone" if WIDE else "logits"], axis=0),
    ]
    if WIDE:
        wide_joint(nodes)
    nodes += [
        helper.make_node("ArgMax", ["logits"], ["choice"], axis=0, keepdims=1),
        const("ids", token_ids()),
        const("probs", np.array([t[4] for t in TONES] + [0.97], dtype=np.float32)),
        const("bins", np.array([t[3] for t in TONES] + [1], dtype=np.int32)),
        const("one_shape", np.array([1, 1, 1], dtype=np.int64)),
        helper.make_node("Gather", ["ids", "choice"], ["token"]),
        helper.make_node("Reshape", ["token", "one_shape"], ["token_id"]),
        helper.make_node("Gather", ["probs", "choice"], ["prob"]),
        helper.make_node("Reshape", ["prob", "one_shape"], ["token_prob"]),
        helper.make_node("Gather", ["bins", "choice"], ["bin"]),
        helper.make_node("Reshape", ["bin", "one_shape"], ["duration"]),
    ]
    graph = helper.make_graph(
        nodes, "joint",
        [value("encoder_step", F32, [1, 1024, 1]), value("decoder_step", F32, [1, 640, 1])],
        [value("token_id", I32, [1, 1, 1]), value("token_prob", F32, [1, 1, 1]), value("duration", I32, [1, 1, 1])])
    save(graph, os.path.join(folder, "JointDecisionv3.mlmodelc", "model.onnx"))


def vocabulary(folder):
    """8,192 pieces: "<unk>" at 0, word starts and continuations built from syllables, the
    sentence-final marks at the standard ids, joiners and commas, and the tone words."""
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "pa", "qu", "do", "fe", "gi", "ho", "ju"]
    pieces = ["<unk>"]
    i = 0
    while len(pieces) < 8192:
        a, b, c = syllables[i % 16], syllables[(i // 16) % 16], syllables[(i // 256) % 16]
        word = a + b + (c if i >= 256 else "")
        pieces.append(("\u2581" + word) if i % 3 != 2 else word)
        i += 1
    for index, piece in {7883: ".", 7956: "?", 8020: "!", 1200: "'", 1201: "-", 1202: ",", 1203: "\u2581"}.items():
        pieces[index] = piece
    for _frequency, token, piece, _bin, _prob in TONES:
        pieces[token] = piece
    with open(os.path.join(folder, "parakeet_vocab.json"), "w", encoding="utf-8") as out:
        json.dump(pieces, out, ensure_ascii=False, separators=(",", ":"))


def main():
    global WIDE
    arguments = sys.argv[1:]
    if arguments and arguments[0] == "--wide":
        WIDE = True
        arguments = arguments[1:]
    root = arguments[0] if arguments else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "onnx", "parakeet-tone")
    folder = os.path.join(root, "parakeet-tdt-0.6b-v3")
    os.makedirs(folder, exist_ok=True)
    preprocessor(folder)
    encoder(folder)
    decoder(folder)
    joint(folder)
    vocabulary(folder)


if __name__ == "__main__":
    main()
