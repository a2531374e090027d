#!/usr/bin/python3
"""Generates a Kokoro repository of tone models, laid out as the hub repository.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_kokoro_tone_models.py [--wide] <root>
The root receives the files of "Tarnvale/kokoro-82m-coreml": for each of "ANE", "ANE-zh" and
"ANE-ja" the seven stage models in the compiled-model layout (<Name>.mlmodelc/model.onnx, each
carrying the metadata key "FlexibleShapeInformation" of current bundles) with the stages' real
input and output names and data types, "vocab.json" and the default voice; "ANE" also holds
"KokoroVocoder_v2.mlmodelc" (half the amplitude, to tell it apart), more voice packs, and
"voices/<name>.json" holds the JSON form of one voice that has no binary file.
- KokoroAlbert: "bert_dur" [1, T, 1] = the ids;
- KokoroPostAlbert: "duration" [1, T] = (id mod 10 + 1) / speed, the id read from the first column
  of "bert_dur" [1, T, H], one frame more when "style_s" is not a voice row's style half (whose
  values are negative, the timbre half's not); "d" [1, T, 1] and "t_en" [1, 1, T] carry the ids;
- KokoroAlignment: "en" and "asr" [1, 1, F] expand "t_en" by "pred_dur" (CumSum, compare, MatMul),
  F the sum of the durations;
- KokoroProsody_v2: "F0" [1, 2F] = 100 + 10 x id Hz, two values per frame, 20 Hz more when
  "style_s" is not a style half; "N" [1, 2F] = id / 100;
- KokoroNoise_v2: "x_source_0" and "x_source_1" [1, 1, 2F] = the F0 curve, plus 1 when
  "style_timbre" is not a timbre half (the vocoder adds 1 to the whole of its output when they are
  not the F0 curve it is given, or its own "style_timbre" is no timbre half);
- KokoroVocoder: "x_pre" [1, 600 F], frame f a sine (amplitude 0.5, phase restarting at each frame)
  at the F0 of the frame (its first value), so a silenced frame is silent; the whole output is
  lifted by 1 when, on a voiced value, "N_pred" is not (F0 - 100) / 1000 or "asr" not the id of
  F0 = 100 + 10 x id;
- KokoroTail_v2: "audio" = "x_pre".
The vocabulary gives the lower-case letters the ids 2, 6, 10, ... (100 + 10 x id is a multiple of
40 Hz, so their sines run on across frames), punctuation, upper-case letters and the IPA symbols
the front ends write the other ids up to 177.
"ANE-v3" holds the bucketed pipeline's files, for English at its top and for Mandarin and Japanese
under "zh" and "ja": "manifest.json", the packages (<Name>.mlpackage/ with "model.onnx" and the
package files "Manifest.json", "Data/com.apple.CoreML/model.mlmodel" and its "weights/weight.bin")
"fast/KokoroAlbert_32" and "_64" ("bert_dur" [1, n, 768] = the masked ids on every column),
"decoder/KokoroDecoderPre_120" and "_200" ("features" [1, 1, 2n] = "F0_curve"),
"fast/KokoroSourceGenerator" ("audio" = the vocoder's sine over the features, at amplitude 0.4 to
tell the paths apart), "fast/native-source.json" (random parameters) with
"fast/native-source-reference.json" (an F0 curve, its harmonic source and spectrum by numpy),
and for Mandarin and Japanese "vocab.json" and the default voice; "v3-variants" holds a source
generator of the ref_s form. The base packages sit beside the
staged models: "ANE/<Name>.mlpackage/" and, for the compiled ones, "coremldata.bin", "model.mil"
and "weights/weight.bin" in their ".mlmodelc" folders; the English "ANE/vocab.json" is padded to
1416 bytes.
With --wide only "ANE-ja" is written, and its stages carry two layers of random weights at the real widths (768-wide Albert,
640-wide duration features, 512-wide prosody and decoder features, a 512-wide vocoder over the
frames), whose result adds nothing noticeable, so that a call costs what a call of that width
does; the benchmark times against them.
"""
import hashlib
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32
I64 = TensorProto.INT64
FRAME = 600
RATE = 24000
WIDE = False
RNG = np.random.default_rng(5)
META = {"FlexibleShapeInformation": "T:1:512;F:1:2000"}

PUNCTUATION = list(" ,.!?;:—…\"()“”«»¡¿-'")
IPA = list("ɑɐɒæβɔɕçðʤəɚɛɜɟɡɥɨɪʝɯɰŋɲɳøɸθœɹɾɻʁʂʃʈʧʊʋʌɣɤχʎʏʑʐʒʔˈˌːʰʲ↓↑→↗↘ᵻ") + ["\u0303", "ʦ", "ɕ"]


def vocabulary():
    vocab = {}
    for k, letter in enumerate("abcdefghijklmnopqrstuvwxyz"):
        vocab[letter] = 2 + 4 * k
    free = [i for i in range(1, 178) if i not in vocab.values()]
    for symbol in PUNCTUATION + list("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + IPA:
        if symbol not in vocab and free:
            vocab[symbol] = free.pop(0)
    return vocab


def wide_tie(prefix, source, rows_first, width, layers, nodes):
    """Adds "<prefix>_tie" = 1e-9 x the mean of `layers` dense layers of `width` over `source`
    ([1, rows, 1] when rows_first, else [1, 1, rows]), so the layers' cost is part of the call."""
    src = source
    if not rows_first:
        nodes.append(helper.make_node("Transpose", [source], [prefix + "_rows"], perm=[0, 2, 1]))
        src = prefix + "_rows"
    nodes += [
        const(prefix + "_in", (RNG.standard_normal([1, width]) * 0.05).astype(np.float32)),
        helper.make_node("MatMul", [src, prefix + "_in"], [prefix + "_h0"]),
    ]
    for layer in range(layers):
        nodes += [
            const("%s_w%d" % (prefix, layer), (RNG.standard_normal([width, width]) * 0.05).astype(np.float32)),
            helper.make_node("MatMul", ["%s_h%d" % (prefix, layer), "%s_w%d" % (prefix, layer)],
                             ["%s_m%d" % (prefix, layer)]),
            helper.make_node("Tanh", ["%s_m%d" % (prefix, layer)], ["%s_h%d" % (prefix, layer + 1)]),
        ]
    nodes += [
        helper.make_node("ReduceMean", ["%s_h%d" % (prefix, layers)], [prefix + "_mean"], keepdims=0),
        const(prefix + "_tiny", np.array(1e-9, dtype=np.float32)),
        helper.make_node("Mul", [prefix + "_mean", prefix + "_tiny"], [prefix + "_tie"]),
    ]


def finish(nodes, planned, output):
    """`output` = `planned`, plus the wide tie when there is one."""
    if WIDE:
        nodes.append(helper.make_node("Add", [planned, output + "_w_tie"], [output]))
    else:
        nodes.append(helper.make_node("Identity", [planned], [output]))


def albert(path):
    nodes = [
        helper.make_node("Mul", ["input_ids", "attention_mask"], ["masked"]),
        helper.make_node("Cast", ["masked"], ["ids"], to=F32),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["ids", "axis2"], ["planned"]),
    ]
    if WIDE:
        wide_tie("bert_dur_w", "planned", True, 768, 2, nodes)
    finish(nodes, "planned", "bert_dur")
    graph = helper.make_graph(nodes, "albert", [value("input_ids", I32, [1, "T"]), value("attention_mask", I32, [1, "T"])],
                              [value("bert_dur", F32, [1, "T", 1])])
    save(graph, path, META)


def post_albert(path, halves=True):
    nodes = [
        const("c0", np.array([0], dtype=np.int64)),
        const("c1", np.array([1], dtype=np.int64)),
        const("c2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["bert_dur", "c0", "c1", "c2"], ["first_col"]),
        helper.make_node("Squeeze", ["first_col", "c2"], ["bert_ids16"]),
        helper.make_node("Cast", ["bert_ids16"], ["bert_ids"], to=F32),
        const("ten", np.array(10, dtype=np.float32)),
        helper.make_node("Mod", ["bert_ids", "ten"], ["remf"], fmod=1),
        const("one", np.array(1, dtype=np.float32)),
        helper.make_node("Add", ["remf", "one"], ["planned_frames"]),
    ]
    half_off(nodes, "not_style", "style_s", True, halves)
    nodes += [
        helper.make_node("Add", ["planned_frames", "not_style"], ["frames"]),
        helper.make_node("Cast", ["speed"], ["speedf"], to=F32),
        helper.make_node("Div", ["frames", "speedf"], ["duration"]),
        helper.make_node("Cast", ["input_ids"], ["ids"], to=F32),
        const("axis1", np.array([1], dtype=np.int64)),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["ids", "axis2"], ["planned_d"]),
        helper.make_node("Unsqueeze", ["ids", "axis1"], ["t_en"]),
    ]
    if WIDE:
        wide_tie("d_w", "planned_d", True, 640, 2, nodes)
    finish(nodes, "planned_d", "d")
    inputs = [value("bert_dur", F16, [1, "T", "H"]), value("input_ids", I32, [1, "T"]), value("style_s", F16, [1, 128]),
              value("speed", F16, [1]), value("attention_mask", I32, [1, "T"])]
    graph = helper.make_graph(nodes, "post_albert", inputs,
                              [value("duration", F32, [1, "T"]), value("d", F32, [1, "T", 1]),
                               value("t_en", F32, [1, 1, "T"])])
    save(graph, path, META)


def alignment(path):
    nodes = [
        const("axis0", np.array([0], dtype=np.int64)),
        const("axis1", np.array([1], dtype=np.int64)),
        helper.make_node("Squeeze", ["pred_dur", "axis0"], ["pd32"]),
        helper.make_node("Cast", ["pd32"], ["pd"], to=I64),
        const("zero_axis", np.array(0, dtype=np.int64)),
        helper.make_node("CumSum", ["pd", "zero_axis"], ["ends"]),
        helper.make_node("Sub", ["ends", "pd"], ["starts"]),
        helper.make_node("ReduceSum", ["pd"], ["total"], keepdims=0),
        const("start", np.array(0, dtype=np.int64)),
        const("step", np.array(1, dtype=np.int64)),
        helper.make_node("Range", ["start", "total", "step"], ["frames"]),
        helper.make_node("Unsqueeze", ["frames", "axis0"], ["frame_row"]),
        helper.make_node("Unsqueeze", ["starts", "axis1"], ["start_col"]),
        helper.make_node("Unsqueeze", ["ends", "axis1"], ["end_col"]),
        helper.make_node("GreaterOrEqual", ["frame_row", "start_col"], ["after"]),
        helper.make_node("Less", ["frame_row", "end_col"], ["before"]),
        helper.make_node("And", ["after", "before"], ["inside"]),
        helper.make_node("Cast", ["inside"], ["expand"], to=F32),
        helper.make_node("Cast", ["t_en"], ["ten"], to=F32),
        helper.make_node("MatMul", ["ten", "expand"], ["planned"]),
        helper.make_node("Identity", ["planned"], ["asr"]),
    ]
    if WIDE:
        wide_tie("en_w", "planned", False, 512, 2, nodes)
    finish(nodes, "planned", "en")
    inputs = [value("pred_dur", I32, [1, "T"]), value("d", F16, [1, "T", 1]), value("t_en", F16, [1, 1, "T"])]
    graph = helper.make_graph(nodes, "alignment", inputs, [value("en", F32, [1, 1, "F"]), value("asr", F32, [1, 1, "F"])])
    save(graph, path, META)


def prosody(path):
    nodes = [
        helper.make_node("Cast", ["en"], ["ids"], to=F32),
        const("col", np.array([1, -1, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["ids", "col"], ["per_frame"]),
        const("ten", np.array(10, dtype=np.float32)),
        const("base", np.array(100, dtype=np.float32)),
        helper.make_node("Mul", ["per_frame", "ten"], ["scaled"]),
        helper.make_node("Add", ["scaled", "base"], ["planned_hz"]),
    ]
    half_off(nodes, "not_style", "style_s", True)
    nodes += [
        const("off_hz", np.array(20.0, dtype=np.float32)),
        helper.make_node("Mul", ["not_style", "off_hz"], ["hz_lift"]),
        helper.make_node("Add", ["planned_hz", "hz_lift"], ["hz"]),
        helper.make_node("Concat", ["hz", "hz"], ["hz2"], axis=2),
        const("row", np.array([1, -1], dtype=np.int64)),
        helper.make_node("Reshape", ["hz2", "row"], ["planned"]),
        const("hundredth", np.array(0.01, dtype=np.float32)),
        helper.make_node("Mul", ["per_frame", "hundredth"], ["level"]),
        helper.make_node("Concat", ["level", "level"], ["level2"], axis=2),
        helper.make_node("Reshape", ["level2", "row"], ["N"]),
    ]
    if WIDE:
        nodes.append(helper.make_node("Transpose", ["ids"], ["ids_rows"], perm=[0, 2, 1]))
        wide_tie("F0_w", "ids_rows", True, 512, 2, nodes)
    finish(nodes, "planned", "F0")
    graph = helper.make_graph(nodes, "prosody", [value("en", F16, [1, 1, "F"]), value("style_s", F16, [1, 128])],
                              [value("F0", F32, [1, "F2"]), value("N", F32, [1, "F2"])])
    save(graph, path, META)


def noise(path, halves=True):
    nodes = [
        const("axis1", np.array([1], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["F0_curve", "axis1"], ["source"]),
    ]
    half_off(nodes, "not_timbre", "style_timbre", False, halves)
    nodes += [
        helper.make_node("Add", ["source", "not_timbre"], ["x_source_0"]),
        helper.make_node("Identity", ["x_source_0"], ["x_source_1"]),
    ]
    graph = helper.make_graph(nodes, "noise", [value("F0_curve", F32, [1, "F2"]), value("style_timbre", F32, [1, 128])],
                              [value("x_source_0", F32, [1, 1, "F2"]), value("x_source_1", F32, [1, 1, "F2"])])
    save(graph, path, META)


def half_off(nodes, tag, given, style, checked=True):
    """Appends `tag` [1] float32: 1 when the first value of `given` [1, 128] is not of the voice
    row's `style` half (negative) or its timbre half (`style` False: not negative), else 0; always
    0 unless `checked`."""
    if not checked:
        nodes.append(const(tag, np.array([0.0], dtype=np.float32)))
        return
    nodes += [
        helper.make_node("Cast", [given], [tag + "_values"], to=F32),
        const(tag + "_first_index", np.array([0], dtype=np.int64)),
        helper.make_node("Gather", [tag + "_values", tag + "_first_index"], [tag + "_first"], axis=1),
        const(tag + "_one_value", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", [tag + "_first", tag + "_one_value"], [tag + "_first1"]),
        const(tag + "_zero", np.array([0.0], dtype=np.float32)),
        helper.make_node("Less", [tag + "_first1", tag + "_zero"], [tag + "_negative_b"]),
        helper.make_node("Cast", [tag + "_negative_b"], [tag + "_negative"], to=F32),
    ]
    if style:
        nodes += [const(tag + "_one", np.array([1.0], dtype=np.float32)),
                  helper.make_node("Sub", [tag + "_one", tag + "_negative"], [tag])]
    else:
        nodes.append(helper.make_node("Identity", [tag + "_negative"], [tag]))


def hz_gap(nodes, tag, given, shape, scale, hz):
    """Appends `tag`_gap: the largest |100 + scale x `given` - `hz`| where `hz` is above 0, `given`
    reshaped by the constant `shape` to the form of `hz`."""
    nodes += [
        helper.make_node("Greater", [hz, "no_hz"], [tag + "_voiced_b"]),
        helper.make_node("Cast", [tag + "_voiced_b"], [tag + "_voiced"], to=F32),
        helper.make_node("Cast", [given], [tag + "_given"], to=F32),
        helper.make_node("Reshape", [tag + "_given", shape], [tag + "_shaped"]),
        const(tag + "_scale", np.array(scale, dtype=np.float32)),
        helper.make_node("Mul", [tag + "_shaped", tag + "_scale"], [tag + "_scaled"]),
        helper.make_node("Add", [tag + "_scaled", "hz_base"], [tag + "_hz"]),
        helper.make_node("Sub", [tag + "_hz", hz], [tag + "_diff"]),
        helper.make_node("Abs", [tag + "_diff"], [tag + "_abs"]),
        helper.make_node("Mul", [tag + "_abs", tag + "_voiced"], [tag + "_off_hz"]),
        helper.make_node("ReduceMax", [tag + "_off_hz"], [tag + "_gap"], keepdims=0),
    ]


def vocoder(path, amplitude, halves=True):
    nodes = [
        helper.make_node("Cast", ["F0_curve"], ["f0"], to=F32),
        const("pairs", np.array([1, -1, 2], dtype=np.int64)),
        helper.make_node("Reshape", ["f0", "pairs"], ["f0_pairs"]),
        const("s0", np.array([0], dtype=np.int64)),
        const("s1", np.array([1], dtype=np.int64)),
        const("ax2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["f0_pairs", "s0", "s1", "ax2"], ["hz"]),
        const("phase_step", (2 * np.pi * np.arange(FRAME, dtype=np.float64) / RATE).astype(np.float32).reshape(1, 1, FRAME)),
        helper.make_node("Mul", ["hz", "phase_step"], ["phase"]),
        helper.make_node("Sin", ["phase"], ["wave"]),
        const("amp", np.array(amplitude, dtype=np.float32)),
        helper.make_node("Mul", ["wave", "amp"], ["scaled"]),
        const("row", np.array([1, -1], dtype=np.int64)),
        helper.make_node("Reshape", ["scaled", "row"], ["sine"]),
    ]
    # Both sources are the F0 curve the vocoder is given (the noise stage's rule): any value of
    # theirs apart from it lifts the whole output by 1.
    for k in (0, 1):
        nodes += [
            helper.make_node("Cast", ["x_source_%d" % k], ["src%d" % k], to=F32),
            helper.make_node("Reshape", ["src%d" % k, "row"], ["src%d_row" % k]),
            helper.make_node("Sub", ["f0", "src%d_row" % k], ["src%d_diff" % k]),
            helper.make_node("Abs", ["src%d_diff" % k], ["src%d_abs" % k]),
            helper.make_node("ReduceSum", ["src%d_abs" % k], ["src%d_gap" % k], keepdims=0),
        ]
    # On every voiced value the noise curve is the prosody's, N = (F0 - 100) / 1000, and "asr"
    # holds the frame's id, F0 = 100 + 10 id: either one off by more than its half-precision
    # rounding lifts the whole output by 1 too.
    nodes += [const("no_hz", np.array(0.0, dtype=np.float32)), const("hz_base", np.array(100.0, dtype=np.float32)),
              const("frames_col", np.array([1, -1, 1], dtype=np.int64))]
    hz_gap(nodes, "n", "N_pred", "row", 1000.0, "f0")
    hz_gap(nodes, "asr", "asr", "frames_col", 10.0, "hz")
    nodes += [
        helper.make_node("Max", ["n_gap", "asr_gap"], ["value_gap"]),
        const("rounding_hz", np.array(5.0, dtype=np.float32)),
        helper.make_node("Greater", ["value_gap", "rounding_hz"], ["value_off_b"]),
        helper.make_node("Cast", ["value_off_b"], ["value_off"], to=F32),
        helper.make_node("Add", ["src0_gap", "src1_gap"], ["src_gap"]),
        const("src_none", np.array(0.0, dtype=np.float32)),
        helper.make_node("Greater", ["src_gap", "src_none"], ["src_off_b"]),
        helper.make_node("Cast", ["src_off_b"], ["src_off"], to=F32),
        helper.make_node("Max", ["src_off", "value_off"], ["checked_off"]),
    ]
    half_off(nodes, "not_timbre", "style_timbre", False, halves)
    nodes += [
        helper.make_node("Max", ["checked_off", "not_timbre"], ["off"]),
        helper.make_node("Add", ["sine", "off"], ["planned"]),
    ]
    if WIDE:
        wide_tie("x_pre_w", "hz", True, 512, 3, nodes)
    finish(nodes, "planned", "x_pre")
    inputs = [value("asr", F16, [1, 1, "F"]), value("F0_curve", F16, [1, "F2"]), value("N_pred", F16, [1, "F2"]),
              value("x_source_0", F16, [1, 1, "F2"]), value("x_source_1", F16, [1, 1, "F2"]),
              value("style_timbre", F16, [1, 128])]
    graph = helper.make_graph(nodes, "vocoder", inputs, [value("x_pre", F32, [1, "S"])])
    save(graph, path, META)


def tail(path):
    nodes = [helper.make_node("Identity", ["x_pre"], ["audio"])]
    graph = helper.make_graph(nodes, "tail", [value("x_pre", F32, [1, "S"])], [value("audio", F32, [1, "S"])])
    save(graph, path, META)


def albert_bucket(path, n):
    nodes = [
        helper.make_node("Mul", ["input_ids", "attention_mask"], ["masked"]),
        helper.make_node("Cast", ["masked"], ["ids"], to=F32),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["ids", "axis2"], ["column"]),
        const("wide", np.array([1, 1, 768], dtype=np.int64)),
        helper.make_node("Expand", ["column", "wide"], ["bert_dur"]),
    ]
    graph = helper.make_graph(nodes, "albert_%d" % n,
                              [value("input_ids", I32, [1, n]), value("attention_mask", I32, [1, n])],
                              [value("bert_dur", F32, [1, n, 768])])
    save(graph, path, META)


def decoder_bucket(path, n):
    nodes = [
        const("axis1", np.array([1], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["F0_curve", "axis1"], ["features"]),
    ]
    inputs = [value("asr", F16, [1, 1, n]), value("F0_curve", F16, [1, 2 * n]), value("N_pred", F16, [1, 2 * n]),
              value("style_timbre", F16, [1, 128]), value("mask", F16, [1, 1, n])]
    graph = helper.make_graph(nodes, "decoder_%d" % n, inputs, [value("features", F16, [1, 1, 2 * n])])
    save(graph, path, META)


def source_generator(path, ref=False):
    """The features form (features, har, style_timbre; weights as [1, 1, L]; "audio"), or with `ref`
    the ref_s form (x_pre, har, ref_s and the masks; weights as [1, L, 1]; "waveform" at 0.3)."""
    features = "x_pre" if ref else "features"
    nodes = [
        helper.make_node("Cast", [features], ["f0"], to=F32),
        const("pairs", np.array([1, -1, 2], dtype=np.int64)),
        helper.make_node("Reshape", ["f0", "pairs"], ["f0_pairs"]),
        const("s0", np.array([0], dtype=np.int64)),
        const("s1", np.array([1], dtype=np.int64)),
        const("ax2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["f0_pairs", "s0", "s1", "ax2"], ["hz"]),
        const("phase_step", (2 * np.pi * np.arange(FRAME, dtype=np.float64) / RATE).astype(np.float32).reshape(1, 1, FRAME)),
        helper.make_node("Mul", ["hz", "phase_step"], ["phase"]),
        helper.make_node("Sin", ["phase"], ["wave"]),
        const("amp", np.array(0.3 if ref else 0.4, dtype=np.float32)),
        helper.make_node("Mul", ["wave", "amp"], ["scaled"]),
        const("row", np.array([1, -1], dtype=np.int64)),
        helper.make_node("Reshape", ["scaled", "row"], ["waveform" if ref else "audio"]),
    ]
    if ref:
        inputs = [value("x_pre", F16, [1, 1, "F2"]), value("har", F32, [1, 22, "H"]), value("ref_s", F32, [1, 256]),
                  value("mask", F32, [1, 1, "F2"]), value("mask_x10", F32, [1, 1, "W10"]),
                  value("mask_x60", F32, [1, 1, "W60"]), value("weights_x10", F16, [1, "W10", 1]),
                  value("weights_x60", F16, [1, "W60", 1])]
    else:
        inputs = [value("features", F16, [1, 1, "F2"]), value("har", F32, [1, 22, "H"]),
                  value("style_timbre", F16, [1, 128]), value("weights_x10", F16, [1, 1, "W10"]),
                  value("weights_x60", F16, [1, 1, "W60"])]
    graph = helper.make_graph(nodes, "source_generator", inputs, [value("waveform" if ref else "audio", F32, [1, "S"])])
    save(graph, path, META)


PACKAGE_FILES = ["Manifest.json", "Data/com.apple.CoreML/model.mlmodel", "Data/com.apple.CoreML/weights/weight.bin"]
COMPILED_FILES = ["coremldata.bin", "model.mil", "weights/weight.bin"]


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(text.encode() if isinstance(text, str) else text)


def package(folder, make, *args):
    """A package folder: its graph as "model.onnx" and the package files."""
    make(os.path.join(folder, "model.onnx"), *args)
    for name in PACKAGE_FILES:
        write_text(os.path.join(folder, name), name + " of " + os.path.basename(folder))


def mark_compiled(folder):
    for name in COMPILED_FILES:
        write_text(os.path.join(folder, name), name + " of " + os.path.basename(folder))


def native_source(folder):
    rng = np.random.default_rng(11)
    params = {
        "linear_weights": (rng.standard_normal(9) * 0.3).astype(np.float32),
        "linear_bias": np.float32(0.05),
        "real_basis": (rng.standard_normal(220) * 0.2).astype(np.float32),
        "imag_basis": (rng.standard_normal(220) * 0.2).astype(np.float32),
    }
    write_text(os.path.join(folder, "native-source.json"), json.dumps(
        {k: (v.tolist() if isinstance(v, np.ndarray) else float(v)) for k, v in params.items()}))
    f0 = np.concatenate([np.full(3, 140.0), np.zeros(2), np.full(2, 10.0), np.full(1, 10.001), np.full(4, 233.5)])
    f0 = f0.astype(np.float32)
    wave = harmonic_source(params, f0)
    spectrum = harmonic_spectrum(params, wave)
    write_text(os.path.join(folder, "native-source-reference.json"), json.dumps(
        {"f0": f0.tolist(), "waveform": wave.tolist(), "spectrum": spectrum.reshape(-1).tolist()}))


def harmonic_source(params, f0):
    """The harmonic-plus-noise excitation, in the single precision the engine computes it in."""
    n = len(f0)
    length = 300 * n
    out = np.full(length, params["linear_bias"], dtype=np.float32)
    k = np.arange(length, dtype=np.float32)
    u = (k + np.float32(0.5)) * np.float32(0.0033333334) - np.float32(0.5)
    u = np.maximum(np.minimum(u, np.float32(n - 1)), np.float32(0))
    i0 = np.floor(u).astype(np.int64)
    i1 = np.minimum(i0 + 1, n - 1)
    r = (u - i0.astype(np.float32)).astype(np.float32)
    voiced = (f0 > 10).astype(np.float32)
    noise = ((1 - voiced) * np.float32(0.033333335) + voiced * np.float32(0.003)) * np.float32(0.01)
    for h in range(1, 10):
        x = (f0 * np.float32(h) / np.float32(24000)).astype(np.float32)
        sums = np.zeros(n, dtype=np.float32)
        for _ in range(300):
            sums = (sums + x).astype(np.float32)
        increments = (sums / np.float32(300)).astype(np.float64)
        phases = (np.cumsum(increments).astype(np.float32) * np.float32(6.2831855) * np.float32(300)).astype(np.float32)
        phase = ((1 - r) * phases[i0] + r * phases[i1]).astype(np.float32)
        s = np.sin(phase).astype(np.float32)
        w = params["linear_weights"][h - 1]
        out += ((s * np.float32(0.1) * np.repeat(voiced, 300) + np.repeat(noise, 300)) * w).astype(np.float32)
    return np.tanh(out).astype(np.float32)


def harmonic_spectrum(params, wave):
    padded = np.concatenate([np.full(10, wave[0]), wave, np.full(10, wave[-1])]).astype(np.float32)
    frames = len(wave) // 5 + 1
    x = np.stack([padded[5 * l:5 * l + 20] for l in range(frames)], axis=1)
    real = params["real_basis"].reshape(11, 20) @ x
    imag = params["imag_basis"].reshape(11, 20) @ x
    imag[0, :] = 0
    imag[10, :] = 0
    magnitude = np.sqrt(real * real + imag * imag + np.float32(1e-14))
    return np.concatenate([magnitude, np.arctan2(imag, real)]).astype(np.float32)


def v3_language(root, remote, code, base_dir, extra):
    """The v3 files of one language under "ANE-v3" + `remote` and its manifest."""
    folder = os.path.join(root, remote)
    for n in (32, 64):
        package(os.path.join(folder, "fast", "KokoroAlbert_%d.mlpackage" % n), albert_bucket, n)
    for n in (120, 200):
        package(os.path.join(folder, "decoder", "KokoroDecoderPre_%d.mlpackage" % n), decoder_bucket, n)
    package(os.path.join(folder, "fast", "KokoroSourceGenerator.mlpackage"), source_generator)
    native_source(os.path.join(folder, "fast"))
    for path, data in extra.items():
        write_text(os.path.join(folder, path), data)
    files = []
    for directory, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            full = os.path.join(directory, name)
            rel = os.path.relpath(full, folder).replace(os.sep, "/")
            if rel.split("/")[0] in ("zh", "ja") or rel == "manifest.json":
                continue
            with open(full, "rb") as source:
                data = source.read()
            files.append({"path": rel, "bytes": len(data), "sha256": hashlib.sha256(data).hexdigest()})
    models = ["KokoroAlbert", "KokoroPostAlbert", "KokoroAlignment", "KokoroProsody", "KokoroNoise_v2", "KokoroVocoder",
              "KokoroTail"]
    manifest = {"schema_version": 1, "language": code,
                "base": {"repo_id": "Tarnvale/kokoro-82m-coreml", "revision": "006395f65025af251858b1ab0a7178a6a1e73f9f",
                         "directory": base_dir, "models": models},
                "files": files}
    write_text(os.path.join(folder, "manifest.json"), json.dumps(manifest, indent=1))


def v3_base(folder, zh=False):
    """The base packages beside the staged models of `folder`, without the staged models' checks
    of the voice row's halves (the bucketed pipeline's tests hand in a style of their own)."""
    package(os.path.join(folder, "KokoroAlbert.mlpackage"), albert)
    package(os.path.join(folder, "KokoroPostAlbert.mlpackage"), post_albert, False)
    package(os.path.join(folder, "KokoroAlignment.mlpackage"), alignment)
    package(os.path.join(folder, "KokoroVocoder.mlpackage"), vocoder, 0.5, False)
    mark_compiled(os.path.join(folder, "KokoroProsody_v2.mlmodelc"))
    mark_compiled(os.path.join(folder, "KokoroTail_v2.mlmodelc"))
    if zh:
        mark_compiled(os.path.join(folder, "KokoroNoise_v2.mlmodelc"))
    else:
        package(os.path.join(folder, "KokoroNoise_v2.mlpackage"), noise, False)


def v3(root):
    vocab_path = os.path.join(root, "ANE", "vocab.json")
    with open(vocab_path, "rb") as source:
        vocab = source.read()
    assert len(vocab) <= 1416, len(vocab)
    write_text(vocab_path, vocab + b" " * (1416 - len(vocab)))
    v3_base(os.path.join(root, "ANE"))
    v3_base(os.path.join(root, "ANE-zh"), zh=True)
    with open(os.path.join(root, "ANE-zh", "voices", "zf_001.bin"), "rb") as source:
        zh_voice = source.read()
    with open(os.path.join(root, "ANE-ja", "voices", "jf_alpha.bin"), "rb") as source:
        ja_voice = source.read()
    v3_language(root, "ANE-v3", "en", "ANE", {})
    package(os.path.join(root, "v3-variants", "KokoroSourceGenerator.mlpackage"), source_generator, True)
    v3_language(root, "ANE-v3/zh", "zh", "ANE-zh", {"vocab.json": vocab, "zf_001.bin": zh_voice})
    v3_language(root, "ANE-v3/ja", "ja", "ANE", {"vocab.json": vocab, "jf_alpha.bin": ja_voice})


def voice(seed):
    """A voice pack whose rows carry their own number, so a test can tell which row was taken: the
    timbre half as it is, the style half negated and less one, so a stage tells which it was given."""
    rows = np.zeros((510, 256), dtype=np.float32)
    rows[:, :] = np.arange(510, dtype=np.float32).reshape(510, 1) + seed
    rows[:, 128:] = -rows[:, 128:] - 1
    return rows


def write_voice(path, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(rows.astype("<f4").tobytes())


def stages(folder, extra_vocoder=False):
    albert(os.path.join(folder, "KokoroAlbert.mlmodelc/model.onnx"))
    post_albert(os.path.join(folder, "KokoroPostAlbert.mlmodelc/model.onnx"))
    alignment(os.path.join(folder, "KokoroAlignment.mlmodelc/model.onnx"))
    prosody(os.path.join(folder, "KokoroProsody_v2.mlmodelc/model.onnx"))
    noise(os.path.join(folder, "KokoroNoise_v2.mlmodelc/model.onnx"))
    vocoder(os.path.join(folder, "KokoroVocoder.mlmodelc/model.onnx"), 0.5)
    if extra_vocoder:
        vocoder(os.path.join(folder, "KokoroVocoder_v2.mlmodelc/model.onnx"), 0.25)
    tail(os.path.join(folder, "KokoroTail_v2.mlmodelc/model.onnx"))
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as out:
        json.dump(vocabulary(), out, ensure_ascii=False)


def main():
    global WIDE
    args = sys.argv[1:]
    if args and args[0] == "--wide":
        WIDE = True
        args = args[1:]
    root = args[0]
    if WIDE:  # the Japanese folder alone: its front end takes phoneme text as it is
        stages(os.path.join(root, "ANE-ja"))
        write_voice(os.path.join(root, "ANE-ja", "voices", "jf_alpha.bin"), voice(6000))
        return
    stages(os.path.join(root, "ANE"), extra_vocoder=True)
    for name, seed in [("af_heart", 0), ("af_bella", 1000), ("ef_dora", 2000), ("ff_siwis", 3000)]:
        write_voice(os.path.join(root, "ANE", name + ".bin"), voice(seed))
    os.makedirs(os.path.join(root, "voices"), exist_ok=True)
    with open(os.path.join(root, "voices", "am_adam.json"), "w") as out:
        json.dump({str(k + 1): row.tolist() for k, row in enumerate(voice(4000))}, out)
    stages(os.path.join(root, "ANE-zh"))
    write_voice(os.path.join(root, "ANE-zh", "voices", "zf_001.bin"), voice(5000))
    os.makedirs(os.path.join(root, "ANE-zh", "g2pw", "g2pw.mlmodelc"), exist_ok=True)
    albert(os.path.join(root, "ANE-zh", "g2pw", "g2pw.mlmodelc", "model.onnx"))  # present, never run here
    stages(os.path.join(root, "ANE-ja"))
    write_voice(os.path.join(root, "ANE-ja", "voices", "jf_alpha.bin"), voice(6000))
    v3(root)


if __name__ == "__main__":
    main()
