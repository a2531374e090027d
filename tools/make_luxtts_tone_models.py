#!/usr/bin/python3
"""Generates a LuxTTS repository of tone models, laid out as the hub repository, and a prompt.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_luxtts_tone_models.py [--wide] <root>
<root>/luxtts (the cache folder's name) receives the files of "Tarnvale/luxtts-coreml" (<Name>.mlmodelc/model.onnx, both
variants "gpu" and "ane") with the models' real input and output names and shapes:
- TextEncoder: "tokens" int32 [1, 256], "padding_mask" [1, 256] -> "token_embeds" [1, 256, 100],
  row i = the level of token i (LEVELS) in every channel, 0 where the mask is 1 (the pad slot);
- FmDecoder: "t" [1], "x", "text_condition", "speech_condition" [1, 1024, 100], "guidance_scale"
  [1], "padding_mask" [1, 1024] -> "v" = (0.1 L gain - x) / (1 - t) + L t x, L the frame's token
  level (text_condition): without the last term each anchor step would land on 0.1 L gain
  whatever the state; with it the predicted end keeps a part of the state the step is given that
  follows the times of every step, and frames of level 0 still end at 0 (silence). The gain is one
  number that every other input moves:
    gain = 1 + 0.25 mean(speech_condition x W) + 0.1 (guidance_scale - 3) + 0.1 wrong,
  W[f, k] = (1 + (f mod 7) / 6) (1 + k / 50) (so that a frame or a feature out of place shows),
  and wrong the number of frames whose mask is not 1 exactly where the state's row is all 0 (the engine
  starts the frames past the features at 0, and they stay there);
- Vocoder282, Vocoder555: "mel" [1, 100, B] -> "audio" [1, 512 B], frame j a sine of TONE_HZ
  (whole periods, restarting each frame) scaled by the mean of column j, 0 below 0.
Token levels: 0.5 for phonemes and the word space, 0 for the pause marks ",.;:!?-", the pad "_"
and "#" (a silence no pause mark asks for), 3.0 for "^" (beyond the clipping range).
With --wide the models also carry two or more dense layers of random weights 512 wide over the
real tensor sizes (256 tokens, 1024 frames of 100 features, the vocoder buckets), whose result
adds nothing noticeable, so that a call costs what a call of that width does.
<root>/prompts holds prompt.wav (espeak-ng) and prompt.txt, its transcript.
<root>/mel holds the prompt analysis worked in numpy (double precision) for the extractor's test:
signal.f32 (3000 samples at 24 kHz), mel.f32 (its 12 frames of 100 log-mel values), window.f32
and filterbank.f32 (100 x 513).
"""
import json
import os
import subprocess
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32
TOKENS = 256
FRAMES = 1024
FEAT = 100
HOP = 512
RATE = 48000
TONE_HZ = 375.0  # 4 whole periods per 512-sample frame
BUCKETS = [282, 555]
WIDE = False
WIDTH = 512
RNG = np.random.default_rng(5)
PROMPT_TEXT = "The quick brown fox jumps over the lazy dog."

PUNCTUATION = [",", ".", ";", ":", "!", "?", "-"]
IPA = list("abcdefghijklmnopqrstuvwxyz") + list("æɑɐɔəɛɜɪʊʌʉɒɚᵻðθʃʒŋɹɾɡʔːˈˌɬçɣʲɫʍɜ̩̃") + ["'"]


def vocabulary():
    tokens = ["_", " "] + PUNCTUATION + ["#", "^"]
    for symbol in IPA:
        if symbol not in tokens:
            tokens.append(symbol)
    return tokens


def level(token):
    if token in PUNCTUATION or token in ("_", "#"):
        return 0.0
    if token == "^":
        return 3.0
    return 0.5


def dense_branch(prefix, source, width_in, result, nodes, layers=2):
    """Adds dense layers of random weights over `source` and "<result>" = 1e-9 x their mean."""
    if not WIDE:
        nodes.append(const(result, np.array(0.0, dtype=np.float32)))
        return
    current, width = source, width_in
    for layer in range(layers):
        w = "%s_w%d" % (prefix, layer)
        nodes += [const(w, (RNG.standard_normal([width, WIDTH]) * 0.05).astype(np.float32)),
                  helper.make_node("MatMul", [current, w], ["%s_m%d" % (prefix, layer)]),
                  helper.make_node("Relu", ["%s_m%d" % (prefix, layer)], ["%s_h%d" % (prefix, layer)])]
        current, width = "%s_h%d" % (prefix, layer), WIDTH
    nodes += [helper.make_node("ReduceMean", [current], [prefix + "_mean"], keepdims=0),
              const(prefix + "_tiny", np.array(1e-9, dtype=np.float32)),
              helper.make_node("Mul", [prefix + "_mean", prefix + "_tiny"], [result])]


def text_encoder(path, tokens):
    table = np.array([[level(t)] * FEAT for t in tokens], dtype=np.float32)
    nodes = [
        const("table", table),
        helper.make_node("Gather", ["table", "tokens"], ["rows"], axis=0),  # [1, 256, 100]
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Sub", ["one", "padding_mask"], ["keep"]),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["keep", "axis2"], ["keep3"]),
        helper.make_node("Mul", ["rows", "keep3"], ["plain"]),
    ]
    if WIDE:
        nodes += [const("wide_table", (RNG.standard_normal([len(tokens), WIDTH]) * 0.05).astype(np.float32)),
                  helper.make_node("Gather", ["wide_table", "tokens"], ["wide_rows"], axis=0)]
    dense_branch("enc", "wide_rows", WIDTH, "enc_extra", nodes)
    nodes.append(helper.make_node("Add", ["plain", "enc_extra"], ["token_embeds"]))
    graph = helper.make_graph(nodes, "luxtts_text_encoder",
                              [value("tokens", I32, [1, TOKENS]), value("padding_mask", F32, [1, TOKENS])],
                              [value("token_embeds", F32, [1, TOKENS, FEAT])])
    save(graph, path)


def speech_weights():
    f = np.arange(FRAMES).reshape(FRAMES, 1)
    k = np.arange(FEAT).reshape(1, FEAT)
    return ((1 + (f % 7) / 6.0) * (1 + k / 50.0)).astype(np.float32).reshape(1, FRAMES, FEAT)


def fm_decoder(path):
    nodes = [
        # The gain: the prompt's features weighed by W ...
        const("weights", speech_weights()),
        helper.make_node("Mul", ["speech_condition", "weights"], ["weighed"]),
        helper.make_node("ReduceMean", ["weighed"], ["speech_mean"], keepdims=0),
        const("quarter", np.array(0.25, dtype=np.float32)),
        helper.make_node("Mul", ["speech_mean", "quarter"], ["speech_term"]),
        # ... the guidance away from 3 ...
        const("three", np.array(3.0, dtype=np.float32)),
        const("tenth", np.array(0.1, dtype=np.float32)),
        helper.make_node("Sub", ["guidance_scale", "three"], ["guidance_off"]),
        helper.make_node("Mul", ["guidance_off", "tenth"], ["guidance_term"]),
        # ... and the frames whose mask disagrees with the state's empty rows.
        helper.make_node("Abs", ["x"], ["x_abs"]),
        helper.make_node("ReduceMax", ["x_abs"], ["row_peak"], axes=[2], keepdims=0),  # [1, 1024]
        const("zero", np.array(0.0, dtype=np.float32)),
        helper.make_node("Equal", ["row_peak", "zero"], ["row_empty"]),
        helper.make_node("Cast", ["row_empty"], ["row_empty_f"], to=F32),
        helper.make_node("Sub", ["padding_mask", "row_empty_f"], ["mask_off"]),
        helper.make_node("Abs", ["mask_off"], ["mask_off_abs"]),
        helper.make_node("ReduceSum", ["mask_off_abs"], ["wrong"], keepdims=0),
        helper.make_node("Mul", ["wrong", "tenth"], ["mask_term"]),
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", ["one", "speech_term"], ["gain1"]),
        helper.make_node("Add", ["gain1", "guidance_term"], ["gain2"]),
        helper.make_node("Add", ["gain2", "mask_term"], ["gain"]),
        helper.make_node("Mul", ["text_condition", "tenth"], ["level"]),
        helper.make_node("Mul", ["level", "gain"], ["target"]),
        helper.make_node("Sub", ["target", "x"], ["towards"]),
        helper.make_node("Sub", ["one", "t"], ["left"]),
        helper.make_node("Div", ["towards", "left"], ["pull"]),
        # ... and the drift L t x, which the state and the time both move.
        helper.make_node("Mul", ["text_condition", "t"], ["level_time"]),
        helper.make_node("Mul", ["level_time", "x"], ["drift"]),
        helper.make_node("Add", ["pull", "drift"], ["plain"]),
    ]
    if WIDE:
        nodes.append(helper.make_node("Concat", ["x", "text_condition", "speech_condition"], ["joined"], axis=2))
    dense_branch("dec", "joined", 3 * FEAT, "dec_extra", nodes, layers=3)
    nodes.append(helper.make_node("Add", ["plain", "dec_extra"], ["v"]))
    graph = helper.make_graph(nodes, "luxtts_fm_decoder",
                              [value("t", F32, [1]), value("x", F32, [1, FRAMES, FEAT]),
                               value("text_condition", F32, [1, FRAMES, FEAT]),
                               value("speech_condition", F32, [1, FRAMES, FEAT]), value("guidance_scale", F32, [1]),
                               value("padding_mask", F32, [1, FRAMES])],
                              [value("v", F32, [1, FRAMES, FEAT])])
    save(graph, path)


def vocoder(path, bucket):
    k = np.arange(HOP, dtype=np.float64)
    sine = np.sin(2 * np.pi * TONE_HZ * k / RATE).astype(np.float32).reshape(1, 1, HOP)
    nodes = [
        helper.make_node("ReduceMean", ["mel"], ["level"], axes=[1], keepdims=0),  # [1, B]
        helper.make_node("Relu", ["level"], ["gain"]),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["gain", "axis2"], ["gain3"]),
        const("sine", sine),
        helper.make_node("Mul", ["gain3", "sine"], ["frames"]),  # [1, B, 512]
        const("flat", np.array([1, bucket * HOP], dtype=np.int64)),
        helper.make_node("Reshape", ["frames", "flat"], ["plain"]),
    ]
    if WIDE:
        nodes.append(helper.make_node("Transpose", ["mel"], ["columns"], perm=[0, 2, 1]))
    dense_branch("voc", "columns", FEAT, "voc_extra", nodes)
    nodes.append(helper.make_node("Add", ["plain", "voc_extra"], ["audio"]))
    graph = helper.make_graph(nodes, "luxtts_vocoder_%d" % bucket, [value("mel", F32, [1, FEAT, bucket])],
                              [value("audio", F32, [1, bucket * HOP])])
    save(graph, path)


def mel_reference(folder):
    n_fft, hop, mels, rate = 1024, 256, 100, 24000
    i = np.arange(n_fft)
    window = 0.5 * (1 - np.cos(2 * np.pi * i / n_fft))
    nyquist = rate / 2
    mel_max = 2595 * np.log10(1 + nyquist / 700)
    edges = 700 * (10 ** (np.arange(mels + 2) * mel_max / (mels + 1) / 2595) - 1)
    f = np.arange(n_fft // 2 + 1) * nyquist / (n_fft // 2)
    lower = (f[None, :] - edges[:-2, None]) / (edges[1:-1, None] - edges[:-2, None])
    upper = (edges[2:, None] - f[None, :]) / (edges[2:, None] - edges[1:-1, None])
    bank = np.maximum(0, np.minimum(lower, upper))
    t = np.arange(3000) / rate
    signal = (0.3 * np.sin(2 * np.pi * (200 + 900 * t) * t) + 0.05 * np.random.default_rng(3).standard_normal(3000))
    signal = signal.astype(np.float32)
    x = signal.astype(np.float64)
    padded = np.pad(x, (n_fft // 2, n_fft // 2), mode="reflect")
    frames = (len(x) + hop // 2) // hop
    out = []
    for k in range(frames):
        spectrum = np.abs(np.fft.rfft(padded[k * hop:k * hop + n_fft] * window))
        out.append(np.log(np.maximum(bank @ spectrum, 1e-7)))
    os.makedirs(folder, exist_ok=True)
    signal.tofile(os.path.join(folder, "signal.f32"))
    np.array(out, dtype="<f4").tofile(os.path.join(folder, "mel.f32"))
    window.astype("<f4").tofile(os.path.join(folder, "window.f32"))
    bank.astype("<f4").tofile(os.path.join(folder, "filterbank.f32"))


def main(root):
    mel_reference(os.path.join(root, "mel"))
    repo = os.path.join(root, "luxtts")
    tokens = vocabulary()
    for variant in ("gpu", "ane"):
        text_encoder(os.path.join(repo, variant, "TextEncoder.mlmodelc", "model.onnx"), tokens)
        fm_decoder(os.path.join(repo, variant, "FmDecoder.mlmodelc", "model.onnx"))
    for bucket in BUCKETS:
        vocoder(os.path.join(repo, "vocoder", "Vocoder%d.mlmodelc" % bucket, "model.onnx"), bucket)
    with open(os.path.join(repo, "tokens.txt"), "w", encoding="utf-8") as f:
        for index, token in enumerate(tokens):
            f.write("%s\t%d\n" % (token, index))
    with open(os.path.join(repo, "config.json"), "w", encoding="utf-8") as f:
        json.dump({"feat_dim": FEAT, "sample_rate": RATE, "levels": {t: level(t) for t in tokens}}, f,
                  ensure_ascii=False)
    prompts = os.path.join(root, "prompts")
    os.makedirs(prompts, exist_ok=True)
    subprocess.run(["espeak-ng", "-v", "en-us", "-w", os.path.join(prompts, "prompt.wav"), PROMPT_TEXT], check=True)
    with open(os.path.join(prompts, "prompt.txt"), "w", encoding="utf-8") as f:
        f.write(PROMPT_TEXT)


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and args[0] == "--wide":
        WIDE = True
        args = args[1:]
    main(args[0])
