#!/usr/bin/python3
"""Generates a PocketTTS model cache of tone models: a 6-layer "german" pack and the shared
voice-cloning encoder, laid out as <root>/Models/pocket-tts/... of the hub repository.

Run with Debian's python3-onnx, python3-numpy and sentencepiece (spm_train):
    /usr/bin/python3 tools/make_pockettts_tone_models.py [--wide] <root>
The models have the real input and output names and shapes, and every output depends on every
input a model is given and on where each value sits in its row (P is the mean of the position
counters given; the rows of the files and of the models' outputs alternate, a_j = (-1)^j, so a row
read one value off flips that part):
- cond_prefill (combined caches [2, 1, 512, 16, 64], gpu) and cond_prefill_ane (split caches
  [1, 512, 16, 64]): the caches pass through, the counters advance by "valid_len", and layer 0's
  K cache records where conditioning ended (P + valid_len, at ENDED_AT) and adds to a digest (at
  DIGEST_AT) ROW_GAIN * (P + k + 1) * m(row k) for each valid row k, where
  m(row) = sum_j (1 + a_j) row_j / 1024, the row's mean plus its alternating mean;
- flowlm_step and flowlm_stepv2 (gpu), flowlm_step_ane: the counters advance by 1; with s = P minus
  where conditioning ended, "transformer_out" value j is base * (1 + j / 1024) + LATENT_SWING a_j,
  where base = s * STEP_SCALE + digest + V + SEQUENCE_GAIN * z(sequence) (a NaN sequence reads
  "bos_emb"), z(x) = sum_j ((j + 1) / 528 + a_j / 32) x_j over 32 values, and
  V = VOICE_GAIN * sum_i (i + 1) (K_i[0] + 3 V_i[0]) over the caches' first values; "is_eos" is -10
  before step EOS_STEP and 0 from it on (it crosses -4.0 there);
- flow_decoder_fused: "latent_final" = "latent_init" + the first 32 values of "transformer_out",
  so temperature 0 is exact and the noise is visible otherwise;
- mimi_decoder: "audio" [1, 1, 1920] a sine of TONE_HZ of amplitude 0.25 + AMPLITUDE_DEPTH z(latent),
  whose phase lives in its state "upsample_partial" [1, 1] (continuous across frames);
- pocket_state (functions "prefill" and "generate", float16 states k_cache<i>/v_cache<i>
  [1, 512, 1024]): the same rules over the model state; generate's latent is the noise plus the
  first 32 values flowlm_step would give;
- mimi_encoderv2 (repository root) and the pack's mimi_encoderv3: "conditioning" [1, 125, 1024],
  frame k value j (1 + a_j / 2) times the mean square of the audio's frame k, twice that from the
  pack's own encoder (so a test sees which one ran).
Beside them in "constants_bin": bos_emb.bin, text_embed_table.bin (one row per piece, each of its
own mean and alternating part), bos_before_voice.bin (0.5 + a_j / 4), a SentencePiece
tokenizer.model trained by spm_train, and the shipped voice "alba.safetensors" (6 layers of
VOICE_POSITIONS positions, offset VOICE_POSITIONS; layer i's K half value j 0.01 (i + 1) (1 + a_j / 2),
its V half 0.02 (i + 1) (1 + a_j / 2)). Beside the cache,
"clip.wav": a German sentence spoken by espeak-ng (22 kHz), the reference clip of the cloning tests.
Without --wide the pack is also copied to ENGLISH_PACK, the English pack's folder.
With --wide the conditioning, flow-LM and flow-decoder models and the Mimi decoder also carry two
layers of random weights at the real widths (1024-wide transformer rows, a 512-wide flow network, a
512-wide decoder up to 1920 samples) whose result adds nothing noticeable, so that a call costs
what a call of that width does; the benchmarks time against them.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
F16 = TensorProto.FLOAT16
LAYERS = 6
COMBINED = [2, 1, 512, 16, 64]
SPLIT = [1, 512, 16, 64]
STATE = [1, 512, 1024]
ENDED_AT = 511 * 1024  # flat indices in layer 0's K half: the last position's first value
DIGEST_AT = 510 * 1024  # and the one before
ROW_GAIN = 0.1
VOICE_GAIN = 0.1
SEQUENCE_GAIN = 0.5
LATENT_SWING = 0.25
AMPLITUDE_DEPTH = 0.02
EOS_STEP = 6
STEP_SCALE = 0.01
TONE_HZ = 235.0
VOICE_POSITIONS = 4
PACK = "v2.1/german"
ENGLISH_PACK = "v2.1/english_2026-10"  # the same models again, as the English pack
WIDE = False
RNG = np.random.default_rng(11)


def alternating(n):
    """a_j = (-1)^j for j < n."""
    return 1.0 - 2.0 * (np.arange(n) % 2)


def latent_weights():
    """z's weights over 32 values: (j + 1) / 528 + a_j / 32."""
    return ((np.arange(32) + 1) / 528.0 + alternating(32) / 32).astype(np.float32)


def dense_layers(nodes, prefix, source, widths, target):
    """When WIDE: `target` = `source` + 1e-6 * (a stack of dense tanh layers of `widths` over the
    last axis of `source`), else `target` = `source`. widths[0] is the source's width, widths[-1]
    the target's."""
    if not WIDE:
        nodes.append(helper.make_node("Identity", [source], [target]))
        return
    x = source
    for k in range(len(widths) - 1):
        w = (RNG.standard_normal([widths[k], widths[k + 1]]) * (1.0 / np.sqrt(widths[k]))).astype(np.float32)
        nodes += [const("%s_w%d" % (prefix, k), w),
                  helper.make_node("MatMul", [x, "%s_w%d" % (prefix, k)], ["%s_m%d" % (prefix, k)]),
                  helper.make_node("Tanh", ["%s_m%d" % (prefix, k)], ["%s_t%d" % (prefix, k)])]
        x = "%s_t%d" % (prefix, k)
    nodes += [const(prefix + "_tiny", np.array([1e-6], dtype=np.float32)),
              helper.make_node("Mul", [x, prefix + "_tiny"], [prefix + "_small"])]
    if widths[-1] == widths[0]:
        nodes.append(helper.make_node("Add", [source, prefix + "_small"], [target]))
    else:
        nodes += [helper.make_node("ReduceMean", [prefix + "_small"], [prefix + "_mean"], keepdims=1),
                  helper.make_node("Add", [source, prefix + "_mean"], [target])]


def flat_values(nodes, cache, elem):
    """`cache` as a flat float32 vector (its name), made once per graph."""
    flat = cache + ("_flat32" if elem == F16 else "_flat")
    if any(flat in node.output for node in nodes):
        return flat
    nodes.append(helper.make_node("Reshape", [cache, "flat_shape"], [cache + "_flat"]))
    if elem == F16:
        nodes.append(helper.make_node("Cast", [cache + "_flat"], [flat], to=F32))
    return flat


def read_values(nodes, cache, indices, out, elem=F32):
    """out [len(indices)] = the cache's values at these flat indices."""
    nodes += [const(out + "_at", np.array(indices, dtype=np.int64)),
              helper.make_node("Gather", [flat_values(nodes, cache, elem), out + "_at"], [out], axis=0)]
    return out


def write_values(nodes, cache, indices, values, out, shape, elem=F32):
    """out = cache with the flat indices set to `values` (a float32 [len(indices)] tensor)."""
    nodes.append(helper.make_node("Reshape", [cache, "flat_shape"], [out + "_flat"]))
    updates = values
    if elem == F16:
        nodes.append(helper.make_node("Cast", [values], [out + "_upd"], to=F16))
        updates = out + "_upd"
    nodes += [const(out + "_at", np.array(indices, dtype=np.int64)),
              const(out + "_shape", np.array(shape, dtype=np.int64)),
              helper.make_node("ScatterElements", [out + "_flat", out + "_at", updates], [out + "_set"], axis=0),
              helper.make_node("Reshape", [out + "_set", out + "_shape"], [out])]


def common_consts(nodes):
    nodes += [const("one", np.array([1.0], dtype=np.float32)),
              const("flat_shape", np.array([-1], dtype=np.int64))]


def mean_position(nodes, names):
    """P [1]: the mean of the given [1] position inputs."""
    nodes += [helper.make_node("Concat", names, ["positions"], axis=0),
              helper.make_node("ReduceMean", ["positions"], ["position_mean"], keepdims=1)]
    return "position_mean"


def cache_names(split):
    return ([("k_cache%d" % i, "new_k_cache%d" % i) for i in range(LAYERS)] +
            [("v_cache%d" % i, "new_v_cache%d" % i) for i in range(LAYERS)]) if split else \
        [("cache%d" % i, "new_cache_%d_kv" % i) for i in range(LAYERS)]


def conditioning_digest(nodes, position):
    """d [1] = ROW_GAIN * sum over the valid rows k of (position + k + 1) * m(row k), so that every
    value of every row fed, its place in the row and the position the row lands at reach the output."""
    dense_layers(nodes, "cond", "conditioning", [1024, 1024, 1024], "conditioned")
    nodes += [const("row_index", np.arange(256, dtype=np.float32).reshape([1, 256])),
              const("row_gain", np.array([ROW_GAIN], dtype=np.float32)),
              const("row_weights", ((1 + alternating(1024)) / 1024).astype(np.float32).reshape([1, 1, 1024])),
              const("row_axis", np.array([2], dtype=np.int64)),
              helper.make_node("Mul", ["conditioned", "row_weights"], ["row_parts"]),
              helper.make_node("ReduceSum", ["row_parts", "row_axis"], ["row_value"], keepdims=0),
              helper.make_node("Less", ["row_index", "valid_len"], ["row_valid"]),
              helper.make_node("Cast", ["row_valid"], ["row_mask"], to=F32),
              helper.make_node("Add", ["row_index", position], ["row_at"]),
              helper.make_node("Add", ["row_at", "one"], ["row_weight"]),
              helper.make_node("Mul", ["row_value", "row_weight"], ["row_weighted"]),
              helper.make_node("Mul", ["row_weighted", "row_mask"], ["row_kept"]),
              helper.make_node("ReduceSum", ["row_kept"], ["digest_sum"], keepdims=0),
              helper.make_node("Reshape", ["digest_sum", "shape1"], ["digest_1"]),
              helper.make_node("Mul", ["digest_1", "row_gain"], ["digest"])]
    return "digest"


def record_conditioning(nodes, cache, out, shape, position, elem=F32):
    """Layer 0's K cache keeps where conditioning ended (position + valid_len) in ENDED_AT and the
    digest of every row so far in DIGEST_AT."""
    nodes.append(const("shape1", np.array([1], dtype=np.int64)))
    digest = conditioning_digest(nodes, position)
    before = read_values(nodes, cache, [DIGEST_AT], "digest_before", elem)
    nodes += [helper.make_node("Add", [position, "valid_len"], ["ended_at"]),
              helper.make_node("Add", [before, digest], ["digest_after"]),
              helper.make_node("Concat", ["ended_at", "digest_after"], ["recorded"], axis=0)]
    write_values(nodes, cache, [ENDED_AT, DIGEST_AT], "recorded", out, shape, elem)


def cond_prefill(path, split):
    shape = SPLIT if split else COMBINED
    nodes, inputs, outputs = [], [value("conditioning", F32, [1, 256, 1024]), value("valid_len", F32, [1])], []
    common_consts(nodes)
    for i in range(LAYERS):
        inputs.append(value("position%d" % i, F32, [1]))
        nodes.append(helper.make_node("Add", ["position%d" % i, "valid_len"], ["new_position%d" % i]))
        outputs.append(value("new_position%d" % i, F32, [1]))
    position = mean_position(nodes, ["position%d" % i for i in range(LAYERS)])
    for index, (name, out) in enumerate(cache_names(split)):
        inputs.append(value(name, F32, shape))
        if index == 0:
            record_conditioning(nodes, name, out, shape, position)
        else:
            nodes.append(helper.make_node("Identity", [name], [out]))
        outputs.append(value(out, F32, shape))
    save(helper.make_graph(nodes, "cond_prefill", inputs, outputs), path)


def voice_term(nodes, keys, values, v_offset, elem=F32):
    """V [1] = VOICE_GAIN * sum over layers i of (i + 1) * (K_i[0] + 3 V_i[0]): the first value of
    each layer's K and V half, so a layer or half put in the wrong place shows."""
    terms = []
    for i, (k, v) in enumerate(zip(keys, values)):
        kv = read_values(nodes, k, [0], "voice_k%d" % i, elem)
        vv = read_values(nodes, v, [v_offset], "voice_v%d" % i, elem)
        nodes += [const("voice_w%d" % i, np.array([i + 1.0], dtype=np.float32)),
                  const("voice_vw%d" % i, np.array([3.0 * (i + 1)], dtype=np.float32)),
                  helper.make_node("Mul", [kv, "voice_w%d" % i], ["voice_kt%d" % i]),
                  helper.make_node("Mul", [vv, "voice_vw%d" % i], ["voice_vt%d" % i]),
                  helper.make_node("Add", ["voice_kt%d" % i, "voice_vt%d" % i], ["voice_t%d" % i])]
        terms.append("voice_t%d" % i)
    nodes += [helper.make_node("Sum", terms, ["voice_sum"]),
              const("voice_gain", np.array([VOICE_GAIN], dtype=np.float32)),
              helper.make_node("Mul", ["voice_sum", "voice_gain"], ["voice"])]
    return "voice"


def step_base(nodes, position, k0, sequence, voice, elem=F32):
    """base [1] = STEP_SCALE * s + D + V + SEQUENCE_GAIN * z(sequence), with s = position - ENDED_AT,
    D the conditioning digest and V the voice term."""
    recorded = read_values(nodes, k0, [ENDED_AT, DIGEST_AT], "recorded", elem)
    nodes += [const("first", np.array([0], dtype=np.int64)), const("second", np.array([1], dtype=np.int64)),
              helper.make_node("Gather", [recorded, "first"], ["ended"], axis=0),
              helper.make_node("Gather", [recorded, "second"], ["digest"], axis=0),
              helper.make_node("Sub", [position, "ended"], ["steps"]),
              const("scale", np.array([STEP_SCALE], dtype=np.float32)),
              const("sequence_weights", latent_weights()),
              const("sequence_gain", np.array([SEQUENCE_GAIN], dtype=np.float32)),
              helper.make_node("Mul", ["steps", "scale"], ["step_term"]),
              helper.make_node("Mul", [sequence, "sequence_weights"], ["sequence_weighted"]),
              helper.make_node("ReduceSum", ["sequence_weighted"], ["sequence_sum"], keepdims=0),
              helper.make_node("Reshape", ["sequence_sum", "shape1"], ["sequence_1"]),
              helper.make_node("Mul", ["sequence_1", "sequence_gain"], ["sequence_term"]),
              helper.make_node("Sum", ["step_term", "digest", voice, "sequence_term"], ["base"])]
    return "base", "steps"


def eos_logit(nodes, steps, shape):
    """-10 before step EOS_STEP, 0 from it on."""
    nodes += [
        const("eos_shift", np.array([1.0 - EOS_STEP], dtype=np.float32)),
        const("zero", np.array([0.0], dtype=np.float32)),
        const("ten", np.array([10.0], dtype=np.float32)),
        helper.make_node("Add", [steps, "eos_shift"], ["eos_raw"]),
        helper.make_node("Max", ["eos_raw", "zero"], ["eos_low"]),
        helper.make_node("Min", ["eos_low", "one"], ["eos_gate"]),
        helper.make_node("Sub", ["eos_gate", "one"], ["eos_neg"]),
        helper.make_node("Mul", ["eos_neg", "ten"], ["eos_flat"]),
        const("eos_shape", np.array(shape, dtype=np.int64)),
        helper.make_node("Reshape", ["eos_flat", "eos_shape"], ["is_eos"]),
    ]


def flowlm_step(path, split):
    shape = SPLIT if split else COMBINED
    nodes, inputs = [], [value("sequence", F32, [1, 1, 32])]
    if not split:
        inputs.append(value("bos_emb", F32, [32]))
    outputs = [value("transformer_out", F32, [1, 1, 1024]), value("is_eos", F32, [1, 1, 1])]
    common_consts(nodes)
    nodes.append(const("shape1", np.array([1], dtype=np.int64)))
    for i in range(LAYERS):
        inputs.append(value("position%d" % i, F32, [1]))
        nodes.append(helper.make_node("Add", ["position%d" % i, "one"], ["new_position%d" % i]))
        outputs.append(value("new_position%d" % i, F32, [1]))
    for name, out in cache_names(split):
        inputs.append(value(name, F32, shape))
        nodes.append(helper.make_node("Identity", [name], [out]))
        outputs.append(value(out, F32, shape))
    position = mean_position(nodes, ["position%d" % i for i in range(LAYERS)])
    names = [name for name, _ in cache_names(split)]
    if split:
        voice = voice_term(nodes, names[:LAYERS], names[LAYERS:], 0)
    else:
        voice = voice_term(nodes, names, names, 512 * 1024)
    sequence = "sequence"
    if not split:  # the first step's sequence is NaN: the real model reads bos_emb there
        nodes += [helper.make_node("IsNaN", ["sequence"], ["sequence_nan"]),
                  helper.make_node("Where", ["sequence_nan", "bos_emb", "sequence"], ["sequence_read"])]
        sequence = "sequence_read"
    base, steps = step_base(nodes, position, names[0], sequence, voice)
    nodes += [const("hidden_ramp", (1.0 + np.arange(1024, dtype=np.float32) / 1024).reshape([1, 1, 1024])),
              const("hidden_swing", (LATENT_SWING * alternating(1024)).astype(np.float32).reshape([1, 1, 1024])),
              helper.make_node("Mul", ["hidden_ramp", base], ["hidden_ramped"]),
              helper.make_node("Add", ["hidden_ramped", "hidden_swing"], ["hidden_plain"])]
    dense_layers(nodes, "step", "hidden_plain", [1024, 1024, 1024], "transformer_out")
    eos_logit(nodes, steps, [1, 1, 1])
    save(helper.make_graph(nodes, "flowlm_step", inputs, outputs), path)


def flow_decoder(path):
    nodes = [const("starts", np.array([0], dtype=np.int64)), const("ends", np.array([32], dtype=np.int64)),
             const("axes", np.array([1], dtype=np.int64)),
             helper.make_node("Slice", ["transformer_out", "starts", "ends", "axes"], ["head"]),
             helper.make_node("Add", ["latent_init", "head"], ["latent_plain"])]
    dense_layers(nodes, "flow", "latent_plain", [32, 512, 512, 32], "latent_final")
    save(helper.make_graph(nodes, "flow_decoder", [value("transformer_out", F32, [1, 1024]),
                                                    value("latent_init", F32, [1, 32])],
                           [value("latent_final", F32, [1, 32])]), path)


def mimi_decoder(path):
    n = np.arange(1920, dtype=np.float32).reshape([1, 1, 1920])
    step = np.float32(2 * np.pi * TONE_HZ / 24000)
    nodes = [
        const("ramp", n * step),
        const("advance", np.array([[1920 * step % (2 * np.pi)]], dtype=np.float32)),
        const("two_pi", np.array([[2 * np.pi]], dtype=np.float32)),
        const("base", np.array([0.25], dtype=np.float32)),
        const("depth", np.array([AMPLITUDE_DEPTH], dtype=np.float32)),
        const("latent_weights", latent_weights().reshape([1, 32])),
        helper.make_node("Mul", ["latent", "latent_weights"], ["latent_weighted"]),
        const("latent_axis", np.array([1], dtype=np.int64)),
        helper.make_node("ReduceSum", ["latent_weighted", "latent_axis"], ["z"], keepdims=1),
        helper.make_node("Mul", ["z", "depth"], ["wobble"]),
        helper.make_node("Add", ["wobble", "base"], ["amplitude"]),
        helper.make_node("Add", ["ramp", "upsample_partial"], ["angle"]),
        helper.make_node("Sin", ["angle"], ["wave"]),
        helper.make_node("Mul", ["wave", "amplitude"], ["audio_plain"]),
        helper.make_node("Add", ["upsample_partial", "advance"], ["moved"]),
        helper.make_node("Mod", ["moved", "two_pi"], ["var_phase"], fmod=1),
    ]
    dense_layers(nodes, "mimi", "audio_plain", [1920, 512, 1920], "audio")
    save(helper.make_graph(nodes, "mimi_decoder", [value("latent", F32, [1, 32]),
                                                    value("upsample_partial", F32, [1, 1])],
                           [value("audio", F32, [1, 1, 1920]), value("var_phase", F32, [1, 1])]), path)


def state_functions(folder):
    def states(nodes, inputs, outputs, position=None):
        for kind in ("k", "v"):
            for i in range(LAYERS):
                name = "%s_cache%d" % (kind, i)
                inputs.append(value("in_" + name, F16, STATE))
                outputs.append(value("out_" + name, F16, STATE))
                if position is not None and kind == "k" and i == 0:
                    record_conditioning(nodes, "in_" + name, "out_" + name, STATE, position, F16)
                else:
                    nodes.append(helper.make_node("Identity", ["in_" + name], ["out_" + name]))

    nodes, inputs, outputs = [], [value("conditioning", F32, [1, 256, 1024]), value("valid_len", F32, [1]),
                                  value("position", F32, [1])], [value("new_position", F32, [1])]
    common_consts(nodes)
    nodes.append(helper.make_node("Add", ["position", "valid_len"], ["new_position"]))
    states(nodes, inputs, outputs, "position")
    save(helper.make_graph(nodes, "prefill", inputs, outputs), os.path.join(folder, "prefill.onnx"))

    nodes, inputs, outputs = [], [value("sequence", F32, [1, 1, 32]), value("latent_init", F32, [1, 32]),
                                  value("position", F32, [1])], [value("latent_final", F32, [1, 32]),
                                                                 value("is_eos", F32, [1, 1])]
    common_consts(nodes)
    nodes.append(const("shape1", np.array([1], dtype=np.int64)))
    states(nodes, inputs, outputs)
    voice = voice_term(nodes, ["in_k_cache%d" % i for i in range(LAYERS)],
                       ["in_v_cache%d" % i for i in range(LAYERS)], 0, F16)
    base, steps = step_base(nodes, "position", "in_k_cache0", "sequence", voice, F16)
    nodes += [const("latent_ramp", (1.0 + np.arange(32, dtype=np.float32) / 1024).reshape([1, 32])),
              const("latent_swing", (LATENT_SWING * alternating(32)).astype(np.float32).reshape([1, 32])),
              helper.make_node("Mul", ["latent_ramp", base], ["latent_ramped"]),
              helper.make_node("Add", ["latent_ramped", "latent_swing"], ["latent_shift"]),
              helper.make_node("Add", ["latent_init", "latent_shift"], ["latent_final"])]
    eos_logit(nodes, steps, [1, 1])
    save(helper.make_graph(nodes, "generate", inputs, outputs), os.path.join(folder, "generate.onnx"))


def mimi_encoder(path, gain):
    nodes = [const("frames", np.array([1, 125, 1920], dtype=np.int64)),
             const("ones_row", (gain * (1 + alternating(1024) / 2)).astype(np.float32).reshape([1, 1, 1024])),
             helper.make_node("Reshape", ["audio", "frames"], ["framed"]),
             helper.make_node("Mul", ["framed", "framed"], ["squared"]),
             helper.make_node("ReduceMean", ["squared"], ["energy"], axes=[2], keepdims=1),
             helper.make_node("Mul", ["energy", "ones_row"], ["conditioning"])]
    save(helper.make_graph(nodes, "mimi_encoder", [value("audio", F32, [1, 1, 240000])],
                           [value("conditioning", F32, [1, 125, 1024])]), path)


def write_floats(path, values):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    np.asarray(values, dtype="<f4").tofile(path)


def voice_file(path):
    header, data = {}, b""
    for i in range(LAYERS):
        row = (1 + alternating(1024) / 2).reshape([1, 1, 16, 64])
        cache = np.stack([np.broadcast_to(0.01 * (i + 1) * row, [1, VOICE_POSITIONS, 16, 64]),
                          np.broadcast_to(0.02 * (i + 1) * row, [1, VOICE_POSITIONS, 16, 64])]).astype("<f4").tobytes()
        offset = struct.pack("<q", VOICE_POSITIONS)
        layer = "transformer.layers.%d.self_attn/" % i
        header[layer + "cache"] = {"dtype": "F32", "shape": [2, 1, VOICE_POSITIONS, 16, 64],
                                   "data_offsets": [len(data), len(data) + len(cache)]}
        data += cache
        header[layer + "offset"] = {"dtype": "I64", "shape": [1], "data_offsets": [len(data), len(data) + 8]}
        data += offset
    text = json.dumps(header).encode()
    with open(path, "wb") as f:
        f.write(struct.pack("<Q", len(text)) + text + data)


def tokenizer(path):
    words = ("guten morgen hallo welt die sonne scheint heute sehr hell und wir gehen spazieren "
             "good morning hello world the sun is shining today very bright and we go for a walk").split()
    rng = np.random.default_rng(34)
    with tempfile.TemporaryDirectory() as work:
        corpus = os.path.join(work, "corpus.txt")
        with open(corpus, "w") as f:
            for _ in range(2000):
                f.write(" ".join(rng.choice(words, size=rng.integers(3, 10))) + ".\n")
        subprocess.run(["spm_train", "--input=" + corpus, "--model_prefix=" + os.path.join(work, "t"),
                        "--model_type=unigram", "--vocab_size=120", "--hard_vocab_limit=false",
                        "--character_coverage=1.0", "--num_threads=1", "--minloglevel=2"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(work, "t.model"), "rb") as f:
            model = f.read()
    with open(path, "wb") as f:
        f.write(model)
    return 120


def main():
    global WIDE
    args = sys.argv[1:]
    WIDE = args[0] == "--wide"
    out = args[-1]
    root = os.path.join(out, "Models", "pocket-tts")
    pack = os.path.join(root, PACK)
    for name, split in (("cond_prefill", False), ("cond_prefill_ane", True)):
        cond_prefill(os.path.join(pack, name + ".mlmodelc", "model.onnx"), split)
    for name, split in (("flowlm_step", False), ("flowlm_stepv2", False), ("flowlm_step_ane", True)):
        flowlm_step(os.path.join(pack, name + ".mlmodelc", "model.onnx"), split)
    flow_decoder(os.path.join(pack, "flow_decoder_fused.mlmodelc", "model.onnx"))
    mimi_decoder(os.path.join(pack, "mimi_decoder.mlmodelc", "model.onnx"))
    state_functions(os.path.join(pack, "pocket_state.mlmodelc"))
    mimi_encoder(os.path.join(root, "mimi_encoderv2.mlmodelc", "model.onnx"), 1.0)
    mimi_encoder(os.path.join(pack, "mimi_encoderv3.mlmodelc", "model.onnx"), 2.0)
    constants = os.path.join(pack, "constants_bin")
    os.makedirs(constants, exist_ok=True)
    vocabulary = tokenizer(os.path.join(constants, "tokenizer.model"))
    write_floats(os.path.join(constants, "bos_emb.bin"), np.linspace(-1, 1, 32))
    # Rows of distinct means and alternating parts, so a row taken for another, or read one value
    # off, shows in the conditioning digest.
    rng = np.random.default_rng(5)
    table = (rng.standard_normal([vocabulary + 8, 1024]) * 0.1 + rng.uniform(-0.1, 0.1, [vocabulary + 8, 1]) +
             rng.uniform(-0.1, 0.1, [vocabulary + 8, 1]) * alternating(1024))
    write_floats(os.path.join(constants, "text_embed_table.bin"), table)
    write_floats(os.path.join(constants, "bos_before_voice.bin"), 0.5 + alternating(1024) / 4)
    voice_file(os.path.join(constants, "alba.safetensors"))
    if not WIDE:
        shutil.copytree(pack, os.path.join(root, ENGLISH_PACK), dirs_exist_ok=True)
    subprocess.run(["espeak-ng", "-v", "de", "-w", os.path.join(out, "clip.wav"),
                    "Guten Morgen, die Sonne scheint heute sehr hell."], check=True)


if __name__ == "__main__":
    main()
