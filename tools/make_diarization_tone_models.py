#!/usr/bin/python3
"""Generates small speaker-diarization model sets in which every "speaker" is a tone.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_diarization_tone_models.py [root]
The root defaults to tests/fixtures/onnx/diarization-tone. It gets the folder
"speaker-diarization" of the chunked diarizer, in the compiled-model layout:

- pyannote_segmentation.mlmodelc: float32 "audio" [1, 1, 160000] -> "segments" [1, 589, 7].
  The audio is cut into 589 frames of 270 samples; a frame's energy at each tone frequency
  (sine and cosine correlations over the frame, squared and summed) above a threshold makes
  that local speaker active, and the output scores the powerset classes (none, {0}, {1}, {2},
  {0,1}, {0,2}, {1,2}) so that the class of exactly the active tones scores highest.
- wespeaker_v2.mlmodelc: float32 "waveform" [3, 160000] and "mask" [3, 589] -> "embedding"
  [3, 256]. Row r of the embedding is sum_f mask[r, f] * active_k(f) * direction_k over the
  tones k of the first waveform row, each tone having its own unit direction: a mask over
  one speaker's frames gives that speaker's direction.
"""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = [helper.make_opsetid("", 17)]
F32 = TensorProto.FLOAT
RATE = 16000
WINDOW = 160000
FRAME = 270
FRAMES = 589
TONES = [500.0, 1200.0, 2300.0]
THRESHOLD = 100.0  # a 0.3 amplitude tone gives about (0.3 * 135)^2 = 1640
DIM = 256
POWERSET = [(), (0,), (1,), (2,), (0, 1), (0, 2), (1, 2)]


def const(name, array):
    return helper.make_node("Constant", [], [name], value=numpy_helper.from_array(array, name=name + "_value"))


def save(graph, path):
    model = helper.make_model(graph, opset_imports=OPSET, producer_name="quillory-fixtures")
    model.ir_version = 8
    onnx.checker.check_model(model)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    onnx.save(model, path)


def basis():
    t = np.arange(FRAME, dtype=np.float64) / RATE
    columns = []
    for f in TONES:
        columns.append(np.sin(2 * np.pi * f * t))
        columns.append(np.cos(2 * np.pi * f * t))
    return np.stack(columns, axis=1).astype(np.float32)  # [270, 6]


def activity_nodes(source, prefix):
    """Nodes from a [160000]-sample tensor to per-frame tone activity [589, 3] (0 or 1)."""
    k = len(TONES)
    return [
        const(prefix + "starts", np.array([0], dtype=np.int64)),
        const(prefix + "ends", np.array([FRAMES * FRAME], dtype=np.int64)),
        helper.make_node("Slice", [source, prefix + "starts", prefix + "ends"], [prefix + "cut"]),
        const(prefix + "frame_shape", np.array([FRAMES, FRAME], dtype=np.int64)),
        helper.make_node("Reshape", [prefix + "cut", prefix + "frame_shape"], [prefix + "frames"]),
        const(prefix + "basis", basis()),
        helper.make_node("MatMul", [prefix + "frames", prefix + "basis"], [prefix + "corr"]),
        helper.make_node("Mul", [prefix + "corr", prefix + "corr"], [prefix + "sq"]),
        const(prefix + "pair_shape", np.array([FRAMES, k, 2], dtype=np.int64)),
        helper.make_node("Reshape", [prefix + "sq", prefix + "pair_shape"], [prefix + "pairs"]),
        const(prefix + "axis", np.array([2], dtype=np.int64)),
        helper.make_node("ReduceSum", [prefix + "pairs", prefix + "axis"], [prefix + "energy"], keepdims=0),
        const(prefix + "threshold", np.array(THRESHOLD, dtype=np.float32)),
        helper.make_node("Greater", [prefix + "energy", prefix + "threshold"], [prefix + "on"]),
        helper.make_node("Cast", [prefix + "on"], [prefix + "active"], to=F32),
    ]


def segmentation(path):
    k = len(TONES)
    weights = np.zeros((k, len(POWERSET)), dtype=np.float32)
    bias = np.zeros((len(POWERSET),), dtype=np.float32)
    for c, members in enumerate(POWERSET):
        for s in range(k):
            if s in members:
                weights[s, c] = 1.0
            else:
                weights[s, c] = -1.0
                bias[c] += 1.0
    nodes = [
        const("flat_shape", np.array([WINDOW], dtype=np.int64)),
        helper.make_node("Reshape", ["audio", "flat_shape"], ["flat"]),
    ]
    nodes += activity_nodes("flat", "a_")
    nodes += [
        const("class_weights", weights),
        const("class_bias", bias),
        helper.make_node("MatMul", ["a_active", "class_weights"], ["class_raw"]),
        helper.make_node("Add", ["class_raw", "class_bias"], ["class_scores"]),
        const("out_shape", np.array([1, FRAMES, len(POWERSET)], dtype=np.int64)),
        helper.make_node("Reshape", ["class_scores", "out_shape"], ["segments"]),
    ]
    graph = helper.make_graph(
        nodes,
        "tone_segmentation",
        [helper.make_tensor_value_info("audio", F32, [1, 1, WINDOW])],
        [helper.make_tensor_value_info("segments", F32, [1, FRAMES, len(POWERSET)])],
    )
    save(graph, path)


def directions():
    d = np.zeros((len(TONES), DIM), dtype=np.float32)
    for k in range(len(TONES)):
        d[k, 7 + 40 * k] = 1.0  # one axis per tone
    return d


def embedding(path):
    nodes = [
        const("row_starts", np.array([0, 0], dtype=np.int64)),
        const("row_ends", np.array([1, WINDOW], dtype=np.int64)),
        helper.make_node("Slice", ["waveform", "row_starts", "row_ends"], ["first_row"]),
        const("flat_shape", np.array([WINDOW], dtype=np.int64)),
        helper.make_node("Reshape", ["first_row", "flat_shape"], ["flat"]),
    ]
    nodes += activity_nodes("flat", "e_")
    nodes += [
        helper.make_node("MatMul", ["mask", "e_active"], ["tone_weights"]),  # [3, 3]
        const("directions", directions()),
        helper.make_node("MatMul", ["tone_weights", "directions"], ["embedding"]),  # [3, 256]
    ]
    graph = helper.make_graph(
        nodes,
        "tone_embedding",
        [
            helper.make_tensor_value_info("waveform", F32, [3, WINDOW]),
            helper.make_tensor_value_info("mask", F32, [3, FRAMES]),
        ],
        [helper.make_tensor_value_info("embedding", F32, [3, DIM])],
    )
    save(graph, path)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join("tests", "fixtures", "onnx", "diarization-tone")
    chunked = os.path.join(root, "speaker-diarization")
    segmentation(os.path.join(chunked, "pyannote_segmentation.mlmodelc", "model.onnx"))
    embedding(os.path.join(chunked, "wespeaker_v2.mlmodelc", "model.onnx"))


if __name__ == "__main__":
    main()
