#!/usr/bin/env python3
"""Makes the Inflect tone repository, laid out as the hub repository (one folder per variant):

  <out>/micro/, <out>/nano/   encoder.mlmodelc and synthesizer_f<B>.mlmodelc for the eight frame
                              buckets, with the latent widths 192 and 128

The encoder gives token x (at the positions x_mask keeps) the mean x / 100 in every channel, a log
standard deviation of 0 and the log duration ln(0.5 + x mod 4), so that it lasts 1 + x mod 4 frames.
A synthesizer writes, for every frame, 256 samples of the frame's mean over the channels, times
y_mask. With noise scale 0 a chunk therefore reads back its tokens' means frame by frame.

Usage: tools/make_inflect_tone_models.py <output folder>
"""

import os
import sys

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import save

FLOAT, INT = TensorProto.FLOAT, TensorProto.INT32
TOKENS, HOP = 512, 256
BUCKETS = (256, 384, 512, 640, 768, 896, 1024, 2048)
VARIANTS = {"micro": 192, "nano": 128}


def const(name, array):
    return numpy_helper.from_array(np.asarray(array), name)


def encoder(path, channels):
    nodes = [
        helper.make_node("Cast", ["tokens"], ["x"], to=FLOAT),  # [1, 512]
        helper.make_node("Unsqueeze", ["x", "one"], ["x1"]),  # [1, 1, 512]
        helper.make_node("Mul", ["x1", "x_mask"], ["xm"]),
        helper.make_node("Mul", ["xm", "hundredth"], ["mean"]),
        helper.make_node("Expand", ["mean", "wide"], ["m_p"]),
        helper.make_node("Mul", ["m_p", "zero"], ["logs_p"]),
        helper.make_node("Mod", ["x1", "four"], ["m"], fmod=1),
        helper.make_node("Add", ["m", "half"], ["d"]),
        helper.make_node("Log", ["d"], ["logw"]),
    ]
    inits = [const("one", np.array([1], dtype=np.int64)), const("hundredth", np.array(0.01, dtype=np.float32)),
             const("wide", np.array([1, channels, TOKENS], dtype=np.int64)), const("zero", np.array(0.0, dtype=np.float32)),
             const("four", np.array(4.0, dtype=np.float32)), const("half", np.array(0.5, dtype=np.float32))]
    graph = helper.make_graph(
        nodes, "inflect_encoder",
        [helper.make_tensor_value_info("tokens", INT, [1, TOKENS]), helper.make_tensor_value_info("x_mask", FLOAT, [1, 1, TOKENS])],
        [helper.make_tensor_value_info("m_p", FLOAT, [1, channels, TOKENS]),
         helper.make_tensor_value_info("logs_p", FLOAT, [1, channels, TOKENS]),
         helper.make_tensor_value_info("logw", FLOAT, [1, 1, TOKENS])],
        inits)
    save(graph, path)


def synthesizer(path, channels, frames):
    nodes = [
        helper.make_node("ReduceMean", ["z_p"], ["mean"], axes=[1], keepdims=1),  # [1, 1, B]
        helper.make_node("Mul", ["mean", "y_mask"], ["masked"]),
        helper.make_node("Unsqueeze", ["masked", "last"], ["column"]),  # [1, 1, B, 1]
        helper.make_node("Expand", ["column", "spread"], ["spread_out"]),  # [1, 1, B, 256]
        helper.make_node("Reshape", ["spread_out", "flat"], ["audio"]),
    ]
    inits = [const("last", np.array([3], dtype=np.int64)), const("spread", np.array([1, 1, frames, HOP], dtype=np.int64)),
             const("flat", np.array([1, 1, frames * HOP], dtype=np.int64))]
    graph = helper.make_graph(
        nodes, "inflect_synthesizer",
        [helper.make_tensor_value_info("z_p", FLOAT, [1, channels, frames]),
         helper.make_tensor_value_info("y_mask", FLOAT, [1, 1, frames])],
        [helper.make_tensor_value_info("audio", FLOAT, [1, 1, frames * HOP])],
        inits)
    save(graph, path)


def main():
    out = sys.argv[1]
    for variant, channels in VARIANTS.items():
        folder = os.path.join(out, variant)
        encoder(os.path.join(folder, "encoder.mlmodelc", "model.onnx"), channels)
        for frames in BUCKETS:
            synthesizer(os.path.join(folder, f"synthesizer_f{frames}.mlmodelc", "model.onnx"), channels, frames)


if __name__ == "__main__":
    main()
