#!/usr/bin/python3
"""The decoder step models of the multilingual Nemotron tone sets, and a decoder-only fixture.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/nemotron_decoder_tones.py [folder [window]]
writes the fixture the decoder's unit tests read (the build passes a folder; the batched joint
scores 4 frames unless a window is given). Other
scripts import `write_step_models` to put the same step models into their model folders.

Sizes: V token ids (0 to V - 1) and the blank id V; encoder frames of D >= V channels; the
projection of a frame ("encoder_proj") is 640 wide and carries the frame's channels in its first
D elements. Channel c of a frame set to 1 means "token c" (a value just below 1 is a near rival);
an all-zero frame is blank; channel V, the blank's own (when D > V, and always in the
projection), raises the blank's score by ten per unit, so a frame with -10 there never decodes to
blank. Every step model scores a frame e and the last
token (one-hot d over the V ids) the same way:
    logits[v] = 10 e[v] - 20 (e . d)   for v < V
    logits[V] = 10 e[V] + 1   (1 without channel V)
so a frame's strongest channel is emitted once and the frame then decodes to blank (its own token
is the last one), unless its blank channel keeps the blank out.
- decoder: "decoder_out" [1, V, 1] = d; "h_out" = "h_in" + 1, "c_out" = "c_in" + the token.
- joint: "encoder" [1, D, 1], "decoder" [1, V, 1] -> "logits" [1, 1, 1, V + 1].
- decoder_joint (B1), decoder_joint_argmax (B2, "token_id" [1] int32), decoder_joint_noencproj
  (B3, "encoder_proj" [1, 1, 640]): the decoder and the joint in one graph.
- joint_noencproj_batched: "encoder_proj" [1, K, 640] and "decoder" -> "logits" [1, K, 1, V + 1].
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from make_streaming_tone_models import const, value
from onnx_fixture import save

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32
PROJECTION = 640

# The fixture of the decoder's tests: pieces of the ids 0 to 11, the blank 12.
FIXTURE_PIECES = ["\u2581hel", "lo", "\u2581wor", "ld", "\u2581so", "na", "ta", "\u2581the", "<de>", "<en>",
                  "\u2581x", "."]
FIXTURE_ENCODER_DIM = 16
FIXTURE_HIDDEN = 4
FIXTURE_LAYERS = 2
FIXTURE_WINDOW = 4


def _prediction_nodes(vocab, prefix):
    """token -> "<prefix>d" [1, V] one-hot, h_out and c_out."""
    return [
        const(prefix + "ids", np.arange(vocab, dtype=np.int32).reshape(1, vocab)),
        helper.make_node("Equal", ["token", prefix + "ids"], [prefix + "hits"]),
        helper.make_node("Cast", [prefix + "hits"], [prefix + "d"], to=F32),
        const(prefix + "one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Add", ["h_in", prefix + "one"], ["h_out"]),
        helper.make_node("Cast", ["token"], [prefix + "token_f"], to=F32),
        const(prefix + "scalar", np.array([], dtype=np.int64)),
        helper.make_node("Reshape", [prefix + "token_f", prefix + "scalar"], [prefix + "token_s"]),
        helper.make_node("Add", ["c_in", prefix + "token_s"], ["c_out"]),
    ]


def _score_nodes(vocab, frames, last, blank_channel):
    """`frames` [rows, channels] and `last` [1, V] -> "flat" [rows, V + 1]; `blank_channel` when
    the frames have a channel V."""
    nodes = [
        const("s_starts", np.array([0], dtype=np.int64)),
        const("s_tok_ends", np.array([vocab], dtype=np.int64)),
        const("s_axis", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", [frames, "s_starts", "s_tok_ends", "s_axis"], ["s_tok"]),
        helper.make_node("Mul", ["s_tok", last], ["s_overlap"]),
        helper.make_node("ReduceSum", ["s_overlap", "s_axis"], ["s_dot"], keepdims=1),
        const("s_ten", np.array(10.0, dtype=np.float32)),
        const("s_twenty", np.array(-20.0, dtype=np.float32)),
        const("s_one", np.array(1.0, dtype=np.float32)),
        helper.make_node("Mul", ["s_tok", "s_ten"], ["s_scaled"]),
        helper.make_node("Mul", ["s_dot", "s_twenty"], ["s_penalty"]),
        helper.make_node("Add", ["s_scaled", "s_penalty"], ["s_tokens"]),
    ]
    if blank_channel:
        nodes += [
            const("s_blank_ends", np.array([vocab + 1], dtype=np.int64)),
            helper.make_node("Slice", [frames, "s_tok_ends", "s_blank_ends", "s_axis"], ["s_blank_e"]),
            helper.make_node("Mul", ["s_blank_e", "s_ten"], ["s_blank_scaled"]),
            helper.make_node("Add", ["s_blank_scaled", "s_one"], ["s_blank"]),
        ]
    else:
        nodes += [
            const("s_nought", np.array(0.0, dtype=np.float32)),
            helper.make_node("Mul", ["s_dot", "s_nought"], ["s_zero"]),
            helper.make_node("Add", ["s_zero", "s_one"], ["s_blank"]),
        ]
    nodes.append(helper.make_node("Concat", ["s_tokens", "s_blank"], ["flat"], axis=1))
    return nodes


def _reshape(source, target, shape):
    name = target + "_shape"
    return [const(name, np.array(shape, dtype=np.int64)), helper.make_node("Reshape", [source, name], [target])]


def write_step_models(folder, vocab, encoder_dim, hidden, layers, window=4):
    """Writes the six decoder step models as <name>.mlmodelc/model.onnx into `folder`; the blank
    id is `vocab`."""
    assert encoder_dim >= vocab and PROJECTION > vocab
    state = [layers, 1, hidden]
    step_inputs = [value("token", I32, [1, 1]), value("token_length", I32, [1]), value("h_in", F32, state),
                   value("c_in", F32, state)]
    state_outputs = [value("h_out", F32, state), value("c_out", F32, state)]
    logits = value("logits", F32, [1, 1, 1, vocab + 1])
    encoder = value("encoder", F32, [1, encoder_dim, 1])
    projection = value("encoder_proj", F32, [1, 1, PROJECTION])

    def path(name):
        return os.path.join(folder, name + ".mlmodelc", "model.onnx")

    predict = _prediction_nodes(vocab, "p_")
    frame = _reshape("encoder", "frame", [1, encoder_dim])
    projected = _reshape("encoder_proj", "frame", [1, PROJECTION])
    blank_channel = encoder_dim > vocab
    to_logits = _reshape("flat", "logits", [1, 1, 1, vocab + 1])

    save(helper.make_graph(predict + _reshape("p_d", "decoder_out", [1, vocab, 1]), "decoder", step_inputs,
                           [value("decoder_out", F32, [1, vocab, 1])] + state_outputs), path("decoder"))
    joint = frame + _reshape("decoder", "last", [1, vocab]) + _score_nodes(vocab, "frame", "last", blank_channel)
    save(helper.make_graph(joint + to_logits, "joint", [encoder, value("decoder", F32, [1, vocab, 1])], [logits]),
         path("joint"))
    fused = predict + frame + _score_nodes(vocab, "frame", "p_d", blank_channel)
    save(helper.make_graph(fused + to_logits, "decoder_joint", step_inputs + [encoder], [logits] + state_outputs),
         path("decoder_joint"))
    argmax = [helper.make_node("ArgMax", ["flat"], ["choice"], axis=1, keepdims=0),
              helper.make_node("Cast", ["choice"], ["token_id"], to=I32)]
    save(helper.make_graph(fused + argmax, "decoder_joint_argmax",
                           step_inputs + [encoder], [value("token_id", I32, [1])] + state_outputs),
         path("decoder_joint_argmax"))
    save(helper.make_graph(predict + projected + _score_nodes(vocab, "frame", "p_d", True) + to_logits,
                           "decoder_joint_noencproj", step_inputs + [projection], [logits] + state_outputs),
         path("decoder_joint_noencproj"))
    batched = (_reshape("encoder_proj", "frame", [window, PROJECTION]) + _reshape("decoder", "last", [1, vocab])
               + _score_nodes(vocab, "frame", "last", True) + _reshape("flat", "logits", [1, window, 1, vocab + 1]))
    save(helper.make_graph(batched, "joint_noencproj_batched",
                           [value("encoder_proj", F32, [1, window, PROJECTION]), value("decoder", F32, [1, vocab, 1])],
                           [value("logits", F32, [1, window, 1, vocab + 1])]), path("joint_noencproj_batched"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "nemotron-decoder-tone"
    window = int(sys.argv[2]) if len(sys.argv) > 2 else FIXTURE_WINDOW
    os.makedirs(folder, exist_ok=True)
    vocab = len(FIXTURE_PIECES)
    write_step_models(folder, vocab, FIXTURE_ENCODER_DIM, FIXTURE_HIDDEN, FIXTURE_LAYERS, window)
    pieces = {str(i): piece for i, piece in enumerate(FIXTURE_PIECES)}
    pieces[str(vocab)] = "<blank>"
    with open(os.path.join(folder, "tokenizer.json"), "w", encoding="utf-8") as out:
        json.dump(pieces, out, ensure_ascii=False, separators=(",", ":"))


if __name__ == "__main__":
    main()
