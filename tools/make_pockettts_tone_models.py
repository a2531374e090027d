#!/usr/bin/python3
"""Generates a PocketTTS model cache of tone models: a 6-layer "german" pack and the shared
voice-cloning encoder, laid out as <root>/Models/pocket-tts/... of the hub repository.

Run with Debian's python3-onnx, python3-numpy and sentencepiece (spm_train):
    /usr/bin/python3 tools/make_pockettts_tone_models.py [--wide] <root>
The models have the real input and output names and shapes:
- cond_prefill (combined caches [2, 1, 512, 16, 64], gpu) and cond_prefill_ane (split caches
  [1, 512, 16, 64]): the caches pass through, the counters advance by "valid_len", and layer 0's
  cache records in one slot (SLOT) the position conditioning ended at;
- flowlm_step and flowlm_stepv2 (gpu), flowlm_step_ane: the counters advance by 1; with s the steps
  since conditioning, "transformer_out" is s * STEP_SCALE everywhere and "is_eos" is -10 before
  step EOS_STEP and 0 from it on (it crosses -4.0 there);
- flow_decoder_fused: "latent_final" = "latent_init" + the first 32 values of "transformer_out",
  so temperature 0 is exact and the noise is visible otherwise;
- mimi_decoder: "audio" [1, 1, 1920] a sine of TONE_HZ of amplitude 0.25 + 0.05 tanh(latent[0])
  whose phase lives in its state "upsample_partial" [1, 1] (continuous across frames);
- pocket_state (functions "prefill" and "generate", float16 states k_cache<i>/v_cache<i>
  [1, 512, 1024]): the same rules over the model state; generate's latent is the noise plus
  s * STEP_SCALE;
- mimi_encoderv2 (repository root) and the pack's mimi_encoderv3: "conditioning" [1, 125, 1024],
  frame k every value the mean square of the audio's frame k.
Beside them in "constants_bin": bos_emb.bin, text_embed_table.bin (one row per piece),
bos_before_voice.bin, a SentencePiece tokenizer.model trained by spm_train, and the shipped voice
"alba.safetensors" (6 layers of VOICE_POSITIONS positions, offset VOICE_POSITIONS). Beside the cache,
"clip.wav": a German sentence spoken by espeak-ng (22 kHz), the reference clip of the cloning tests.
With --wide the conditioning, flow-LM and flow-decoder models and the Mimi decoder also carry two
layers of random weights at the real widths (1024-wide transformer rows, a 512-wide flow network, a
512-wide decoder up to 1920 samples) whose result adds nothing noticeable, so that a call costs
what a call of that width does; the benchmarks time against them.
"""
import json
import os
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
SLOT = 511 * 1024  # the last position's first value (flat index in one K half)
EOS_STEP = 6
STEP_SCALE = 0.01
TONE_HZ = 235.0
VOICE_POSITIONS = 4
PACK = "v2.1/german"
WIDE = False
RNG = np.random.default_rng(11)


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


def slot_mask(shape):
    mask = np.zeros(int(np.prod(shape)), dtype=np.float32)
    mask[SLOT] = 1.0
    return mask.reshape(shape)


def record_slot(nodes, cache, recorded, out, mask_name, elem=F32):
    """out = cache with the slot set to `recorded` (a [1] float32 tensor)."""
    src = cache
    if elem == F16:
        nodes.append(helper.make_node("Cast", [cache], [cache + "_f"], to=F32))
        src = cache + "_f"
    nodes += [
        helper.make_node("Sub", ["one", mask_name], [out + "_keep"]),
        helper.make_node("Mul", [src, out + "_keep"], [out + "_kept"]),
        helper.make_node("Mul", [mask_name, recorded], [out + "_new"]),
    ]
    if elem == F16:
        nodes += [helper.make_node("Add", [out + "_kept", out + "_new"], [out + "_sum"]),
                  helper.make_node("Cast", [out + "_sum"], [out], to=F16)]
    else:
        nodes.append(helper.make_node("Add", [out + "_kept", out + "_new"], [out]))


def read_slot(nodes, cache, out, mask_name, elem=F32):
    """out [1] = the slot's value."""
    src = cache
    if elem == F16:
        nodes.append(helper.make_node("Cast", [cache], [cache + "_rf"], to=F32))
        src = cache + "_rf"
    nodes += [helper.make_node("Mul", [src, mask_name], [out + "_m"]),
              helper.make_node("ReduceSum", [out + "_m"], [out], keepdims=0),
              helper.make_node("Reshape", [out, "shape1"], [out + "_1"])]
    return out + "_1"


def common_consts(nodes, mask_shape):
    nodes += [const("one", np.array([1.0], dtype=np.float32)),
              const("shape1", np.array([1], dtype=np.int64)),
              const("mask", slot_mask(mask_shape))]


def cache_names(split):
    return ([("k_cache%d" % i, "new_k_cache%d" % i) for i in range(LAYERS)] +
            [("v_cache%d" % i, "new_v_cache%d" % i) for i in range(LAYERS)]) if split else \
        [("cache%d" % i, "new_cache_%d_kv" % i) for i in range(LAYERS)]


def cond_prefill(path, split):
    shape = SPLIT if split else COMBINED
    nodes, inputs, outputs = [], [value("conditioning", F32, [1, 256, 1024]), value("valid_len", F32, [1])], []
    common_consts(nodes, shape)
    if WIDE:
        dense_layers(nodes, "cond", "conditioning", [1024, 1024, 1024], "conditioned")
        nodes += [helper.make_node("ReduceMean", ["conditioned"], ["cond_mean"], keepdims=0),
                  const("zero_c", np.array(0.0, dtype=np.float32)),
                  helper.make_node("Mul", ["cond_mean", "zero_c"], ["cond_zero"]),
                  helper.make_node("Add", ["valid_len", "cond_zero"], ["valid_used"])]
    else:
        nodes.append(helper.make_node("Identity", ["valid_len"], ["valid_used"]))
    for i in range(LAYERS):
        inputs.append(value("position%d" % i, F32, [1]))
        nodes.append(helper.make_node("Add", ["position%d" % i, "valid_used"], ["new_position%d" % i]))
        outputs.append(value("new_position%d" % i, F32, [1]))
    for index, (name, out) in enumerate(cache_names(split)):
        inputs.append(value(name, F32, shape))
        if index == 0:
            record_slot(nodes, name, "new_position0", out, "mask")
        else:
            nodes.append(helper.make_node("Identity", [name], [out]))
        outputs.append(value(out, F32, shape))
    save(helper.make_graph(nodes, "cond_prefill", inputs, outputs), path)


def step_outputs(nodes, steps):
    """transformer_out and is_eos from `steps` [1]."""
    nodes += [
        const("scale", np.array([STEP_SCALE], dtype=np.float32)),
        const("ones_hidden", np.ones([1, 1, 1024], dtype=np.float32)),
        helper.make_node("Mul", [steps, "scale"], ["hidden_scale"]),
        helper.make_node("Mul", ["ones_hidden", "hidden_scale"], ["hidden_plain"]),
        const("eos_shift", np.array([1.0 - EOS_STEP], dtype=np.float32)),
        const("zero", np.array([0.0], dtype=np.float32)),
        const("ten", np.array([10.0], dtype=np.float32)),
        helper.make_node("Add", [steps, "eos_shift"], ["eos_raw"]),
        helper.make_node("Max", ["eos_raw", "zero"], ["eos_low"]),
        helper.make_node("Min", ["eos_low", "one"], ["eos_gate"]),
        helper.make_node("Sub", ["eos_gate", "one"], ["eos_neg"]),
        helper.make_node("Mul", ["eos_neg", "ten"], ["eos_flat"]),
        const("eos_shape", np.array([1, 1, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["eos_flat", "eos_shape"], ["is_eos"]),
    ]
    dense_layers(nodes, "step", "hidden_plain", [1024, 1024, 1024], "transformer_out")


def flowlm_step(path, split):
    shape = SPLIT if split else COMBINED
    nodes, inputs = [], [value("sequence", F32, [1, 1, 32])]
    if not split:
        inputs.append(value("bos_emb", F32, [32]))
    outputs = [value("transformer_out", F32, [1, 1, 1024]), value("is_eos", F32, [1, 1, 1])]
    common_consts(nodes, shape)
    for i in range(LAYERS):
        inputs.append(value("position%d" % i, F32, [1]))
        nodes.append(helper.make_node("Add", ["position%d" % i, "one"], ["new_position%d" % i]))
        outputs.append(value("new_position%d" % i, F32, [1]))
    for name, out in cache_names(split):
        inputs.append(value(name, F32, shape))
        nodes.append(helper.make_node("Identity", [name], [out]))
        outputs.append(value(out, F32, shape))
    ended = read_slot(nodes, cache_names(split)[0][0], "ended", "mask")
    nodes.append(helper.make_node("Sub", ["position0", ended], ["steps"]))
    step_outputs(nodes, "steps")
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
        const("depth", np.array([0.05], dtype=np.float32)),
        const("starts", np.array([0], dtype=np.int64)), const("ends", np.array([1], dtype=np.int64)),
        const("axes", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["latent", "starts", "ends", "axes"], ["first"]),
        helper.make_node("Tanh", ["first"], ["bent"]),
        helper.make_node("Mul", ["bent", "depth"], ["wobble"]),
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
    def states(nodes, inputs, outputs, recorded=None):
        for kind in ("k", "v"):
            for i in range(LAYERS):
                name = "%s_cache%d" % (kind, i)
                inputs.append(value("in_" + name, F16, STATE))
                outputs.append(value("out_" + name, F16, STATE))
                if recorded is not None and kind == "k" and i == 0:
                    record_slot(nodes, "in_" + name, recorded, "out_" + name, "mask", F16)
                else:
                    nodes.append(helper.make_node("Identity", ["in_" + name], ["out_" + name]))

    nodes, inputs, outputs = [], [value("conditioning", F32, [1, 256, 1024]), value("valid_len", F32, [1]),
                                  value("position", F32, [1])], [value("new_position", F32, [1])]
    common_consts(nodes, STATE)
    nodes.append(helper.make_node("Add", ["position", "valid_len"], ["new_position"]))
    states(nodes, inputs, outputs, "new_position")
    save(helper.make_graph(nodes, "prefill", inputs, outputs), os.path.join(folder, "prefill.onnx"))

    nodes, inputs, outputs = [], [value("sequence", F32, [1, 1, 32]), value("latent_init", F32, [1, 32]),
                                  value("position", F32, [1])], [value("latent_final", F32, [1, 32]),
                                                                 value("is_eos", F32, [1, 1])]
    common_consts(nodes, STATE)
    states(nodes, inputs, outputs)
    ended = read_slot(nodes, "in_k_cache0", "ended", "mask", F16)
    nodes.append(helper.make_node("Sub", ["position", ended], ["steps"]))
    step_outputs(nodes, "steps")
    nodes += [helper.make_node("Mul", ["steps", "scale"], ["latent_shift"]),
              helper.make_node("Add", ["latent_init", "latent_shift"], ["latent_final"])]
    # is_eos of the generate function is [1, 1].
    nodes = [n for n in nodes if not (n.op_type == "Reshape" and n.output[0] == "is_eos")]
    nodes += [const("eos_shape2", np.array([1, 1], dtype=np.int64)),
              helper.make_node("Reshape", ["eos_flat", "eos_shape2"], ["is_eos"])]
    save(helper.make_graph(nodes, "generate", inputs, outputs), os.path.join(folder, "generate.onnx"))


def mimi_encoder(path):
    nodes = [const("frames", np.array([1, 125, 1920], dtype=np.int64)),
             const("ones_row", np.ones([1, 1, 1024], dtype=np.float32)),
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
        cache = np.full([2, 1, VOICE_POSITIONS, 16, 64], 0.01 * (i + 1), dtype="<f4").tobytes()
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
    mimi_encoder(os.path.join(root, "mimi_encoderv2.mlmodelc", "model.onnx"))
    mimi_encoder(os.path.join(pack, "mimi_encoderv3.mlmodelc", "model.onnx"))
    constants = os.path.join(pack, "constants_bin")
    os.makedirs(constants, exist_ok=True)
    vocabulary = tokenizer(os.path.join(constants, "tokenizer.model"))
    write_floats(os.path.join(constants, "bos_emb.bin"), np.linspace(-1, 1, 32))
    table = np.random.default_rng(5).standard_normal([vocabulary + 8, 1024]) * 0.1
    write_floats(os.path.join(constants, "text_embed_table.bin"), table)
    write_floats(os.path.join(constants, "bos_before_voice.bin"), np.full(1024, 0.5))
    voice_file(os.path.join(constants, "alba.safetensors"))
    subprocess.run(["espeak-ng", "-v", "de", "-w", os.path.join(out, "clip.wav"),
                    "Guten Morgen, die Sonne scheint heute sehr hell."], check=True)


if __name__ == "__main__":
    main()
