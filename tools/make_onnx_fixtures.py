#!/usr/bin/python3
"""Generates the tiny ONNX graphs the model-runtime and speech tests run.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_onnx_fixtures.py [output folder]
The output folder defaults to tests/fixtures/onnx. Every graph's outputs are plain functions of its
inputs, so tests can drive a model to a known result (a probability, a state, a sample stream).

Folders ending in .mlmodelc follow the compiled-model layout: the graph is model.onnx inside the
folder; a multifunction model holds one <function>.onnx per function.
"""
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32


def add_one(out):
    """y = x + 1 over float32 [1, 4]: the smoke test."""
    nodes = [const("one", np.array([1.0], dtype=np.float32)), helper.make_node("Add", ["x", "one"], ["y"])]
    graph = helper.make_graph(nodes, "add_one", [value("x", F32, [1, 4])], [value("y", F32, [1, 4])])
    save(graph, os.path.join(out, "AddOne.mlmodelc", "model.onnx"),
         {"author": "Quillory tests", "version": "1", "description": "adds one"})


def mixed_types(out):
    """Several named inputs and outputs of the three element types and a dynamic batch axis.

    scaled  = a * 2               float32 [N, 3]
    counts  = b + 10              int32   [N, 3]
    half    = h * 0.5             float16 [2, 2]
    """
    nodes = [
        const("two", np.array([2.0], dtype=np.float32)),
        helper.make_node("Mul", ["a", "two"], ["scaled"]),
        const("ten", np.array([10], dtype=np.int32)),
        helper.make_node("Add", ["b", "ten"], ["counts"]),
        const("halfc", np.array([0.5], dtype=np.float16)),
        helper.make_node("Mul", ["h", "halfc"], ["half"]),
    ]
    graph = helper.make_graph(
        nodes, "mixed_types",
        [value("a", F32, ["N", 3]), value("b", I32, ["N", 3]), value("h", F16, [2, 2])],
        [value("scaled", F32, ["N", 3]), value("counts", I32, ["N", 3]), value("half", F16, [2, 2])])
    save(graph, os.path.join(out, "MixedTypes.mlmodelc", "model.onnx"))


def accumulator(out, elem, folder):
    """A stateful model: out_total = in_total + x; y = out_total. State [1, 4] of the given type."""
    nodes = [
        helper.make_node("Cast", ["x"], ["xc"], to=elem),
        helper.make_node("Add", ["in_total", "xc"], ["out_total"]),
        helper.make_node("Cast", ["out_total"], ["y"], to=F32),
    ]
    graph = helper.make_graph(
        nodes, "accumulator", [value("x", F32, [1, 4]), value("in_total", elem, [1, 4])],
        [value("y", F32, [1, 4]), value("out_total", elem, [1, 4])])
    save(graph, os.path.join(out, folder, "model.onnx"))


def multifunction(out):
    """One model folder with two functions: 'short' over [1, 8] and 'long' over [1, 16];
    each returns the sum of its input as 'total' [1, 1] plus the function's length."""
    for name, length in (("short", 8), ("long", 16)):
        nodes = [
            helper.make_node("ReduceSum", ["x"], ["s"], keepdims=1),
            const("len", np.array([[float(length)]], dtype=np.float32)),
            helper.make_node("Add", ["s", "len"], ["total"]),
        ]
        graph = helper.make_graph(nodes, "ladder_" + name, [value("x", F32, [1, length])],
                                  [value("total", F32, [1, 1])])
        save(graph, os.path.join(out, "Ladder.mlmodelc", name + ".onnx"))


def enumerated(out):
    """An input of several fixed shapes, listed in the metadata ("enumerated_shapes.<input>"):
    x [1, 8] or [1, 16]; total [1, 1] = sum(x)."""
    nodes = [helper.make_node("ReduceSum", ["x"], ["total"], keepdims=1)]
    graph = helper.make_graph(nodes, "enumerated", [value("x", F32, [1, "L"])], [value("total", F32, [1, 1])])
    save(graph, os.path.join(out, "Enumerated.mlmodelc", "model.onnx"), {"enumerated_shapes.x": "1x8;1x16"})


def joint(out):
    """A joint network whose choice the caller steers: logits [1, 8] = encoder_step + decoder_step.
    A one-hot encoder frame per step drives the argmax, so a decoder loop can be made to emit a
    planned token stream; the decoder_step input lets a test check what the decoder fed back."""
    nodes = [helper.make_node("Add", ["encoder_step", "decoder_step"], ["logits"])]
    graph = helper.make_graph(nodes, "joint", [value("encoder_step", F32, [1, 8]), value("decoder_step", F32, [1, 8])],
                              [value("logits", F32, [1, 8])])
    save(graph, os.path.join(out, "Joint.mlmodelc", "model.onnx"))


def silero_like_vad(out):
    """The voice-activity model's interface with outputs set by its inputs:
    vad_output [1, 1]        = clip(max(audio_input[:, 64:]), 0, 1)   (chunk samples only)
    new_hidden_state [1,128] = hidden_state + 1                         (counts the chunks)
    new_cell_state [1,128]   = cell_state + audio_input[:, 0]          (first context sample)
    """
    nodes = [
        const("starts", np.array([64], dtype=np.int64)),
        const("ends", np.array([4160], dtype=np.int64)),
        const("axes", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["audio_input", "starts", "ends", "axes"], ["chunk"]),
        helper.make_node("ReduceMax", ["chunk"], ["peak"], axes=[1], keepdims=1),
        const("lo", np.array(0.0, dtype=np.float32)),
        const("hi", np.array(1.0, dtype=np.float32)),
        helper.make_node("Clip", ["peak", "lo", "hi"], ["vad_output"]),
        const("one", np.array([1.0], dtype=np.float32)),
        helper.make_node("Add", ["hidden_state", "one"], ["new_hidden_state"]),
        const("s0", np.array([0], dtype=np.int64)),
        const("e0", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["audio_input", "s0", "e0", "axes"], ["first"]),
        helper.make_node("Add", ["cell_state", "first"], ["new_cell_state"]),
    ]
    graph = helper.make_graph(
        nodes, "vad",
        [value("audio_input", F32, [1, 4160]), value("hidden_state", F32, [1, 128]),
         value("cell_state", F32, [1, 128])],
        [value("vad_output", F32, [1, 1]), value("new_hidden_state", F32, [1, 128]),
         value("new_cell_state", F32, [1, 128])])
    save(graph, os.path.join(out, "silero-vad", "silero-vad-unified-256ms-v6.2.1.mlmodelc", "model.onnx"))


def local_vqe(out, samples, suffix):
    """The enhancer's interface: enhanced = mic - ref + in_h[0, 0]; out_h = in_h + 1;
    out_c = in_c * 2. in_h counts the blocks, so block k (from 0) adds k to every sample."""
    nodes = [
        helper.make_node("Sub", ["mic", "ref"], ["diff"]),
        const("s0", np.array([0, 0], dtype=np.int64)),
        const("e0", np.array([1, 1], dtype=np.int64)),
        helper.make_node("Slice", ["in_h", "s0", "e0"], ["count"]),
        helper.make_node("Add", ["diff", "count"], ["enhanced"]),
        const("one", np.array([1.0], dtype=np.float32)),
        helper.make_node("Add", ["in_h", "one"], ["out_h"]),
        const("two", np.array([2.0], dtype=np.float32)),
        helper.make_node("Mul", ["in_c", "two"], ["out_c"]),
    ]
    graph = helper.make_graph(
        nodes, "localvqe",
        [value("mic", F32, [1, samples]), value("ref", F32, [1, samples]), value("in_h", F32, [1, 4]),
         value("in_c", F32, [1, 2])],
        [value("enhanced", F32, [1, samples]), value("out_c", F32, [1, 2]), value("out_h", F32, [1, 4])])
    save(graph, os.path.join(out, "localvqe", "localvqe-v1.3-4.8M-" + suffix + ".mlmodelc", "model.onnx"))


def counter(out):
    """A model folder of three functions sharing states: "cache" float16 [4, 4], "mimi" float16
    [1, 4] and "steps" float32 [1] (each read as in_<name>, written as out_<name>).

    generate (declares all three): total [1, 1] = sum(in_cache); steps [1] = in_steps;
        out_cache = in_cache + delta; out_mimi = in_mimi + 1; out_steps = in_steps + 1
    prefill (cache only):           out_cache = in_cache + rows
    peek (mimi only):               mimi [1, 4] = in_mimi; out_mimi = in_mimi
    Sums are taken in float16, so the state keeps float16 rounding.
    """
    folder = os.path.join(out, "Counter.mlmodelc")
    one16 = np.array([1.0], dtype=np.float16)
    generate = [
        helper.make_node("Cast", ["in_cache"], ["cache32"], to=F32),
        helper.make_node("ReduceSum", ["cache32"], ["total"], keepdims=1),
        helper.make_node("Identity", ["in_steps"], ["steps"]),
        helper.make_node("Cast", ["delta"], ["delta16"], to=F16),
        helper.make_node("Add", ["in_cache", "delta16"], ["out_cache"]),
        const("one16", one16),
        helper.make_node("Add", ["in_mimi", "one16"], ["out_mimi"]),
        const("one", np.array([1.0], dtype=np.float32)),
        helper.make_node("Add", ["in_steps", "one"], ["out_steps"]),
    ]
    save(helper.make_graph(
        generate, "counter_generate",
        [value("delta", F32, [1]), value("in_cache", F16, [4, 4]), value("in_mimi", F16, [1, 4]),
         value("in_steps", F32, [1])],
        [value("total", F32, [1, 1]), value("steps", F32, [1]), value("out_cache", F16, [4, 4]),
         value("out_mimi", F16, [1, 4]), value("out_steps", F32, [1])]),
        os.path.join(folder, "generate.onnx"))
    prefill = [
        helper.make_node("Cast", ["rows"], ["rows16"], to=F16),
        helper.make_node("Add", ["in_cache", "rows16"], ["out_cache"]),
    ]
    save(helper.make_graph(prefill, "counter_prefill", [value("rows", F32, [4, 4]), value("in_cache", F16, [4, 4])],
                           [value("out_cache", F16, [4, 4])]),
         os.path.join(folder, "prefill.onnx"))
    peek = [
        helper.make_node("Cast", ["in_mimi"], ["mimi"], to=F32),
        helper.make_node("Identity", ["in_mimi"], ["out_mimi"]),
    ]
    save(helper.make_graph(peek, "counter_peek", [value("in_mimi", F16, [1, 4])],
                           [value("mimi", F32, [1, 4]), value("out_mimi", F16, [1, 4])]),
         os.path.join(folder, "peek.onnx"))


def cache_layers(out, layers=24, shape=(1, 4, 256, 64)):
    """The benchmark's transformer-sized state: float16 key and value caches k_cache<i> and
    v_cache<i> for 24 layers, each passed through unchanged (out = in), and y = x over float32
    [1, 32] as the step's own output."""
    nodes = [helper.make_node("Identity", ["x"], ["y"])]
    inputs = [value("x", F32, [1, 32])]
    outputs = [value("y", F32, [1, 32])]
    for layer in range(layers):
        for kind in ("k", "v"):
            name = "%s_cache%d" % (kind, layer)
            nodes.append(helper.make_node("Identity", ["in_" + name], ["out_" + name]))
            inputs.append(value("in_" + name, F16, list(shape)))
            outputs.append(value("out_" + name, F16, list(shape)))
    save(helper.make_graph(nodes, "cache_layers", inputs, outputs),
         os.path.join(out, "CacheLayers24.mlmodelc", "model.onnx"))


def large_states(out):
    """Models of a single state "s" passed through (out_s = in_s) whose declared shapes ask for far
    more memory than their files of about a hundred bytes hold: 1 GiB, 16 GiB, 1 TiB and 1 EiB; and
    one of no elements whose other two dimensions multiply past 64 bits."""
    for name, elem, shape in [("f32-67108864x4", F32, [1 << 26, 4]), ("f16-2097152x4x1024", F16, [1 << 21, 4, 1024]),
                              ("f32-274877906944", F32, [1 << 38]), ("f32-288230376151711744", F32, [1 << 58]),
                              ("f16-4611686018427387904x4611686018427387904x0", F16, [1 << 62, 1 << 62, 0])]:
        graph = helper.make_graph([helper.make_node("Identity", ["in_s"], ["out_s"])], "s",
                                  [value("in_s", elem, shape)], [value("out_s", elem, shape)])
        save(graph, os.path.join(out, "LargeStates", name + ".onnx"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "fixtures", "onnx")
    add_one(out)
    mixed_types(out)
    accumulator(out, F32, "Accumulator.mlmodelc")
    accumulator(out, F16, "AccumulatorHalf.mlmodelc")
    multifunction(out)
    joint(out)
    enumerated(out)
    silero_like_vad(out)
    local_vqe(out, 256, "16ms")
    local_vqe(out, 4096, "256ms")
    counter(out)
    cache_layers(out)
    large_states(out)


if __name__ == "__main__":
    main()
