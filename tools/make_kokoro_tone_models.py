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
- KokoroPostAlbert: "duration" [1, T] = (id mod 10 + 1) / speed; "d" [1, T, 1] and "t_en" [1, 1, T]
  carry the ids;
- KokoroAlignment: "en" and "asr" [1, 1, F] expand "t_en" by "pred_dur" (CumSum, compare, MatMul),
  F the sum of the durations;
- KokoroProsody_v2: "F0" [1, 2F] = 100 + 10 x id Hz, two values per frame; "N" [1, 2F] = id / 100;
- KokoroNoise_v2: "x_source_0" and "x_source_1" [1, 1, 2F] = the F0 curve;
- KokoroVocoder: "x_pre" [1, 600 F], frame f a sine (amplitude 0.5, phase restarting at each frame)
  at the F0 of the frame (its first value), so a silenced frame is silent;
- KokoroTail_v2: "audio" = "x_pre".
The vocabulary gives the lower-case letters the ids 2, 6, 10, ... (100 + 10 x id is a multiple of
40 Hz, so their sines run on across frames), punctuation, upper-case letters and the IPA symbols
the front ends write the other ids up to 177.
With --wide only "ANE-ja" is written, and its stages carry two layers of random weights at the real widths (768-wide Albert,
640-wide duration features, 512-wide prosody and decoder features, a 512-wide vocoder over the
frames), whose result adds nothing noticeable, so that a call costs what a call of that width
does; the benchmark times against them.
"""
import json
import os
import struct
import sys

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import save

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


def const(name, array):
    return helper.make_node("Constant", [], [name], value=numpy_helper.from_array(array, name=name + "_value"))


def value(name, elem, shape):
    return helper.make_tensor_value_info(name, elem, shape)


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


def post_albert(path):
    nodes = [
        const("ten", np.array(10, dtype=np.int32)),
        helper.make_node("Mod", ["input_ids", "ten"], ["rem"]),
        helper.make_node("Cast", ["rem"], ["remf"], to=F32),
        const("one", np.array(1, dtype=np.float32)),
        helper.make_node("Add", ["remf", "one"], ["frames"]),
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
    inputs = [value("bert_dur", F16, [1, "T", 1]), value("input_ids", I32, [1, "T"]), value("style_s", F16, [1, 128]),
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
        helper.make_node("Add", ["scaled", "base"], ["hz"]),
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


def noise(path):
    nodes = [
        const("axis1", np.array([1], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["F0_curve", "axis1"], ["x_source_0"]),
        helper.make_node("Identity", ["x_source_0"], ["x_source_1"]),
    ]
    graph = helper.make_graph(nodes, "noise", [value("F0_curve", F32, [1, "F2"]), value("style_timbre", F32, [1, 128])],
                              [value("x_source_0", F32, [1, 1, "F2"]), value("x_source_1", F32, [1, 1, "F2"])])
    save(graph, path, META)


def vocoder(path, amplitude):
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
        helper.make_node("Reshape", ["scaled", "row"], ["planned"]),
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


def voice(seed):
    """A voice pack whose rows carry their own number, so a test can tell which row was taken."""
    rows = np.zeros((510, 256), dtype=np.float32)
    rows[:, :] = np.arange(510, dtype=np.float32).reshape(510, 1) + seed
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


if __name__ == "__main__":
    main()
