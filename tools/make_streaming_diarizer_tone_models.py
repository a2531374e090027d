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
- v3/fp16/SortformerOffline_v2.1.mlmodelc, the whole-file Sortformer: float32 "mel"
  [1, 128, 3072] (band-major) and int32 "mel_length" [1] -> "speaker_preds" [1, 384, 4]: tone s's
  activity of an encoder frame is sigmoid(e[b_s] + 6), e the mean of its 8 mel frames (frames
  beyond "mel_length" count as silence), as in the streaming graph; the columns are numbered by
  first appearance in the window (the first tone above 0.5 is column 0, and so on; tones that
  never appear follow in their own order), so merging windows must match speakers up.

Under "ls-eend", ls-eend/ami/optimized/ami/100ms/ls_eend_ami_100ms.mlmodelc (the hub layout of
the repository folder): an LS-EEND graph of the geometry in LSEEND below, carried as the "config"
JSON entry of the metadata in snake-case keys. "features" [1, 45, 32] (log10-mel, normalised by a
running mean) and "valid_mask" [4] with the six state tensors ->
  "probs" [1, 4, 4]: output frame j of a chunk is the mean of its 10 mel frames at the band of
  tone s (LSEEND_BANDS: 500, 1200, 2300 and 3500 Hz), speaker s = sigmoid(2 (mean - 3 - (loudest mean - mean))): only
  the loudest band speaks (a tone's onset splatters into its neighbours); the
  output lags by conv_delay (3) frames, the delayed logits travelling in "cnn_window" (its first
  3 columns; the first frames of a stream come out of the zeroed state);
  "enc_kv_new", "enc_scale_new", "enc_conv_cache_new", "dec_kv_new": the state plus 1 (each counts
  the chunks run since a reset), the last 3 columns of "cnn_window_new" likewise;
  "dec_scale_new": the state plus the valid frames of the chunk's mask.

Under "nemotron3", laid out as the hub repository "nemotron-3-diarization-coreml" is, the
Nemotron-3 graphs and weight files (see nemotron3() below).
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save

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


def packing(embeddings, cache, fifo, rows):
    """Nodes that pack the valid cache rows, the valid FIFO rows, then the chunk's rows into
    "packed" [1, rows, DIM]; "s" and "sf" are the cache and cache + FIFO lengths."""
    return [
        helper.make_node("Concat", ["spkcache", "fifo", embeddings], ["all"], axis=1),
        helper.make_node("Cast", ["spkcache_lengths"], ["s"], to=I64),
        helper.make_node("Cast", ["fifo_lengths"], ["f"], to=I64),
        const("rows", np.arange(rows, dtype=np.int64)),
        const("cacheEnd", np.array([cache], dtype=np.int64)),
        const("fifoEnd", np.array([cache + fifo], dtype=np.int64)),
        const("last", np.array([rows - 1], dtype=np.int64)),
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
    ]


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
        *packing("embs", CACHE, FIFO, ROWS),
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


OFFLINE_FRAMES = 384


def offline_sortformer():
    mel_frames = OFFLINE_FRAMES * SUB
    n = [
        helper.make_node("Transpose", ["mel"], ["timeMajor"], perm=[0, 2, 1]),
        const("melRows", np.arange(mel_frames, dtype=np.int64).reshape(1, -1, 1)),
        helper.make_node("Cast", ["mel_length"], ["melLength"], to=I64),
        helper.make_node("Less", ["melRows", "melLength"], ["valid"]),
        const("floor", np.array(FLOOR, dtype=np.float32)),
        helper.make_node("Where", ["valid", "timeMajor", "floor"], ["masked"]),
        const("shape4", np.array([OFFLINE_FRAMES, SUB, MELS], dtype=np.int64)),
        helper.make_node("Reshape", ["masked", "shape4"], ["grouped"]),
        helper.make_node("ReduceMean", ["grouped"], ["means"], axes=[1], keepdims=0),
        const("bands", np.array(BANDS, dtype=np.int64)),
        helper.make_node("Gather", ["means", "bands"], ["levels"], axis=1),
        const("threshold", np.array([LEVEL], dtype=np.float32)),
        helper.make_node("Sub", ["levels", "threshold"], ["above"]),
        helper.make_node("Sigmoid", ["above"], ["activity"]),  # [384, 4], tone order
        # First frame of each tone above 0.5, or the window's end plus the tone for one never heard.
        const("half", np.array(0.5, dtype=np.float32)),
        helper.make_node("Greater", ["activity", "half"], ["active"]),
        helper.make_node("Cast", ["active"], ["activeF"], to=F32),
        helper.make_node("ArgMax", ["activeF"], ["firstFrame"], axis=0, keepdims=0),
        helper.make_node("ReduceMax", ["activeF"], ["heard"], axes=[0], keepdims=0),
        const("never", np.array(OFFLINE_FRAMES, dtype=np.int64)),
        helper.make_node("Cast", ["heard"], ["heardB"], to=TensorProto.BOOL),
        helper.make_node("Where", ["heardB", "firstFrame", "never"], ["first"]),
        const("four", np.array(SPEAKERS, dtype=np.int64)),
        const("tones", np.arange(SPEAKERS, dtype=np.int64)),
        helper.make_node("Mul", ["first", "four"], ["scaled"]),
        helper.make_node("Add", ["scaled", "tones"], ["key"]),  # unique, in order of appearance
        const("column", np.array([SPEAKERS, 1], dtype=np.int64)),
        const("row", np.array([1, SPEAKERS], dtype=np.int64)),
        helper.make_node("Reshape", ["key", "column"], ["keyColumn"]),
        helper.make_node("Reshape", ["key", "row"], ["keyRow"]),
        helper.make_node("Less", ["keyRow", "keyColumn"], ["earlier"]),  # [s, t]: t before s
        helper.make_node("Cast", ["earlier"], ["earlierI"], to=I64),
        helper.make_node("ReduceSum", ["earlierI", "one"], ["rank"], keepdims=1),  # [4, 1]
        helper.make_node("Equal", ["rank", "tones"], ["assign"]),  # [s, c]: tone s -> column c
        helper.make_node("Cast", ["assign"], ["permutation"], to=F32),
        helper.make_node("MatMul", ["activity", "permutation"], ["numbered"]),
        const("outShape", np.array([1, OFFLINE_FRAMES, SPEAKERS], dtype=np.int64)),
        helper.make_node("Reshape", ["numbered", "outShape"], ["speaker_preds"]),
    ]
    n.insert(0, const("one", np.array([1], dtype=np.int64)))
    inputs = [helper.make_tensor_value_info("mel", F32, [1, MELS, mel_frames]),
              helper.make_tensor_value_info("mel_length", I32, [1])]
    outputs = [helper.make_tensor_value_info("speaker_preds", F32, [1, OFFLINE_FRAMES, SPEAKERS])]
    return helper.make_graph(n, "sortformer_offline", inputs, outputs)


# The LS-EEND tone model's geometry (its "config" JSON, in the snake-case keys the loader accepts).
LSEEND = dict(chunk_size=4, frame_duration_seconds=0.1, max_speakers=4, sample_rate=16000, max_nspks=5,
              hop_length=160, win_length=400, n_mels=32, context_size=7, subsampling=10, conv_delay=3, n_units=4,
              n_heads=2, enc_n_layers=1, dec_n_layers=1, conv_kernel_size=3)
# Bands of the 32-band Slaney mel scale nearest 500, 1200, 2300 and 3500 Hz.
LSEEND_BANDS = [4, 12, 19, 23]
# A tone's band sits about 11 log10 units above silence, the running mean between the two: a
# speaker counts once its band lies 3 above its mean.
LSEEND_THRESHOLD, LSEEND_GAIN = 3.0, 2.0
LSEEND_GROUP = LSEEND["context_size"] + 1  # rows of the window from the last frame's start to its end


def lseend():
    g = LSEEND
    chunk, sub, ctx, delay, mels = g["chunk_size"], g["subsampling"], g["context_size"], g["conv_delay"], g["n_mels"]
    units, heads, speakers = g["n_units"], g["n_heads"], g["max_speakers"]
    head = units // heads
    mel_frames = (chunk - 1) * sub + 2 * ctx + 1
    states = [
        ("enc_kv", [g["enc_n_layers"], 1, heads, head, head]),
        ("enc_scale", [g["enc_n_layers"], 1]),
        ("enc_conv_cache", [g["enc_n_layers"], 1, g["conv_kernel_size"], units]),
        ("cnn_window", [1, units, 2 * delay]),
        ("dec_kv", [g["dec_n_layers"], g["max_nspks"], heads, head, head]),
        ("dec_scale", [g["dec_n_layers"], 1]),
    ]
    n = [
        const("one", np.array(1.0, dtype=np.float32)),
        # Output frame j starts at window row ctx + j * sub; the window ends GROUP rows into the
        # last frame, so each frame is the mean of its first GROUP rows.
        const("rows", (ctx + np.arange(chunk)[:, None] * sub + np.arange(LSEEND_GROUP)[None, :]).astype(np.int64)),
        helper.make_node("Gather", ["features", "rows"], ["grouped"], axis=1),
        helper.make_node("ReduceMean", ["grouped"], ["means"], axes=[2], keepdims=0),
        const("bands", np.array(LSEEND_BANDS, dtype=np.int64)),
        helper.make_node("Gather", ["means", "bands"], ["banded"], axis=2),
        const("frameShape", np.array([chunk, speakers], dtype=np.int64)),
        helper.make_node("Reshape", ["banded", "frameShape"], ["levels"]),
        const("threshold", np.array(LSEEND_THRESHOLD, dtype=np.float32)),
        const("gain", np.array(LSEEND_GAIN, dtype=np.float32)),
        helper.make_node("Sub", ["levels", "threshold"], ["above"]),
        # Only the loudest band speaks: the splatter of a tone's onset lifts its neighbours too.
        helper.make_node("ReduceMax", ["levels"], ["loudest"], axes=[1], keepdims=1),
        helper.make_node("Sub", ["levels", "loudest"], ["gap"]),
        helper.make_node("Add", ["above", "gap"], ["margin"]),
        helper.make_node("Mul", ["margin", "gain"], ["logits"]),
        # The output lags by `delay` frames: the last frames' logits wait in the state.
        const("delayShape", np.array([units, 2 * delay], dtype=np.int64)),
        helper.make_node("Reshape", ["cnn_window", "delayShape"], ["window"]),
        helper.make_node("Split", ["window", "halves"], ["waiting", "counter"], axis=1),
        helper.make_node("Transpose", ["waiting"], ["waitingRows"], perm=[1, 0]),
        helper.make_node("Concat", ["waitingRows", "logits"], ["stream"], axis=0),
        helper.make_node("Split", ["stream", "streamSplit"], ["outRows", "nextWaiting"], axis=0),
        helper.make_node("Sigmoid", ["outRows"], ["probsFlat"]),
        const("probsShape", np.array([1, chunk, speakers], dtype=np.int64)),
        helper.make_node("Reshape", ["probsFlat", "probsShape"], ["probs"]),
        helper.make_node("Transpose", ["nextWaiting"], ["nextColumns"], perm=[1, 0]),
        helper.make_node("Add", ["counter", "one"], ["nextCounter"]),
        helper.make_node("Concat", ["nextColumns", "nextCounter"], ["nextWindow"], axis=1),
        const("windowShape", np.array([1, units, 2 * delay], dtype=np.int64)),
        helper.make_node("Reshape", ["nextWindow", "windowShape"], ["cnn_window_new"]),
        helper.make_node("ReduceSum", ["valid_mask"], ["validFrames"], keepdims=0),
        helper.make_node("Add", ["dec_scale", "validFrames"], ["dec_scale_new"]),
        const("halves", np.array([delay, delay], dtype=np.int64)),
        const("streamSplit", np.array([chunk, delay], dtype=np.int64)),
    ]
    for name, _ in states:
        if name not in ("cnn_window", "dec_scale"):
            n.append(helper.make_node("Add", [name, "one"], [name + "_new"]))
    assert units == speakers, "the delayed logits travel in the model's width"
    # Constants first: the graph must be in topological order.
    n = [x for x in n if x.op_type == "Constant"] + [x for x in n if x.op_type != "Constant"]
    inputs = [helper.make_tensor_value_info("features", F32, [1, mel_frames, mels]),
              helper.make_tensor_value_info("valid_mask", F32, [chunk])]
    inputs += [helper.make_tensor_value_info(name, F32, shape) for name, shape in states]
    outputs = [helper.make_tensor_value_info("probs", F32, [1, chunk, speakers])]
    outputs += [helper.make_tensor_value_info(name + "_new", F32, shape) for name, shape in states]
    return helper.make_graph(n, "ls_eend", inputs, outputs)


def write_lseend(root):
    folder = os.path.join(root, "ls-eend", "ami", "optimized", "ami", "100ms", "ls_eend_ami_100ms.mlmodelc")
    save(lseend(), os.path.join(folder, "model.onnx"), {"config": json.dumps(LSEEND)})


NEMOTRON3_BANDS = [12, 24, 37, 50, 62, 75, 88, 104]
NEMOTRON3_SPEAKERS, NEMOTRON3_UP, NEMOTRON3_MARGIN = 8, 8, 5.0


def nemotron3_outputs(n, rows, packed, mask):
    """Adds the nodes from a packed sequence and its row mask [1, rows, 1] to both outputs."""
    n += [
        const("n3Bands", np.array(NEMOTRON3_BANDS, dtype=np.int64)),
        helper.make_node("Gather", [packed, "n3Bands"], ["n3Levels"], axis=2),
        const("n3MelStart", np.array([0], dtype=np.int64)),
        const("n3MelEnd", np.array([MELS], dtype=np.int64)),
        const("n3Axis", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", [packed, "n3MelStart", "n3MelEnd", "n3Axis"], ["n3Mels"]),
        helper.make_node("ReduceMean", ["n3Mels"], ["n3Mean"], axes=[2], keepdims=1),
        helper.make_node("Sub", ["n3Levels", "n3Mean"], ["n3Contrast"]),
        const("n3Margin", np.array([NEMOTRON3_MARGIN], dtype=np.float32)),
        helper.make_node("Sub", ["n3Contrast", "n3Margin"], ["n3Logits"]),
        helper.make_node("Sigmoid", ["n3Logits"], ["n3Probs"]),
        helper.make_node("Mul", ["n3Probs", mask], ["speaker_preds"]),
        const("n3Axes", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["speaker_preds", "n3Axes"], ["n3Rows"]),
        const("n3Steps", (1.0 - np.arange(NEMOTRON3_UP, dtype=np.float32) / 1000).reshape(1, 1, -1, 1)),
        helper.make_node("Mul", ["n3Rows", "n3Steps"], ["n3Fine"]),
        const("n3FineShape", np.array([1, rows * NEMOTRON3_UP, NEMOTRON3_SPEAKERS], dtype=np.int64)),
        helper.make_node("Reshape", ["n3Fine", "n3FineShape"], ["speaker_preds_10ms"]),
    ]
    return [
        helper.make_tensor_value_info("speaker_preds", F32, [1, rows, NEMOTRON3_SPEAKERS]),
        helper.make_tensor_value_info("speaker_preds_10ms", F32, [1, rows * NEMOTRON3_UP, NEMOTRON3_SPEAKERS]),
    ]


def nemotron3_monolithic(chunk_frames, fifo, cache):
    rows = cache + fifo + chunk_frames
    n = [
        const("shape4", np.array([1, chunk_frames, SUB, MELS], dtype=np.int64)),
        helper.make_node("Reshape", ["chunk", "shape4"], ["grouped"]),
        helper.make_node("ReduceMean", ["grouped"], ["means"], axes=[2], keepdims=0),
        const("pads", np.array([0, 0, 0, 0, 0, DIM - MELS], dtype=np.int64)),
        helper.make_node("Pad", ["means", "pads"], ["chunk_pre_encode_embs"]),
        const("seven", np.array([SUB - 1], dtype=np.int64)),
        const("eight", np.array([SUB], dtype=np.int64)),
        helper.make_node("Cast", ["chunk_lengths"], ["melLength"], to=I64),
        helper.make_node("Add", ["melLength", "seven"], ["rounded"]),
        helper.make_node("Div", ["rounded", "eight"], ["v"]),
        *packing("chunk_pre_encode_embs", cache, fifo, rows),
        helper.make_node("Add", ["sf", "v"], ["valid"]),
        helper.make_node("Less", ["rows", "valid"], ["inUse"]),
        helper.make_node("Cast", ["inUse"], ["useRows"], to=F32),
        const("maskShape", np.array([1, rows, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["useRows", "maskShape"], ["mask"]),
    ]
    outputs = nemotron3_outputs(n, rows, "packed", "mask")
    inputs = [
        helper.make_tensor_value_info("chunk", F32, [1, chunk_frames * SUB, MELS]),
        helper.make_tensor_value_info("chunk_lengths", I32, [1]),
        helper.make_tensor_value_info("spkcache", F32, [1, cache, DIM]),
        helper.make_tensor_value_info("spkcache_lengths", I32, [1]),
        helper.make_tensor_value_info("fifo", F32, [1, fifo, DIM]),
        helper.make_tensor_value_info("fifo_lengths", I32, [1]),
    ]
    outputs.append(helper.make_tensor_value_info("chunk_pre_encode_embs", F32, [1, chunk_frames, DIM]))
    return helper.make_graph(n, "nemotron3", inputs, outputs)


def nemotron3_split(rows):
    n = [
        const("minusOne", np.array(-1.0, dtype=np.float32)),
        helper.make_node("Greater", ["attn_bias", "minusOne"], ["open"]),
        helper.make_node("Cast", ["open"], ["openRows"], to=F32),
        const("maskShape", np.array([1, rows, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["openRows", "maskShape"], ["openMask"]),
        helper.make_node("Mul", ["openMask", "output_mask"], ["mask"]),
    ]
    outputs = nemotron3_outputs(n, rows, "packed", "mask")
    inputs = [
        helper.make_tensor_value_info("packed", F32, [1, rows, DIM]),
        helper.make_tensor_value_info("attn_bias", F32, [1, 1, 1, rows]),
        helper.make_tensor_value_info("output_mask", F32, [1, rows, 1]),
    ]
    return helper.make_graph(n, "nemotron3_split", inputs, outputs)


def nemotron3(folder):
    """Under `folder`:
    - monolithic/v2/Nemotron3Diarizer_fast32.mlmodelc and ..._offline.mlmodelc: the monolithic graph
      of the presets fast32 (chunk 32, right context 4, FIFO 40, cache 264) and offline (chunk 340,
      right context 40, FIFO 40, cache 264): float32 "chunk" [1, 8 E, 128], "spkcache" [1, 264, 512],
      "fifo" [1, F, 512], int32 "chunk_lengths", "spkcache_lengths", "fifo_lengths" [1] ->
      "chunk_pre_encode_embs" [1, E, 512] (each encoder frame the mean of its 8 mel frames in
      columns 0..127, zeros behind), "speaker_preds" [1, P, 8] and "speaker_preds_10ms" [1, 8 P, 8].
      The packed sequence is the valid cache rows, the valid FIFO rows, then the chunk's
      ceil(chunk_lengths / 8) rows; rows behind are padding with probability 0. Speaker s of a row
      is sigmoid(e[b_s] - mean(e[0..127]) - 5) of its embedding e, b_s the mel band of tone s
      (NEMOTRON3_BANDS): a tone stands out of its frame's mean, silence and zero padding do not.
      Output row u of encoder row r at 10 ms is that probability times (1 - u / 1000).
    - split/Nemotron3Diarizer_s32_split.mlmodelc: the split graph of "fast32-split": "packed"
      [1, 340, 512], "attn_bias" [1, 1, 1, 340], "output_mask" [1, 340, 1] -> the same two
      outputs; a row counts when its mask is 1 and its bias 0.
    - learnable_sil_emb.bin: 512 floats, -16 in columns 0..127 (silent to the graphs) and 1 in
      column 300, so silence slots of the cache can be told apart.
    - pre_encode_proj_t.bin: the [1024, 512] projection that makes the split path's embeddings those
      of the monolithic graph: 1/8 from input k to output k mod 128.
    """
    cache = 264
    for name, chunk_frames, fifo in (("fast32", 36, 40), ("offline", 380, 40)):
        save(nemotron3_monolithic(chunk_frames, fifo, cache),
             os.path.join(folder, "monolithic", "v2", "Nemotron3Diarizer_%s.mlmodelc" % name, "model.onnx"), {})
    save(nemotron3_split(cache + 40 + 36), os.path.join(folder, "split", "Nemotron3Diarizer_s32_split.mlmodelc", "model.onnx"), {})
    silence = np.zeros(DIM, dtype="<f4")
    silence[:MELS] = -16.0
    silence[300] = 1.0
    silence.tofile(os.path.join(folder, "learnable_sil_emb.bin"))
    projection = np.zeros((SUB * MELS, DIM), dtype="<f4")
    for k in range(SUB * MELS):
        projection[k, k % MELS] = 1.0 / SUB
    projection.tofile(os.path.join(folder, "pre_encode_proj_t.bin"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join("tests", "fixtures", "onnx", "streaming-diarizer-tone")
    folder = os.path.join(root, "sortformer")
    geometry = {"chunk_len": "6", "chunk_left_context": "1", "chunk_right_context": "7", "fifo_len": "40",
                "spkcache_len": "188"}
    save(sortformer(""), os.path.join(folder, "v3", "fp16", "Sortformer_v2.1.mlmodelc", "model.onnx"), geometry)
    save(sortformer("_out"), os.path.join(folder, "SortformerOut.mlmodelc", "model.onnx"), dict(geometry, chunk_len="6.0"))
    save(offline_sortformer(), os.path.join(folder, "v3", "fp16", "SortformerOffline_v2.1.mlmodelc", "model.onnx"), {})
    write_lseend(root)
    nemotron3(os.path.join(root, "nemotron3"))


if __name__ == "__main__":
    main()
