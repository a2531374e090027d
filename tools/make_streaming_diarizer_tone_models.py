#!/usr/bin/python3
"""Generates small streaming-diarizer models with the inputs, outputs and metadata of the real ones.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_streaming_diarizer_tone_models.py [root]
The root defaults to tests/fixtures/onnx/streaming-diarizer-tone. It gets, under "sortformer":

- v3/fp16/Sortformer_v2.1.mlmodelc, the streaming Sortformer of the default geometry:
  float32 "chunk" [1, 112, 128], "spkcache" [1, 188, 512], "fifo" [1, 40, 512] and int32
  "chunk_lengths", "spkcache_lengths", "fifo_lengths" [1] ->
  "chunk_pre_encoder_embs" [1, 14, 512]: each encoder frame is the mean of its 8 mel frames in
  columns 0..127, zeros behind, mel frames beyond "chunk_lengths" counting as silence;
  "chunk_pre_encoder_lengths" [1] int32: ceil(chunk_lengths / 8);
  "speaker_preds" [1, 242, 4]: rows packed as the real model packs them (the valid cache
  frames, the valid FIFO frames, then the chunk's frames); speaker s of a row is
  sigmoid(e[b_s] + 6) of that frame's embedding e, b_s being the mel band of tone s
  (BANDS below). Predictions of cached frames thus derive from their embeddings, so a cache
  compression that mixes frames up shows in the output.
  Creator-defined metadata: chunk_len 6, chunk_left_context 1, chunk_right_context 7,
  fifo_len 40, spkcache_len 188.
- SortformerOut.mlmodelc: the same graph with the outputs named "..._out" and a "chunk_len"
  entry that does not parse ("6.0").
"""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = [helper.make_opsetid("", 17)]
F32 = TensorProto.FLOAT
I32 = TensorProto.INT32
I64 = TensorProto.INT64
CHUNK_FRAMES, MELS, SUB, DIM, FIFO, CACHE, SPEAKERS = 14, 128, 8, 512, 40, 188, 4
ROWS = CACHE + FIFO + CHUNK_FRAMES
# Speaker s is a tone at the centre of mel band BANDS[s] (Slaney scale, 128 bands up to 8 kHz):
# 303.98, 888.54, 2023.72 and 4484.84 Hz. A 0.3 amplitude tone lifts its band well above -6 (the
# low ones less, pre-emphasis damping them), silence sits at the log floor (about -16.6).
BANDS = [12, 37, 71, 104]
LEVEL = -6.0
FLOOR = float(np.log(np.float32(2.0 ** -24)))  # mel frames beyond chunk_lengths count as silence
SLOPE = 1.0


def const(name, array):
    return helper.make_node("Constant", [], [name], value=numpy_helper.from_array(array, name=name + "_value"))


def save(graph, folder, metadata):
    model = helper.make_model(graph, opset_imports=OPSET, producer_name="quillory-fixtures")
    model.ir_version = 8
    for key, value in metadata.items():
        entry = model.metadata_props.add()
        entry.key, entry.value = key, value
    onnx.checker.check_model(model)
    os.makedirs(folder, exist_ok=True)
    onnx.save(model, os.path.join(folder, "model.onnx"))


def sortformer(suffix):
    n = [
        const("melRows", np.arange(CHUNK_FRAMES * SUB, dtype=np.int64).reshape(1, -1, 1)),
        helper.make_node("Cast", ["chunk_lengths"], ["melLength"], to=I64),
        helper.make_node("Less", ["melRows", "melLength"], ["valid"]),
        const("floor", np.array(FLOOR, dtype=np.float32)),
        helper.make_node("Where", ["valid", "chunk", "floor"], ["masked"]),
        const("shape4", np.array([1, CHUNK_FRAMES, SUB, MELS], dtype=np.int64)),
        helper.make_node("Reshape", ["masked", "shape4"], ["grouped"]),
        helper.make_node("ReduceMean", ["grouped"], ["means"], axes=[2], keepdims=0),
        const("pads", np.array([0, 0, 0, 0, 0, DIM - MELS], dtype=np.int64)),
        helper.make_node("Pad", ["means", "pads"], ["embs"]),
        helper.make_node("Identity", ["embs"], ["chunk_pre_encoder_embs" + suffix]),
        const("seven", np.array([SUB - 1], dtype=np.int32)),
        const("eight", np.array([SUB], dtype=np.int32)),
        helper.make_node("Add", ["chunk_lengths", "seven"], ["rounded"]),
        helper.make_node("Div", ["rounded", "eight"], ["chunk_pre_encoder_lengths" + suffix]),
        helper.make_node("Concat", ["spkcache", "fifo", "embs"], ["all"], axis=1),
        helper.make_node("Cast", ["spkcache_lengths"], ["s"], to=I64),
        helper.make_node("Cast", ["fifo_lengths"], ["f"], to=I64),
        const("rows", np.arange(ROWS, dtype=np.int64)),
        const("cacheEnd", np.array([CACHE], dtype=np.int64)),
        const("fifoEnd", np.array([CACHE + FIFO], dtype=np.int64)),
        const("last", np.array([ROWS - 1], dtype=np.int64)),
        helper.make_node("Add", ["s", "f"], ["sf"]),
        helper.make_node("Less", ["rows", "s"], ["inCache"]),
        helper.make_node("Less", ["rows", "sf"], ["inFifo"]),
        helper.make_node("Sub", ["rows", "s"], ["afterCache"]),
        helper.make_node("Add", ["afterCache", "cacheEnd"], ["fifoRow"]),
        helper.make_node("Sub", ["rows", "sf"], ["afterFifo"]),
        helper.make_node("Add", ["afterFifo", "fifoEnd"], ["chunkRow"]),
        helper.make_node("Where", ["inFifo", "fifoRow", "chunkRow"], ["laterRow"]),
        helper.make_node("Where", ["inCache", "rows", "laterRow"], ["anyRow"]),
        helper.make_node("Min", ["anyRow", "last"], ["row"]),
        helper.make_node("Gather", ["all", "row"], ["packed"], axis=1),
        const("bands", np.array(BANDS, dtype=np.int64)),
        helper.make_node("Gather", ["packed", "bands"], ["levels"], axis=2),
        const("threshold", np.array([LEVEL], dtype=np.float32)),
        const("slope", np.array([SLOPE], dtype=np.float32)),
        helper.make_node("Sub", ["levels", "threshold"], ["above"]),
        helper.make_node("Mul", ["above", "slope"], ["logits"]),
        helper.make_node("Sigmoid", ["logits"], ["speaker_preds" + suffix]),
    ]
    inputs = [
        helper.make_tensor_value_info("chunk", F32, [1, CHUNK_FRAMES * SUB, MELS]),
        helper.make_tensor_value_info("chunk_lengths", I32, [1]),
        helper.make_tensor_value_info("spkcache", F32, [1, CACHE, DIM]),
        helper.make_tensor_value_info("spkcache_lengths", I32, [1]),
        helper.make_tensor_value_info("fifo", F32, [1, FIFO, DIM]),
        helper.make_tensor_value_info("fifo_lengths", I32, [1]),
    ]
    outputs = [
        helper.make_tensor_value_info("speaker_preds" + suffix, F32, [1, ROWS, SPEAKERS]),
        helper.make_tensor_value_info("chunk_pre_encoder_lengths" + suffix, I32, [1]),
        helper.make_tensor_value_info("chunk_pre_encoder_embs" + suffix, F32, [1, CHUNK_FRAMES, DIM]),
    ]
    return helper.make_graph(n, "sortformer" + suffix, inputs, outputs)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join("tests", "fixtures", "onnx", "streaming-diarizer-tone")
    folder = os.path.join(root, "sortformer")
    geometry = {"chunk_len": "6", "chunk_left_context": "1", "chunk_right_context": "7", "fifo_len": "40",
                "spkcache_len": "188"}
    save(sortformer(""), os.path.join(folder, "v3", "fp16", "Sortformer_v2.1.mlmodelc"), geometry)
    save(sortformer("_out"), os.path.join(folder, "SortformerOut.mlmodelc"), dict(geometry, chunk_len="6.0"))


if __name__ == "__main__":
    main()
