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

and "offline/speaker-diarization" of the whole-file diarizer: Segmentation.mlmodelc (the same
segmentation for a batch of windows, "audio" [n, 1, 160000] -> "segments" [n, 589, 7]),
FBank.mlmodelc ("audio" [1, 1, 160000] -> "fbank_features" [1, 3, 589], the tone activity per
frame), Embedding.mlmodelc ("fbank_features" and "weights" [1, 589] -> "embedding" [1, 256], the
weighted tone directions), PldaRho.mlmodelc ("embeddings" [n, 256] -> "rho" [n, 128], twenty
times the unit embedding's first 128 values) and plda-parameters.json (psi 2.0 in each of the 128
dimensions, base64 with line breaks),

and "campplus" of the CAM++ embedder: CamPlusPreprocessor_v2.mlmodelc ("waveform" [1, N] ->
"features" [1, T, 80], each tone's energy per 270-sample frame in channels 0 to 2) and
CamPlusPlus_v2.mlmodelc ("feats" -> "embedding" [1, 192], the mean square of each channel):
a tone that comes and goes gives its own direction.
"""
import base64
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save

F32 = TensorProto.FLOAT
RATE = 16000
WINDOW = 160000
FRAME = 270
FRAMES = 589
TONES = [500.0, 1200.0, 2300.0]
THRESHOLD = 100.0  # a 0.3 amplitude tone gives about (0.3 * 135)^2 = 1640
DIM = 256
RHO = 128
POWERSET = [(), (0,), (1,), (2,), (0, 1), (0, 2), (1, 2)]


def basis():
    t = np.arange(FRAME, dtype=np.float64) / RATE
    columns = []
    for f in TONES:
        columns.append(np.sin(2 * np.pi * f * t))
        columns.append(np.cos(2 * np.pi * f * t))
    return np.stack(columns, axis=1).astype(np.float32)  # [270, 6]


def activity_nodes(source, prefix):
    """Nodes from a [..., 160000]-sample tensor (one leading axis) to per-frame tone activity
    [..., 589, 3] (0 or 1)."""
    k = len(TONES)
    return [
        const(prefix + "starts", np.array([0], dtype=np.int64)),
        const(prefix + "ends", np.array([FRAMES * FRAME], dtype=np.int64)),
        const(prefix + "last_axis", np.array([-1], dtype=np.int64)),
        helper.make_node("Slice", [source, prefix + "starts", prefix + "ends", prefix + "last_axis"], [prefix + "cut"]),
        const(prefix + "frame_shape", np.array([-1, FRAMES, FRAME], dtype=np.int64)),
        helper.make_node("Reshape", [prefix + "cut", prefix + "frame_shape"], [prefix + "frames"]),
        const(prefix + "basis", basis()),
        helper.make_node("MatMul", [prefix + "frames", prefix + "basis"], [prefix + "corr"]),
        helper.make_node("Mul", [prefix + "corr", prefix + "corr"], [prefix + "sq"]),
        const(prefix + "pair_shape", np.array([-1, FRAMES, k, 2], dtype=np.int64)),
        helper.make_node("Reshape", [prefix + "sq", prefix + "pair_shape"], [prefix + "pairs"]),
        const(prefix + "axis", np.array([3], dtype=np.int64)),
        helper.make_node("ReduceSum", [prefix + "pairs", prefix + "axis"], [prefix + "energy"], keepdims=0),
        const(prefix + "threshold", np.array(THRESHOLD, dtype=np.float32)),
        helper.make_node("Greater", [prefix + "energy", prefix + "threshold"], [prefix + "on"]),
        helper.make_node("Cast", [prefix + "on"], [prefix + "active"], to=F32),
    ]


def segmentation(path, batch=1):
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
        const("flat_shape", np.array([-1, WINDOW], dtype=np.int64)),
        helper.make_node("Reshape", ["audio", "flat_shape"], ["flat"]),
    ]
    nodes += activity_nodes("flat", "a_")
    nodes += [
        const("class_weights", weights),
        const("class_bias", bias),
        helper.make_node("MatMul", ["a_active", "class_weights"], ["class_raw"]),
        helper.make_node("Add", ["class_raw", "class_bias"], ["class_scores"]),
        const("out_shape", np.array([-1, FRAMES, len(POWERSET)], dtype=np.int64)),
        helper.make_node("Reshape", ["class_scores", "out_shape"], ["segments"]),
    ]
    graph = helper.make_graph(
        nodes,
        "tone_segmentation",
        [helper.make_tensor_value_info("audio", F32, [batch, 1, WINDOW])],
        [helper.make_tensor_value_info("segments", F32, [batch, FRAMES, len(POWERSET)])],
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
        const("flat_shape", np.array([1, WINDOW], dtype=np.int64)),
        helper.make_node("Reshape", ["first_row", "flat_shape"], ["flat"]),
    ]
    nodes += activity_nodes("flat", "e_")
    nodes += [
        const("act_shape", np.array([FRAMES, len(TONES)], dtype=np.int64)),
        helper.make_node("Reshape", ["e_active", "act_shape"], ["act2"]),
        helper.make_node("MatMul", ["mask", "act2"], ["tone_weights"]),  # [3, 3]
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


def fbank(path):
    """FBank: per segmentation frame, which tones sound: [1, 3, 589] (rank 3, so the pipeline
    does not re-centre it)."""
    nodes = [
        const("flat_shape", np.array([1, WINDOW], dtype=np.int64)),
        helper.make_node("Reshape", ["audio", "flat_shape"], ["flat"]),
    ]
    nodes += activity_nodes("flat", "f_")
    nodes += [
        helper.make_node("Transpose", ["f_active"], ["fbank_features"], perm=[0, 2, 1]),  # [1, 3, 589]
    ]
    graph = helper.make_graph(
        nodes,
        "tone_fbank",
        [helper.make_tensor_value_info("audio", F32, [1, 1, WINDOW])],
        [helper.make_tensor_value_info("fbank_features", F32, [1, len(TONES), FRAMES])],
    )
    save(graph, path)


def offline_embedding(path):
    """Embedding: sum_f weights[f] * active_k(f) * direction_k -> [1, 256]."""
    nodes = [
        helper.make_node("Transpose", ["fbank_features"], ["per_frame"], perm=[0, 2, 1]),  # [1, 589, 3]
        helper.make_node("MatMul", ["weights", "per_frame"], ["tone_weights"]),  # [1, 1, 3]
        const("directions", directions()),
        helper.make_node("MatMul", ["tone_weights", "directions"], ["raw"]),  # [1, 1, 256]
        const("emb_shape", np.array([1, DIM], dtype=np.int64)),
        helper.make_node("Reshape", ["raw", "emb_shape"], ["embedding"]),
    ]
    graph = helper.make_graph(
        nodes,
        "tone_offline_embedding",
        [
            helper.make_tensor_value_info("fbank_features", F32, [1, len(TONES), FRAMES]),
            helper.make_tensor_value_info("weights", F32, [1, FRAMES]),
        ],
        [helper.make_tensor_value_info("embedding", F32, [1, DIM])],
    )
    save(graph, path)


def plda_rho(path):
    """PldaRho: 20 x the unit-length embedding's first 128 values -> "rho" [n, 128]."""
    projection = np.zeros((DIM, RHO), dtype=np.float32)
    for i in range(RHO):
        projection[i, i] = 20.0
    nodes = [
        helper.make_node("LpNormalization", ["embeddings"], ["unit"], axis=-1, p=2),
        const("projection", projection),
        helper.make_node("MatMul", ["unit", "projection"], ["rho"]),
    ]
    graph = helper.make_graph(
        nodes,
        "tone_plda_rho",
        [helper.make_tensor_value_info("embeddings", F32, ["n", DIM])],
        [helper.make_tensor_value_info("rho", F32, ["n", RHO])],
    )
    save(graph, path)


def plda_parameters(path):
    psi = np.full((RHO,), 2.0, dtype="<f4")
    encoded = base64.b64encode(psi.tobytes()).decode("ascii")
    # Line breaks inside the text, as the published file has them.
    wrapped = "\n".join(encoded[i : i + 76] for i in range(0, len(encoded), 76))
    with open(path, "w") as f:
        json.dump({"tensors": {"psi": {"data_base64": wrapped, "shape": [RHO]}}}, f)


def campplus_preprocessor(path):
    """CAM++ preprocessor: "waveform" [1, N] (N a multiple of 270) -> "features" [1, T, 80]:
    per 270-sample frame the energy of each tone in channels 0 to 2, the rest zero."""
    k = len(TONES)
    placement = np.zeros((k, 80), dtype=np.float32)
    for i in range(k):
        placement[i, i] = 1.0
    nodes = [
        const("frame_shape", np.array([1, -1, FRAME], dtype=np.int64)),
        helper.make_node("Reshape", ["waveform", "frame_shape"], ["frames"]),
        # The waveform arrives scaled by 32768; energies stay near 1 for a 0.3 amplitude tone.
        const("basis", basis() / np.float32(32768.0 * 135.0)),
        helper.make_node("MatMul", ["frames", "basis"], ["corr"]),
        helper.make_node("Mul", ["corr", "corr"], ["sq"]),
        const("pair_shape", np.array([1, -1, k, 2], dtype=np.int64)),
        helper.make_node("Reshape", ["sq", "pair_shape"], ["pairs"]),
        const("axis", np.array([3], dtype=np.int64)),
        helper.make_node("ReduceSum", ["pairs", "axis"], ["energy"], keepdims=0),
        const("placement", placement),
        helper.make_node("MatMul", ["energy", "placement"], ["features"]),
    ]
    graph = helper.make_graph(
        nodes,
        "tone_campplus_preprocessor",
        [helper.make_tensor_value_info("waveform", F32, [1, "n"])],
        [helper.make_tensor_value_info("features", F32, [1, "t", 80])],
    )
    save(graph, path)


def campplus_model(path):
    """CAM++: the mean square of each (time-centred) channel, channel c on output c of 192."""
    projection = np.zeros((80, 192), dtype=np.float32)
    for i in range(80):
        projection[i, i] = 1.0
    nodes = [
        helper.make_node("Mul", ["feats", "feats"], ["sq"]),
        helper.make_node("ReduceMean", ["sq"], ["power"], axes=[1], keepdims=0),
        const("projection", projection),
        helper.make_node("MatMul", ["power", "projection"], ["embedding"]),
    ]
    graph = helper.make_graph(
        nodes,
        "tone_campplus",
        [helper.make_tensor_value_info("feats", F32, [1, "t", 80])],
        [helper.make_tensor_value_info("embedding", F32, [1, 192])],
    )
    save(graph, path)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join("tests", "fixtures", "onnx", "diarization-tone")
    chunked = os.path.join(root, "speaker-diarization")
    segmentation(os.path.join(chunked, "pyannote_segmentation.mlmodelc", "model.onnx"))
    embedding(os.path.join(chunked, "wespeaker_v2.mlmodelc", "model.onnx"))
    offline = os.path.join(root, "offline", "speaker-diarization")
    segmentation(os.path.join(offline, "Segmentation.mlmodelc", "model.onnx"), batch="n")
    fbank(os.path.join(offline, "FBank.mlmodelc", "model.onnx"))
    offline_embedding(os.path.join(offline, "Embedding.mlmodelc", "model.onnx"))
    plda_rho(os.path.join(offline, "PldaRho.mlmodelc", "model.onnx"))
    plda_parameters(os.path.join(offline, "plda-parameters.json"))
    campplus = os.path.join(root, "campplus")
    campplus_preprocessor(os.path.join(campplus, "CamPlusPreprocessor_v2.mlmodelc", "model.onnx"))
    campplus_model(os.path.join(campplus, "CamPlusPlus_v2.mlmodelc", "model.onnx"))


if __name__ == "__main__":
    main()
