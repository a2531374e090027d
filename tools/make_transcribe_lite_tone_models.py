#!/usr/bin/python3
"""Generates a small Nemotron 3.5 Transcribe Lite model set that hears tones as words.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_transcribe_lite_tone_models.py [root]
The root defaults to tests/fixtures/onnx/transcribe-lite-tone. It receives the repository folder
nemotron-3.5-transcribe-lite in its own layout (coreml/<name>.mlmodelc/model.onnx, assets/) and,
beside it, lite_encoder_w48_f16.mlmodelc: the same encoder with float16 states.

The recogniser computes the log-mel features itself from the set's tables and normalises each
mel bin over the whole recording (zero mean, unit spread); the models keep the real tensor
contracts and map those features to a known token stream:
- assets/mel_window.bin: a symmetric 400-point Hann window. assets/mel_filterbank.bin: 128 rows
  of 257 weights; row k < 4 picks the FFT bin of tone k (TONES, each a whole bin of the 512-point
  FFT), every other row is zero.
- assets/vocab.json: 23,862 pieces; the tones read as the pieces of TONE_IDS, id 0 is "<unk>"
  and every other id "\u2581w<id>".
- Encoder: "mel" [1, 128, 4800] f32 and "enc_len" [1] i32 to "states" [1, 1280, 600]. A mel frame
  hears tone k when its normalised value in row k exceeds 2; channel k of an encoder frame is the
  share of its 8 mel frames that hear tone k, channel 4 + k the mean normalised value of row k
  over those frames. Frames at and past "enc_len" are zero, as are channels 8 and up.
- CTC head: "states" [1, 1280, 600] f32 and "enc_len" [1] i32 to "token_ids" [1, 1200] i32, two
  ids per encoder frame: the piece of the tone heard in more than half of the frame's mel frames,
  else the blank (23862), which every frame at and past "enc_len" also gets.

So a tone becomes its piece from the first 80 ms encoder frame it fills. Test audio carries a
little noise, so that a bin whose tone never sounds holds a steady spread rather than leakage from
the other tones, and each tone fills at most a sixth of a recording, which keeps its normalised
level above 2 where it sounds (speech/asr/transcribe-lite/TranscribeLiteToneAudio.h renders it).
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32
TONES = [500.0, 1000.0, 1500.0, 2000.0]
K = len(TONES)
MELS, BINS, MEL_FRAMES, STACK = 128, 257, 4800, 8
FRAMES = MEL_FRAMES // STACK
CHANNELS = 1280
VOCABULARY = 23862
BLANK = 23862
HEARD = 2.0
TONE_IDS = [11, 12000, 23860, 23861]
TONE_PIECES = ["\u2581good", "\u2581mor", "ning", "\u2581day"]


def frame_mask(nodes, name):
    """Nodes that make `name` [1, 1, 600]: 1 for encoder frames below enc_len, else 0."""
    nodes += [
        const(name + "_limit", np.array(FRAMES, dtype=np.int32)),
        const(name + "_zero", np.array(0, dtype=np.int32)),
        const(name + "_step", np.array(1, dtype=np.int32)),
        helper.make_node("Range", [name + "_zero", name + "_limit", name + "_step"], [name + "_index"]),
        helper.make_node("Less", [name + "_index", "enc_len"], [name + "_flags"]),
        helper.make_node("Cast", [name + "_flags"], [name + "_values"], to=F32),
        const(name + "_shape", np.array([1, 1, FRAMES], dtype=np.int64)),
        helper.make_node("Reshape", [name + "_values", name + "_shape"], [name]),
    ]


def encoder(path, states_type):
    nodes = [
        const("tone_start", np.array([0], dtype=np.int64)),
        const("tone_end", np.array([K], dtype=np.int64)),
        const("bin_axis", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["mel", "tone_start", "tone_end", "bin_axis"], ["tone_rows"]),
        const("heard_level", np.array(HEARD, dtype=np.float32)),
        helper.make_node("Greater", ["tone_rows", "heard_level"], ["heard_flags"]),
        helper.make_node("Cast", ["heard_flags"], ["heard"], to=F32),
        helper.make_node("Concat", ["heard", "tone_rows"], ["per_mel_frame"], axis=1),
        const("stacked_shape", np.array([1, 2 * K, FRAMES, STACK], dtype=np.int64)),
        helper.make_node("Reshape", ["per_mel_frame", "stacked_shape"], ["stacked"]),
        helper.make_node("ReduceMean", ["stacked"], ["per_frame"], axes=[3], keepdims=0),
    ]
    frame_mask(nodes, "valid")
    nodes += [
        helper.make_node("Mul", ["per_frame", "valid"], ["used"]),
        const("channel_pads", np.array([0, 0, 0, 0, CHANNELS - 2 * K, 0], dtype=np.int64)),
        helper.make_node("Pad", ["used", "channel_pads"], ["states_f32"]),
    ]
    if states_type == F16:
        nodes.append(helper.make_node("Cast", ["states_f32"], ["states"], to=F16))
    else:
        nodes.append(helper.make_node("Identity", ["states_f32"], ["states"]))
    inputs = [value("mel", F32, [1, MELS, MEL_FRAMES]), value("enc_len", I32, [1])]
    graph = helper.make_graph(nodes, "lite_encoder", inputs, [value("states", states_type, [1, CHANNELS, FRAMES])])
    save(graph, path)


def ctc_head(path):
    nodes = [
        const("tone_start", np.array([0], dtype=np.int64)),
        const("tone_end", np.array([K], dtype=np.int64)),
        const("channel_axis", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["states", "tone_start", "tone_end", "channel_axis"], ["shares"]),
        # The blank's row comes first, so a tone heard in exactly half the frames loses the tie.
        const("blank_row", np.full((1, 1, FRAMES), 0.5, dtype=np.float32)),
        helper.make_node("Concat", ["blank_row", "shares"], ["scores"], axis=1),
        helper.make_node("ArgMax", ["scores"], ["choice"], axis=1, keepdims=0),
        const("token_table", np.array([BLANK] + TONE_IDS, dtype=np.int64)),
        helper.make_node("Gather", ["token_table", "choice"], ["chosen"]),
    ]
    frame_mask(nodes, "valid")
    nodes += [
        const("flat_shape", np.array([1, FRAMES], dtype=np.int64)),
        helper.make_node("Reshape", ["valid", "flat_shape"], ["valid_flat"]),
        helper.make_node("Cast", ["valid_flat"], ["valid_bool"], to=TensorProto.BOOL),
        const("blank_id", np.array(BLANK, dtype=np.int64)),
        helper.make_node("Where", ["valid_bool", "chosen", "blank_id"], ["per_frame"]),
        const("pair_axis", np.array([2], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["per_frame", "pair_axis"], ["single"]),
        helper.make_node("Concat", ["single", "single"], ["pairs"], axis=2),
        const("ids_shape", np.array([1, 2 * FRAMES], dtype=np.int64)),
        helper.make_node("Reshape", ["pairs", "ids_shape"], ["ids64"]),
        helper.make_node("Cast", ["ids64"], ["token_ids"], to=I32),
    ]
    inputs = [value("states", F32, [1, CHANNELS, FRAMES]), value("enc_len", I32, [1])]
    graph = helper.make_graph(nodes, "lite_ctc_head", inputs, [value("token_ids", I32, [1, 2 * FRAMES])])
    save(graph, path)


def assets(folder):
    os.makedirs(folder, exist_ok=True)
    np.hanning(400).astype("<f4").tofile(os.path.join(folder, "mel_window.bin"))
    filterbank = np.zeros((MELS, BINS), dtype="<f4")
    for k, f in enumerate(TONES):
        filterbank[k, int(f * 512 / 16000)] = 1.0
    filterbank.tofile(os.path.join(folder, "mel_filterbank.bin"))
    pieces = ["<unk>"] + ["\u2581w%d" % i for i in range(1, VOCABULARY)]
    for token, piece in zip(TONE_IDS, TONE_PIECES):
        pieces[token] = piece
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump(pieces, f, ensure_ascii=False, separators=(",", ":"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "tests", "fixtures", "onnx", "transcribe-lite-tone")
    root = sys.argv[1] if len(sys.argv) > 1 else default
    folder = os.path.join(root, "nemotron-3.5-transcribe-lite")
    encoder(os.path.join(folder, "coreml", "lite_encoder_w48.mlmodelc", "model.onnx"), F32)
    ctc_head(os.path.join(folder, "coreml", "lite_ctc_head_w48.mlmodelc", "model.onnx"))
    assets(os.path.join(folder, "assets"))
    encoder(os.path.join(root, "lite_encoder_w48_f16.mlmodelc", "model.onnx"), F16)


if __name__ == "__main__":
    main()
