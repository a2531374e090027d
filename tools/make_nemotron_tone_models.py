#!/usr/bin/python3
"""Generates small English Nemotron streaming model sets that hear tones as words.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_nemotron_tone_models.py [root]
The root defaults to tests/fixtures/onnx/nemotron-tone and is laid out as the model repository:
- nemotron_coreml_<2240|1120|560>ms/: preprocessor, encoder/encoder_int8, decoder, joint and the
  fused decoder_joint in the compiled-model layout (<name>.mlmodelc/model.onnx), tokenizer.json
  and metadata.json (the chunk geometry of the size, small model widths and cache shapes);
- encoder-v2/<2240|1120|560>ms/encoder_int8_v2.mlmodelc: the second-generation encoder, the
  first one plus a state pair "in_chunk" -> "out_chunk" (the input plus 1).

The recogniser computes the log-mel features itself (128 Slaney bands over 0-8 kHz, 512-point
FFT, 400-sample window, 160-sample hop, pre-emphasis 0.97, ln(power + 2^-24)); the models keep the
tensor contracts and map those features to a known token stream:
- Encoder: "mel" [1, 128, pre + chunk frames] -> "encoded" [1, 8, chunk frames / 8]. It reads the
  chunk's own frames (after the 9 cache frames); for each tone of speech/asr/parakeet/ToneModels.h,
  the mel band nearest its frequency averaged over 8 mel frames (one 80 ms encoder frame); an
  average above -6 sets that tone's channel to 1. "cache_channel_out" is the cache plus 1,
  "cache_time_out" the cache as it came, "cache_len_out" the length plus the frames, at most 4.
- Decoder: "decoder_out" [1, 5, 1] is the one-hot of the fed token among the tones; "h_out" and
  "c_out" are the states plus 1.
- Joint: logit 5 for a tone that is present and was not the last token, -5 or less otherwise,
  0 for the blank (id 1024) and -100 for every other id of the 1,025 logits.
- decoder_joint: the decoder and the joint in one graph.
So a tone becomes its token once, at the first encoder frame it fills; silence is blank.

tokenizer.json holds the tone pieces, filler pieces, "<blank>" at 1024 and a stray "<blank>" at
id 0, as some published vocabularies do.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from make_streaming_tone_models import const, slaney_centres, value
from onnx_fixture import save

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32

MELS = 128
PRE = 9
DEPTH = 8
HIDDEN = 16
LAYERS = 2
VOCAB = 1024
BLANK = 1024
CHANNEL_CACHE = [1, 2, 4, 8]
TIME_CACHE = [1, 2, 8, 2]
STATE = [LAYERS, 1, HIDDEN]
# (frequency Hz, token id, piece): the tones of ToneModels.h.
TONES = [
    (440.0, 1001, "\u2581hello"),
    (700.0, 1002, "\u2581wor"),
    (1100.0, 1003, "ld"),
    (1800.0, 1004, "."),
    (2900.0, 1005, "\u2581again"),
]
SIZES = {2240: 224, 1120: 112, 560: 56}  # chunk ms -> mel frames per chunk


def encoder(path, chunk_frames, stateful):
    k = len(TONES)
    frames = chunk_frames // 8
    centres = slaney_centres()
    bands = np.zeros((k, MELS), dtype=np.float32)
    for i, (frequency, *_rest) in enumerate(TONES):
        bands[i, int(np.argmin(np.abs(centres - frequency)))] = 1.0
    nodes = [
        const("bands", bands),
        helper.make_node("MatMul", ["bands", "mel"], ["levels"]),
        const("first", np.array([PRE], dtype=np.int64)),
        const("last", np.array([PRE + frames * 8], dtype=np.int64)),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["levels", "first", "last", "axis2"], ["heard"]),
        const("grouped_shape", np.array([1, k, frames, 8], dtype=np.int64)),
        helper.make_node("Reshape", ["heard", "grouped_shape"], ["grouped"]),
        helper.make_node("ReduceMean", ["grouped"], ["mean"], axes=[3], keepdims=0),
        const("threshold", np.array(-6.0, dtype=np.float32)),
        helper.make_node("Greater", ["mean", "threshold"], ["present"]),
        helper.make_node("Cast", ["present"], ["flags"], to=F32),
        const("channel_pads", np.array([0, 0, 0, 0, DEPTH - k, 0], dtype=np.int64)),
        helper.make_node("Pad", ["flags", "channel_pads"], ["encoded"]),
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", ["cache_channel", "one"], ["cache_channel_out"]),
        helper.make_node("Identity", ["cache_time"], ["cache_time_out"]),
        const("decoded", np.array([frames], dtype=np.int32)),
        const("context", np.array([4], dtype=np.int32)),
        helper.make_node("Add", ["cache_len", "decoded"], ["grown"]),
        helper.make_node("Min", ["grown", "context"], ["cache_len_out"]),
    ]
    inputs = [value("mel", F32, [1, MELS, PRE + chunk_frames]), value("mel_length", I32, [1]),
              value("cache_channel", F32, CHANNEL_CACHE), value("cache_time", F32, TIME_CACHE),
              value("cache_len", I32, [1])]
    outputs = [value("encoded", F32, [1, DEPTH, frames]), value("cache_channel_out", F32, CHANNEL_CACHE),
               value("cache_time_out", F32, TIME_CACHE), value("cache_len_out", I32, [1])]
    if stateful:
        nodes.append(helper.make_node("Add", ["in_chunk", "one"], ["out_chunk"]))
        inputs.append(value("in_chunk", F32, [1]))
        outputs.append(value("out_chunk", F32, [1]))
    save(helper.make_graph(nodes, "encoder", inputs, outputs), path)


def prediction_nodes():
    """token -> "decoder_out" [1, 5, 1], the one-hot of the fed token among the tones."""
    return [
        const("ids", np.array([t[1] for t in TONES], dtype=np.int32)),
        helper.make_node("Equal", ["token", "ids"], ["hits"]),
        helper.make_node("Cast", ["hits"], ["onehot"], to=F32),
        const("shape", np.array([1, len(TONES), 1], dtype=np.int64)),
        helper.make_node("Reshape", ["onehot", "shape"], ["decoder_out"]),
        const("step", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", ["h_in", "step"], ["h_out"]),
        helper.make_node("Add", ["c_in", "step"], ["c_out"]),
    ]


def joint_nodes(decoder_vector):
    """"encoder" [1, 8, 1] and the one-hot of the last token -> "logits" [1, 1, 1, 1025]."""
    k = len(TONES)
    scatter = np.zeros((k, VOCAB + 1), dtype=np.float32)
    base = np.full((VOCAB + 1,), -100.0, dtype=np.float32)
    base[BLANK] = 0.0
    for i, (_f, token, _p) in enumerate(TONES):
        scatter[i, token] = 10.0
        base[token] = -5.0
    return [
        const("starts", np.array([0], dtype=np.int64)),
        const("ends", np.array([k], dtype=np.int64)),
        const("axis1", np.array([1], dtype=np.int64)),
        const("flat", np.array([1, k], dtype=np.int64)),
        helper.make_node("Slice", ["encoder", "starts", "ends", "axis1"], ["present3"]),
        helper.make_node("Reshape", ["present3", "flat"], ["present"]),
        helper.make_node("Reshape", [decoder_vector, "flat"], ["last"]),
        helper.make_node("Sub", ["present", "last"], ["scores"]),
        const("scatter", scatter),
        helper.make_node("MatMul", ["scores", "scatter"], ["spread"]),
        const("base", base),
        helper.make_node("Add", ["spread", "base"], ["flat_logits"]),
        const("logits_shape", np.array([1, 1, 1, VOCAB + 1], dtype=np.int64)),
        helper.make_node("Reshape", ["flat_logits", "logits_shape"], ["logits"]),
    ]


STEP_INPUTS = [value("token", I32, [1, 1]), value("token_length", I32, [1]), value("h_in", F32, STATE),
               value("c_in", F32, STATE)]
STATE_OUTPUTS = [value("h_out", F32, STATE), value("c_out", F32, STATE)]
LOGITS = value("logits", F32, [1, 1, 1, VOCAB + 1])


def decoder(folder):
    graph = helper.make_graph(prediction_nodes(), "decoder", STEP_INPUTS,
                              [value("decoder_out", F32, [1, len(TONES), 1])] + STATE_OUTPUTS)
    save(graph, os.path.join(folder, "decoder.mlmodelc", "model.onnx"))


def joint(folder):
    graph = helper.make_graph(joint_nodes("decoder"), "joint",
                              [value("encoder", F32, [1, DEPTH, 1]), value("decoder", F32, [1, len(TONES), 1])],
                              [LOGITS])
    save(graph, os.path.join(folder, "joint.mlmodelc", "model.onnx"))


def decoder_joint(folder):
    graph = helper.make_graph(prediction_nodes() + joint_nodes("decoder_out"), "decoder_joint",
                              STEP_INPUTS + [value("encoder", F32, [1, DEPTH, 1])], [LOGITS] + STATE_OUTPUTS)
    save(graph, os.path.join(folder, "decoder_joint.mlmodelc", "model.onnx"))


def preprocessor(folder):
    """Present because the repository has one; the recogniser computes its own features."""
    graph = helper.make_graph([helper.make_node("Identity", ["audio_signal"], ["mel"])], "preprocessor",
                              [value("audio_signal", F32, [1, "samples"])], [value("mel", F32, [1, "samples"])])
    save(graph, os.path.join(folder, "preprocessor.mlmodelc", "model.onnx"))


def tokenizer(folder):
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo"]
    pieces = {"0": "<blank>"}
    for i in range(1, VOCAB):
        word = syllables[i % 8] + syllables[(i // 8) % 8]
        pieces[str(i)] = ("\u2581" + word) if i % 3 != 2 else word
    for _frequency, token, piece in TONES:
        pieces[str(token)] = piece
    pieces[str(BLANK)] = "<blank>"
    with open(os.path.join(folder, "tokenizer.json"), "w", encoding="utf-8") as out:
        json.dump(pieces, out, ensure_ascii=False, separators=(",", ":"))


def metadata(folder, chunk_ms, chunk_frames):
    document = {
        "sample_rate": 16000, "mel_features": MELS, "chunk_mel_frames": chunk_frames, "chunk_ms": chunk_ms,
        "pre_encode_cache": PRE, "total_mel_frames": PRE + chunk_frames, "vocab_size": VOCAB, "blank_idx": BLANK,
        "encoder_dim": DEPTH, "decoder_hidden": HIDDEN, "decoder_layers": LAYERS,
        "cache_channel_shape": CHANNEL_CACHE, "cache_time_shape": TIME_CACHE,
    }
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump(document, out, indent=2)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures",
                                                              "onnx", "nemotron-tone")
    for chunk_ms, chunk_frames in SIZES.items():
        folder = os.path.join(root, "nemotron_coreml_%dms" % chunk_ms)
        os.makedirs(folder, exist_ok=True)
        encoder(os.path.join(folder, "encoder", "encoder_int8.mlmodelc", "model.onnx"), chunk_frames, False)
        encoder(os.path.join(root, "encoder-v2", "%dms" % chunk_ms, "encoder_int8_v2.mlmodelc", "model.onnx"),
                chunk_frames, True)
        decoder(folder)
        joint(folder)
        decoder_joint(folder)
        preprocessor(folder)
        tokenizer(folder)
        metadata(folder, chunk_ms, chunk_frames)


if __name__ == "__main__":
    main()
