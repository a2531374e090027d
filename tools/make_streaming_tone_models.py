#!/usr/bin/python3
"""Generates small streaming recogniser model sets that hear tones as words.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_streaming_tone_models.py [--wide] [models root]
The root defaults to tests/fixtures/onnx/streaming-tone. With --wide only the 160 ms
end-of-utterance folder and the unified set with its 2080 ms streaming encoder are written, their
models carrying beside the tones layers of random weights at the real widths, whose result adds
nothing noticeable, so that a call costs what a real one does; the benchmarks time against them.
End of utterance: the encoder stacks each encoder frame's mel frames into a 512-wide frame and
runs two cache-aware layers (feed-forward parts of 2048 around self-attention of 8 heads over the
layer's 70 cached frames and the new ones, and a depthwise convolution over the layer's 8 cached
steps); the decoder embeds the token and runs its 640-wide LSTM on the state it is handed (h_out
and c_out are its); the joint projects both steps to 640, adds them and projects onto the 1,027
outputs. Unified: the encoder stacks each 80 ms step's 8 mel frames into a 1,024-wide frame and
runs two conformer layers over the window's steps (feed-forward parts of 4,096, self-attention of
8 heads, depthwise convolution of 9 steps), its output 1,024 channels wide with the tones in the
first; the decoder runs two 640-wide LSTM layers on the state it is handed; the joint projects
both steps to 640 and onto the 1,025 outputs.

End-of-utterance set (folder parakeet-eou-streaming/<160ms|320ms|1280ms>, the layout of the
model repository): streaming_encoder, decoder, joint_decision and the fused
decoder_joint_decision_fused in the compiled-model layout (<name>.mlmodelc/model.onnx), and
vocab.json (ids 0-1023; 1024 is the end of utterance, 1026 the blank). The recogniser computes
the log-mel features itself (128 Slaney bands over 0-8 kHz, 512-point FFT, 400-sample window,
160-sample hop, pre-emphasis 0.97, ln(power + 2^-24)); the models keep its tensor contracts and
map those features to a known token stream:
- Encoder: audio_signal [1, 128, F] -> encoded_output [1, 512, T] with T the decoded frames of
  the chunk size. For each tone of speech/asr/parakeet/ToneModels.h, the mel band nearest its
  frequency averaged over the mel frames of one encoder frame (shift / T samples); an average
  above -6 sets that tone's channel to 1. new_pre_cache is the last mel frames of the chunk,
  new_cache_last_channel_len counts decoded frames (at most 70), the two other caches pass through.
- Decoder: the projection is the one-hot of the token fed ([1, 640, 1]); the LSTM state passes through.
- Joint: a tone that is present and was not the last token wins over the blank; silence after a
  token (the last token is not the blank) is the end of utterance; anything else is the blank.
- Fused: the decoder and the joint in one graph (inputs targets, h_in, c_in, encoder_step).

A tone therefore becomes its token once, at the first encoder frame it fills, and the first
silent frame after it signals the end of utterance (until the decoder state is reset).

Unified English set (folder parakeet-unified-en-0.6b): the streaming encoders of the 2080 ms
(70_13_13) and 320 ms (70_2_2) windows, the offline 15 s encoder, the decoder, the single-step
joint with "token_prob", "vocab.json" (1,024 pieces, blank 1024) and "metadata.json".
- Encoders take the recogniser's own normalised log-mel features ("mel" [1, 128, F], each band
  scaled to zero mean and unit spread over the valid frames) and "mel_length". For each tone, the
  mel band nearest its frequency is read; an 80 ms encoder frame (8 mel frames) holds the tone
  when all 8 values exceed 2.0. The audio the tests speak carries a little noise, so a band
  without its tone stays near 0 and a tone that fills at most a fifth of a window stands out.
  "encoder" [1, 8, F // 8] (one channel per tone), "encoder_length" = mel_length / 8.
- Decoder: "decoder" [1, 640, 1] is the one-hot of the token fed; h and c [2, 1, 640] pass through.
- Joint: a tone that is present and was not the last token wins over the blank; "token_id" and
  "token_prob" come from the table of the set.
So a tone becomes its token once, at the first encoder frame it fills; silence is blank.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, dense, negligible, random_weights, save, value

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32

# ---- End-of-utterance set ----

EOU_ID = 1024
EOU_BLANK = 1026
EOU_DEPTH = 512
EOU_MELS = 128
EOU_CHANNEL_CACHE = [17, 1, 70, 512]
EOU_TIME_CACHE = [17, 1, 512, 8]
EOU_STATE = [1, 1, 640]
EOU_OUTPUTS = 1027
EOU_HEADS = 8
EOU_FEED_FORWARD = 2048
EOU_WIDE_LAYERS = 2
WIDE = False
RNG = np.random.default_rng(9)
# (frequency Hz, token id, piece): the tones of ToneModels.h, with ids inside the 1,024 pieces.
EOU_TONES = [
    (440.0, 1001, "\u2581hello"),
    (700.0, 1002, "\u2581wor"),
    (1100.0, 1003, "ld"),
    (1800.0, 1004, "."),
    (2900.0, 1005, "\u2581again"),
]
# name -> (chunk samples, shift samples, mel frames, decoded frames, pre-cache frames)
EOU_SIZES = {
    "160ms": (2560, 1280, 17, 2, 16),
    "320ms": (10080, 5120, 64, 4, 9),
    "1280ms": (20480, 20480, 129, 16, 16),
}


def eou_wide_encoder(nodes, frames, group):
    """The real encoder's work on one chunk. Returns the name of its tie."""
    nodes += [
        const("w_zero", np.array([0], dtype=np.int64)),
        const("w_used", np.array([frames * group], dtype=np.int64)),
        const("w_axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["audio_signal", "w_zero", "w_used", "w_axis2"], ["w_mel"]),
        helper.make_node("Transpose", ["w_mel"], ["w_mel_t"], perm=[0, 2, 1]),
        const("w_stack", np.array([frames, group * EOU_MELS], dtype=np.int64)),
        helper.make_node("Reshape", ["w_mel_t", "w_stack"], ["w_stacked"]),
    ]
    dense("w_x0", "w_stacked", group * EOU_MELS, EOU_DEPTH, nodes, RNG)
    x = cache_aware_layers(nodes, "w_x0", frames, EOU_DEPTH, EOU_HEADS, EOU_FEED_FORWARD,
                           ("cache_last_channel", "cache_last_time"), 0, EOU_CHANNEL_CACHE[2], EOU_TIME_CACHE[3])
    negligible("w_tie", x, nodes)
    return "w_tie"


def cache_aware_layers(nodes, x, frames, width, heads, feed_forward, caches, layer_axis, context, steps):
    """EOU_WIDE_LAYERS cache-aware conformer layers over `x` [frames, width]: feed-forward parts of
    `feed_forward` around self-attention of `heads` heads over the layer's `context` cached frames
    and the new ones, and a depthwise convolution over the layer's `steps` cached steps. `caches`
    names the channel and time cache inputs, whose layers run along `layer_axis`. Returns the
    name of the last layer's output."""
    head = width // heads
    channel_cache, time_cache = caches
    for layer in range(EOU_WIDE_LAYERS):
        p = "w_l%d" % layer
        nodes += [
            const(p + "_at", np.array(layer, dtype=np.int64)),
            helper.make_node("Gather", [channel_cache, p + "_at"], [p + "_cc3"], axis=layer_axis),
            const(p + "_cc_shape", np.array([context, width], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_cc3", p + "_cc_shape"], [p + "_cc"]),
            helper.make_node("Gather", [time_cache, p + "_at"], [p + "_ct3"], axis=layer_axis),
            const(p + "_ct_shape", np.array([width, steps], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_ct3", p + "_ct_shape"], [p + "_ct"]),
        ]
        dense(p + "_f1u", x, width, feed_forward, nodes, RNG, relu=True)
        dense(p + "_f1d", p + "_f1u", feed_forward, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [x, p + "_f1d"], [p + "_x1"]))
        nodes.append(helper.make_node("Concat", [p + "_cc", p + "_x1"], [p + "_context"], axis=0))
        dense(p + "_q", p + "_x1", width, width, nodes, RNG)
        dense(p + "_k", p + "_context", width, width, nodes, RNG)
        dense(p + "_v", p + "_context", width, width, nodes, RNG)
        nodes += [
            const(p + "_split", np.array([-1, heads, head], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_q", p + "_split"], [p + "_q3"]),
            helper.make_node("Transpose", [p + "_q3"], [p + "_qh"], perm=[1, 0, 2]),
            helper.make_node("Reshape", [p + "_k", p + "_split"], [p + "_k3"]),
            helper.make_node("Transpose", [p + "_k3"], [p + "_kh"], perm=[1, 2, 0]),
            helper.make_node("Reshape", [p + "_v", p + "_split"], [p + "_v3"]),
            helper.make_node("Transpose", [p + "_v3"], [p + "_vh"], perm=[1, 0, 2]),
            helper.make_node("MatMul", [p + "_qh", p + "_kh"], [p + "_s"]),
            const(p + "_scale", np.array(1.0 / np.sqrt(head), dtype=np.float32)),
            helper.make_node("Mul", [p + "_s", p + "_scale"], [p + "_ss"]),
            helper.make_node("Softmax", [p + "_ss"], [p + "_p"], axis=-1),
            helper.make_node("MatMul", [p + "_p", p + "_vh"], [p + "_a"]),
            helper.make_node("Transpose", [p + "_a"], [p + "_at3"], perm=[1, 0, 2]),
            const(p + "_join", np.array([frames, width], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_at3", p + "_join"], [p + "_att"]),
        ]
        dense(p + "_o", p + "_att", width, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x1", p + "_o"], [p + "_x2"]))
        # Depthwise convolution over the cached steps and the new frames, then pointwise.
        nodes += [
            helper.make_node("Transpose", [p + "_x2"], [p + "_x2t"], perm=[1, 0]),
            helper.make_node("Concat", [p + "_ct", p + "_x2t"], [p + "_steps2"], axis=1),
            const(p + "_steps_shape", np.array([1, width, steps + frames], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_steps2", p + "_steps_shape"], [p + "_steps"]),
            random_weights(p + "_depthwise", [width, 1, steps + 1], RNG),
            helper.make_node("Conv", [p + "_steps", p + "_depthwise"], [p + "_dw"], group=width),
            const(p + "_dw_shape", np.array([width, frames], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_dw", p + "_dw_shape"], [p + "_dw2"]),
            helper.make_node("Transpose", [p + "_dw2"], [p + "_dwt"], perm=[1, 0]),
        ]
        dense(p + "_pw", p + "_dwt", width, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x2", p + "_pw"], [p + "_x3"]))
        dense(p + "_f2u", p + "_x3", width, feed_forward, nodes, RNG, relu=True)
        dense(p + "_f2d", p + "_f2u", feed_forward, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x3", p + "_f2d"], [p + "_x4"]))
        x = p + "_x4"
    return x


def slaney_centres():
    """Centre frequencies of the recogniser's 128 Slaney mel bands over 0-8 kHz."""
    brk, log_step, linear_step = 15.000001, 0.068751775, 66.666664

    def hz_to_mel(f):
        return brk + np.log(f / 1000.0) / log_step if f >= 1000.0 else f / linear_step

    def mel_to_hz(m):
        return 1000.0 * np.exp((m - brk) * log_step) if m >= brk else m * linear_step

    top = hz_to_mel(8000.0)
    return np.array([mel_to_hz(i * top / (EOU_MELS + 1)) for i in range(1, EOU_MELS + 1)])


def eou_token_ids():
    return np.array([t[1] for t in EOU_TONES] + [EOU_BLANK], dtype=np.int32)


def eou_encoder(folder, shift, mel_frames, frames, pre_cache):
    k = len(EOU_TONES)
    centres = slaney_centres()
    bands = np.zeros((k, EOU_MELS), dtype=np.float32)
    for i, (frequency, *_rest) in enumerate(EOU_TONES):
        bands[i, int(np.argmin(np.abs(centres - frequency)))] = 1.0
    group = shift // frames // 160
    nodes = [
        const("bands", bands),
        helper.make_node("MatMul", ["bands", "audio_signal"], ["levels"]),
        const("zero", np.array([0], dtype=np.int64)),
        const("used", np.array([frames * group], dtype=np.int64)),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["levels", "zero", "used", "axis2"], ["heard"]),
        const("grouped_shape", np.array([1, k, frames, group], dtype=np.int64)),
        helper.make_node("Reshape", ["heard", "grouped_shape"], ["grouped"]),
        helper.make_node("ReduceMean", ["grouped"], ["mean"], axes=[3], keepdims=0),
        const("threshold", np.array(-6.0, dtype=np.float32)),
        helper.make_node("Greater", ["mean", "threshold"], ["present"]),
        helper.make_node("Cast", ["present"], ["flags"], to=F32),
        const("channel_pads", np.array([0, 0, 0, 0, EOU_DEPTH - k, 0], dtype=np.int64)),
        helper.make_node("Pad", ["flags", "channel_pads"], ["encoded_tone" if WIDE else "encoded_output"]),
        const("tail_start", np.array([mel_frames - pre_cache], dtype=np.int64)),
        const("tail_end", np.array([mel_frames], dtype=np.int64)),
        helper.make_node("Slice", ["audio_signal", "tail_start", "tail_end", "axis2"], ["new_pre_cache"]),
        helper.make_node("Identity", ["cache_last_channel"], ["new_cache_last_channel"]),
        helper.make_node("Identity", ["cache_last_time"], ["new_cache_last_time"]),
        const("decoded", np.array([frames], dtype=np.int32)),
        const("context", np.array([70], dtype=np.int32)),
        helper.make_node("Add", ["cache_last_channel_len", "decoded"], ["grown"]),
        helper.make_node("Min", ["grown", "context"], ["new_cache_last_channel_len"]),
    ]
    if WIDE:
        nodes.append(helper.make_node("Add", ["encoded_tone", eou_wide_encoder(nodes, frames, group)], ["encoded_output"]))
    graph = helper.make_graph(
        nodes, "streaming_encoder",
        [value("audio_signal", F32, [1, EOU_MELS, mel_frames]), value("audio_length", I32, [1]),
         value("pre_cache", F32, [1, EOU_MELS, pre_cache]),
         value("cache_last_channel", F32, EOU_CHANNEL_CACHE), value("cache_last_time", F32, EOU_TIME_CACHE),
         value("cache_last_channel_len", I32, [1])],
        [value("encoded_output", F32, [1, EOU_DEPTH, frames]), value("new_pre_cache", F32, [1, EOU_MELS, pre_cache]),
         value("new_cache_last_channel", F32, EOU_CHANNEL_CACHE),
         value("new_cache_last_time", F32, EOU_TIME_CACHE), value("new_cache_last_channel_len", I32, [1])])
    save(graph, os.path.join(folder, "streaming_encoder.mlmodelc", "model.onnx"))


def eou_prediction_nodes():
    """targets -> "decoder" [1, 640, 1], the one-hot of the fed token among the tones and the blank."""
    k = len(EOU_TONES)
    return [
        const("ids", eou_token_ids()),
        helper.make_node("Equal", ["targets", "ids"], ["hits"]),
        helper.make_node("Cast", ["hits"], ["onehot"], to=F32),
        const("pads", np.array([0, 0, 0, 640 - (k + 1)], dtype=np.int64)),
        helper.make_node("Pad", ["onehot", "pads"], ["wide"]),
        const("shape", np.array([1, 640, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["wide", "shape"], ["decoder_tone" if WIDE else "decoder"]),
    ] + (eou_wide_prediction() if WIDE else [
        helper.make_node("Identity", ["h_in"], ["h_out"]),
        helper.make_node("Identity", ["c_in"], ["c_out"]),
    ])


def eou_wide_prediction():
    """The token's embedding through the 640-wide LSTM from the state handed in; tied into "decoder"."""
    nodes = [
        random_weights("wd_embedding", [EOU_OUTPUTS, 640], RNG),
        const("wd_flat", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", ["targets", "wd_flat"], ["wd_id"]),
        helper.make_node("Gather", ["wd_embedding", "wd_id"], ["wd_embedded"], axis=0),
        const("wd_seq", np.array([1, 1, 640], dtype=np.int64)),
        helper.make_node("Reshape", ["wd_embedded", "wd_seq"], ["wd_x"]),
        random_weights("wd_W", [1, 4 * 640, 640], RNG),
        random_weights("wd_R", [1, 4 * 640, 640], RNG),
        helper.make_node("LSTM", ["wd_x", "wd_W", "wd_R", "", "", "h_in", "c_in"], ["wd_y", "h_out", "c_out"],
                         hidden_size=640),
    ]
    negligible("wd_tie", "wd_y", nodes)
    nodes.append(helper.make_node("Add", ["decoder_tone", "wd_tie"], ["decoder"]))
    return nodes


def eou_joint_nodes(decoder_step):
    """encoder_step and the prediction vector -> "token_id" [1, 1, 1]."""
    k = len(EOU_TONES)
    return [
        const("starts", np.array([0], dtype=np.int64)),
        const("ends", np.array([k], dtype=np.int64)),
        const("blank_start", np.array([k], dtype=np.int64)),
        const("blank_end", np.array([k + 1], dtype=np.int64)),
        const("axis1", np.array([1], dtype=np.int64)),
        const("flat", np.array([k], dtype=np.int64)),
        const("single", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["encoder_step", "starts", "ends", "axis1"], ["present3"]),
        helper.make_node("Reshape", ["present3", "flat"], ["present"]),
        helper.make_node("Slice", [decoder_step, "starts", "ends", "axis1"], ["last3"]),
        helper.make_node("Reshape", ["last3", "flat"], ["last"]),
        helper.make_node("Slice", [decoder_step, "blank_start", "blank_end", "axis1"], ["after_blank3"]),
        helper.make_node("Reshape", ["after_blank3", "single"], ["after_blank"]),
        const("two", np.array(2.0, dtype=np.float32)),
        helper.make_node("Mul", ["last", "two"], ["penalty"]),
        helper.make_node("Sub", ["present", "penalty"], ["tone_logits"]),
        # End of utterance: nothing heard, and the last token was a word.
        helper.make_node("ReduceMax", ["present"], ["any"], keepdims=1),
        const("one", np.array([1.0], dtype=np.float32)),
        helper.make_node("Sub", ["one", "any"], ["silent"]),
        helper.make_node("Sub", ["one", "after_blank"], ["after_word"]),
        helper.make_node("Mul", ["silent", "after_word"], ["ended"]),
        const("eou_weight", np.array([0.75], dtype=np.float32)),
        helper.make_node("Mul", ["ended", "eou_weight"], ["eou_logit"]),
        const("blank_logit", np.array([0.5], dtype=np.float32)),
        helper.make_node("Concat", ["tone_logits", "eou_logit", "blank_logit"], ["logits_tone" if WIDE else "logits"],
                         axis=0),
    ] + (eou_wide_joint(decoder_step) if WIDE else []) + [
        helper.make_node("ArgMax", ["logits"], ["choice"], axis=0, keepdims=1),
        const("choices", np.array([t[1] for t in EOU_TONES] + [EOU_ID, EOU_BLANK], dtype=np.int32)),
        const("one_shape", np.array([1, 1, 1], dtype=np.int64)),
        helper.make_node("Gather", ["choices", "choice"], ["token"]),
        helper.make_node("Reshape", ["token", "one_shape"], ["token_id"]),
    ]


def eou_wide_joint(decoder_step):
    """Both steps projected to 640, added, and projected onto the 1,027 outputs; tied into "logits"."""
    nodes = [
        const("wj_enc_shape", np.array([1, EOU_DEPTH], dtype=np.int64)),
        helper.make_node("Reshape", ["encoder_step", "wj_enc_shape"], ["wj_enc"]),
        const("wj_dec_shape", np.array([1, 640], dtype=np.int64)),
        helper.make_node("Reshape", [decoder_step, "wj_dec_shape"], ["wj_dec"]),
    ]
    dense("wj_enc_proj", "wj_enc", EOU_DEPTH, 640, nodes, RNG)
    dense("wj_dec_proj", "wj_dec", 640, 640, nodes, RNG)
    nodes += [
        helper.make_node("Add", ["wj_enc_proj", "wj_dec_proj"], ["wj_sum"]),
        helper.make_node("Relu", ["wj_sum"], ["wj_hidden"]),
    ]
    dense("wj_out", "wj_hidden", 640, EOU_OUTPUTS, nodes, RNG)
    negligible("wj_tie", "wj_out", nodes)
    nodes.append(helper.make_node("Add", ["logits_tone", "wj_tie"], ["logits"]))
    return nodes


def eou_decoder(folder):
    graph = helper.make_graph(
        eou_prediction_nodes(), "decoder",
        [value("targets", I32, [1, 1]), value("target_length", I32, [1]), value("h_in", F32, EOU_STATE),
         value("c_in", F32, EOU_STATE)],
        [value("decoder", F32, [1, 640, 1]), value("h_out", F32, EOU_STATE), value("c_out", F32, EOU_STATE)])
    save(graph, os.path.join(folder, "decoder.mlmodelc", "model.onnx"))


def eou_joint(folder):
    graph = helper.make_graph(
        eou_joint_nodes("decoder_step"), "joint_decision",
        [value("encoder_step", F32, [1, EOU_DEPTH, 1]), value("decoder_step", F32, [1, 640, 1])],
        [value("token_id", I32, [1, 1, 1])])
    save(graph, os.path.join(folder, "joint_decision.mlmodelc", "model.onnx"))


def eou_fused(folder):
    graph = helper.make_graph(
        eou_prediction_nodes() + eou_joint_nodes("decoder"), "decoder_joint_decision_fused",
        [value("targets", I32, [1, 1]), value("h_in", F32, EOU_STATE), value("c_in", F32, EOU_STATE),
         value("encoder_step", F32, [1, EOU_DEPTH, 1])],
        [value("token_id", I32, [1, 1, 1]), value("h_out", F32, EOU_STATE), value("c_out", F32, EOU_STATE)])
    save(graph, os.path.join(folder, "decoder_joint_decision_fused.mlmodelc", "model.onnx"))


def eou_vocabulary(folder):
    """Ids 0-1023: "<unk>", syllable word starts and continuations, and the tone words."""
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo"]
    pieces = {"0": "<unk>"}
    for i in range(1, 1024):
        word = syllables[i % 8] + syllables[(i // 8) % 8] + syllables[(i // 64) % 8]
        pieces[str(i)] = ("\u2581" + word) if i % 3 != 2 else word
    for _frequency, token, piece in EOU_TONES:
        pieces[str(token)] = piece
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as out:
        json.dump(pieces, out, ensure_ascii=False, separators=(",", ":"))


def eou_models(root):
    for name, (_chunk, shift, mel_frames, frames, pre_cache) in EOU_SIZES.items():
        if WIDE and name != "160ms":
            continue
        folder = os.path.join(root, "parakeet-eou-streaming", name)
        os.makedirs(folder, exist_ok=True)
        eou_encoder(folder, shift, mel_frames, frames, pre_cache)
        eou_decoder(folder)
        eou_joint(folder)
        eou_fused(folder)
        eou_vocabulary(folder)


# ---- Unified English set ----

UNIFIED_BLANK = 1024
UNIFIED_MELS = 128
UNIFIED_CHANNELS = 8
UNIFIED_THRESHOLD = 2.0
# The real widths, for --wide: the 0.6B encoder's 1,024-wide layers (8 heads, feed-forward parts
# of 4,096, depthwise convolutions of 9 steps), the two 640-wide LSTM layers of the prediction
# network, the 640-wide joint and its 1,025 outputs.
UNIFIED_DEPTH = 1024
UNIFIED_HEADS = 8
UNIFIED_FEED_FORWARD = 4096
UNIFIED_KERNEL = 9
UNIFIED_OUTPUTS = UNIFIED_BLANK + 1
# (frequency Hz, token id, piece, probability); tones at least 1.1 kHz apart.
UNIFIED_TONES = [
    (500.0, 101, "\u2581one", 0.95),
    (1600.0, 102, "\u2581two", 0.90),
    (2700.0, 103, "\u2581three", 0.85),
    (3800.0, 104, "\u2581fo", 0.80),
    (5000.0, 105, "ur", 0.75),
    (6300.0, 106, ".", 0.99),
    # Written where the CTC tone models (tools/make_ctc_tone_models.py) hear the term "Neill":
    # vocabulary boosting tests play the two together.
    (7400.0, 107, "\u2581neil", 0.70),
]
# Audio samples of one encoder call: streaming windows (left + chunk + right frames of 1,280
# samples) and the offline 15 s window.
UNIFIED_ENCODERS = {
    "parakeet_unified_encoder_streaming_70_13_13_int8": (70 + 13 + 13) * 1280,
    "parakeet_unified_encoder_streaming_70_2_2_int8": (70 + 2 + 2) * 1280,
    "parakeet_unified_encoder_int8": 15 * 16000,
}

# The one encoder --wide writes: the streaming window the benchmarks run.
UNIFIED_WIDE_ENCODER = "parakeet_unified_encoder_streaming_70_13_13_int8"


def unified_encoder(folder, name, window_samples):
    frames = window_samples // 160 + 1
    steps = frames // 8
    k = len(UNIFIED_TONES)
    centres = slaney_centres()
    bands = np.array([int(np.argmin(np.abs(centres - t[0]))) for t in UNIFIED_TONES], dtype=np.int64)
    nodes = [
        const("bands", bands),
        helper.make_node("Gather", ["mel", "bands"], ["tone_mel"], axis=1),
        const("starts", np.array([0], dtype=np.int64)),
        const("ends", np.array([steps * 8], dtype=np.int64)),
        const("axis2", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["tone_mel", "starts", "ends", "axis2"], ["whole"]),
        const("grouped_shape", np.array([1, k, steps, 8], dtype=np.int64)),
        helper.make_node("Reshape", ["whole", "grouped_shape"], ["grouped"]),
        helper.make_node("ReduceMin", ["grouped"], ["lowest"], axes=[3], keepdims=0),
        const("threshold", np.array(UNIFIED_THRESHOLD, dtype=np.float32)),
        helper.make_node("Greater", ["lowest", "threshold"], ["present"]),
        helper.make_node("Cast", ["present"], ["flags"], to=F32),
        const("channel_pads", np.array([0, 0, 0, 0, unified_channels() - k, 0], dtype=np.int64)),
        helper.make_node("Pad", ["flags", "channel_pads"], ["encoder_tone" if WIDE else "encoder"]),
        const("eight", np.array([8], dtype=np.int32)),
        helper.make_node("Div", ["mel_length", "eight"], ["encoder_length"]),
    ]
    if WIDE:
        nodes.append(helper.make_node("Add", ["encoder_tone", unified_wide_encoder(nodes, steps)], ["encoder"]))
    graph = helper.make_graph(
        nodes, "unified_encoder",
        [value("mel", F32, [1, UNIFIED_MELS, frames]), value("mel_length", I32, [1])],
        [value("encoder", F32, [1, unified_channels(), steps]), value("encoder_length", I32, [1])])
    save(graph, os.path.join(folder, name + ".mlmodelc", "model.onnx"))


def unified_channels():
    return UNIFIED_DEPTH if WIDE else UNIFIED_CHANNELS


def unified_wide_encoder(nodes, steps):
    """The real encoder's work on one window: each 80 ms step's 8 mel frames stacked into one
    1,024-wide frame, then conformer layers (feed-forward, self-attention of 8 heads over the
    window's steps, depthwise convolution, feed-forward). Returns the name of its tie."""
    width, head = UNIFIED_DEPTH, UNIFIED_DEPTH // UNIFIED_HEADS
    nodes += [
        helper.make_node("Slice", ["mel", "starts", "ends", "axis2"], ["w_mel"]),
        helper.make_node("Transpose", ["w_mel"], ["w_mel_t"], perm=[0, 2, 1]),
        const("w_stack", np.array([steps, 8 * UNIFIED_MELS], dtype=np.int64)),
        helper.make_node("Reshape", ["w_mel_t", "w_stack"], ["w_stacked"]),
    ]
    dense("w_x0", "w_stacked", 8 * UNIFIED_MELS, width, nodes, RNG)
    x = "w_x0"
    for layer in range(EOU_WIDE_LAYERS):
        p = "w_l%d" % layer
        dense(p + "_f1u", x, width, UNIFIED_FEED_FORWARD, nodes, RNG, relu=True)
        dense(p + "_f1d", p + "_f1u", UNIFIED_FEED_FORWARD, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [x, p + "_f1d"], [p + "_x1"]))
        dense(p + "_q", p + "_x1", width, width, nodes, RNG)
        dense(p + "_k", p + "_x1", width, width, nodes, RNG)
        dense(p + "_v", p + "_x1", width, width, nodes, RNG)
        nodes += [
            const(p + "_split", np.array([-1, UNIFIED_HEADS, head], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_q", p + "_split"], [p + "_q3"]),
            helper.make_node("Transpose", [p + "_q3"], [p + "_qh"], perm=[1, 0, 2]),
            helper.make_node("Reshape", [p + "_k", p + "_split"], [p + "_k3"]),
            helper.make_node("Transpose", [p + "_k3"], [p + "_kh"], perm=[1, 2, 0]),
            helper.make_node("Reshape", [p + "_v", p + "_split"], [p + "_v3"]),
            helper.make_node("Transpose", [p + "_v3"], [p + "_vh"], perm=[1, 0, 2]),
            helper.make_node("MatMul", [p + "_qh", p + "_kh"], [p + "_s"]),
            const(p + "_scale", np.array(1.0 / np.sqrt(head), dtype=np.float32)),
            helper.make_node("Mul", [p + "_s", p + "_scale"], [p + "_ss"]),
            helper.make_node("Softmax", [p + "_ss"], [p + "_p"], axis=-1),
            helper.make_node("MatMul", [p + "_p", p + "_vh"], [p + "_a"]),
            helper.make_node("Transpose", [p + "_a"], [p + "_at3"], perm=[1, 0, 2]),
            const(p + "_join", np.array([steps, width], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_at3", p + "_join"], [p + "_att"]),
        ]
        dense(p + "_o", p + "_att", width, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x1", p + "_o"], [p + "_x2"]))
        nodes += [
            helper.make_node("Transpose", [p + "_x2"], [p + "_x2t"], perm=[1, 0]),
            const(p + "_steps_shape", np.array([1, width, steps], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_x2t", p + "_steps_shape"], [p + "_steps"]),
            random_weights(p + "_depthwise", [width, 1, UNIFIED_KERNEL], RNG),
            helper.make_node("Conv", [p + "_steps", p + "_depthwise"], [p + "_dw"], group=width,
                             pads=[UNIFIED_KERNEL // 2, UNIFIED_KERNEL // 2]),
            const(p + "_dw_shape", np.array([width, steps], dtype=np.int64)),
            helper.make_node("Reshape", [p + "_dw", p + "_dw_shape"], [p + "_dw2"]),
            helper.make_node("Transpose", [p + "_dw2"], [p + "_dwt"], perm=[1, 0]),
        ]
        dense(p + "_pw", p + "_dwt", width, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x2", p + "_pw"], [p + "_x3"]))
        dense(p + "_f2u", p + "_x3", width, UNIFIED_FEED_FORWARD, nodes, RNG, relu=True)
        dense(p + "_f2d", p + "_f2u", UNIFIED_FEED_FORWARD, width, nodes, RNG)
        nodes.append(helper.make_node("Add", [p + "_x3", p + "_f2d"], [p + "_x4"]))
        x = p + "_x4"
    negligible("w_tie", x, nodes)
    return "w_tie"


def unified_wide_prediction(token="targets", tone="decoder_tone", result="decoder", rows=UNIFIED_OUTPUTS):
    """The token's embedding (one of `rows`) through the two 640-wide LSTM layers from the state
    handed in ("h_in", "c_in" -> "h_out", "c_out"); tied into `result` = `tone` + the tie."""
    nodes = [
        random_weights("wd_embedding", [rows, 640], RNG),
        const("wd_flat", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", [token, "wd_flat"], ["wd_id"]),
        helper.make_node("Gather", ["wd_embedding", "wd_id"], ["wd_embedded"], axis=0),
        const("wd_seq", np.array([1, 1, 640], dtype=np.int64)),
        helper.make_node("Reshape", ["wd_embedded", "wd_seq"], ["wd_x0"]),
        const("wd_axis0", np.array([0], dtype=np.int64)),
    ]
    for layer in range(2):
        p = "wd_l%d" % layer
        nodes += [
            const(p + "_from", np.array([layer], dtype=np.int64)),
            const(p + "_to", np.array([layer + 1], dtype=np.int64)),
            helper.make_node("Slice", ["h_in", p + "_from", p + "_to", "wd_axis0"], [p + "_h"]),
            helper.make_node("Slice", ["c_in", p + "_from", p + "_to", "wd_axis0"], [p + "_c"]),
            random_weights(p + "_W", [1, 4 * 640, 640], RNG),
            random_weights(p + "_R", [1, 4 * 640, 640], RNG),
            helper.make_node("LSTM", ["wd_x%d" % layer, p + "_W", p + "_R", "", "", p + "_h", p + "_c"],
                             [p + "_y", p + "_yh", p + "_yc"], hidden_size=640),
            helper.make_node("Reshape", [p + "_y", "wd_seq"], ["wd_x%d" % (layer + 1)]),
        ]
    nodes += [
        helper.make_node("Concat", ["wd_l0_yh", "wd_l1_yh"], ["h_out"], axis=0),
        helper.make_node("Concat", ["wd_l0_yc", "wd_l1_yc"], ["c_out"], axis=0),
    ]
    negligible("wd_tie", "wd_x2", nodes)
    nodes.append(helper.make_node("Add", [tone, "wd_tie"], [result]))
    return nodes


def unified_wide_joint(encoder="encoder_step", decoder="decoder_step", tone="logits_tone", result="logits"):
    """Both steps (`encoder` 1,024 wide, `decoder` 640) projected to 640, added, and projected onto
    the 1,025 outputs; tied into `result` = `tone` + the tie."""
    nodes = [
        const("wj_enc_shape", np.array([1, UNIFIED_DEPTH], dtype=np.int64)),
        helper.make_node("Reshape", [encoder, "wj_enc_shape"], ["wj_enc"]),
        const("wj_dec_shape", np.array([1, 640], dtype=np.int64)),
        helper.make_node("Reshape", [decoder, "wj_dec_shape"], ["wj_dec"]),
    ]
    dense("wj_enc_proj", "wj_enc", UNIFIED_DEPTH, 640, nodes, RNG)
    dense("wj_dec_proj", "wj_dec", 640, 640, nodes, RNG)
    nodes += [
        helper.make_node("Add", ["wj_enc_proj", "wj_dec_proj"], ["wj_sum"]),
        helper.make_node("Relu", ["wj_sum"], ["wj_hidden"]),
    ]
    dense("wj_out", "wj_hidden", 640, UNIFIED_OUTPUTS, nodes, RNG)
    negligible("wj_tie", "wj_out", nodes)
    nodes.append(helper.make_node("Add", [tone, "wj_tie"], [result]))
    return nodes


def unified_ids():
    return np.array([t[1] for t in UNIFIED_TONES] + [UNIFIED_BLANK], dtype=np.int32)


def unified_decoder(folder):
    k = len(UNIFIED_TONES)
    nodes = [
        const("ids", unified_ids()[:k]),
        helper.make_node("Equal", ["targets", "ids"], ["hits"]),
        helper.make_node("Cast", ["hits"], ["onehot"], to=F32),
        const("pads", np.array([0, 0, 0, 640 - k], dtype=np.int64)),
        helper.make_node("Pad", ["onehot", "pads"], ["wide"]),
        const("shape", np.array([1, 640, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["wide", "shape"], ["decoder_tone" if WIDE else "decoder"]),
    ] + (unified_wide_prediction() if WIDE else [
        helper.make_node("Identity", ["h_in"], ["h_out"]),
        helper.make_node("Identity", ["c_in"], ["c_out"]),
    ])
    state = [2, 1, 640]
    graph = helper.make_graph(
        nodes, "unified_decoder",
        [value("targets", I32, [1, 1]), value("target_length", I32, [1]), value("h_in", F32, state),
         value("c_in", F32, state)],
        [value("decoder", F32, [1, 640, 1]), value("h_out", F32, state), value("c_out", F32, state)])
    save(graph, os.path.join(folder, "parakeet_unified_decoder.mlmodelc", "model.onnx"))


def unified_joint(folder):
    k = len(UNIFIED_TONES)
    nodes = [
        const("starts", np.array([0], dtype=np.int64)),
        const("ends", np.array([k], dtype=np.int64)),
        const("axis1", np.array([1], dtype=np.int64)),
        const("flat", np.array([k], dtype=np.int64)),
        helper.make_node("Slice", ["encoder_step", "starts", "ends", "axis1"], ["present3"]),
        helper.make_node("Reshape", ["present3", "flat"], ["present"]),
        helper.make_node("Slice", ["decoder_step", "starts", "ends", "axis1"], ["last3"]),
        helper.make_node("Reshape", ["last3", "flat"], ["last"]),
        const("two", np.array(2.0, dtype=np.float32)),
        helper.make_node("Mul", ["last", "two"], ["penalty"]),
        helper.make_node("Sub", ["present", "penalty"], ["tone_logits"]),
        const("blank_logit", np.array([0.5], dtype=np.float32)),
        helper.make_node("Concat", ["tone_logits", "blank_logit"], ["logits_tone" if WIDE else "logits"], axis=0),
    ] + (unified_wide_joint() if WIDE else []) + [
        helper.make_node("ArgMax", ["logits"], ["choice"], axis=0, keepdims=1),
        const("ids", unified_ids()),
        const("probs", np.array([t[3] for t in UNIFIED_TONES] + [0.97], dtype=np.float32)),
        const("one_shape", np.array([1, 1, 1], dtype=np.int64)),
        helper.make_node("Gather", ["ids", "choice"], ["token"]),
        helper.make_node("Reshape", ["token", "one_shape"], ["token_id"]),
        helper.make_node("Gather", ["probs", "choice"], ["prob"]),
        helper.make_node("Reshape", ["prob", "one_shape"], ["token_prob"]),
    ]
    graph = helper.make_graph(
        nodes, "unified_joint",
        [value("encoder_step", F32, [1, unified_channels(), 1]), value("decoder_step", F32, [1, 640, 1])],
        [value("token_id", I32, [1, 1, 1]), value("token_prob", F32, [1, 1, 1])])
    save(graph, os.path.join(folder, "parakeet_unified_joint_decision_single_step.mlmodelc", "model.onnx"))


def unified_vocabulary(folder):
    """1,024 pieces: "<unk>" at 0, word starts and continuations built from syllables, the
    sentence marks, and the tone pieces."""
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo"]
    pieces = ["<unk>"]
    i = 0
    while len(pieces) < UNIFIED_BLANK:
        word = syllables[i % 8] + syllables[(i // 8) % 8] + syllables[(i // 64) % 8]
        pieces.append(("\u2581" + word) if i % 3 != 2 else word)
        i += 1
    for index, piece in {1000: "?", 1001: "!", 1002: ",", 1003: "'"}.items():
        pieces[index] = piece
    for _frequency, token, piece, _prob in UNIFIED_TONES:
        pieces[token] = piece
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as out:
        json.dump({str(i): p for i, p in enumerate(pieces)}, out, ensure_ascii=False, separators=(",", ":"))
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump({"model": "parakeet-unified-tone", "blank_id": UNIFIED_BLANK, "mel_features": UNIFIED_MELS,
                   "frame_samples": 1280}, out)


def unified_set(root):
    folder = os.path.join(root, "parakeet-unified-en-0.6b")
    os.makedirs(folder, exist_ok=True)
    for name, window in UNIFIED_ENCODERS.items():
        if WIDE and name != UNIFIED_WIDE_ENCODER:
            continue
        unified_encoder(folder, name, window)
    unified_decoder(folder)
    unified_joint(folder)
    unified_vocabulary(folder)


def main():
    global WIDE
    arguments = sys.argv[1:]
    if arguments and arguments[0] == "--wide":
        WIDE = True
        arguments = arguments[1:]
    root = arguments[0] if arguments else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "onnx", "streaming-tone")
    eou_models(root)
    unified_set(root)


if __name__ == "__main__":
    main()
