#!/usr/bin/env python3
"""Makes the StyleTTS2 tone repository, a reference clip and the mel front end's numpy reference:

  <out>/styletts2/   the eight default models and the t64 / t128 / t256 BERT and sampler pairs,
                     laid out as the hub repository's "iteration_3/compiled" folder
  <out>/one_token/    bert_fp16_t1, a BERT whose token axis holds a single token
  <out>/reference.wav 1 s of a 220 Hz tone at 24 kHz, 16-bit mono
  <out>/mel/         signal.f32 (12,000 samples at 24 kHz) and mel.f32 (80 x 41, band-major): the
                     reference mel spectrogram computed in double precision from its formulas;
                     quiet_signal.f32 and quiet_mel.f32 the same at 0.003 times the level, where
                     the band energies of the noise lie around the floor added before the log

The models map their inputs to known outputs, and every input changes them. With token ids x (pad 0
first), E = 4, H = 8, C = 6:
  text_encoder       t_en [1, 4, N] = x * (1, 2, 3, 4) + 1000 (input_lengths - N) + 1000 text_mask
  bert(_tT)          hidden_states [1, T, 8] = (x + 1) * mask; pred_d_en [1, 6, T] = x * mask * (1, .., 6)
  ref_encoder        ref_s [1, 256] = mean(mel) + 0.1 (acoustic half) or + 0.2 (prosodic half)
  sampler(_tT)       s_pred [1, 256] = features + 0.1 noise_init + 0.01 sum of the four noises_aux
                     + 0.01 mean(embedding)
  duration_predictor d_feat [1, N, 3] = x + mean(s) + 0.1 mean(d_en), x the first row of d_en;
                     duration [1, N, 8]: +-20 logits so that token x lasts 1 + x mod 3 frames, + 100
                     text_mask (a masked token lasts every bin)
  fused_f0n          F0_pred, N_pred [1, 2F] (frame means), har_source [1, 1, 300 F] =
                     mean(s) sin(2 pi 200 k / 24000)
  decoder_pre        x_pre [1, 512, 2F] = mean(asr) + 1000 mean(n_pred - F0_pred / 2) + 100 mean(ref)
                     + 10 mean(f0_pred)
  decoder_upsample   waveform [1, 300 F] = har_source + mean(ref) + 1e-3 mean(x_pre)
so a request of ids x lasts 300 * sum(1 + x mod 3) - 50 samples. The terms of input_lengths, the
masks and n_pred vanish for the inputs the engine should give (lengths N, masks 0, the N curve), so
a wrong one shows in the waveform; the pads' mask shows through the BERT states, the style half
each model is given through its mean, and the duration features through the pitch curve.

With --wide it writes instead <out>/styletts2/ with the widths of the real models (text features
512, BERT hidden 768 and duration features 512, duration-model features 640, decoder 512): beside
the tone logic every model carries two layers of random weights at its width over its main input,
tied into its output by 1e-9 times their mean, so that a call costs what a real one of that width
does and the tones still decide every result; <out>/kokoro/us_lexicon_cache.json, a lexicon of
the benchmark's words; and <out>/reference.wav.

Usage: tools/make_styletts2_tone_models.py [--wide] <output folder>
"""

import os
import sys
import wave

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import save

FLOAT, INT = TensorProto.FLOAT, TensorProto.INT32
E, H, C, D, BINS = 4, 8, 6, 3, 8
WIDE = {"E": 512, "H": 768, "C": 512, "D": 640, "BINS": 50}
RNG = np.random.default_rng(11)
WIDE_ON = False


def vi(name, kind, shape):
    return helper.make_tensor_value_info(name, kind, shape)


def const(name, array):
    return numpy_helper.from_array(np.asarray(array), name)


def model(folder, name, nodes, inputs, outputs, inits=(), wide=None):
    """`wide` = (input, tone output, width, layout): with --wide, two random layers of that width over
    the input's rows feed 1e-9 times their mean into the tone output. Layouts: "ids" [1, rows],
    "rows" [1, rows, k], "channels" [1, k, rows], "mel" [1, 1, 80, rows]."""
    nodes, inits = list(nodes), list(inits)
    if WIDE_ON and wide:
        source, target, width, layout = wide
        final = target + "_tone"
        nodes = [helper.make_node(n.op_type, [final if i == target else i for i in n.input],
                                  [final if o == target else o for o in n.output],
                                  **{a.name: helper.get_attribute_value(a) for a in n.attribute}) for n in nodes]
        x = source + "_f"
        nodes.append(helper.make_node("Cast", [source], [x], to=FLOAT))
        if layout == "mel":
            inits.append(const(name + "_melshape", np.array([1, 80, -1], dtype=np.int64)))
            nodes.append(helper.make_node("Reshape", [x, name + "_melshape"], [x + "_r"]))
            x = x + "_r"
        if layout in ("channels", "mel"):
            nodes.append(helper.make_node("Transpose", [x], [x + "_t"], perm=[0, 2, 1]))
            x = x + "_t"
        if layout == "ids":
            inits.append(const(name + "_last", np.array([2], dtype=np.int64)))
            nodes.append(helper.make_node("Unsqueeze", [x, name + "_last"], [x + "_m"]))
        else:
            nodes.append(helper.make_node("ReduceMean", [x], [x + "_m"], axes=[-1], keepdims=1))
        nodes.append(helper.make_node("Expand", [x + "_m", name + "_wshape"], [x + "_w"]))
        inits.append(const(name + "_wshape", np.array([1, 1, width], dtype=np.int64)))
        x = x + "_w"
        for i in range(2):
            w = f"{name}_w{i}"
            inits.append(const(w, (RNG.standard_normal((width, width)) / np.sqrt(width)).astype(np.float32)))
            nodes += [helper.make_node("MatMul", [x, w], [f"{w}_m"]), helper.make_node("Tanh", [f"{w}_m"], [f"{w}_t"])]
            x = f"{w}_t"
        nodes += [helper.make_node("ReduceMean", [x], [name + "_mean"], keepdims=0),
                  helper.make_node("Mul", [name + "_mean", name + "_tie"], [name + "_tied"]),
                  helper.make_node("Add", [final, name + "_tied"], [target])]
        inits.append(const(name + "_tie", np.array(1e-9, dtype=np.float32)))
    save(helper.make_graph(nodes, name, inputs, outputs, inits), os.path.join(folder, name + ".mlmodelc", "model.onnx"))


def text_encoder(folder):
    nodes = [
        helper.make_node("Cast", ["tokens"], ["x"], to=FLOAT),
        helper.make_node("Unsqueeze", ["x", "one"], ["x1"]),
        helper.make_node("Mul", ["x1", "scale"], ["tones"]),
        helper.make_node("Shape", ["tokens"], ["tshape"]),
        helper.make_node("Slice", ["tshape", "one", "two"], ["n"]),
        helper.make_node("Cast", ["n"], ["nf"], to=FLOAT),
        helper.make_node("Cast", ["input_lengths"], ["lf"], to=FLOAT),
        helper.make_node("Sub", ["lf", "nf"], ["lengthError"]),
        helper.make_node("Unsqueeze", ["text_mask", "one"], ["mask1"]),
        helper.make_node("Add", ["mask1", "lengthError"], ["errors"]),
        helper.make_node("Mul", ["errors", "thousand"], ["shift"]),
        helper.make_node("Add", ["tones", "shift"], ["t_en"]),
    ]
    inits = [const("one", np.array([1], dtype=np.int64)), const("two", np.array([2], dtype=np.int64)),
             const("thousand", np.array(1000.0, dtype=np.float32)),
             const("scale", np.arange(1, E + 1, dtype=np.float32).reshape(1, E, 1))]
    model(folder, "text_encoder_fp16", nodes,
          [vi("tokens", INT, [1, "N"]), vi("input_lengths", INT, [1]), vi("text_mask", FLOAT, [1, "N"])],
          [vi("t_en", FLOAT, [1, E, "N"])], inits, ("tokens", "t_en", 512, "ids"))


def bert(folder, name, t):
    nodes = [
        helper.make_node("Mul", ["tokens", "attention_mask"], ["masked"]),
        helper.make_node("Cast", ["masked"], ["x"], to=FLOAT),
        helper.make_node("Cast", ["attention_mask"], ["maskf"], to=FLOAT),
        helper.make_node("Add", ["x", "maskf"], ["xm"]),
        helper.make_node("Unsqueeze", ["xm", "last"], ["xl"]),
        helper.make_node("Mul", ["xl", "wide"], ["hidden_states"]),
        helper.make_node("Unsqueeze", ["x", "one"], ["x1"]),
        helper.make_node("Mul", ["x1", "rows"], ["pred_d_en"]),
    ]
    inits = [const("last", np.array([2], dtype=np.int64)), const("one", np.array([1], dtype=np.int64)),
             const("wide", np.ones((1, 1, H), dtype=np.float32)), const("rows", np.arange(1, C + 1, dtype=np.float32).reshape(1, C, 1))]
    model(folder, name, nodes, [vi("tokens", INT, [1, t]), vi("attention_mask", INT, [1, t])],
          [vi("hidden_states", FLOAT, [1, t, H]), vi("pred_d_en", FLOAT, [1, C, t])], inits,
          ("tokens", "hidden_states", 768, "ids"))


def ref_encoder(folder):
    base = np.concatenate([np.full(128, 0.1), np.full(128, 0.2)]).astype(np.float32).reshape(1, 256)
    nodes = [
        helper.make_node("ReduceMean", ["mel"], ["m"], keepdims=0),
        helper.make_node("Add", ["base", "m"], ["ref_s"]),
    ]
    model(folder, "ref_encoder_fp16", nodes, [vi("mel", FLOAT, [1, 1, 80, "M"])], [vi("ref_s", FLOAT, [1, 256])],
          [const("base", base)], ("mel", "ref_s", 512, "mel"))


def sampler(folder, name, t):
    nodes = [
        helper.make_node("Reshape", ["noise_init", "flat"], ["n0"]),
        helper.make_node("Mul", ["n0", "tenth"], ["n0s"]),
        helper.make_node("ReduceSum", ["noises_aux", "zero"], ["aux"], keepdims=0),
        helper.make_node("Reshape", ["aux", "flat"], ["auxf"]),
        helper.make_node("Mul", ["auxf", "hundredth"], ["auxs"]),
        helper.make_node("Add", ["features", "n0s"], ["a"]),
        helper.make_node("Add", ["a", "auxs"], ["b"]),
        helper.make_node("ReduceMean", ["embedding"], ["me"], keepdims=0),
        helper.make_node("Mul", ["me", "hundredth"], ["mes"]),
        helper.make_node("Add", ["b", "mes"], ["s_pred"]),
    ]
    inits = [const("flat", np.array([1, 256], dtype=np.int64)), const("zero", np.array([0], dtype=np.int64)),
             const("tenth", np.array(0.1, dtype=np.float32)), const("hundredth", np.array(0.01, dtype=np.float32))]
    model(folder, name, nodes,
          [vi("noise_init", FLOAT, [1, 1, 256]), vi("noises_aux", FLOAT, [4, 1, 1, 256]),
           vi("embedding", FLOAT, [1, t, H]), vi("features", FLOAT, [1, 256])],
          [vi("s_pred", FLOAT, [1, 256])], inits, ("embedding", "s_pred", 768, "rows"))


def duration_predictor(folder):
    nodes = [
        helper.make_node("Gather", ["d_en", "first"], ["x"], axis=1),  # [1, N]
        helper.make_node("Mod", ["x", "three"], ["m"], fmod=1),
        helper.make_node("Add", ["m", "onef"], ["dur"]),
        helper.make_node("Unsqueeze", ["dur", "last"], ["durl"]),
        helper.make_node("Sub", ["durl", "bins"], ["diff"]),
        helper.make_node("Sign", ["diff"], ["sign"]),
        helper.make_node("Mul", ["sign", "twenty"], ["logits"]),
        helper.make_node("Unsqueeze", ["text_mask", "last"], ["maskl"]),
        helper.make_node("Mul", ["maskl", "hundred"], ["masked"]),
        helper.make_node("Add", ["logits", "masked"], ["duration"]),
        helper.make_node("ReduceMean", ["s"], ["ms"], keepdims=0),
        helper.make_node("Unsqueeze", ["x", "last"], ["xl"]),
        helper.make_node("Mul", ["xl", "wide"], ["xw"]),
        helper.make_node("Add", ["xw", "ms"], ["xs"]),
        helper.make_node("ReduceMean", ["d_en"], ["md"], keepdims=0),
        helper.make_node("Mul", ["md", "tenth"], ["mds"]),
        helper.make_node("Add", ["xs", "mds"], ["d_feat"]),
    ]
    inits = [const("first", np.array(0, dtype=np.int64)), const("three", np.array(3.0, dtype=np.float32)),
             const("onef", np.array(1.0, dtype=np.float32)), const("last", np.array([2], dtype=np.int64)),
             const("bins", (np.arange(BINS) + 0.5).astype(np.float32)), const("twenty", np.array(20.0, dtype=np.float32)),
             const("hundred", np.array(100.0, dtype=np.float32)), const("tenth", np.array(0.1, dtype=np.float32)),
             const("wide", np.ones((1, 1, D), dtype=np.float32))]
    model(folder, "duration_predictor_fp16", nodes,
          [vi("d_en", FLOAT, [1, C, "N"]), vi("s", FLOAT, [1, 128]), vi("text_mask", FLOAT, [1, "N"])],
          [vi("d_feat", FLOAT, [1, "N", D]), vi("duration", FLOAT, [1, "N", BINS])], inits,
          ("d_en", "d_feat", 512, "channels"))


def f0n(folder):
    nodes = [
        helper.make_node("Concat", ["en", "en"], ["twice"], axis=2),
        helper.make_node("ReduceMean", ["twice"], ["F0_pred"], axes=[1], keepdims=0),
        helper.make_node("Mul", ["F0_pred", "half"], ["N_pred"]),
        helper.make_node("Shape", ["en"], ["shape"]),
        helper.make_node("Gather", ["shape", "two"], ["frames"], axis=0),
        helper.make_node("Mul", ["frames", "hop"], ["length"]),
        helper.make_node("Cast", ["length"], ["lengthf"], to=FLOAT),
        helper.make_node("Range", ["zerof", "lengthf", "onef"], ["k"]),
        helper.make_node("Mul", ["k", "omega"], ["phase"]),
        helper.make_node("Sin", ["phase"], ["sine"]),
        helper.make_node("ReduceMean", ["s"], ["ms"], keepdims=0),
        helper.make_node("Mul", ["sine", "ms"], ["tone"]),
        helper.make_node("Reshape", ["tone", "shape3"], ["har_source"]),
    ]
    inits = [const("one", np.array([1], dtype=np.int64)), const("half", np.array(0.5, dtype=np.float32)),
             const("two", np.array(2, dtype=np.int64)), const("hop", np.array(300, dtype=np.int64)),
             const("zerof", np.array(0.0, dtype=np.float32)), const("onef", np.array(1.0, dtype=np.float32)),
             const("omega", np.array(2 * np.pi * 200 / 24000, dtype=np.float32)),
             const("shape3", np.array([1, 1, -1], dtype=np.int64))]
    model(folder, "fused_f0n_har_source", nodes, [vi("en", FLOAT, [1, D, "F"]), vi("s", FLOAT, [1, 128])],
          [vi("F0_pred", FLOAT, [1, "F2"]), vi("N_pred", FLOAT, [1, "F2"]), vi("har_source", FLOAT, [1, 1, "L"])], inits,
          ("en", "F0_pred", 640, "channels"))


def decoder_pre(folder):
    nodes = [
        helper.make_node("ReduceMean", ["asr"], ["ma"], keepdims=0),
        helper.make_node("Mul", ["f0_pred", "half"], ["f0half"]),
        helper.make_node("Sub", ["n_pred", "f0half"], ["noiseError"]),
        helper.make_node("ReduceMean", ["noiseError"], ["mn"], keepdims=0),
        helper.make_node("Mul", ["mn", "thousand"], ["mns"]),
        helper.make_node("ReduceMean", ["ref"], ["mr"], keepdims=0),
        helper.make_node("Mul", ["mr", "hundred"], ["mrs"]),
        helper.make_node("Add", ["ma", "mns"], ["mb"]),
        helper.make_node("Add", ["mb", "mrs"], ["mc"]),
        helper.make_node("ReduceMean", ["f0_pred"], ["mf"], keepdims=0),
        helper.make_node("Mul", ["mf", "ten"], ["mfs"]),
        helper.make_node("Add", ["mc", "mfs"], ["m"]),
        helper.make_node("Shape", ["f0_pred"], ["fshape"]),
        helper.make_node("Slice", ["fshape", "one", "two"], ["f2"]),
        helper.make_node("Concat", ["lead", "f2"], ["outShape"], axis=0),
        helper.make_node("Expand", ["m", "outShape"], ["x_pre"]),
    ]
    inits = [const("one", np.array([1], dtype=np.int64)), const("two", np.array([2], dtype=np.int64)),
             const("lead", np.array([1, 512], dtype=np.int64)), const("half", np.array(0.5, dtype=np.float32)),
             const("thousand", np.array(1000.0, dtype=np.float32)), const("hundred", np.array(100.0, dtype=np.float32)),
             const("ten", np.array(10.0, dtype=np.float32))]
    model(folder, "decoder_pre_fp16", nodes,
          [vi("asr", FLOAT, [1, E, "F"]), vi("f0_pred", FLOAT, [1, "F2"]), vi("n_pred", FLOAT, [1, "F2"]),
           vi("ref", FLOAT, [1, 128])],
          [vi("x_pre", FLOAT, [1, 512, "F2"])], inits, ("asr", "x_pre", 512, "channels"))


def decoder_upsample(folder):
    nodes = [
        helper.make_node("Reshape", ["har_source", "flat"], ["h"]),
        helper.make_node("ReduceMean", ["ref"], ["mr"], keepdims=0),
        helper.make_node("ReduceMean", ["x_pre"], ["mx"], keepdims=0),
        helper.make_node("Mul", ["mx", "milli"], ["mxs"]),
        helper.make_node("Add", ["h", "mr"], ["a"]),
        helper.make_node("Add", ["a", "mxs"], ["waveform"]),
    ]
    inits = [const("flat", np.array([1, -1], dtype=np.int64)), const("milli", np.array(1e-3, dtype=np.float32))]
    model(folder, "decoder_upsample_fp16", nodes,
          [vi("x_pre", FLOAT, [1, 512, "F2"]), vi("ref", FLOAT, [1, 128]), vi("har_source", FLOAT, [1, 1, "L"])],
          [vi("waveform", FLOAT, [1, "L"])], inits, ("x_pre", "waveform", 512, "channels"))


def repository(folder):
    text_encoder(folder)
    bert(folder, "bert_fp16", 57)
    ref_encoder(folder)
    sampler(folder, "fused_diffusion_sampler_fp16", 57)
    duration_predictor(folder)
    f0n(folder)
    decoder_pre(folder)
    decoder_upsample(folder)
    for t in (64, 128, 256):
        bert(folder, f"bert_fp16_t{t}", t)
        sampler(folder, f"fused_diffusion_sampler_fp16_t{t}", t)


def reference_clip(path):
    k = np.arange(24000)
    samples = (0.3 * np.sin(2 * np.pi * 220 * k / 24000) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(24000)
        w.writeframes(samples.tobytes())


def mel_reference(folder):
    n_fft, win, hop, mels, rate = 2048, 1200, 300, 80, 16000
    rng = np.random.default_rng(5)
    k = np.arange(12000)
    x = (0.4 * np.sin(2 * np.pi * 1000 * k / 24000) + 0.2 * np.sin(2 * np.pi * 3100 * k / 24000)
         + 0.05 * rng.standard_normal(12000)).astype(np.float32)
    window = np.zeros(n_fft)
    offset = (n_fft - win) // 2
    window[offset:offset + win] = (1 - np.cos(2 * np.pi * np.arange(win) / win)) * 0.5

    def mel(f):
        return 2595 * np.log10(1 + f / 700)

    points = 700 * (10 ** (np.linspace(mel(0), mel(rate / 2), mels + 2) / 2595) - 1)
    freqs = np.arange(n_fft // 2 + 1) * rate / n_fft
    fb = np.zeros((mels, n_fft // 2 + 1))
    for m in range(mels):
        left, centre, right = points[m], points[m + 1], points[m + 2]
        up = (freqs - left) / (centre - left)
        down = (right - freqs) / (right - centre)
        w = np.where(freqs <= centre, up, down)
        w[(freqs < left) | (freqs > right)] = 0
        fb[m] = np.maximum(w, 0)
    p = n_fft // 2

    def spectrogram(signal):
        xd = signal.astype(np.float64)
        padded = np.concatenate([xd[p:0:-1], xd, xd[-2:-p - 2:-1]])
        frames = 1 + (len(padded) - n_fft) // hop
        out = np.zeros((mels, frames))
        for t in range(frames):
            spectrum = np.fft.rfft(padded[t * hop:t * hop + n_fft] * window)
            power = spectrum.real ** 2 + spectrum.imag ** 2
            out[:, t] = (np.log(fb @ power + 1e-5) + 4) / 4
        return out

    os.makedirs(folder, exist_ok=True)
    # The quiet copy puts the band energies of the noise around the 1e-5 added before the log.
    quiet = (x * np.float32(0.003)).astype(np.float32)
    for name, signal in (("", x), ("quiet_", quiet)):
        signal.astype("<f4").tofile(os.path.join(folder, name + "signal.f32"))
        spectrogram(signal).astype("<f4").tofile(os.path.join(folder, name + "mel.f32"))


def bench_lexicon(path):
    words = {"the": ["ð", "ə"], "committee": ["k", "ə", "m", "ɪ", "t", "i"], "met": ["m", "ɛ", "t"],
             "on": ["ɑ", "n"], "tuesday": ["t", "u", "z", "d", "A"], "and": ["æ", "n", "d"],
             "after": ["æ", "f", "t", "ɚ"], "a": ["ə"], "long": ["l", "ɔ", "ŋ"],
             "discussion": ["d", "ɪ", "s", "k", "ʌ", "ʃ", "ə", "n"], "it": ["ɪ", "t"],
             "agreed": ["ə", "ɡ", "ɹ", "i", "d"], "plan": ["p", "l", "æ", "n"]}
    os.makedirs(os.path.dirname(path), exist_ok=True)
    import json
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"lower": words, "caseSensitive": {}}, f, ensure_ascii=False)


def main():
    global WIDE_ON, E, H, C, D, BINS
    if sys.argv[1] == "--wide":
        WIDE_ON = True
        E, H, C, D, BINS = WIDE["E"], WIDE["H"], WIDE["C"], WIDE["D"], WIDE["BINS"]
        out = sys.argv[2]
        repository(os.path.join(out, "styletts2"))
        bench_lexicon(os.path.join(out, "kokoro", "us_lexicon_cache.json"))
        reference_clip(os.path.join(out, "reference.wav"))
        return
    out = sys.argv[1]
    repository(os.path.join(out, "styletts2"))
    bert(os.path.join(out, "one_token"), "bert_fp16_t1", 1)
    reference_clip(os.path.join(out, "reference.wav"))
    mel_reference(os.path.join(out, "mel"))


if __name__ == "__main__":
    main()
