#!/usr/bin/python3
"""Generates a multilingual Chatterbox repository of tone models, laid out as the hub repository.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_chatterbox_tone_models.py [--wide] <root>
The root receives "chatterbox-multilingual/" with the files of
"Tarnvale/chatterbox-multilingual-coreml" (<Name>.mlmodelc/model.onnx) over a reduced geometry
(GEOMETRY below; the real names, types and layouts):
- the prefill: "logits" [2, V] a one-hot of 10 at the first token of plan P (entry 1, without
  the text, also 30 at token 25, which no plan holds), where P is the
  first value of "inputs_embeds" (the voice's first conditioning value); "kv_k" (float16) holds
  "input_len" in every element and "kv_v" (float16) holds P; "align_attn" [3, 2, C] is ones;
- the decode model, stateful over "kv_k_<layer>" and "kv_v_<layer>" (float16, read as in_*,
  written back unchanged as out_*): k = cur_len - kv_k + 1 is the step, P = kv_v the plan, and
  "logits" [2, V] a one-hot of 10 at PLANS[P][k] (and the prefill's 30 in entry 1), and 20 at
  token 1 as well unless both entries
  of "inputs_embeds" are one row of the speech embedding plus row k of the speech positions (the
  Nano model: one row of its speech embedding), so that a wrong input changes the speech;
  "align_attn" [3, C] is (j + 1) / 1000 for keys j <= k + COND_ROWS and 0 past it, so the
  alignment walks one text token per step and never lingers long enough to end the speech;
- the flow: "mel" [1, 80, M] holds, in every bin, the token of frame t // 2, plus 1000 times the
  sum of the tokens from "token_len" on (the padding, which must be zero);
- the vocoder: "audio" [1, 480 M] = 0.5 sin(2 pi 10 mel[0, 0, t // 480] t / 24000 + phase_vec[1])
  + 0.001 noise[0, 0, t]: a tone whose pitch is ten times the token, in the request's phase.
Beside them the side files: the tables (speech embedding in float16), the default voice (plan 0)
and a small tokenizer (letters, a few merges, "[en]", "[fr]" and "[SPACE]" as added tokens).
"chatterbox-nano/" holds the Nano repository over the same geometry with batch 1 and no
alignment output (the Nano flow and vocoder of both capacities, the extended ones with twice the
buckets), its two tables, and a byte-level tokenizer (the GPT-2 byte alphabet as ids 0 ... 255,
three merges, "[STOP]" as the added token 299).
plans.json records the plans and the geometry for the tests.

--wide writes both repositories at the real widths for the benchmarks (WIDE and NANO_WIDE below:
hidden sizes, heads, head width, context, vocabularies, buckets) with two decoder layers of random
weights (attention over the whole cache, a feed-forward of four times the width, the logits
head), so that a decode call costs what one real layer pair does. The speech tokens no longer
follow the plans: the decode logits hold 30 at 4 or 6 by the parity of the step (no token twice
in a row), the Nano ones the stop token from step NANO_WIDE_STOP on; the multilingual alignment
stays on the first text token, so that its speech never ends. The Nano text table keeps the rows
of the small tokenizer (a lookup table, it costs no time).
"""
import json
import os
import struct
import sys

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32
GEOMETRY = {
    "hiddenSize": 4, "textVocabSize": 256, "outputVocabSize": 40, "speechVocabSize": 32,
    "prefillLength": 24, "maxContext": 64, "layerCount": 2, "kvHeads": 2, "headDim": 4,
    "maxNewTokens": 30, "flowTokenBucket": 20, "melFrameBucket": 40,
}
H = GEOMETRY["hiddenSize"]
V = GEOMETRY["outputVocabSize"]
C = GEOMETRY["maxContext"]
P = GEOMETRY["prefillLength"]
B = GEOMETRY["flowTokenBucket"]
M = GEOMETRY["melFrameBucket"]
LAYERS = GEOMETRY["layerCount"]
CACHE = [2, GEOMETRY["kvHeads"], C, GEOMETRY["headDim"]]
START = GEOMETRY["speechVocabSize"]
STOP = START + 1
COND_ROWS = 2
PROMPT = [1, 2, 3]
NANO_TEXT_VOCAB = 300  # the byte alphabet, three merges and "[STOP]"
PLAN_LENGTH = 48  # more steps than the context leaves after a full prefill
# A token no plan holds, lifted in the unconditioned entry: guidance, (c - u) w + c, keeps it below
# the planned token at every weight, while a guide that adds u instead of c speaks it at the
# default weight.
UNCONDITIONED_TOKEN = 25
UNCONDITIONED_LIFT = 30.0
WIDE = {
    "hiddenSize": 1024, "textVocabSize": 2454, "outputVocabSize": 8194, "speechVocabSize": 6561,
    "prefillLength": 256, "maxContext": 1024, "layerCount": 2, "kvHeads": 16, "headDim": 64,
    "maxNewTokens": 1000, "flowTokenBucket": 500, "melFrameBucket": 1000,
}
NANO_WIDE = {
    "hiddenSize": 768, "textVocabSize": NANO_TEXT_VOCAB, "outputVocabSize": 6563, "speechVocabSize": 6561,
    "prefillLength": 512, "maxContext": 1536, "layerCount": 2, "kvHeads": 12, "headDim": 64,
    "maxNewTokens": 1000, "flowTokenBucket": 500, "melFrameBucket": 1000,
}
NANO_WIDE_STOP = 400
WIDE_COND_ROWS = 34


def use_geometry(geometry, cond_rows):
    """Makes `geometry` the one every writer below follows."""
    global GEOMETRY, H, V, C, P, B, M, LAYERS, CACHE, START, STOP, COND_ROWS
    GEOMETRY = geometry
    H, V, C, P = geometry["hiddenSize"], geometry["outputVocabSize"], geometry["maxContext"], geometry["prefillLength"]
    B, M, LAYERS = geometry["flowTokenBucket"], geometry["melFrameBucket"], geometry["layerCount"]
    CACHE = [2, geometry["kvHeads"], C, geometry["headDim"]]
    START, STOP, COND_ROWS = geometry["speechVocabSize"], geometry["speechVocabSize"] + 1, cond_rows


def padded(tokens, filler):
    return tokens + [filler] * (PLAN_LENGTH - len(tokens))


PLANS = [
    padded([3, 5, 7, 9, 11, 13, 15, 17, STOP], STOP),          # 0: eight tokens, then the end
    [4 if i % 2 == 0 else 6 for i in range(PLAN_LENGTH)],      # 1: never ends
    padded(list(range(1, 18)) + [STOP], STOP),                 # 2: 17 tokens: prompt + speech = 20
    padded(list(range(1, 19)) + [STOP], STOP),                 # 3: 18 tokens, one past the bucket
    padded([STOP], STOP),                                      # 4: ends at once
    padded([3, START, 35, 5, STOP], STOP),                     # 5: start and extra tokens between
    [3] * PLAN_LENGTH,                                         # 6: one token over and over
    padded(list(range(1, 15)) + [STOP], STOP),                 # 7: 14 tokens: the Nano budget
    padded(list(range(1, 16)) + [STOP], STOP),                 # 8: 15 tokens, one past it
    [3] + [34 + i % 2 for i in range(PLAN_LENGTH - 1)],        # 9: one speech token, then never ends
]


def first_value(source, out, nodes, tag):
    """out [1] float32: the first element of `source`."""
    nodes += [
        const(tag + "_flat", np.array([-1], dtype=np.int64)),
        helper.make_node("Reshape", [source, tag + "_flat"], [tag + "_all"]),
        const(tag + "_zero", np.array([0], dtype=np.int64)),
        helper.make_node("Gather", [tag + "_all", tag + "_zero"], [tag + "_raw"]),
        helper.make_node("Cast", [tag + "_raw"], [out], to=F32),
    ]


def planned_logits(plan, step, nodes, batch=2, out="logits"):
    """`out` [batch, V]: a one-hot of 10 at PLANS[plan][step] (both [1] float32); with batch 2 the
    entry without the text holds UNCONDITIONED_LIFT at UNCONDITIONED_TOKEN as well."""
    nodes += [
        const("step_lo", np.array(0.0, dtype=np.float32)),
        const("step_hi", np.array(PLAN_LENGTH - 1, dtype=np.float32)),
        const("plans", np.array(PLANS, dtype=np.int64)),
        helper.make_node("Cast", [plan], ["plan_i"], to=TensorProto.INT64),
        helper.make_node("Clip", [step, "step_lo", "step_hi"], ["step_c"]),
        helper.make_node("Cast", ["step_c"], ["step_i"], to=TensorProto.INT64),
        helper.make_node("Gather", ["plans", "plan_i"], ["plan_row"]),          # [1, L]
        helper.make_node("Gather", ["plan_row", "step_i"], ["token2"], axis=1),  # [1, 1]
        const("token_shape", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", ["token2", "token_shape"], ["token"]),
        const("depth", np.array(V, dtype=np.int64)),
        const("onehot_values", np.array([0.0, 10.0], dtype=np.float32)),
        helper.make_node("OneHot", ["token", "depth", "onehot_values"], ["onehot"]),  # [1, V]
        const("logit_shape", np.array([batch, V], dtype=np.int64)),
    ]
    if batch == 1:
        nodes.append(helper.make_node("Expand", ["onehot", "logit_shape"], [out]))
        return
    lift = np.zeros([batch, V], dtype=np.float32)
    lift[1, UNCONDITIONED_TOKEN] = UNCONDITIONED_LIFT
    nodes += [
        helper.make_node("Expand", ["onehot", "logit_shape"], ["entries"]),
        const("unconditioned_lift", lift),
        helper.make_node("Add", ["entries", "unconditioned_lift"], [out]),
    ]


def first_text_row():
    """An alignment row over C keys that rests on the first text token."""
    row = np.zeros([C], dtype=np.float32)
    row[COND_ROWS] = 1.0
    return row


def prefill(path, batch=2, wide=False):
    """The multilingual prefill (batch 2, with "align_attn") or the Nano one (batch 1); a wide one
    aligns with the first text token."""
    nodes = []
    first_value("inputs_embeds", "plan", nodes, "sel")
    nodes.append(const("zero_step", np.array([0.0], dtype=np.float32)))
    planned_logits("plan", "zero_step", nodes, batch)
    cache = [LAYERS, batch] + CACHE[1:]
    nodes += [
        helper.make_node("Cast", ["input_len"], ["length_f"], to=F32),
        const("cache_shape", np.array(cache, dtype=np.int64)),
        helper.make_node("Expand", ["length_f", "cache_shape"], ["kv_k32"]),
        helper.make_node("Cast", ["kv_k32"], ["kv_k"], to=F16),
        helper.make_node("Expand", ["plan", "cache_shape"], ["kv_v32"]),
        helper.make_node("Cast", ["kv_v32"], ["kv_v"], to=F16),
    ]
    outputs = [value("logits", F32, [batch, V]), value("kv_k", F16, cache), value("kv_v", F16, cache)]
    if batch == 2:
        attention = np.broadcast_to(first_text_row(), [3, 2, C]).copy() if wide else np.ones([3, 2, C], dtype=np.float32)
        nodes.append(const("align_attn", attention))
        outputs.insert(1, value("align_attn", F32, [3, 2, C]))
    graph = helper.make_graph(
        nodes, "chatterbox_prefill", [value("inputs_embeds", F32, [batch, P, H]), value("input_len", I32, [1])], outputs)
    save(graph, path)


def checked_step_input(step, nodes, batch, nano):
    """Appends "unlike" [1] float32: 0 when every entry of "inputs_embeds" is one and the same row
    of the speech embedding (plus, in the multilingual model, row `step` of the speech positions),
    else 1. The decode logits then ask for token 1 instead of the plan's, so a wrong row, position
    or entry changes the speech."""
    values = table_values(nano)
    speech = values["speech_emb"].astype(np.float32)
    nodes += [
        const("row_shape", np.array([batch, 1, H], dtype=np.int64)),
        helper.make_node("Reshape", ["inputs_embeds", "row_shape"], ["given"]),  # [batch, 1, H]
    ]
    given = "given"
    if not nano:
        nodes += [
            const("speech_pos", values["speech_pos_emb"]),
            helper.make_node("Cast", [step], ["pos_i"], to=TensorProto.INT64),
            helper.make_node("Gather", ["speech_pos", "pos_i"], ["pos_row"]),  # [1, H]
            helper.make_node("Sub", ["given", "pos_row"], ["given_emb"]),
        ]
        given = "given_emb"
    nodes += [
        const("speech_rows", speech.reshape(1, V, H)),
        helper.make_node("Sub", [given, "speech_rows"], ["row_diff"]),  # [batch, V, H]
        helper.make_node("Abs", ["row_diff"], ["row_abs"]),
        const("axis_h", np.array([2], dtype=np.int64)),
        helper.make_node("ReduceSum", ["row_abs", "axis_h"], ["row_dist"], keepdims=0),  # [batch, V]
        helper.make_node("ReduceMin", ["row_dist"], ["nearest"], axes=[1], keepdims=0),  # [batch]
        helper.make_node("ReduceMax", ["nearest"], ["farthest"], axes=[0], keepdims=1),  # [1]
        const("entry0", np.array([0], dtype=np.int64)),
        helper.make_node("Gather", ["given", "entry0"], ["first_entry"]),
        helper.make_node("Sub", ["given", "first_entry"], ["entry_diff"]),
        helper.make_node("Abs", ["entry_diff"], ["entry_abs"]),
        helper.make_node("ReduceSum", ["entry_abs"], ["entry_dist"], keepdims=1),
        const("entry_shape", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", ["entry_dist", "entry_shape"], ["entry_dist1"]),
        helper.make_node("Add", ["farthest", "entry_dist1"], ["input_dist"]),
        const("input_tolerance", np.array([1e-4], dtype=np.float32)),
        helper.make_node("Greater", ["input_dist", "input_tolerance"], ["unlike_b"]),
        helper.make_node("Cast", ["unlike_b"], ["unlike"], to=F32),
    ]


def decode(path, batch=2):
    """The multilingual decode model (batch 2, with "align_attn") or the Nano one (batch 1)."""
    cache = [batch] + CACHE[1:]
    nodes = []
    first_value("in_kv_k_0", "length", nodes, "len")
    first_value("in_kv_v_0", "plan", nodes, "sel")
    nodes += [
        helper.make_node("Cast", ["cur_len"], ["cur_f"], to=F32),
        helper.make_node("Sub", ["cur_f", "length"], ["back"]),
        const("one", np.array([1.0], dtype=np.float32)),
        helper.make_node("Add", ["back", "one"], ["step"]),
    ]
    planned_logits("plan", "step", nodes, batch, "planned_logits")
    checked_step_input("step", nodes, batch, nano=batch == 1)
    token1 = np.zeros([1, V], dtype=np.float32)
    token1[0, 1] = 20.0
    nodes += [
        const("token1", token1),
        helper.make_node("Mul", ["token1", "unlike"], ["wrong_input"]),
        helper.make_node("Add", ["planned_logits", "wrong_input"], ["logits"]),
    ]
    inputs = [value("inputs_embeds", F32, [batch, 1, H]), value("cur_len", I32, [1])]
    outputs = [value("logits", F32, [batch, V])]
    if batch == 2:
        alignment(nodes)
        outputs.append(value("align_attn", F32, [3, C]))
    for layer in range(LAYERS):
        for side in ("k", "v"):
            name = "kv_%s_%d" % (side, layer)
            nodes.append(helper.make_node("Identity", ["in_" + name], ["out_" + name]))
            inputs.append(value("in_" + name, F16, cache))
            outputs.append(value("out_" + name, F16, cache))
    save(helper.make_graph(nodes, "chatterbox_decode", inputs, outputs), path)


def wide_decode(path, batch=2, stop_step=None):
    """A decode model of the real widths with LAYERS layers of random weights (see --wide); with
    `stop_step` its logits ask for the stop token from that step on."""
    rng = np.random.default_rng(11)
    heads, width = GEOMETRY["kvHeads"], GEOMETRY["headDim"]
    cache = [batch, heads, C, width]
    initializers = []

    def weight(name, rows, cols):
        initializers.append(numpy_helper.from_array(
            (rng.standard_normal([rows, cols], dtype=np.float32) * 0.02).astype(np.float32), name=name))
        return name

    nodes = [
        const("flat_row", np.array([batch, H], dtype=np.int64)),
        helper.make_node("Reshape", ["inputs_embeds", "flat_row"], ["x0"]),
        const("q_shape", np.array([batch, heads, width, 1], dtype=np.int64)),
        const("score_shape", np.array([batch, heads, 1, C], dtype=np.int64)),
        const("scale", np.array(1.0 / np.sqrt(width), dtype=np.float32)),
    ]
    inputs = [value("inputs_embeds", F32, [batch, 1, H]), value("cur_len", I32, [1])]
    outputs = [value("logits", F32, [batch, V])]
    x = "x0"
    for layer in range(LAYERS):
        t = "l%d_" % layer
        k, v = "in_kv_k_%d" % layer, "in_kv_v_%d" % layer
        nodes += [
            helper.make_node("MatMul", [x, weight(t + "wq", H, H)], [t + "q"]),
            helper.make_node("Reshape", [t + "q", "q_shape"], [t + "qh"]),
            helper.make_node("Cast", [k], [t + "k32"], to=F32),
            helper.make_node("MatMul", [t + "k32", t + "qh"], [t + "dots"]),  # [batch, heads, C, 1]
            helper.make_node("Mul", [t + "dots", "scale"], [t + "scaled"]),
            helper.make_node("Softmax", [t + "scaled"], [t + "weights"], axis=2),
            helper.make_node("Reshape", [t + "weights", "score_shape"], [t + "row"]),
            helper.make_node("Cast", [v], [t + "v32"], to=F32),
            helper.make_node("MatMul", [t + "row", t + "v32"], [t + "ctx"]),  # [batch, heads, 1, width]
            helper.make_node("Reshape", [t + "ctx", "flat_row"], [t + "ctx2"]),
            helper.make_node("MatMul", [t + "ctx2", weight(t + "wo", H, H)], [t + "attn"]),
            helper.make_node("Add", [x, t + "attn"], [t + "h"]),
            helper.make_node("MatMul", [t + "h", weight(t + "w1", H, 4 * H)], [t + "up"]),
            helper.make_node("Relu", [t + "up"], [t + "act"]),
            helper.make_node("MatMul", [t + "act", weight(t + "w2", 4 * H, H)], [t + "down"]),
            helper.make_node("Add", [t + "h", t + "down"], [t + "out"]),
        ]
        x = t + "out"
        for side in ("k", "v"):
            name = "kv_%s_%d" % (side, layer)
            nodes.append(helper.make_node("Identity", ["in_" + name], ["out_" + name]))
            inputs.append(value("in_" + name, F16, cache))
            outputs.append(value("out_" + name, F16, cache))
    # The step, as in the tone model, picks the token: 4 or 6 by parity, or the stop token.
    first_value("in_kv_k_0", "length", nodes, "len")
    nodes += [
        helper.make_node("MatMul", [x, weight("head", H, V)], ["head_out"]),
        const("faint", np.array(0.001, dtype=np.float32)),
        helper.make_node("Mul", ["head_out", "faint"], ["noise_logits"]),
        helper.make_node("Cast", ["cur_len"], ["cur_f"], to=F32),
        helper.make_node("Sub", ["cur_f", "length"], ["back"]),
        const("one", np.array([1.0], dtype=np.float32)),
        helper.make_node("Add", ["back", "one"], ["step"]),
        const("two", np.array([2.0], dtype=np.float32)),
        helper.make_node("Div", ["step", "two"], ["half"]),
        helper.make_node("Floor", ["half"], ["half_floor"]),
        helper.make_node("Mul", ["half_floor", "two"], ["even"]),
        helper.make_node("Sub", ["step", "even"], ["parity"]),
        helper.make_node("Mul", ["parity", "two"], ["offset"]),
        const("four", np.array([4.0], dtype=np.float32)),
        helper.make_node("Add", ["offset", "four"], ["alternating"]),
    ]
    token = "alternating"
    if stop_step is not None:
        nodes += [
            const("stop_step", np.array([float(stop_step)], dtype=np.float32)),
            helper.make_node("GreaterOrEqual", ["step", "stop_step"], ["ended"]),
            const("stop_token", np.array([float(STOP)], dtype=np.float32)),
            helper.make_node("Where", ["ended", "stop_token", "alternating"], ["chosen"]),
        ]
        token = "chosen"
    nodes += [
        const("ids", np.arange(V, dtype=np.float32)),
        helper.make_node("Equal", ["ids", token], ["hit"]),
        helper.make_node("Cast", ["hit"], ["hit_f"], to=F32),
        const("strong", np.array(30.0, dtype=np.float32)),
        helper.make_node("Mul", ["hit_f", "strong"], ["planned"]),
        helper.make_node("Add", ["noise_logits", "planned"], ["logits"]),
    ]
    if batch == 2:
        nodes.append(const("align_attn", np.broadcast_to(first_text_row(), [3, C]).copy()))
        outputs.insert(1, value("align_attn", F32, [3, C]))
    save(helper.make_graph(nodes, "chatterbox_decode", inputs, outputs, initializer=initializers), path)


def alignment(nodes):
    nodes += [
        const("cond_rows", np.array([float(COND_ROWS)], dtype=np.float32)),
        helper.make_node("Add", ["step", "cond_rows"], ["target"]),
        const("keys", np.arange(C, dtype=np.float32)),
        helper.make_node("LessOrEqual", ["keys", "target"], ["within"]),
        helper.make_node("Cast", ["within"], ["within_f"], to=F32),
        helper.make_node("Add", ["keys", "one"], ["ramp_up"]),
        const("milli", np.array([0.001], dtype=np.float32)),
        helper.make_node("Mul", ["ramp_up", "milli"], ["ramp"]),
        helper.make_node("Mul", ["ramp", "within_f"], ["row"]),
        const("attn_shape", np.array([3, C], dtype=np.int64)),
        helper.make_node("Expand", ["row", "attn_shape"], ["align_attn"]),
    ]


def flow(path, B=B, M=M):
    nodes = [
        helper.make_node("Cast", ["tokens"], ["tokens_f"], to=F32),
        const("column", np.array([B, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["tokens_f", "column"], ["tokens_col"]),
        const("pair", np.array([B, 2], dtype=np.int64)),
        helper.make_node("Expand", ["tokens_col", "pair"], ["tokens_pair"]),
        const("frames", np.array([1, 1, M], dtype=np.int64)),
        helper.make_node("Reshape", ["tokens_pair", "frames"], ["per_frame"]),
        const("mel_shape", np.array([1, 80, M], dtype=np.int64)),
        helper.make_node("Expand", ["per_frame", "mel_shape"], ["mel_tokens"]),
        # 1000 times the sum of the tokens from token_len on, in every bin: zero padding adds nothing.
        helper.make_node("Cast", ["token_len"], ["length_f"], to=F32),
        const("positions", np.arange(B, dtype=np.float32)),
        helper.make_node("GreaterOrEqual", ["positions", "length_f"], ["past"]),
        helper.make_node("Cast", ["past"], ["past_f"], to=F32),
        helper.make_node("Mul", ["tokens_f", "past_f"], ["padding"]),
        helper.make_node("ReduceSum", ["padding"], ["padding_sum"], keepdims=0),
        const("loud", np.array(1000.0, dtype=np.float32)),
        helper.make_node("Mul", ["padding_sum", "loud"], ["shift"]),
        helper.make_node("Add", ["mel_tokens", "shift"], ["mel"]),
    ]
    graph = helper.make_graph(
        nodes, "chatterbox_flow",
        [value("tokens", I32, [1, B]), value("token_len", I32, [1]), value("prompt_len", I32, [1]),
         value("prompt_feat", F32, [1, M, 80]), value("embedding", F32, [1, 192]), value("z", F32, [1, 80, M])],
        [value("mel", F32, [1, 80, M])])
    save(graph, path)


def vocoder(path, M=M):
    samples = M * 480
    nodes = [
        const("bins", np.array([80, M], dtype=np.int64)),
        helper.make_node("Reshape", ["mel", "bins"], ["mel2"]),
        const("bin0", np.array(0, dtype=np.int64)),
        helper.make_node("Gather", ["mel2", "bin0"], ["pitch_frames"]),  # [M]
        const("column", np.array([M, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["pitch_frames", "column"], ["pitch_col"]),
        const("spread", np.array([M, 480], dtype=np.int64)),
        helper.make_node("Expand", ["pitch_col", "spread"], ["pitch_grid"]),
        const("flat", np.array([samples], dtype=np.int64)),
        helper.make_node("Reshape", ["pitch_grid", "flat"], ["pitch"]),
        const("omega", np.array(2 * np.pi * 10 / 24000, dtype=np.float32)),
        const("times", np.arange(samples, dtype=np.float32)),
        helper.make_node("Mul", ["pitch", "omega"], ["rate"]),
        helper.make_node("Mul", ["rate", "times"], ["angle0"]),
        const("phase_flat", np.array([-1], dtype=np.int64)),
        helper.make_node("Reshape", ["phase_vec", "phase_flat"], ["phases"]),
        const("phase1", np.array([1], dtype=np.int64)),
        helper.make_node("Gather", ["phases", "phase1"], ["phase"]),
        helper.make_node("Add", ["angle0", "phase"], ["angle"]),
        helper.make_node("Sin", ["angle"], ["wave"]),
        const("level", np.array(0.5, dtype=np.float32)),
        helper.make_node("Mul", ["wave", "level"], ["tone"]),
        const("noise_rows", np.array([9, samples], dtype=np.int64)),
        helper.make_node("Reshape", ["noise", "noise_rows"], ["noise2"]),
        helper.make_node("Gather", ["noise2", "bin0"], ["noise0"]),
        const("hiss", np.array(0.001, dtype=np.float32)),
        helper.make_node("Mul", ["noise0", "hiss"], ["quiet"]),
        helper.make_node("Add", ["tone", "quiet"], ["mono"]),
        const("out_shape", np.array([1, samples], dtype=np.int64)),
        helper.make_node("Reshape", ["mono", "out_shape"], ["audio"]),
    ]
    graph = helper.make_graph(
        nodes, "chatterbox_vocoder",
        [value("mel", F32, [1, 80, M]), value("phase_vec", F32, [1, 9, 1]), value("noise", F32, [1, 9, samples])],
        [value("audio", F32, [1, samples])])
    save(graph, path)


def safetensors(path, tensors):
    """tensors: name -> (dtype, shape, numpy array)."""
    header, data = {}, b""
    for name, (dtype, shape, array) in tensors.items():
        raw = array.tobytes()
        header[name] = {"dtype": dtype, "shape": shape, "data_offsets": [len(data), len(data) + len(raw)]}
        data += raw
    text = json.dumps(header).encode()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(struct.pack("<q", len(text)) + text + data)


def table_values(nano=False):
    """The tables' values: the same on every call, so that the decode model can check its input."""
    rng = np.random.default_rng(5)
    def table(rows):
        return (rng.standard_normal([rows, H]) * 0.1).astype(np.float32)
    text_rows = NANO_TEXT_VOCAB if nano else GEOMETRY["textVocabSize"]
    values = {"text_emb": table(text_rows), "speech_emb": table(V).astype(np.float16)}
    if not nano:
        values["text_pos_emb"] = table(P)
        values["speech_pos_emb"] = table(C)
    return values


def tables(path, nano=False):
    types = {"speech_emb": "F16"}
    safetensors(path, {name: (types.get(name, "F32"), list(array.shape), array)
                       for name, array in table_values(nano).items()})


def voice(path, plan):
    cond = np.zeros([1, COND_ROWS, H], dtype=np.float32)
    cond[0, 0, 0] = plan
    safetensors(path, {
        "t3_cond_emb": ("F32", [1, COND_ROWS, H], cond),
        "prompt_token": ("I32", [len(PROMPT)], np.array(PROMPT, dtype=np.int32)),
        "prompt_feat": ("F32", [1, 2 * len(PROMPT), 80], np.full([1, 2 * len(PROMPT), 80], 0.25, dtype=np.float32)),
        "embedding": ("F32", [1, 192], np.linspace(0, 1, 192, dtype=np.float32).reshape(1, 192)),
    })


def tokenizer(path):
    vocab = {"[UNK]": 1, "[SPACE]": 2, "[en]": 3, "[fr]": 4}
    for i, letter in enumerate("abcdefghijklmnopqrstuvwxyz"):
        vocab[letter] = 10 + i
    for i, mark in enumerate(".,!?'-"):
        vocab[mark] = 40 + i
    merges = ["h i", "t h", "th e", "e r"]
    for i, merge in enumerate(merges):
        vocab[merge.replace(" ", "")] = 50 + i
    document = {
        "model": {"type": "BPE", "vocab": vocab, "merges": merges},
        "added_tokens": [{"id": vocab[t], "content": t} for t in ("[UNK]", "[SPACE]", "[en]", "[fr]")],
    }
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(document, out)


def byte_characters():
    """The GPT-2 byte alphabet: byte -> character."""
    printable = list(range(33, 127)) + list(range(161, 173)) + list(range(174, 256))
    chars, extra = {}, 256
    for byte in range(256):
        if byte in printable:
            chars[byte] = chr(byte)
        else:
            chars[byte] = chr(extra)
            extra += 1
    return chars


def nano_tokenizer(folder):
    chars = byte_characters()
    vocab = {chars[b]: b for b in range(256)}
    merges = ["h i", "\u0120 t", "\u0120t h"]
    for i, merge in enumerate(merges):
        vocab[merge.replace(" ", "")] = 256 + i
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "vocab.json"), "w") as out:
        json.dump(vocab, out)
    with open(os.path.join(folder, "merges.txt"), "w") as out:
        out.write("#version: 0.2\n" + "\n".join(merges) + "\n")
    with open(os.path.join(folder, "added_tokens.json"), "w") as out:
        json.dump({"[STOP]": NANO_TEXT_VOCAB - 1}, out)


def nano(root, wide=False):
    repo = os.path.join(root, "chatterbox-nano")
    prefill(os.path.join(repo, "T3Nano-Prefill-T512-M1536-fp16.mlmodelc", "model.onnx"), batch=1)
    decode_file = os.path.join(repo, "T3Nano-Decode-M1536-fp16-stateful.mlmodelc", "model.onnx")
    if wide:
        wide_decode(decode_file, batch=1, stop_step=NANO_WIDE_STOP)
    else:
        decode(decode_file, batch=1)
    flow(os.path.join(repo, "FlowMean-N500-fp16.mlmodelc", "model.onnx"), B, M)
    vocoder(os.path.join(repo, "HiFT-T1000-fp16.mlmodelc", "model.onnx"), M)
    flow(os.path.join(repo, "FlowMean-N1000-fp16.mlmodelc", "model.onnx"), 2 * B, 2 * M)
    vocoder(os.path.join(repo, "HiFT-T2000-fp16.mlmodelc", "model.onnx"), 2 * M)
    tables(os.path.join(repo, "tables", "tables.safetensors"), nano=True)
    voice(os.path.join(repo, "tables", "voice-default.safetensors"), 1 if wide else 0)
    nano_tokenizer(os.path.join(repo, "tokenizer"))


def wide(root):
    use_geometry(NANO_WIDE, WIDE_COND_ROWS)
    nano(root, wide=True)
    use_geometry(WIDE, WIDE_COND_ROWS)
    repo = os.path.join(root, "chatterbox-multilingual")
    prefill(os.path.join(repo, "T3-Prefill-T256-M1024-fp16.mlmodelc", "model.onnx"), wide=True)
    wide_decode(os.path.join(repo, "T3-Decode-M1024-fp16-stateful.mlmodelc", "model.onnx"))
    flow(os.path.join(repo, "Flow-N500-fp16.mlmodelc", "model.onnx"), B, M)
    vocoder(os.path.join(repo, "HiFT-T1000-fp16.mlmodelc", "model.onnx"), M)
    tables(os.path.join(repo, "tables", "tables.safetensors"))
    voice(os.path.join(repo, "tables", "voice-default.safetensors"), 1)
    tokenizer(os.path.join(repo, "tokenizer", "grapheme_mtl_merged_expanded_v1.json"))


def main():
    if sys.argv[1] == "--wide":
        wide(sys.argv[2])
        return
    root = sys.argv[1]
    nano(root)
    repo = os.path.join(root, "chatterbox-multilingual")
    prefill(os.path.join(repo, "T3-Prefill-T256-M1024-fp16.mlmodelc", "model.onnx"))
    decode(os.path.join(repo, "T3-Decode-M1024-fp16-stateful.mlmodelc", "model.onnx"))
    flow(os.path.join(repo, "Flow-N500-fp16.mlmodelc", "model.onnx"))
    vocoder(os.path.join(repo, "HiFT-T1000-fp16.mlmodelc", "model.onnx"))
    tables(os.path.join(repo, "tables", "tables.safetensors"))
    voice(os.path.join(repo, "tables", "voice-default.safetensors"), 0)
    tokenizer(os.path.join(repo, "tokenizer", "grapheme_mtl_merged_expanded_v1.json"))
    for plan in range(len(PLANS)):
        voice(os.path.join(root, "voices", "plan-%d.safetensors" % plan), plan)
    with open(os.path.join(root, "plans.json"), "w") as out:
        json.dump({"geometry": GEOMETRY, "plans": PLANS, "condRows": COND_ROWS, "prompt": PROMPT}, out)


if __name__ == "__main__":
    main()
