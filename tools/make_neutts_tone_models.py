#!/usr/bin/python3
"""Generates a NeuTTS repository of tone models, laid out as the hub repository.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_neutts_tone_models.py [--wide] <root>
The root receives "neutts-2e/" with the files of "Tarnvale/neutts-2e-coreml"
(<Name>.mlmodelc/model.onnx) over a reduced geometry (GEOMETRY below; the real names, types and
layouts):
- the prefill: P, the plan, is the last prompt id minus the id of "<|speech_0|>" (the speaker
  reference's last code), plus the sum of the ids past the prompt (0 when they are padded with 0); "logits_last" [V] is 40 at the first token of plan P and 20 at the
  fallback token S(5) (what wins while the end of speech is held back); "kv_k" [L, 1, H, C, D]
  holds "input_len" in every element and "kv_v" holds P;
- the decode model, stateful over "kv_k_<layer>" and "kv_v_<layer>" (float16, read as in_*,
  written back unchanged as out_*): k = cur_len - kv_k + 1 is the step, P = kv_v the plan, and
  "logits" [V] is 40 at PLANS[P][k] and 20 at S(5);
- the codec: "audio" [1, 480 n] holds (code + 1) / 128 over the 480 samples of each code.
"neutts-2e-half/" is the same repository with "logits_last", "logits" and "audio" in float16.
Beside the models: "tokenizer.json" (the GPT-2 byte alphabet as ids 0 ... 255, three merges,
the prompt's special tokens and the emotion tags as added tokens, and the speech tokens from
"<|speech_0|>" = SPEECH0 on) and one reference per speaker in "samples/" (emily plan 0, paul 1,
sophie 2, steven 3); "voices/plan-<P>.json" holds a reference for every plan. "neutts-2e-tight/"
is the same repository with a context one longer than the prefill window (TIGHT below), so that a
prompt can fill it. plans.json records the plans, the geometry and the token ids for the tests.

--wide writes the repository at the real widths for the benchmark (WIDE below: prefill window,
context, heads, head width, a vocabulary of the byte alphabet, the specials and 65,536 speech
tokens) with two decoder layers of random weights (attention over the whole cache, a
feed-forward of four times the width, the logits head), so that a decode call costs what one
real layer pair does; its logits ask for S(4) or S(6) by the parity of the step, and for the end
of speech from step WIDE_STOP on.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
I32 = TensorProto.INT32
I64 = TensorProto.INT64
HOP = 480
GEOMETRY = {"prefillLength": 48, "maxContext": 128, "layerCount": 2, "kvHeads": 1, "headDim": 4, "maxCodecCodes": 80}
SPEECH0 = 320
CODES = 64
TIGHT = dict(GEOMETRY, maxContext=GEOMETRY["prefillLength"] + 1)
WIDE = {"prefillLength": 768, "maxContext": 2048, "layerCount": 2, "kvHeads": 4, "headDim": 128, "maxCodecCodes": 2000}
WIDE_SPEECH0 = 512
WIDE_CODES = 65536
WIDE_HIDDEN = 1024
WIDE_STOP = 400
SPECIALS = {
    "<|TEXT_PROMPT_START|>": 300, "<|TEXT_PROMPT_END|>": 301, "<|SPEECH_GENERATION_START|>": 302,
    "<|SPEECH_GENERATION_END|>": 303, "<|ANGRY|>": 304, "<|DISGUSTED|>": 305, "<|FEARFUL|>": 306,
    "<|HAPPY|>": 307, "<|SAD|>": 308, "<|SURPRISED|>": 309,
}
EOS = SPECIALS["<|SPEECH_GENERATION_END|>"]
PLAN_LENGTH = GEOMETRY["maxContext"]


def S(code, speech0=SPEECH0):
    return speech0 + code


def padded(tokens, filler):
    return tokens + [filler] * (PLAN_LENGTH - len(tokens))


PLANS = [
    padded([S(i % CODES) for i in range(60)] + [EOS], EOS),   # 0: 60 codes, then the end
    [EOS] * PLAN_LENGTH,                                        # 1: the end at once, held back 50 times
    padded([S(i % CODES) for i in range(100)] + [EOS], EOS),  # 2: 100 codes, past the codec's 80
    [S(7)] * PLAN_LENGTH,                                       # 3: never ends
    padded([97] * 55 + [EOS], EOS),                             # 4: text tokens only
    padded([S(9), 97, SPECIALS["<|HAPPY|>"], S(3)] + [S(2)] * 50 + [EOS], EOS),  # 5: codes among others
]
SPEAKERS = ["emily", "paul", "sophie", "steven"]


def first_value(source, out, nodes, tag):
    """out [1] float32: the first element of `source`."""
    nodes += [
        const(tag + "_flat", np.array([-1], dtype=np.int64)),
        helper.make_node("Reshape", [source, tag + "_flat"], [tag + "_all"]),
        const(tag + "_zero", np.array([0], dtype=np.int64)),
        helper.make_node("Gather", [tag + "_all", tag + "_zero"], [tag + "_raw"]),
        helper.make_node("Cast", [tag + "_raw"], [out], to=F32),
    ]


def planned_logits(plan, step, nodes, vocab, out, elem):
    """`out` [vocab]: 40 at PLANS[plan][step], plus 20 at the fallback S(5)."""
    fallback = np.zeros([vocab], dtype=np.float32)
    fallback[S(5)] = 20.0
    nodes += [
        const("step_lo", np.array(0.0, dtype=np.float32)),
        const("step_hi", np.array(PLAN_LENGTH - 1, dtype=np.float32)),
        const("plans", np.array(PLANS, dtype=np.int64)),
        helper.make_node("Cast", [plan], ["plan_i"], to=I64),
        helper.make_node("Clip", [step, "step_lo", "step_hi"], ["step_c"]),
        helper.make_node("Cast", ["step_c"], ["step_i"], to=I64),
        helper.make_node("Gather", ["plans", "plan_i"], ["plan_row"]),          # [1, L]
        helper.make_node("Gather", ["plan_row", "step_i"], ["token2"], axis=1),  # [1, 1]
        const("token_shape", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", ["token2", "token_shape"], ["token"]),
        const("depth", np.array(vocab, dtype=np.int64)),
        const("onehot_values", np.array([0.0, 40.0], dtype=np.float32)),
        helper.make_node("OneHot", ["token", "depth", "onehot_values"], ["onehot"]),  # [1, V]
        const("logit_shape", np.array([vocab], dtype=np.int64)),
        helper.make_node("Reshape", ["onehot", "logit_shape"], ["planned"]),
        const("fallback", fallback),
        helper.make_node("Add", ["planned", "fallback"], ["logits32"]),
        helper.make_node("Cast", ["logits32"], [out], to=elem),
    ]


def cache_shape(layers=None):
    g = GEOMETRY
    inner = [1, g["kvHeads"], g["maxContext"], g["headDim"]]
    return inner if layers is None else [layers] + inner


def prefill(path, vocab, speech0, elem=F32, plan_from_prompt=True):
    P = GEOMETRY["prefillLength"]
    cache = cache_shape(GEOMETRY["layerCount"])
    nodes = [
        const("flat", np.array([P], dtype=np.int64)),
        helper.make_node("Reshape", ["input_ids", "flat"], ["ids"]),
        const("one_i", np.array([1], dtype=np.int32)),
        helper.make_node("Sub", ["input_len", "one_i"], ["last_i32"]),
        helper.make_node("Cast", ["last_i32"], ["last"], to=I64),
        helper.make_node("Gather", ["ids", "last"], ["last_id"]),
        helper.make_node("Cast", ["last_id"], ["last_f"], to=F32),
        const("speech0", np.array([float(speech0)], dtype=np.float32)),
    ]
    if plan_from_prompt:
        # The ids past the prompt move the plan by their sum, so that any padding but 0 shows.
        nodes += [
            const("positions", np.arange(P, dtype=np.int32)),
            helper.make_node("GreaterOrEqual", ["positions", "input_len"], ["past"]),
            helper.make_node("Cast", ["past"], ["past_i"], to=I32),
            helper.make_node("Mul", ["ids", "past_i"], ["padding"]),
            helper.make_node("ReduceSum", ["padding"], ["padding_sum"], keepdims=1),
            helper.make_node("Cast", ["padding_sum"], ["padding_f"], to=F32),
            helper.make_node("Sub", ["last_f", "speech0"], ["own_plan"]),
            helper.make_node("Add", ["own_plan", "padding_f"], ["plan"]),
        ]
    else:
        nodes.append(const("plan", np.array([0.0], dtype=np.float32)))
    nodes.append(const("zero_step", np.array([0.0], dtype=np.float32)))
    planned_logits("plan", "zero_step", nodes, vocab, "logits_last", elem)
    nodes += [
        helper.make_node("Cast", ["input_len"], ["length_f"], to=F32),
        const("cache_shape", np.array(cache, dtype=np.int64)),
        helper.make_node("Expand", ["length_f", "cache_shape"], ["kv_k"]),
        helper.make_node("Expand", ["plan", "cache_shape"], ["kv_v"]),
    ]
    graph = helper.make_graph(
        nodes, "neutts_prefill", [value("input_ids", I32, [1, P]), value("input_len", I32, [1])],
        [value("logits_last", elem, [vocab]), value("kv_k", F32, cache), value("kv_v", F32, cache)])
    save(graph, path)


def step_of(nodes):
    """"step" [1] float32: cur_len - kv_k + 1."""
    first_value("in_kv_k_0", "length", nodes, "len")
    nodes += [
        helper.make_node("Cast", ["cur_len"], ["cur_f"], to=F32),
        helper.make_node("Sub", ["cur_f", "length"], ["back"]),
        const("one", np.array([1.0], dtype=np.float32)),
        helper.make_node("Add", ["back", "one"], ["step"]),
    ]


def state_passthrough(nodes, inputs, outputs):
    cache = cache_shape()
    for layer in range(GEOMETRY["layerCount"]):
        for side in ("k", "v"):
            name = "kv_%s_%d" % (side, layer)
            nodes.append(helper.make_node("Identity", ["in_" + name], ["out_" + name]))
            inputs.append(value("in_" + name, F16, cache))
            outputs.append(value("out_" + name, F16, cache))


def decode(path, vocab, elem=F32):
    nodes = []
    step_of(nodes)
    first_value("in_kv_v_0", "plan", nodes, "sel")
    planned_logits("plan", "step", nodes, vocab, "logits", elem)
    inputs = [value("input_ids", I32, [1, 1]), value("cur_len", I32, [1])]
    outputs = [value("logits", elem, [vocab])]
    state_passthrough(nodes, inputs, outputs)
    save(helper.make_graph(nodes, "neutts_decode", inputs, outputs), path)


def wide_decode(path, vocab, speech0):
    """Decode at the real widths with random weights (see --wide)."""
    rng = np.random.default_rng(11)
    g = GEOMETRY
    heads, width, C, H = g["kvHeads"], g["headDim"], g["maxContext"], WIDE_HIDDEN
    initializers = []

    def weight(name, rows, cols):
        initializers.append(numpy_helper.from_array(
            (rng.standard_normal([rows, cols], dtype=np.float32) * 0.02).astype(np.float32), name=name))
        return name

    embedding = weight("embedding", 256, H)  # the token's row, taken from its low byte
    nodes = [
        const("byte", np.array(256, dtype=np.int32)),
        helper.make_node("Mod", ["input_ids", "byte"], ["low"]),
        const("flat_one", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", ["low", "flat_one"], ["low1"]),
        helper.make_node("Gather", [embedding, "low1"], ["x0"]),  # [1, H]
        const("q_shape", np.array([1, heads, width, 1], dtype=np.int64)),
        const("score_shape", np.array([1, heads, 1, C], dtype=np.int64)),
        const("ctx_shape", np.array([1, heads * width], dtype=np.int64)),
        const("scale", np.array(1.0 / np.sqrt(width), dtype=np.float32)),
    ]
    inputs = [value("input_ids", I32, [1, 1]), value("cur_len", I32, [1])]
    outputs = [value("logits", F32, [vocab])]
    x = "x0"
    for layer in range(g["layerCount"]):
        t = "l%d_" % layer
        k, v = "in_kv_k_%d" % layer, "in_kv_v_%d" % layer
        nodes += [
            helper.make_node("MatMul", [x, weight(t + "wq", H, heads * width)], [t + "q"]),
            helper.make_node("Reshape", [t + "q", "q_shape"], [t + "qh"]),
            helper.make_node("Cast", [k], [t + "k32"], to=F32),
            helper.make_node("MatMul", [t + "k32", t + "qh"], [t + "dots"]),  # [1, heads, C, 1]
            helper.make_node("Mul", [t + "dots", "scale"], [t + "scaled"]),
            helper.make_node("Softmax", [t + "scaled"], [t + "weights"], axis=2),
            helper.make_node("Reshape", [t + "weights", "score_shape"], [t + "row"]),
            helper.make_node("Cast", [v], [t + "v32"], to=F32),
            helper.make_node("MatMul", [t + "row", t + "v32"], [t + "ctx"]),  # [1, heads, 1, width]
            helper.make_node("Reshape", [t + "ctx", "ctx_shape"], [t + "ctx2"]),
            helper.make_node("MatMul", [t + "ctx2", weight(t + "wo", heads * width, H)], [t + "attn"]),
            helper.make_node("Add", [x, t + "attn"], [t + "h"]),
            helper.make_node("MatMul", [t + "h", weight(t + "w1", H, 4 * H)], [t + "up"]),
            helper.make_node("Relu", [t + "up"], [t + "act"]),
            helper.make_node("MatMul", [t + "act", weight(t + "w2", 4 * H, H)], [t + "down"]),
            helper.make_node("Add", [t + "h", t + "down"], [t + "out"]),
        ]
        x = t + "out"
    state_passthrough(nodes, inputs, outputs)
    step_of(nodes)
    nodes += [
        helper.make_node("MatMul", [x, weight("head", H, vocab)], ["head_out"]),  # [1, V]
        const("logit_shape", np.array([vocab], dtype=np.int64)),
        helper.make_node("Reshape", ["head_out", "logit_shape"], ["head_flat"]),
        const("faint", np.array(0.001, dtype=np.float32)),
        helper.make_node("Mul", ["head_flat", "faint"], ["noise_logits"]),
        const("two", np.array([2.0], dtype=np.float32)),
        helper.make_node("Div", ["step", "two"], ["half"]),
        helper.make_node("Floor", ["half"], ["half_floor"]),
        helper.make_node("Mul", ["half_floor", "two"], ["even"]),
        helper.make_node("Sub", ["step", "even"], ["parity"]),
        helper.make_node("Mul", ["parity", "two"], ["offset"]),
        const("four", np.array([float(S(4, speech0))], dtype=np.float32)),
        helper.make_node("Add", ["offset", "four"], ["alternating"]),
        const("stop_step", np.array([float(WIDE_STOP)], dtype=np.float32)),
        helper.make_node("GreaterOrEqual", ["step", "stop_step"], ["ended"]),
        const("stop_token", np.array([float(EOS)], dtype=np.float32)),
        helper.make_node("Where", ["ended", "stop_token", "alternating"], ["chosen"]),
        const("ids", np.arange(vocab, dtype=np.float32)),
        helper.make_node("Equal", ["ids", "chosen"], ["hit"]),
        helper.make_node("Cast", ["hit"], ["hit_f"], to=F32),
        const("strong", np.array(30.0, dtype=np.float32)),
        helper.make_node("Mul", ["hit_f", "strong"], ["planned"]),
        helper.make_node("Add", ["noise_logits", "planned"], ["logits"]),
    ]
    save(helper.make_graph(nodes, "neutts_decode", inputs, outputs, initializer=initializers), path)


def codec(path, elem=F32):
    nodes = [
        helper.make_node("Cast", ["codes"], ["codes_f"], to=F32),
        const("one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", ["codes_f", "one"], ["shifted"]),
        const("step", np.array(1.0 / 128, dtype=np.float32)),
        helper.make_node("Mul", ["shifted", "step"], ["levels"]),  # [1, n]
        helper.make_node("Unsqueeze", ["levels", "last_axis"], ["column"]),  # [1, n, 1]
        const("spread", np.array([1, 1, HOP], dtype=np.int64)),
        helper.make_node("Expand", ["column", "spread"], ["grid"]),  # [1, n, HOP]
        const("flat", np.array([1, -1], dtype=np.int64)),
        helper.make_node("Reshape", ["grid", "flat"], ["audio32"]),
        helper.make_node("Cast", ["audio32"], ["audio"], to=elem),
    ]
    nodes.insert(0, const("last_axis", np.array([2], dtype=np.int64)))
    graph = helper.make_graph(nodes, "neutts_codec", [value("codes", I32, [1, "n"])],
                              [value("audio", elem, [1, "samples"])])
    save(graph, path)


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


def tokenizer(path, speech0, codes):
    chars = byte_characters()
    vocab = {chars[b]: b for b in range(256)}
    merges = ["h i", "\u0120 t", "\u0120t h"]
    for i, merge in enumerate(merges):
        vocab[merge.replace(" ", "")] = 256 + i
    added = [{"id": i, "content": t, "special": True} for t, i in SPECIALS.items()]
    added += [{"id": speech0 + c, "content": "<|speech_%d|>" % c, "special": True} for c in range(codes)]
    document = {
        "model": {"type": "BPE", "vocab": vocab, "merges": merges},
        "added_tokens": added,
        "pre_tokenizer": {"type": "ByteLevel", "add_prefix_space": False},
    }
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(document, out)


def reference(path, plan):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump({"codes": [11, 12, plan], "text": "ok"}, out)


def repository(repo, elem=F32):
    vocab = SPEECH0 + CODES
    prefill(os.path.join(repo, "LM-Prefill-T768-M2048-fp16.mlmodelc", "model.onnx"), vocab, SPEECH0, elem)
    decode(os.path.join(repo, "LM-Decode-M2048-fp16-stateful.mlmodelc", "model.onnx"), vocab, elem)
    codec(os.path.join(repo, "NeuCodec-Decoder-fp16.mlmodelc", "model.onnx"), elem)
    tokenizer(os.path.join(repo, "tokenizer.json"), SPEECH0, CODES)
    for plan, speaker in enumerate(SPEAKERS):
        reference(os.path.join(repo, "samples", speaker + ".json"), plan)


def wide(root):
    global GEOMETRY
    GEOMETRY = WIDE
    repo = os.path.join(root, "neutts-2e")
    vocab = WIDE_SPEECH0 + WIDE_CODES
    prefill(os.path.join(repo, "LM-Prefill-T768-M2048-fp16.mlmodelc", "model.onnx"), vocab, WIDE_SPEECH0,
            plan_from_prompt=False)
    wide_decode(os.path.join(repo, "LM-Decode-M2048-fp16-stateful.mlmodelc", "model.onnx"), vocab, WIDE_SPEECH0)
    codec(os.path.join(repo, "NeuCodec-Decoder-fp16.mlmodelc", "model.onnx"))
    # Only the first speech tokens are added tokens; the rest are ids past "<|speech_0|>".
    tokenizer(os.path.join(repo, "tokenizer.json"), WIDE_SPEECH0, 16)
    for speaker in SPEAKERS:
        reference(os.path.join(repo, "samples", speaker + ".json"), 0)


def main():
    global GEOMETRY
    if sys.argv[1] == "--wide":
        wide(sys.argv[2])
        return
    root = sys.argv[1]
    repository(os.path.join(root, "neutts-2e"))
    repository(os.path.join(root, "neutts-2e-half"), F16)
    for plan in range(len(PLANS)):
        reference(os.path.join(root, "voices", "plan-%d.json" % plan), plan)
    tone = GEOMETRY
    GEOMETRY = TIGHT
    repository(os.path.join(root, "neutts-2e-tight"))
    with open(os.path.join(root, "plans.json"), "w") as out:
        json.dump({"geometry": tone, "plans": PLANS, "speech0": SPEECH0, "eos": EOS, "hop": HOP,
                   "fallback": S(5), "specials": SPECIALS}, out)


if __name__ == "__main__":
    main()
