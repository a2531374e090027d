#!/usr/bin/python3
"""Generates small Whisper model sets that hear tones as words, and their tokenizer.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_whisper_tone_models.py [--wide] [root]
The root defaults to tests/fixtures/onnx/whisper-tone. Two model folders are written in the
compiled-model layout (<Name>.mlmodelc/model.onnx), each with a "tokenizer.json":
- openai_whisper-tiny: the tone set.
- openai_whisper-tiny-flat: the same feature extractor and encoder with a decoder whose logits
  are all equal, so that every decoding attempt is unsure (temperature fallback, thresholds).

The models keep the package's contracts (feature names, shapes, element types) and the sizes of
the multilingual tiny model (vocabulary 51865, encoder width 384), and map audio to a known
token stream:
- MelSpectrogram: audio [480000] -> melspectrogram_features [1, 80, 1, 3000]; band k < 5 is the
  log10 power of tone k in a 400-sample frame every 160 samples, the other bands are 0.
- AudioEncoder: melspectrogram_features -> encoder_output_embeds [1, 384, 1, 1500]. It finds the
  runs of frames (two mel frames each, 20 ms) in which a tone sounds and writes the window's
  script: channel 0 holds, step by step, <|start|> word <|end|> for every run, then
  <|endoftext|>; channels 1 and 2 hold the frames each script token covers (a word its run, a
  timestamp its own frame).
- TextDecoder: the logits of position p put 30 on script token p - 2 (so the token predicted
  while the task token is fed is the first run's start, which replaces <|0.00|> in the prompt),
  and 10 on <|de|> at position 0, the language the model favours. The cache updates carry the
  input token and position; the alignment weights cover the script token's frames.
With --wide only openai_whisper-tiny is written, its models carrying beside the tones layers of
random weights at the tiny size's real widths, whose result adds nothing noticeable, so that a
call costs what a real one does; the benchmarks time against them. The feature extractor runs a
201-bin STFT as a convolution and an 80-band projection; the encoder two convolutions and four
transformer layers (6 heads, 384 wide, 1,536 in the feed-forward part) over the 1,500 frames; the
decoder, whose key/value caches are then [1, 1536, 1, 224] (four layers of 384), four layers of
self-attention over the caches, attention to the encoder output and feed-forward, and the
projection onto the 51,865 tokens through the embedding table.
The tokenizer is a byte-level BPE of the real size (50,257 text tokens, the special, language
and 1,501 timestamp tokens at their usual ids) whose merges are generated, with the tone words
" hello", " world", " again", " one" and " two" as single tokens.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, dense, negligible, random_weights, save

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32
I64 = TensorProto.INT64

WINDOW = 480000
MEL_FRAMES = 3000
FRAMES = 1500
N_MELS = 80
WIDTH = 384
VOCAB = 51865
KV_DIM = 64
LAYERS = 4
HEADS = 6
FEED_FORWARD = 1536
WIDE = False
RNG = np.random.default_rng(5)
KV_LEN = 224
EOT = 50257
SOT = 50258
TIME_BEGIN = 50364
GERMAN = 50261
TONES = [(400.0, " hello"), (800.0, " world"), (1200.0, " again"), (1600.0, " one"), (2000.0, " two")]
K = len(TONES)
THRESHOLD = 1.0  # log10 power

LANGUAGES = ["en", "zh", "de", "es", "ru", "ko", "fr", "ja", "pt", "tr", "pl", "ca", "nl", "ar", "sv", "it", "id",
             "hi", "fi", "vi", "he", "uk", "el", "ms", "cs", "ro", "da", "hu", "ta", "no", "th", "ur", "hr", "bg",
             "lt", "la", "mi", "ml", "cy", "sk", "te", "fa", "lv", "bn", "sr", "az", "sl", "kn", "et", "mk", "br",
             "eu", "is", "hy", "ne", "mn", "bs", "kk", "sq", "sw", "gl", "mr", "pa", "si", "km", "sn", "yo", "so",
             "af", "oc", "ka", "be", "tg", "sd", "gu", "am", "yi", "lo", "uz", "fo", "ht", "ps", "tk", "nn", "mt",
             "sa", "lb", "my", "bo", "tl", "mg", "as", "tt", "haw", "ln", "ha", "ba", "jw", "su"]


def node(op, inputs, outputs, **attrs):
    return helper.make_node(op, inputs, outputs, **attrs)


def wide_mel(nodes):
    """The real front end's work on "x" [1, 1, 480000]: a 201-bin STFT (400-sample windows every 160
    samples), power, 80 mel bands and their logarithm. Returns the name of its tie."""
    nodes += [
        random_weights("w_stft", [402, 1, 400], RNG),
        node("Conv", ["x", "w_stft"], ["w_spec"], strides=[160], pads=[200, 200]),
        node("Mul", ["w_spec", "w_spec"], ["w_power"]),
        random_weights("w_bands", [N_MELS, 402], RNG),
        node("MatMul", ["w_bands", "w_power"], ["w_mel"]),
        node("Abs", ["w_mel"], ["w_mel_abs"]),
        const("w_floor", np.array(1e-10, dtype=np.float32)),
        node("Add", ["w_mel_abs", "w_floor"], ["w_mel_f"]),
        node("Log", ["w_mel_f"], ["w_log"]),
    ]
    negligible("w_tie", "w_log", nodes)
    return "w_tie"


def attention(prefix, query, keys, values, nodes):
    """Multi-head attention of `query` [n, WIDTH] over `keys` and `values` [m, WIDTH]:
    "<prefix>_out" [n, WIDTH]."""
    head = WIDTH // HEADS
    nodes += [
        const(prefix + "_split", np.array([-1, HEADS, head], dtype=np.int64)),
        node("Reshape", [query, prefix + "_split"], [prefix + "_q3"]),
        node("Transpose", [prefix + "_q3"], [prefix + "_qh"], perm=[1, 0, 2]),
        node("Reshape", [keys, prefix + "_split"], [prefix + "_k3"]),
        node("Transpose", [prefix + "_k3"], [prefix + "_kh"], perm=[1, 2, 0]),
        node("Reshape", [values, prefix + "_split"], [prefix + "_v3"]),
        node("Transpose", [prefix + "_v3"], [prefix + "_vh"], perm=[1, 0, 2]),
        node("MatMul", [prefix + "_qh", prefix + "_kh"], [prefix + "_s"]),
        const(prefix + "_scale", np.array(1.0 / np.sqrt(head), dtype=np.float32)),
        node("Mul", [prefix + "_s", prefix + "_scale"], [prefix + "_ss"]),
        node("Softmax", [prefix + "_ss"], [prefix + "_p"], axis=-1),
        node("MatMul", [prefix + "_p", prefix + "_vh"], [prefix + "_a"]),
        node("Transpose", [prefix + "_a"], [prefix + "_at"], perm=[1, 0, 2]),
        const(prefix + "_join", np.array([-1, WIDTH], dtype=np.int64)),
        node("Reshape", [prefix + "_at", prefix + "_join"], [prefix + "_out"]),
    ]


def residual(name, a, b, nodes):
    nodes.append(node("Add", [a, b], [name]))


def wide_encoder(nodes):
    """The real encoder's work on "melspectrogram_features": two convolutions (the second halving
    the frames) and LAYERS transformer layers over 1,500 frames. Returns the name of its tie."""
    nodes += [
        const("w_mel_shape", np.array([1, N_MELS, MEL_FRAMES], dtype=np.int64)),
        node("Reshape", ["melspectrogram_features", "w_mel_shape"], ["w_mel3"]),
        random_weights("w_conv1", [WIDTH, N_MELS, 3], RNG),
        node("Conv", ["w_mel3", "w_conv1"], ["w_c1m"], pads=[1, 1]),
        node("Relu", ["w_c1m"], ["w_c1"]),
        random_weights("w_conv2", [WIDTH, WIDTH, 3], RNG),
        node("Conv", ["w_c1", "w_conv2"], ["w_c2m"], pads=[1, 1], strides=[2]),
        node("Relu", ["w_c2m"], ["w_c2"]),
        const("w_frames_shape", np.array([WIDTH, FRAMES], dtype=np.int64)),
        node("Reshape", ["w_c2", "w_frames_shape"], ["w_c2f"]),
        node("Transpose", ["w_c2f"], ["w_x0"], perm=[1, 0]),
    ]
    x = "w_x0"
    for layer in range(LAYERS):
        p = "w_e%d" % layer
        for part in "qkv":
            dense("%s_%s" % (p, part), x, WIDTH, WIDTH, nodes, RNG)
        attention(p + "_att", p + "_q", p + "_k", p + "_v", nodes)
        dense(p + "_o", p + "_att_out", WIDTH, WIDTH, nodes, RNG)
        residual(p + "_x1", x, p + "_o", nodes)
        dense(p + "_up", p + "_x1", WIDTH, FEED_FORWARD, nodes, RNG, relu=True)
        dense(p + "_down", p + "_up", FEED_FORWARD, WIDTH, nodes, RNG)
        residual(p + "_x2", p + "_x1", p + "_down", nodes)
        x = p + "_x2"
    negligible("w_tie", x, nodes)
    return "w_tie"


def wide_decoder(nodes):
    """The real decoder's work for one token: its embedding, LAYERS layers of self-attention over
    the key/value caches (one layer's keys and values WIDTH channels of them), attention to the
    encoder output and feed-forward, then the logits of every token through the embedding table.
    Returns the name of its tie."""
    nodes += [
        random_weights("w_embedding", [VOCAB, WIDTH], RNG),
        node("Gather", ["w_embedding", "input_ids"], ["w_h0"], axis=0),
        const("w_cache_shape", np.array([LAYERS, WIDTH, KV_LEN], dtype=np.int64)),
        node("Reshape", ["key_f", "w_cache_shape"], ["w_keys"]),
        node("Reshape", ["value_f", "w_cache_shape"], ["w_values"]),
        node("Transpose", ["enc"], ["w_enc_t"], perm=[1, 0]),
    ]
    h = "w_h0"
    updates = []
    for layer in range(LAYERS):
        p = "w_d%d" % layer
        nodes += [
            const(p + "_layer", np.array(layer, dtype=np.int64)),
            node("Gather", ["w_keys", p + "_layer"], [p + "_kl"], axis=0),
            node("Gather", ["w_values", p + "_layer"], [p + "_vl"], axis=0),
            node("Transpose", [p + "_kl"], [p + "_kt"], perm=[1, 0]),
            node("Transpose", [p + "_vl"], [p + "_vt"], perm=[1, 0]),
        ]
        for part in "qkv":
            dense("%s_%s" % (p, part), h, WIDTH, WIDTH, nodes, RNG)
        updates += [p + "_k", p + "_v"]
        attention(p + "_self", p + "_q", p + "_kt", p + "_vt", nodes)
        dense(p + "_o", p + "_self_out", WIDTH, WIDTH, nodes, RNG)
        residual(p + "_x1", h, p + "_o", nodes)
        dense(p + "_cq", p + "_x1", WIDTH, WIDTH, nodes, RNG)
        attention(p + "_cross", p + "_cq", "w_enc_t", "w_enc_t", nodes)
        dense(p + "_co", p + "_cross_out", WIDTH, WIDTH, nodes, RNG)
        residual(p + "_x2", p + "_x1", p + "_co", nodes)
        dense(p + "_up", p + "_x2", WIDTH, FEED_FORWARD, nodes, RNG, relu=True)
        dense(p + "_down", p + "_up", FEED_FORWARD, WIDTH, nodes, RNG)
        residual(p + "_x3", p + "_x2", p + "_down", nodes)
        h = p + "_x3"
    nodes.append(node("Gemm", [h, "w_embedding"], ["w_logits"], transB=1))
    nodes.append(node("Concat", updates, ["w_updates"], axis=1))
    negligible("w_tie_logits", "w_logits", nodes)
    negligible("w_tie_updates", "w_updates", nodes)
    nodes.append(node("Add", ["w_tie_logits", "w_tie_updates"], ["w_tie"]))
    return "w_tie"


# ---- tokenizer ----

def bytes_to_unicode():
    bs = list(range(ord("!"), ord("~") + 1)) + list(range(ord("\xa1"), ord("\xac") + 1)) + \
        list(range(ord("\xae"), ord("\xff") + 1))
    cs = bs[:]
    n = 0
    for b in range(256):
        if b not in bs:
            bs.append(b)
            cs.append(256 + n)
            n += 1
    return dict(zip(bs, [chr(c) for c in cs]))


def make_tokenizer():
    table = bytes_to_unicode()
    vocab = {}
    for b in sorted(table):
        vocab[table[b]] = len(vocab)
    merges = []

    def enc(text):
        return "".join(table[b] for b in text.encode("utf-8"))

    def add(left, right):
        token = left + right
        if token in vocab or left not in vocab or right not in vocab or len(vocab) >= EOT:
            return
        vocab[token] = len(vocab)
        merges.append(left + " " + right)

    def add_word(word):
        symbols = list(enc(word))
        current = symbols[0]
        for s in symbols[1:]:
            add(current, s)
            current = current + s

    for _, word in TONES:
        add_word(word)
    for word in [" the", " and", " of", " to", " in", " is", " that", " it", " for", " you", " was", " with",
                 " on", " as", " have", " be", " at", " this", " from", " by", " café", " naïve", " über"]:
        add_word(word)
    space = table[ord(" ")]
    letters = "abcdefghijklmnopqrstuvwxyz"
    for a in letters:
        add(space, a)
    for a in letters:
        for b in letters:
            add(a, b)
    for a in letters:
        for b in letters:
            add(space + a, b)
    for a in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        add(space, a)
    for a in "0123456789":
        for b in "0123456789":
            add(a, b)
    for a in letters:
        for b in letters:
            for c in letters:
                add(a + b, c)
    for a in letters:
        for b in letters:
            for c in letters:
                add(space + a + b, c)
    for a in letters:
        for b in letters:
            for c in letters:
                for d in letters:
                    if len(vocab) >= EOT:
                        break
                    add(space + a + b + c, d)
    assert len(vocab) == EOT, len(vocab)

    specials = ["<|endoftext|>", "<|startoftranscript|>"] + ["<|%s|>" % c for c in LANGUAGES] + \
        ["<|translate|>", "<|transcribe|>", "<|startoflm|>", "<|startofprev|>", "<|nospeech|>", "<|notimestamps|>"] + \
        ["<|%.2f|>" % (i * 0.02) for i in range(1501)]
    added = []
    for i, content in enumerate(specials):
        added.append({"id": EOT + i, "content": content, "single_word": False, "lstrip": False, "rstrip": False,
                      "normalized": False, "special": True})
    assert EOT + len(specials) == VOCAB, EOT + len(specials)
    return {
        "version": "1.0",
        "truncation": None,
        "padding": None,
        "added_tokens": added,
        "normalizer": None,
        "pre_tokenizer": {"type": "ByteLevel", "add_prefix_space": False, "trim_offsets": True, "use_regex": True},
        "post_processor": None,
        "decoder": {"type": "ByteLevel", "add_prefix_space": True, "trim_offsets": True, "use_regex": True},
        "model": {"type": "BPE", "dropout": None, "unk_token": None, "continuing_subword_prefix": "",
                  "end_of_word_suffix": "", "fuse_unk": False, "vocab": vocab, "merges": merges},
    }


# ---- models ----

def mel_model(path):
    t = np.arange(400) / 16000.0
    kernels = np.zeros((2 * K, 1, 400), dtype=np.float32)
    for k, (freq, _) in enumerate(TONES):
        kernels[k, 0] = np.cos(2 * np.pi * freq * t)
        kernels[K + k, 0] = np.sin(2 * np.pi * freq * t)
    nodes = [
        const("shape_in", np.array([1, 1, WINDOW], dtype=np.int64)),
        node("Reshape", ["audio", "shape_in"], ["x"]),
        const("kernels", kernels),
        node("Conv", ["x", "kernels"], ["conv"], strides=[160], pads=[120, 120]),
        node("Mul", ["conv", "conv"], ["sq"]),
        const("shape_split", np.array([1, 2, K, MEL_FRAMES], dtype=np.int64)),
        node("Reshape", ["sq", "shape_split"], ["sq2"]),
        const("axis1", np.array([1], dtype=np.int64)),
        node("ReduceSum", ["sq2", "axis1"], ["power"], keepdims=0),
        const("floor", np.array(1e-10, dtype=np.float32)),
        node("Add", ["power", "floor"], ["power_f"]),
        node("Log", ["power_f"], ["ln"]),
        const("ln10", np.array(1.0 / np.log(10.0), dtype=np.float32)),
        node("Mul", ["ln", "ln10"], ["log10"]),
        const("pads", np.array([0, 0, 0, 0, N_MELS - K, 0], dtype=np.int64)),
        node("Pad", ["log10", "pads"], ["bands_tone" if WIDE else "bands"]),
    ]
    if WIDE:
        nodes.append(node("Add", ["bands_tone", wide_mel(nodes)], ["bands"]))
    nodes += [
        const("shape_out", np.array([1, N_MELS, 1, MEL_FRAMES], dtype=np.int64)),
        node("Reshape", ["bands", "shape_out"], ["melspectrogram_features"]),
    ]
    graph = helper.make_graph(nodes, "MelSpectrogram", [helper.make_tensor_value_info("audio", F32, [WINDOW])],
                              [helper.make_tensor_value_info("melspectrogram_features", F32, [1, N_MELS, 1, MEL_FRAMES])])
    save(graph, path)


def build_encoder(path, token_ids):
    nodes = [
        const("shape_mel", np.array([N_MELS, MEL_FRAMES], dtype=np.int64)),
        node("Reshape", ["melspectrogram_features", "shape_mel"], ["mel"]),
        const("s0", np.array([0], dtype=np.int64)),
        const("sK", np.array([K], dtype=np.int64)),
        const("ax0", np.array([0], dtype=np.int64)),
        node("Slice", ["mel", "s0", "sK", "ax0"], ["tones"]),
        const("shape_pairs", np.array([K, FRAMES, 2], dtype=np.int64)),
        node("Reshape", ["tones", "shape_pairs"], ["pairs"]),
        const("ax2", np.array([2], dtype=np.int64)),
        node("ReduceMax", ["pairs"], ["level"], axes=[2], keepdims=0),
        const("threshold", np.array(THRESHOLD, dtype=np.float32)),
        node("Greater", ["level", "threshold"], ["present_b"]),
        node("Cast", ["present_b"], ["present"], to=F32),
        node("ReduceMax", ["present"], ["any"], axes=[0], keepdims=0),
        const("zero1", np.array([0.0], dtype=np.float32)),
        const("one", np.array(1.0, dtype=np.float32)),
        const("s1499", np.array([FRAMES - 1], dtype=np.int64)),
        node("Slice", ["any", "s0", "s1499", "ax0"], ["any_head"]),
        node("Concat", ["zero1", "any_head"], ["prev"], axis=0),
        node("Sub", ["one", "prev"], ["not_prev"]),
        node("Mul", ["any", "not_prev"], ["onset"]),
        node("Concat", ["any", "zero1"], ["any_ext"], axis=0),
        node("Concat", ["zero1", "any"], ["prev_ext"], axis=0),
        node("Sub", ["one", "any_ext"], ["not_any_ext"]),
        node("Mul", ["prev_ext", "not_any_ext"], ["offset"]),
        node("NonZero", ["onset"], ["starts2"]),
        node("Squeeze", ["starts2", "ax0"], ["starts"]),
        node("NonZero", ["offset"], ["ends2"]),
        node("Squeeze", ["ends2", "ax0"], ["ends"]),
        node("Gather", ["present", "starts"], ["present_at_start"], axis=1),
        node("ArgMax", ["present_at_start"], ["tone"], axis=0, keepdims=0),
        const("token_table", np.array(token_ids, dtype=np.int64)),
        node("Gather", ["token_table", "tone"], ["words"], axis=0),
        const("time_begin", np.array(TIME_BEGIN, dtype=np.int64)),
        node("Add", ["starts", "time_begin"], ["start_ts"]),
        node("Add", ["ends", "time_begin"], ["end_ts"]),
        const("ax1", np.array([1], dtype=np.int64)),
        node("Unsqueeze", ["start_ts", "ax1"], ["start_col"]),
        node("Unsqueeze", ["words", "ax1"], ["word_col"]),
        node("Unsqueeze", ["end_ts", "ax1"], ["end_col"]),
        node("Concat", ["start_col", "word_col", "end_col"], ["script_rows"], axis=1),
        node("Unsqueeze", ["starts", "ax1"], ["start_frame_col"]),
        node("Unsqueeze", ["ends", "ax1"], ["end_frame_col"]),
        node("Concat", ["start_frame_col", "start_frame_col", "end_frame_col"], ["frame_rows"], axis=1),
        const("one_i", np.array(1, dtype=np.int64)),
        node("Add", ["start_frame_col", "one_i"], ["start_next_col"]),
        node("Add", ["end_frame_col", "one_i"], ["end_next_col"]),
        node("Concat", ["start_next_col", "end_frame_col", "end_next_col"], ["span_rows"], axis=1),
        const("flat", np.array([-1], dtype=np.int64)),
        node("Reshape", ["script_rows", "flat"], ["script_run"]),
        node("Reshape", ["frame_rows", "flat"], ["frames_run"]),
        node("Reshape", ["span_rows", "flat"], ["spans_run"]),
        const("eots", np.full([FRAMES], EOT, dtype=np.int64)),
        const("zeros_i", np.zeros([FRAMES], dtype=np.int64)),
        node("Concat", ["script_run", "eots"], ["script_long"], axis=0),
        node("Concat", ["frames_run", "zeros_i"], ["frames_long"], axis=0),
        node("Concat", ["spans_run", "zeros_i"], ["spans_long"], axis=0),
        const("sF", np.array([FRAMES], dtype=np.int64)),
        node("Slice", ["script_long", "s0", "sF", "ax0"], ["script_i"]),
        node("Slice", ["frames_long", "s0", "sF", "ax0"], ["frames_i"]),
        node("Slice", ["spans_long", "s0", "sF", "ax0"], ["spans_i"]),
        node("Cast", ["spans_i"], ["spans_f"], to=F32),
        node("Unsqueeze", ["spans_f", "ax0"], ["spans_row"]),
        node("Cast", ["script_i"], ["script_f"], to=F32),
        node("Cast", ["frames_i"], ["frames_f"], to=F32),
        node("Unsqueeze", ["script_f", "ax0"], ["script_row"]),
        node("Unsqueeze", ["frames_f", "ax0"], ["frames_row"]),
        node("Concat", ["script_row", "frames_row", "spans_row"], ["channels"], axis=0),
        const("pads", np.array([0, 0, WIDTH - 3, 0], dtype=np.int64)),
        node("Pad", ["channels", "pads"], ["embeds_tone" if WIDE else "embeds"]),
    ]
    if WIDE:
        nodes.append(node("Add", ["embeds_tone", wide_encoder(nodes)], ["embeds"]))
    nodes += [
        const("shape_out", np.array([1, WIDTH, 1, FRAMES], dtype=np.int64)),
        node("Reshape", ["embeds", "shape_out"], ["encoder_output_embeds"]),
    ]
    graph = helper.make_graph(nodes, "AudioEncoder",
                              [helper.make_tensor_value_info("melspectrogram_features", F32, [1, N_MELS, 1, MEL_FRAMES])],
                              [helper.make_tensor_value_info("encoder_output_embeds", F32, [1, WIDTH, 1, FRAMES])])
    save(graph, path)


def decoder_model(path, flat):
    inputs = [
        helper.make_tensor_value_info("input_ids", I32, [1]),
        helper.make_tensor_value_info("cache_length", I32, [1]),
        helper.make_tensor_value_info("key_cache", F16, [1, KV_DIM, 1, KV_LEN]),
        helper.make_tensor_value_info("value_cache", F16, [1, KV_DIM, 1, KV_LEN]),
        helper.make_tensor_value_info("kv_cache_update_mask", I32, [1, KV_LEN]),
        helper.make_tensor_value_info("encoder_output_embeds", F32, [1, WIDTH, 1, FRAMES]),
        helper.make_tensor_value_info("decoder_key_padding_mask", F16, [1, KV_LEN]),
    ]
    outputs = [
        helper.make_tensor_value_info("logits", F32, [1, 1, VOCAB]),
        helper.make_tensor_value_info("key_cache_updates", F16, [1, KV_DIM, 1, 1]),
        helper.make_tensor_value_info("value_cache_updates", F16, [1, KV_DIM, 1, 1]),
        helper.make_tensor_value_info("alignment_heads_weights", F32, [1, FRAMES]),
    ]
    nodes = [
        # Every input takes part (multiplied by 0), so the graph reads what the decoder feeds it.
        node("Cast", ["key_cache"], ["key_f"], to=F32),
        node("Cast", ["value_cache"], ["value_f"], to=F32),
        node("Cast", ["decoder_key_padding_mask"], ["pad_f"], to=F32),
        node("Cast", ["kv_cache_update_mask"], ["mask_f"], to=F32),
        node("ReduceSum", ["key_f"], ["key_sum"], keepdims=0),
        node("ReduceSum", ["value_f"], ["value_sum"], keepdims=0),
        node("ReduceSum", ["pad_f"], ["pad_sum"], keepdims=0),
        node("ReduceSum", ["mask_f"], ["mask_sum"], keepdims=0),
        node("Add", ["key_sum", "value_sum"], ["s1"]),
        node("Add", ["s1", "pad_sum"], ["s2"]),
        node("Add", ["s2", "mask_sum"], ["s3"]),
        const("zero", np.array(0.0, dtype=np.float32)),
        node("Mul", ["s3", "zero"], ["nothing"]),
        node("Cast", ["cache_length"], ["pos_f"], to=F32),
        const("two", np.array([2.0], dtype=np.float32)),
        node("Sub", ["pos_f", "two"], ["idx_raw"]),
        const("lo", np.array([0.0], dtype=np.float32)),
        const("hi", np.array([FRAMES - 1.0], dtype=np.float32)),
        node("Max", ["idx_raw", "lo"], ["idx_lo"]),
        node("Min", ["idx_lo", "hi"], ["idx_f"]),
        node("Cast", ["idx_f"], ["idx"], to=I64),
        const("shape_enc", np.array([WIDTH, FRAMES], dtype=np.int64)),
        node("Reshape", ["encoder_output_embeds", "shape_enc"], ["enc"]),
        const("row0", np.array(0, dtype=np.int64)),
        const("row1", np.array(1, dtype=np.int64)),
        node("Gather", ["enc", "row0"], ["script"], axis=0),
        node("Gather", ["enc", "row1"], ["frames"], axis=0),
        node("Gather", ["script", "idx"], ["token_f"], axis=0),
        node("Gather", ["frames", "idx"], ["frame_f"], axis=0),
        const("row2", np.array(2, dtype=np.int64)),
        node("Gather", ["enc", "row2"], ["spans"], axis=0),
        node("Gather", ["spans", "idx"], ["span_f"], axis=0),
        node("Cast", ["span_f"], ["span_end"], to=I64),
        node("Cast", ["token_f"], ["token"], to=I64),
        node("Cast", ["frame_f"], ["frame"], to=I64),
        const("v0", np.array(0, dtype=np.int64)),
        const("vN", np.array(VOCAB, dtype=np.int64)),
        const("v1", np.array(1, dtype=np.int64)),
        node("Range", ["v0", "vN", "v1"], ["ids"]),
        const("fN", np.array(FRAMES, dtype=np.int64)),
        node("Range", ["v0", "fN", "v1"], ["frame_ids"]),
        node("Less", ["frame_ids", "frame"], ["before_b"]),
        node("Not", ["before_b"], ["from_b"]),
        node("Less", ["frame_ids", "span_end"], ["until_b"]),
        node("And", ["from_b", "until_b"], ["frame_hot_b"]),
        node("Cast", ["frame_hot_b"], ["frame_hot"], to=F32),
        const("shape_align", np.array([1, FRAMES], dtype=np.int64)),
        node("Reshape", ["frame_hot", "shape_align"], ["alignment_heads_weights"]),
        node("Cast", ["input_ids"], ["input_h"], to=F16),
        node("Cast", ["cache_length"], ["pos_h"], to=F16),
        const("kv_shape", np.array([1, KV_DIM, 1, 1], dtype=np.int64)),
        node("Expand", ["input_h", "kv_shape"], ["key_cache_updates"]),
        node("Expand", ["pos_h", "kv_shape"], ["value_cache_updates"]),
        const("shape_logits", np.array([1, 1, VOCAB], dtype=np.int64)),
    ]
    if flat:
        nodes += [
            node("Cast", ["ids"], ["ids_f"], to=F32),
            node("Mul", ["ids_f", "zero"], ["flat_logits"]),
            node("Add", ["flat_logits", "nothing"], ["logits_v"]),
        ]
    else:
        nodes += [
            node("Equal", ["ids", "token"], ["hot_b"]),
            node("Cast", ["hot_b"], ["hot"], to=F32),
            const("thirty", np.array(30.0, dtype=np.float32)),
            node("Mul", ["hot", "thirty"], ["script_logits"]),
            # At position 0 the model favours German among the language tokens.
            const("german", np.array(GERMAN, dtype=np.int64)),
            node("Equal", ["ids", "german"], ["german_b"]),
            node("Cast", ["german_b"], ["german_f"], to=F32),
            const("zero1", np.array([0.0], dtype=np.float32)),
            node("Equal", ["pos_f", "zero1"], ["at_start_b"]),
            node("Cast", ["at_start_b"], ["at_start"], to=F32),
            const("ten", np.array(10.0, dtype=np.float32)),
            node("Mul", ["german_f", "ten"], ["german_ten"]),
            node("Mul", ["german_ten", "at_start"], ["german_bump"]),
            node("Add", ["script_logits", "german_bump"], ["bumped"]),
            node("Add", ["bumped", "nothing"], ["logits_tone" if WIDE else "logits_v"]),
        ]
        if WIDE:
            nodes.append(node("Add", ["logits_tone", wide_decoder(nodes)], ["logits_v"]))
    nodes.append(node("Reshape", ["logits_v", "shape_logits"], ["logits"]))
    graph = helper.make_graph(nodes, "TextDecoder", inputs, outputs)
    save(graph, path)


def main():
    global WIDE, KV_DIM
    arguments = sys.argv[1:]
    if arguments and arguments[0] == "--wide":
        WIDE = True
        KV_DIM = LAYERS * WIDTH
        arguments = arguments[1:]
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures",
                                                               "onnx", "whisper-tone")
    tokenizer = make_tokenizer()
    table = bytes_to_unicode()
    token_ids = [tokenizer["model"]["vocab"]["".join(table[b] for b in word.encode())] for _, word in TONES]
    sets = (("openai_whisper-tiny", False),) if WIDE else (("openai_whisper-tiny", False), ("openai_whisper-tiny-flat", True))
    for name, flat in sets:
        folder = os.path.join(root, name)
        mel_model(os.path.join(folder, "MelSpectrogram.mlmodelc", "model.onnx"))
        build_encoder(os.path.join(folder, "AudioEncoder.mlmodelc", "model.onnx"), token_ids)
        decoder_model(os.path.join(folder, "TextDecoder.mlmodelc", "model.onnx"), flat)
        with open(os.path.join(folder, "tokenizer.json"), "w", encoding="utf-8") as out:
            json.dump(tokenizer, out, ensure_ascii=False, separators=(",", ":"))
    print("wrote", os.path.abspath(root))


if __name__ == "__main__":
    main()
