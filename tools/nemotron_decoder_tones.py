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
With a wide vocabulary W (the real widths, for the benchmarks) the logits run over W ids and the
blank W, the ids from V on at -100; "decoder_out" and "decoder" are 640 wide with d first, the
decoder runs two 640-wide LSTM layers on the state it is handed, and every joint projects the frame
and the decoder vector to 640 and onto the W + 1 logits, layers of random weights whose result adds
nothing noticeable, so that a step costs what a real one does.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from make_streaming_tone_models import RNG, unified_wide_prediction
from onnx_fixture import const, dense, negligible, save, value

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


def _widened(vocab, wide, rows):
    """"flat" [rows, V + 1] -> "wide_flat" [rows, W + 1]: the ids from V on at -100, the blank last."""
    return [
        const("x_starts", np.array([0], dtype=np.int64)),
        const("x_tok_ends", np.array([vocab], dtype=np.int64)),
        const("x_blank_ends", np.array([vocab + 1], dtype=np.int64)),
        const("x_axis", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["flat", "x_starts", "x_tok_ends", "x_axis"], ["x_tokens"]),
        helper.make_node("Slice", ["flat", "x_tok_ends", "x_blank_ends", "x_axis"], ["x_blank"]),
        const("x_rest", np.full((rows, wide - vocab), -100.0, dtype=np.float32)),
        helper.make_node("Concat", ["x_tokens", "x_rest", "x_blank"], ["x_flat"], axis=1),
    ]


def _wide_joint(frame, frame_width, last, wide):
    """The real joint's work: `frame` [rows, frame_width] and `last` [1, 640] projected to 640,
    added, projected onto the W + 1 logits; "wide_flat" = "x_flat" + the tie."""
    nodes = []
    dense("wj_enc", frame, frame_width, PROJECTION, nodes, RNG)
    dense("wj_dec", last, PROJECTION, PROJECTION, nodes, RNG)
    nodes += [helper.make_node("Add", ["wj_enc", "wj_dec"], ["wj_sum"]),
              helper.make_node("Relu", ["wj_sum"], ["wj_hidden"])]
    dense("wj_out", "wj_hidden", PROJECTION, wide + 1, nodes, RNG)
    negligible("wj_tie", "wj_out", nodes)
    return nodes + [
        helper.make_node("Add", ["x_flat", "wj_tie"], ["wide_flat"])]


def _reshape(source, target, shape):
    name = target + "_shape"
    return [const(name, np.array(shape, dtype=np.int64)), helper.make_node("Reshape", [source, name], [target])]


def write_step_models(folder, vocab, encoder_dim, hidden, layers, window=4, wide=None):
    """Writes the six decoder step models as <name>.mlmodelc/model.onnx into `folder`; the blank
    id is `vocab`, or `wide` when given (the real widths: the logits over `wide` ids and the blank,
    the decoder vector and state 640 wide)."""
    assert (encoder_dim >= vocab or wide) and PROJECTION > vocab
    assert not wide or (hidden, layers) == (PROJECTION, 2)  # the wide decoder's two LSTM layers
    outputs = wide if wide else vocab
    decoded = PROJECTION if wide else vocab
    state = [layers, 1, hidden]
    step_inputs = [value("token", I32, [1, 1]), value("token_length", I32, [1]), value("h_in", F32, state),
                   value("c_in", F32, state)]
    state_outputs = [value("h_out", F32, state), value("c_out", F32, state)]
    logits = value("logits", F32, [1, 1, 1, outputs + 1])
    encoder = value("encoder", F32, [1, encoder_dim, 1])
    projection = value("encoder_proj", F32, [1, 1, PROJECTION])

    def path(name):
        return os.path.join(folder, name + ".mlmodelc", "model.onnx")

    def scored(frame, frame_width, last, dense_last, blank, rows=1):
        """The tone scores of `frame` against the one-hot `last`, as "flat" or with `wide` as
        "wide_flat" with the real joint's work over `frame` and the 640-wide `dense_last` tied in."""
        nodes = _score_nodes(vocab, frame, last, blank)
        if wide:
            nodes += _widened(vocab, wide, rows) + _wide_joint(frame, frame_width, dense_last, wide)
        return nodes

    flat = "wide_flat" if wide else "flat"
    predict = _prediction_nodes(vocab, "p_")
    if wide:
        predict = [node for node in predict if list(node.output) not in (["h_out"], ["c_out"])]
        predict += [const("p_pads", np.array([0, 0, 0, PROJECTION - vocab], dtype=np.int64)),
                    helper.make_node("Pad", ["p_d", "p_pads"], ["p_d_wide"]),
                    const("p_wide_shape", np.array([1, PROJECTION], dtype=np.int64)),
                    helper.make_node("Reshape", ["p_d_wide", "p_wide_shape"], ["p_tone"])]
        predict += unified_wide_prediction("token", "p_tone", "p_dense", wide + 1)
    dense_d = "p_dense" if wide else "p_d"
    frame = _reshape("encoder", "frame", [1, encoder_dim])
    projected = _reshape("encoder_proj", "frame", [1, PROJECTION])
    blank_channel = encoder_dim > vocab
    to_logits = _reshape(flat, "logits", [1, 1, 1, outputs + 1])
    # The joint-only models' decoder vector, the one-hot first.
    if wide:
        last = _reshape("decoder", "last_dense", [1, decoded]) + [
            const("l_starts", np.array([0], dtype=np.int64)), const("l_ends", np.array([vocab], dtype=np.int64)),
            const("l_axis", np.array([1], dtype=np.int64)),
            helper.make_node("Slice", ["last_dense", "l_starts", "l_ends", "l_axis"], ["last"])]
    else:
        last = _reshape("decoder", "last", [1, vocab])

    save(helper.make_graph(predict + _reshape(dense_d, "decoder_out", [1, decoded, 1]), "decoder", step_inputs,
                           [value("decoder_out", F32, [1, decoded, 1])] + state_outputs), path("decoder"))
    joint = frame + last + scored("frame", encoder_dim, "last", "last_dense", blank_channel)
    save(helper.make_graph(joint + to_logits, "joint", [encoder, value("decoder", F32, [1, decoded, 1])], [logits]),
         path("joint"))
    fused = predict + frame + scored("frame", encoder_dim, "p_d", dense_d, blank_channel)
    save(helper.make_graph(fused + to_logits, "decoder_joint", step_inputs + [encoder], [logits] + state_outputs),
         path("decoder_joint"))
    argmax = [helper.make_node("ArgMax", [flat], ["choice"], axis=1, keepdims=0),
              helper.make_node("Cast", ["choice"], ["token_id"], to=I32)]
    save(helper.make_graph(fused + argmax, "decoder_joint_argmax",
                           step_inputs + [encoder], [value("token_id", I32, [1])] + state_outputs),
         path("decoder_joint_argmax"))
    save(helper.make_graph(predict + projected + scored("frame", PROJECTION, "p_d", dense_d, True) + to_logits,
                           "decoder_joint_noencproj", step_inputs + [projection], [logits] + state_outputs),
         path("decoder_joint_noencproj"))
    batched = (_reshape("encoder_proj", "frame", [window, PROJECTION]) + last
               + scored("frame", PROJECTION, "last", "last_dense", True, window)
               + _reshape(flat, "logits", [1, window, 1, outputs + 1]))
    save(helper.make_graph(batched, "joint_noencproj_batched",
                           [value("encoder_proj", F32, [1, window, PROJECTION]), value("decoder", F32, [1, decoded, 1])],
                           [value("logits", F32, [1, window, 1, outputs + 1])]), path("joint_noencproj_batched"))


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
