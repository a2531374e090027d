#!/usr/bin/python3
"""Generates small English Nemotron streaming model sets that hear tones as words.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_nemotron_tone_models.py [--wide] [root]
    /usr/bin/python3 tools/make_nemotron_tone_models.py [--wide] --multilingual root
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

With --wide only nemotron_coreml_2240ms (encoder v1) is written, at the real widths, for the
benchmarks: beside the tones each model carries layers of random weights whose result adds nothing
noticeable, so that a call costs what a real one does. The encoder stacks each 80 ms frame's 8 mel
frames into a 1,024-wide frame and runs two cache-aware conformer layers (feed-forward parts of
4,096, self-attention of 8 heads over the layer's 70 cached frames and the new ones, a depthwise
convolution over its 8 cached steps) on the caches of the real shapes [1, 24, 70, 1024] and
[1, 24, 1024, 8], its "encoded" 1,024 channels wide with the tones in the first; the decoder runs
two 640-wide LSTM layers on the state it is handed, its "decoder_out" 640 wide with the one-hot
first; the joint projects both to 640 and onto the 1,025 logits; metadata.json gives those widths.

tokenizer.json holds the tone pieces, filler pieces, "<blank>" at 1024 and a stray "<blank>" at
id 0, as some published vocabularies do.

With --multilingual ROOT it writes the multilingual repository instead (the build does, for the tests):
- <latin|multilingual>/<2240|1120|560>ms/: metadata.json (vocabulary of 32 with the blank at 32, encoder
  width 32, language prompts and the language-tag ids 20-25), tokenizer.json (ids 0-4 the tone pieces,
  "<en>" ... "<zh>" at 20-25, a stray "<blank>" at 31), "encoder.mlmodelc", a cache-in/cache-out encoder, and
  the decoder's step models of tools/nemotron_decoder_tones.py;
- encoder-v2/<ms>ms/encoder_v2.mlmodelc: the same encoder, stateful (the caches are the state pairs
  "in_cache_channel" -> "out_cache_channel" and "in_cache_time" -> "out_cache_time");
- encoder-split/2240ms/: the split encoder (front end, lower and upper layers).
Their "encoded" [1, 32, T] has channel c = 1 in the frames where token c is heard (the five tones on
channels 0-4), "encoder_proj" [1, T, 640] the same per frame followed by zeros: float32 at 1120 ms,
float16 at 2240 ms, absent at 560 ms and in the split encoder.
With --wide as well only latin/1120ms is written, at the real widths: the encoder's layers as the
English one's over 56 cached frames, "encoded" 1,024 wide and "encoder_proj" its first 640
channels; the step models of tools/nemotron_decoder_tones.py over the vocabulary of 13,087 and the
blank (the tones keep ids 0-4), with their 640-wide LSTM layers and joints.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from make_streaming_tone_models import (RNG, cache_aware_layers, slaney_centres, unified_wide_joint,
                                        unified_wide_prediction)
from nemotron_decoder_tones import write_step_models
from onnx_fixture import const, dense, negligible, save, value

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
# (frequency Hz, token id, piece): the tones of ToneModels.h.
TONES = [
    (440.0, 1001, "\u2581hello"),
    (700.0, 1002, "\u2581wor"),
    (1100.0, 1003, "ld"),
    (1800.0, 1004, "."),
    (2900.0, 1005, "\u2581again"),
]
SIZES = {2240: 224, 1120: 112, 560: 56}  # chunk ms -> mel frames per chunk
# The real widths, for --wide: the 0.6B encoder's 24 layers of 1,024 (8 heads, feed-forward parts
# of 4,096) with their caches, the two 640-wide LSTM layers of the prediction network.
WIDE = False
WIDE_DEPTH = 1024
WIDE_HEADS = 8
WIDE_FEED_FORWARD = 4096
WIDE_CHANNEL_CACHE = [1, 24, 70, 1024]
WIDE_TIME_CACHE = [1, 24, 1024, 8]
WIDE_HIDDEN = 640
WIDE_CHUNK_MS = 2240
# The multilingual model's: its vocabulary of 13,087 and the blank, caches of 56 cached frames.
WIDE_ML_VOCAB = 13087
WIDE_ML_CHANNEL_CACHE = [1, 24, 56, 1024]
WIDE_ML_CHUNK_MS = 1120


def depth():
    return WIDE_DEPTH if WIDE else DEPTH


def caches():
    return (WIDE_CHANNEL_CACHE, WIDE_TIME_CACHE) if WIDE else (CHANNEL_CACHE, TIME_CACHE)


def state():
    return [LAYERS, 1, WIDE_HIDDEN if WIDE else HIDDEN]


def heard_tone_nodes(chunk_frames):
    """"mel" -> "flags" [1, 5, chunk frames / 8]: 1 for each tone whose mel band, averaged over the 8 mel
    frames of an 80 ms encoder frame of the chunk's own audio, is above -6."""
    k = len(TONES)
    frames = chunk_frames // 8
    centres = slaney_centres()
    bands = np.zeros((k, MELS), dtype=np.float32)
    for i, (frequency, *_rest) in enumerate(TONES):
        bands[i, int(np.argmin(np.abs(centres - frequency)))] = 1.0
    return [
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
    ]


def wide_encoder(nodes, frames, caches=("cache_channel", "cache_time"), context=WIDE_CHANNEL_CACHE[2]):
    """The real encoder's work on one chunk: each 80 ms frame's 8 mel frames stacked into one
    1,024-wide frame, then cache-aware conformer layers over the layer's `context` cached frames
    and 8 cached steps. Returns the name of its tie."""
    nodes += [
        helper.make_node("Slice", ["mel", "first", "last", "axis2"], ["w_mel"]),
        helper.make_node("Transpose", ["w_mel"], ["w_mel_t"], perm=[0, 2, 1]),
        const("w_stack", np.array([frames, 8 * MELS], dtype=np.int64)),
        helper.make_node("Reshape", ["w_mel_t", "w_stack"], ["w_stacked"]),
    ]
    dense("w_x0", "w_stacked", 8 * MELS, WIDE_DEPTH, nodes, RNG)
    x = cache_aware_layers(nodes, "w_x0", frames, WIDE_DEPTH, WIDE_HEADS, WIDE_FEED_FORWARD, caches, 1, context,
                           WIDE_TIME_CACHE[3])
    negligible("w_tie", x, nodes)
    return "w_tie"


def encoder(path, chunk_frames, stateful):
    k = len(TONES)
    frames = chunk_frames // 8
    channel_cache, time_cache = caches()
    nodes = heard_tone_nodes(chunk_frames) + [
        const("channel_pads", np.array([0, 0, 0, 0, depth() - k, 0], dtype=np.int64)),
        helper.make_node("Pad", ["flags", "channel_pads"], ["encoded_tone" if WIDE else "encoded"]),
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", ["cache_channel", "one"], ["cache_channel_out"]),
        helper.make_node("Identity", ["cache_time"], ["cache_time_out"]),
        const("decoded", np.array([frames], dtype=np.int32)),
        const("context", np.array([4], dtype=np.int32)),
        helper.make_node("Add", ["cache_len", "decoded"], ["grown"]),
        helper.make_node("Min", ["grown", "context"], ["cache_len_out"]),
    ]
    if WIDE:
        nodes.append(helper.make_node("Add", ["encoded_tone", wide_encoder(nodes, frames)], ["encoded"]))
    inputs = [value("mel", F32, [1, MELS, PRE + chunk_frames]), value("mel_length", I32, [1]),
              value("cache_channel", F32, channel_cache), value("cache_time", F32, time_cache),
              value("cache_len", I32, [1])]
    outputs = [value("encoded", F32, [1, depth(), frames]), value("cache_channel_out", F32, channel_cache),
               value("cache_time_out", F32, time_cache), value("cache_len_out", I32, [1])]
    if stateful:
        nodes.append(helper.make_node("Add", ["in_chunk", "one"], ["out_chunk"]))
        inputs.append(value("in_chunk", F32, [1]))
        outputs.append(value("out_chunk", F32, [1]))
    save(helper.make_graph(nodes, "encoder", inputs, outputs), path)


def prediction_nodes():
    """token -> "decoder_out" [1, 5, 1], the one-hot of the fed token among the tones (with --wide
    [1, 640, 1], the one-hot followed by zeros, and the LSTM layers' states)."""
    nodes = [
        const("ids", np.array([t[1] for t in TONES], dtype=np.int32)),
        helper.make_node("Equal", ["token", "ids"], ["hits"]),
        helper.make_node("Cast", ["hits"], ["onehot"], to=F32),
    ]
    if WIDE:
        return nodes + [
            const("dec_pads", np.array([0, 0, 0, WIDE_HIDDEN - len(TONES)], dtype=np.int64)),
            helper.make_node("Pad", ["onehot", "dec_pads"], ["dec_wide"]),
            const("shape", np.array([1, WIDE_HIDDEN, 1], dtype=np.int64)),
            helper.make_node("Reshape", ["dec_wide", "shape"], ["decoder_tone"]),
        ] + unified_wide_prediction("token", "decoder_tone", "decoder_out", VOCAB + 1)
    return nodes + [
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
    ] + ([
        # The wide decoder's vector carries the one-hot in its first elements.
        helper.make_node("Slice", [decoder_vector, "starts", "ends", "axis1"], ["last3"]),
        helper.make_node("Reshape", ["last3", "flat"], ["last"]),
    ] if WIDE else [
        helper.make_node("Reshape", [decoder_vector, "flat"], ["last"]),
    ]) + [
        helper.make_node("Sub", ["present", "last"], ["scores"]),
        const("scatter", scatter),
        helper.make_node("MatMul", ["scores", "scatter"], ["spread"]),
        const("base", base),
        helper.make_node("Add", ["spread", "base"], ["flat_logits"]),
        const("logits_shape", np.array([1, 1, 1, VOCAB + 1], dtype=np.int64)),
        helper.make_node("Reshape", ["flat_logits", "logits_shape"], ["logits_tone" if WIDE else "logits"]),
    ] + (unified_wide_joint("encoder", decoder_vector, "logits_tone", "logits") if WIDE else [])


LOGITS = value("logits", F32, [1, 1, 1, VOCAB + 1])


def step_inputs():
    return [value("token", I32, [1, 1]), value("token_length", I32, [1]), value("h_in", F32, state()),
            value("c_in", F32, state())]


def state_outputs():
    return [value("h_out", F32, state()), value("c_out", F32, state())]


def decoded_width():
    return WIDE_HIDDEN if WIDE else len(TONES)


def decoder(folder):
    graph = helper.make_graph(prediction_nodes(), "decoder", step_inputs(),
                              [value("decoder_out", F32, [1, decoded_width(), 1])] + state_outputs())
    save(graph, os.path.join(folder, "decoder.mlmodelc", "model.onnx"))


def joint(folder):
    graph = helper.make_graph(joint_nodes("decoder"), "joint",
                              [value("encoder", F32, [1, depth(), 1]), value("decoder", F32, [1, decoded_width(), 1])],
                              [LOGITS])
    save(graph, os.path.join(folder, "joint.mlmodelc", "model.onnx"))


def decoder_joint(folder):
    graph = helper.make_graph(prediction_nodes() + joint_nodes("decoder_out"), "decoder_joint",
                              step_inputs() + [value("encoder", F32, [1, depth(), 1])], [LOGITS] + state_outputs())
    save(graph, os.path.join(folder, "decoder_joint.mlmodelc", "model.onnx"))


def preprocessor(folder):
    """Present because the repository has one; the recogniser computes its own features."""
    graph = helper.make_graph([helper.make_node("Identity", ["audio_signal"], ["mel"])], "preprocessor",
                              [value("audio_signal", F32, [1, "samples"])], [value("mel", F32, [1, "samples"])])
    save(graph, os.path.join(folder, "preprocessor.mlmodelc", "model.onnx"))


def filler_piece(i):
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo"]
    return syllables[i % 8] + syllables[(i // 8) % 8]


def write_vocabulary(folder, pieces):
    with open(os.path.join(folder, "tokenizer.json"), "w", encoding="utf-8") as out:
        json.dump(pieces, out, ensure_ascii=False, separators=(",", ":"))


def write_metadata(folder, chunk_ms, chunk_frames, vocab, depth, hidden, layers, channel_cache, time_cache, **extra):
    """metadata.json of a chunk size and model widths; the blank id is `vocab`."""
    document = {
        "sample_rate": 16000, "mel_features": MELS, "chunk_mel_frames": chunk_frames, "chunk_ms": chunk_ms,
        "pre_encode_cache": PRE, "total_mel_frames": PRE + chunk_frames, "vocab_size": vocab, "blank_idx": vocab,
        "encoder_dim": depth, "decoder_hidden": hidden, "decoder_layers": layers,
        "cache_channel_shape": channel_cache, "cache_time_shape": time_cache,
    }
    document.update(extra)
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump(document, out, indent=2)


def tokenizer(folder):
    pieces = {"0": "<blank>"}
    for i in range(1, VOCAB):
        pieces[str(i)] = ("\u2581" + filler_piece(i)) if i % 3 != 2 else filler_piece(i)
    for _frequency, token, piece in TONES:
        pieces[str(token)] = piece
    pieces[str(BLANK)] = "<blank>"
    write_vocabulary(folder, pieces)


def metadata(folder, chunk_ms, chunk_frames):
    write_metadata(folder, chunk_ms, chunk_frames, VOCAB, depth(), state()[2], LAYERS, *caches())


# The multilingual variants: a small vocabulary whose first five ids are the tone pieces, language tags
# and an encoder whose channel c is 1 where token c is heard.
ML_VOCAB = 32  # the blank is id 32
ML_DIM = 32
ML_HIDDEN = 8
ML_LAYERS = 2
ML_CHANNEL_CACHE = [1, 2, 4, ML_DIM]
ML_TIME_CACHE = [1, 2, ML_DIM, 2]
ML_PROJECTION = 640
ML_TAGS = {20: "en", 21: "de", 22: "fr", 23: "es", 24: "ja", 25: "zh"}
ML_PROMPTS = {"auto": 0, "en": 1, "de": 2, "fr": 3, "es": 4, "ja": 5, "zh": 6}
ML_STRAY_BLANK = 31
# The element type of "encoder_proj" by chunk size; the 560 ms encoders have none.
ML_PROJECTIONS = {2240: TensorProto.FLOAT16, 1120: F32, 560: None}
ML_SPLIT_MS = 2240


def ml_dim():
    return WIDE_DEPTH if WIDE else ML_DIM


def ml_caches():
    return (WIDE_ML_CHANNEL_CACHE, WIDE_TIME_CACHE) if WIDE else (ML_CHANNEL_CACHE, ML_TIME_CACHE)


def ml_vocab():
    return WIDE_ML_VOCAB if WIDE else ML_VOCAB


def ml_encoded_nodes(chunk_frames):
    """"mel" -> "encoded" [1, 32, T] (the tone flags on channels 0-4; with --wide 1,024 channels, as
    "encoded_tone") and "encoded_length" [1] = T."""
    return heard_tone_nodes(chunk_frames) + [
        const("ml_channel_pads", np.array([0, 0, 0, 0, ml_dim() - len(TONES), 0], dtype=np.int64)),
        helper.make_node("Pad", ["flags", "ml_channel_pads"], ["encoded_tone" if WIDE else "encoded"]),
        const("encoded_length", np.array([chunk_frames // 8], dtype=np.int32)),
    ]


def ml_projection_nodes(elem):
    """"encoded" -> "encoder_proj" [1, T, 640]: each frame's channels, then zeros (with --wide its
    first 640 channels)."""
    nodes = [
        helper.make_node("Transpose", ["encoded"], ["frames_first"], perm=[0, 2, 1]),
        const("proj_pads", np.array([0, 0, 0, 0, 0, ML_PROJECTION - ML_DIM], dtype=np.int64)),
    ]
    if WIDE:
        assert elem == F32
        return nodes + [const("proj_from", np.array([0], dtype=np.int64)),
                        const("proj_to", np.array([ML_PROJECTION], dtype=np.int64)),
                        const("proj_axis", np.array([2], dtype=np.int64)),
                        helper.make_node("Slice", ["frames_first", "proj_from", "proj_to", "proj_axis"],
                                         ["encoder_proj"])]
    if elem == F32:
        return nodes + [helper.make_node("Pad", ["frames_first", "proj_pads"], ["encoder_proj"])]
    return nodes + [helper.make_node("Pad", ["frames_first", "proj_pads"], ["proj32"]),
                    helper.make_node("Cast", ["proj32"], ["encoder_proj"], to=elem)]


def ml_cache_nodes(channel_in, time_in, channel_out, time_out, frames, with_length=True):
    """The channel cache plus 1, the time cache as it came and the length plus the frames, at most 4."""
    nodes = [
        const("ml_one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", [channel_in, "ml_one"], [channel_out]),
        helper.make_node("Identity", [time_in], [time_out]),
    ]
    if with_length:
        nodes += [
            const("ml_frames", np.array([frames], dtype=np.int32)),
            const("ml_context", np.array([4], dtype=np.int32)),
            helper.make_node("Add", ["cache_len", "ml_frames"], ["ml_grown"]),
            helper.make_node("Min", ["ml_grown", "ml_context"], ["cache_len_out"]),
        ]
    return nodes


def ml_encoder(path, chunk_frames, projection, stateful):
    """Cache-in/cache-out, or stateful with the two caches as the state pairs "in_cache_*" -> "out_cache_*"."""
    frames = chunk_frames // 8
    if stateful:
        channel_in, time_in, channel_out, time_out = "in_cache_channel", "in_cache_time", "out_cache_channel", "out_cache_time"
    else:
        channel_in, time_in, channel_out, time_out = "cache_channel", "cache_time", "cache_channel_out", "cache_time_out"
    nodes = ml_encoded_nodes(chunk_frames) + ml_cache_nodes(channel_in, time_in, channel_out, time_out, frames)
    if WIDE:
        tie = wide_encoder(nodes, frames, (channel_in, time_in), WIDE_ML_CHANNEL_CACHE[2])
        nodes.append(helper.make_node("Add", ["encoded_tone", tie], ["encoded"]))
    channel_cache, time_cache = ml_caches()
    inputs = [value("mel", F32, [1, MELS, PRE + chunk_frames]), value("mel_length", I32, [1]),
              value("cache_len", I32, [1]), value("prompt_id", I32, [1]),
              value(channel_in, F32, channel_cache), value(time_in, F32, time_cache)]
    outputs = [value("encoded", F32, [1, ml_dim(), frames]), value("encoded_length", I32, [1]),
               value("cache_len_out", I32, [1]), value(channel_out, F32, channel_cache),
               value(time_out, F32, time_cache)]
    if projection is not None:
        nodes += ml_projection_nodes(projection)
        outputs.append(value("encoder_proj", projection, [1, frames, ML_PROJECTION]))
    save(helper.make_graph(nodes, "encoder", inputs, outputs), path)


def ml_split_encoder(folder, chunk_frames):
    """The split encoder: front end (the tone flags), lower and upper halves of the layers (each with half
    the caches); together they compute what the cache-in/cache-out encoder computes."""
    frames = chunk_frames // 8
    half_channel = [1, 1] + ML_CHANNEL_CACHE[2:]
    half_time = [1, 1] + ML_TIME_CACHE[2:]
    front = helper.make_graph(
        ml_encoded_nodes(chunk_frames) + [helper.make_node("Identity", ["encoded"], ["pre_encoded"]),
                                          helper.make_node("Identity", ["encoded_length"], ["pre_encoded_length"])],
        "encoder_frontend", [value("mel", F32, [1, MELS, PRE + chunk_frames]), value("mel_length", I32, [1])],
        [value("pre_encoded", F32, [1, ML_DIM, frames]), value("pre_encoded_length", I32, [1])])
    save(front, os.path.join(folder, "encoder_frontend.mlmodelc", "model.onnx"))
    half_inputs = [value("pre_encoded_length", I32, [1]), value("cache_channel", F32, half_channel),
                   value("cache_time", F32, half_time), value("cache_len", I32, [1])]
    cache_outputs = [value("cache_channel_out", F32, half_channel), value("cache_time_out", F32, half_time)]
    lower = helper.make_graph(
        [helper.make_node("Identity", ["pre_encoded"], ["hidden"])]
        + ml_cache_nodes("cache_channel", "cache_time", "cache_channel_out", "cache_time_out", frames, False),
        "encoder_body_0_11", [value("pre_encoded", F32, [1, ML_DIM, frames])] + half_inputs,
        [value("hidden", F32, [1, ML_DIM, frames])] + cache_outputs)
    save(lower, os.path.join(folder, "encoder_body_0_11.mlmodelc", "model.onnx"))
    upper = helper.make_graph(
        [helper.make_node("Identity", ["hidden"], ["encoded"]),
         helper.make_node("Identity", ["pre_encoded_length"], ["encoded_length"])]
        + ml_cache_nodes("cache_channel", "cache_time", "cache_channel_out", "cache_time_out", frames),
        "encoder_body_12_23",
        [value("hidden", F32, [1, ML_DIM, frames])] + half_inputs + [value("prompt_id", I32, [1])],
        [value("encoded", F32, [1, ML_DIM, frames]), value("encoded_length", I32, [1])] + cache_outputs
        + [value("cache_len_out", I32, [1])])
    save(upper, os.path.join(folder, "encoder_body_12_23.mlmodelc", "model.onnx"))


def ml_tokenizer(folder):
    pieces = {str(i): "\u2581" + filler_piece(i) for i in range(ml_vocab())}
    for i, (_frequency, _token, piece) in enumerate(TONES):
        pieces[str(i)] = piece
    for token, code in ML_TAGS.items():
        pieces[str(token)] = "<%s>" % code
    pieces[str(ML_STRAY_BLANK)] = "<blank>"
    pieces[str(ml_vocab())] = "<blank>"
    write_vocabulary(folder, pieces)


def ml_metadata(folder, chunk_ms, chunk_frames):
    write_metadata(folder, chunk_ms, chunk_frames, ml_vocab(), ml_dim(), WIDE_HIDDEN if WIDE else ML_HIDDEN, ML_LAYERS,
                   *ml_caches(), num_prompts=8, default_prompt_id=0, prompt_dictionary=ML_PROMPTS,
                   lang_tag_token_ids=sorted(ML_TAGS))


def multilingual(root):
    """The multilingual repository: <latin|multilingual>/<ms>ms variants with the cache-in/cache-out
    encoder, encoder-v2/<ms>ms with the stateful one, encoder-split/2240ms; with --wide only
    latin/1120ms at the real widths."""
    if WIDE:
        chunk_ms = WIDE_ML_CHUNK_MS
        folder = os.path.join(root, "latin", "%dms" % chunk_ms)
        os.makedirs(folder, exist_ok=True)
        ml_encoder(os.path.join(folder, "encoder.mlmodelc", "model.onnx"), SIZES[chunk_ms], ML_PROJECTIONS[chunk_ms],
                   False)
        write_step_models(folder, ML_VOCAB, WIDE_DEPTH, WIDE_HIDDEN, ML_LAYERS, wide=WIDE_ML_VOCAB)
        ml_tokenizer(folder)
        ml_metadata(folder, chunk_ms, SIZES[chunk_ms])
        return
    for chunk_ms, chunk_frames in SIZES.items():
        projection = ML_PROJECTIONS[chunk_ms]
        for group in ("latin", "multilingual"):
            folder = os.path.join(root, group, "%dms" % chunk_ms)
            os.makedirs(folder, exist_ok=True)
            ml_encoder(os.path.join(folder, "encoder.mlmodelc", "model.onnx"), chunk_frames, projection, False)
            write_step_models(folder, ML_VOCAB, ML_DIM, ML_HIDDEN, ML_LAYERS)
            ml_tokenizer(folder)
            ml_metadata(folder, chunk_ms, chunk_frames)
        ml_encoder(os.path.join(root, "encoder-v2", "%dms" % chunk_ms, "encoder_v2.mlmodelc", "model.onnx"),
                   chunk_frames, projection, True)
    ml_split_encoder(os.path.join(root, "encoder-split", "%dms" % ML_SPLIT_MS), SIZES[ML_SPLIT_MS])


def main():
    global WIDE
    arguments = sys.argv[1:]
    options = set()
    while arguments and arguments[0] in ("--wide", "--multilingual"):
        options.add(arguments.pop(0))
    WIDE = "--wide" in options
    if "--multilingual" in options:
        if len(arguments) != 1:
            sys.exit("usage: make_nemotron_tone_models.py [--wide] --multilingual ROOT")
        multilingual(arguments[0])
        return
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures", "onnx",
                                                       "nemotron-tone")
    for chunk_ms, chunk_frames in SIZES.items():
        if WIDE and chunk_ms != WIDE_CHUNK_MS:
            continue
        folder = os.path.join(root, "nemotron_coreml_%dms" % chunk_ms)
        os.makedirs(folder, exist_ok=True)
        encoder(os.path.join(folder, "encoder", "encoder_int8.mlmodelc", "model.onnx"), chunk_frames, False)
        if not WIDE:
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
