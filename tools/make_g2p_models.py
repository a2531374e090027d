#!/usr/bin/env python3
"""Makes the neural grapheme-to-phoneme test models, laid out as a synthesis models folder:

  <out>/english/kokoro/          g2p_vocab.json, G2PEncoder.mlmodelc, G2PDecoder.mlmodelc; the decoder
                                 answers at step L (L tokens decoded so far) with row L of a constant
                                 table: 5, 6, a tie of 7 and 8, the unknown id 3, 0, 9 (no phoneme), end
  <out>/english-endless/kokoro/  the same vocabulary with a decoder that always answers 5
  <out>/multilingual/kokoro/     MultilingualG2PEncoder/Decoder.mlmodelc; the decoder copies the input
                                 bytes after the language tag (after its first space), then ends
  <out>/multilingual-cut/kokoro/ a decoder that never ends and writes the bytes of "€" over and over,
                                 so that 128 steps stop inside a character

Every decoder depends on each of its inputs: given anything but what the model must be given (its
own answers so far, the positions, the causal or attention mask, encoder states of the word) it
answers the end token at once.

With --wide it writes instead the English pair with random weights (hidden width 256, 64 output
tokens, two layers on each side, attention of the decoder over itself and the encoder's states),
so that a call costs what a model of that size does; its end token wins from the ninth step on:

  <out>/kokoro/                  g2p_vocab.json (a to z), G2PEncoder.mlmodelc, G2PDecoder.mlmodelc

Usage: tools/make_g2p_models.py [--wide] <output folder>
"""

import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import save

ENGLISH_V = 12
BYTE_V = 259


def english_encoder(path):
    ids = helper.make_tensor_value_info("input_ids", TensorProto.INT32, [1, "N"])
    out = helper.make_tensor_value_info("encoder_hidden_states", TensorProto.FLOAT, [1, "N", 1])
    axes = numpy_helper.from_array(np.array([2], dtype=np.int64), "axes")
    nodes = [
        helper.make_node("Cast", ["input_ids"], ["f"], to=TensorProto.FLOAT),
        helper.make_node("Unsqueeze", ["f", "axes"], ["encoder_hidden_states"]),
    ]
    save(helper.make_graph(nodes, "g2p_encoder", [ids], [out], [axes]), path)


def step_range(nodes, inits, length_of):
    """Appends nodes giving "L" [1] (the second dimension of `length_of`) and "steps" = 0 .. L - 1."""
    inits += [numpy_helper.from_array(np.array([1], dtype=np.int64), "one"),
              numpy_helper.from_array(np.array([2], dtype=np.int64), "two"),
              numpy_helper.from_array(np.array(0, dtype=np.int64), "zero_s"),
              numpy_helper.from_array(np.array(1, dtype=np.int64), "one_s")]
    nodes += [helper.make_node("Shape", [length_of], ["shape"]),
              helper.make_node("Slice", ["shape", "one", "two"], ["L"]),
              helper.make_node("Squeeze", ["L"], ["L_s"]),
              helper.make_node("Range", ["zero_s", "L_s", "one_s"], ["steps"])]


def mismatch(nodes, name, given, expected):
    """`name` (a float scalar) = sum |given - expected|, both cast to float."""
    nodes += [helper.make_node("Cast", [given], [name + "_g"], to=TensorProto.FLOAT),
              helper.make_node("Cast", [expected], [name + "_e"], to=TensorProto.FLOAT),
              helper.make_node("Sub", [name + "_g", name + "_e"], [name + "_d"]),
              helper.make_node("Abs", [name + "_d"], [name + "_a"]),
              helper.make_node("ReduceSum", [name + "_a"], [name], keepdims=0)]
    return name


def expected_tokens(nodes, inits, table, start):
    """"expected_ids" [L]: the decoder input the table's own answers make, `start` first."""
    answers = np.argmax(table, axis=1).astype(np.int64)  # the lower id of a tie, as the greedy pick
    answers[0] = start
    inits.append(numpy_helper.from_array(answers, "answers"))
    nodes.append(helper.make_node("Gather", ["answers", "steps"], ["expected_ids"], axis=0))
    return "expected_ids"


def end_when_wrong(nodes, inits, faults, logits, vocab, end, out):
    """`out` = `logits` + 1000 * (the sum of `faults`) on the end token: any input that differs from
    what the model must be given ends the decoding at once."""
    row = np.zeros(vocab, dtype=np.float32)
    row[end] = 1000.0
    inits.append(numpy_helper.from_array(row, "end_row"))
    nodes += [helper.make_node("Sum", faults, ["fault"]),
              helper.make_node("Mul", ["end_row", "fault"], ["end_bias"]),
              helper.make_node("Add", [logits, "end_bias"], [out])]


def step_table_logits(nodes, inits, table, out="logits"):
    """Appends nodes giving `out` [1, L, V] whose every row is row L of `table` (step_range first)."""
    inits += [numpy_helper.from_array(table.astype(np.float32), "table"),
              numpy_helper.from_array(np.array([table.shape[1]], dtype=np.int64), "vocab")]
    nodes += [helper.make_node("Gather", ["table", "L"], ["row"], axis=0),  # [1, V]
              helper.make_node("Concat", ["one", "L", "vocab"], ["outShape"], axis=0),
              helper.make_node("Expand", ["row", "outShape"], [out])]


def english_decoder(path, table):
    """Row L of `table` at step L, as long as every input is what the model must be given: the
    tokens so far (1, then the table's answers), position ids 2 .. L + 1, a causal mask of -10000
    above the diagonal and 0 elsewhere, and encoder states from the start token to the end token."""
    inputs = [
        helper.make_tensor_value_info("decoder_input_ids", TensorProto.INT32, [1, "L"]),
        helper.make_tensor_value_info("encoder_hidden_states", TensorProto.FLOAT, [1, "N", 1]),
        helper.make_tensor_value_info("position_ids", TensorProto.INT32, [1, "L"]),
        helper.make_tensor_value_info("causal_mask", TensorProto.FLOAT, [1, "L", "L"]),
    ]
    out = helper.make_tensor_value_info("logits", TensorProto.FLOAT, [1, "L", table.shape[1]])
    nodes, inits = [], []
    step_range(nodes, inits, "decoder_input_ids")
    step_table_logits(nodes, inits, table, "table_logits")
    inits += [numpy_helper.from_array(np.array(2, dtype=np.int64), "two_s"),
              numpy_helper.from_array(np.array(-10000.0, dtype=np.float32), "masked"),
              numpy_helper.from_array(np.array([0], dtype=np.int64), "first"),
              numpy_helper.from_array(np.array([-1], dtype=np.int64), "last"),
              numpy_helper.from_array(np.array([[[1.0]]], dtype=np.float32), "start_state"),
              numpy_helper.from_array(np.array([[[2.0]]], dtype=np.float32), "end_state"),
              numpy_helper.from_array(np.array([1], dtype=np.int64), "axis1"),
              numpy_helper.from_array(np.array([0], dtype=np.int64), "axis0")]
    nodes += [helper.make_node("Add", ["steps", "two_s"], ["expected_positions"]),
              helper.make_node("Unsqueeze", ["steps", "axis1"], ["rows"]),
              helper.make_node("Unsqueeze", ["steps", "axis0"], ["columns"]),
              helper.make_node("Greater", ["columns", "rows"], ["above"]),
              helper.make_node("Cast", ["above"], ["above_f"], to=TensorProto.FLOAT),
              helper.make_node("Mul", ["above_f", "masked"], ["expected_mask"]),
              helper.make_node("Gather", ["encoder_hidden_states", "first"], ["first_state"], axis=1),
              helper.make_node("Gather", ["encoder_hidden_states", "last"], ["last_state"], axis=1)]
    faults = [mismatch(nodes, "wrong_ids", "decoder_input_ids", expected_tokens(nodes, inits, table, 1)),
              mismatch(nodes, "wrong_positions", "position_ids", "expected_positions"),
              mismatch(nodes, "wrong_mask", "causal_mask", "expected_mask"),
              mismatch(nodes, "wrong_start", "first_state", "start_state"),
              mismatch(nodes, "wrong_end", "last_state", "end_state")]
    end_when_wrong(nodes, inits, faults, "table_logits", table.shape[1], 2, "logits")
    save(helper.make_graph(nodes, "g2p_decoder", inputs, [out], inits), path)


def one_hot_rows(tokens, width, rows=140):
    table = np.zeros((rows, width), dtype=np.float32)
    for step, token in enumerate(tokens):
        for t in token if isinstance(token, tuple) else (token,):
            table[step, t] = 1.0
    return table


def english(out, table):
    folder = os.path.join(out, "kokoro")
    english_encoder(os.path.join(folder, "G2PEncoder.mlmodelc", "model.onnx"))
    english_decoder(os.path.join(folder, "G2PDecoder.mlmodelc", "model.onnx"), table)
    vocab = {
        "grapheme_to_id": {"c": 4, "a": 5, "t": 6, "é": 7, "ch": 8},
        "id_to_phoneme": {"4": "k", "5": "æ", "6": "t", "+7": "ʃ", "8": "ə", "ten": "x"},
        "unk_token_id": 3,
        "comment": "test vocabulary",
    }
    with open(os.path.join(folder, "g2p_vocab.json"), "w", encoding="utf-8") as f:
        json.dump(vocab, f, ensure_ascii=False)


def multilingual_encoder(path):
    inputs = [
        helper.make_tensor_value_info("input_ids", TensorProto.INT32, [1, "N"]),
        helper.make_tensor_value_info("attention_mask", TensorProto.INT32, [1, "N"]),
    ]
    out = helper.make_tensor_value_info("last_hidden_state", TensorProto.FLOAT, [1, "N"])
    nodes = [
        helper.make_node("Mul", ["input_ids", "attention_mask"], ["masked"]),
        helper.make_node("Cast", ["masked"], ["last_hidden_state"], to=TensorProto.FLOAT),
    ]
    save(helper.make_graph(nodes, "multilingual_encoder", inputs, [out]), path)


def multilingual_inputs():
    return [
        helper.make_tensor_value_info("decoder_input_ids", TensorProto.INT32, [1, "L"]),
        helper.make_tensor_value_info("encoder_hidden_states", TensorProto.FLOAT, [1, "N"]),
        helper.make_tensor_value_info("encoder_attention_mask", TensorProto.INT32, [1, "N"]),
    ]


def attention_fault(nodes, inits):
    """A fault unless every value of "encoder_attention_mask" is 1."""
    inits.append(numpy_helper.from_array(np.array([[1]], dtype=np.int32), "attend"))
    return mismatch(nodes, "wrong_attention", "encoder_attention_mask", "attend")


def copying_decoder(path):
    """At step L answers the input token L places after the first space (token 35), or the end
    token 1 past the input's end, as long as the decoder input is the start token 0 and the
    answers so far and the attention mask all ones."""
    out = helper.make_tensor_value_info("logits", TensorProto.FLOAT, [1, "L", BYTE_V])
    nodes, inits = [], []
    step_range(nodes, inits, "decoder_input_ids")
    inits += [
        numpy_helper.from_array(np.array([BYTE_V], dtype=np.int64), "vocab"),
        numpy_helper.from_array(np.array(35, dtype=np.int64), "space"),
        numpy_helper.from_array(np.ones((1, 140), dtype=np.int64), "ends"),
        numpy_helper.from_array(np.array(BYTE_V, dtype=np.int64), "depth"),
        numpy_helper.from_array(np.array([0.0, 1.0], dtype=np.float32), "onOff"),
    ]
    nodes += [
        helper.make_node("Cast", ["encoder_hidden_states"], ["ids"], to=TensorProto.INT64),
        helper.make_node("Equal", ["ids", "space"], ["isSpace"]),
        helper.make_node("Cast", ["isSpace"], ["spaceMarks"], to=TensorProto.INT32),
        helper.make_node("ArgMax", ["spaceMarks"], ["firstSpace"], axis=1, keepdims=0),  # [1]
        helper.make_node("Add", ["firstSpace", "L"], ["source"]),
        helper.make_node("Concat", ["ids", "ends"], ["extended"], axis=1),
        helper.make_node("Gather", ["extended", "source"], ["token"], axis=1),  # [1, 1]
        helper.make_node("OneHot", ["token", "depth", "onOff"], ["hot"], axis=-1),  # [1, 1, V]
        helper.make_node("Concat", ["one", "L", "vocab"], ["outShape"], axis=0),
        helper.make_node("Expand", ["hot", "outShape"], ["copied"]),
        # the decoder input the copies so far make: 0, then token k after the space at step k
        helper.make_node("Add", ["steps", "firstSpace"], ["sources"]),
        helper.make_node("Gather", ["extended", "sources"], ["sourced"], axis=1),  # [1, L]
        helper.make_node("Greater", ["steps", "zero_s"], ["after_start"]),
        helper.make_node("Cast", ["after_start"], ["after_start_i"], to=TensorProto.INT64),
        helper.make_node("Mul", ["sourced", "after_start_i"], ["expected_ids"]),
    ]
    faults = [mismatch(nodes, "wrong_ids", "decoder_input_ids", "expected_ids"), attention_fault(nodes, inits)]
    end_when_wrong(nodes, inits, faults, "copied", BYTE_V, 1, "logits")
    save(helper.make_graph(nodes, "multilingual_decoder", multilingual_inputs(), [out], inits), path)


def table_decoder(path, table):
    """Row L of `table` at step L, as long as the decoder input is 0 and the table's answers so far
    and the attention mask all ones."""
    out = helper.make_tensor_value_info("logits", TensorProto.FLOAT, [1, "L", table.shape[1]])
    nodes, inits = [], []
    step_range(nodes, inits, "decoder_input_ids")
    step_table_logits(nodes, inits, table, "table_logits")
    faults = [mismatch(nodes, "wrong_ids", "decoder_input_ids", expected_tokens(nodes, inits, table, 0)),
              attention_fault(nodes, inits)]
    end_when_wrong(nodes, inits, faults, "table_logits", table.shape[1], 1, "logits")
    save(helper.make_graph(nodes, "multilingual_decoder", multilingual_inputs(), [out], inits), path)


WIDE_H = 256
WIDE_V = 64
WIDE_POSITIONS = 140


def wide_layers(nodes, inits, rng, x, prefix, count):
    """Appends `count` residual layers tanh(x W + b) + x; returns the last output's name."""
    for i in range(count):
        w, b = f"{prefix}_w{i}", f"{prefix}_b{i}"
        inits += [numpy_helper.from_array((rng.standard_normal((WIDE_H, WIDE_H)) / 16).astype(np.float32), w),
                  numpy_helper.from_array(np.zeros(WIDE_H, dtype=np.float32), b)]
        nodes += [helper.make_node("MatMul", [x, w], [f"{prefix}_m{i}"]),
                  helper.make_node("Add", [f"{prefix}_m{i}", b], [f"{prefix}_a{i}"]),
                  helper.make_node("Tanh", [f"{prefix}_a{i}"], [f"{prefix}_t{i}"]),
                  helper.make_node("Add", [f"{prefix}_t{i}", x], [f"{prefix}_x{i}"])]
        x = f"{prefix}_x{i}"
    return x


def attention(nodes, query, keys, prefix, mask=None):
    nodes.append(helper.make_node("Transpose", [keys], [f"{prefix}_kt"], perm=[0, 2, 1]))
    nodes.append(helper.make_node("MatMul", [query, f"{prefix}_kt"], [f"{prefix}_s"]))
    scores = f"{prefix}_s"
    if mask:
        nodes.append(helper.make_node("Add", [scores, mask], [f"{prefix}_sm"]))
        scores = f"{prefix}_sm"
    nodes.append(helper.make_node("Softmax", [scores], [f"{prefix}_p"], axis=-1))
    nodes.append(helper.make_node("MatMul", [f"{prefix}_p", keys], [f"{prefix}_c"]))
    return f"{prefix}_c"


def wide(out):
    rng = np.random.default_rng(7)
    folder = os.path.join(out, "kokoro")

    nodes, inits = [], [numpy_helper.from_array((rng.standard_normal((WIDE_V, WIDE_H)) / 4).astype(np.float32), "enc_embed")]
    nodes.append(helper.make_node("Gather", ["enc_embed", "input_ids"], ["enc_x"], axis=0))
    last = wide_layers(nodes, inits, rng, "enc_x", "enc", 2)
    nodes.append(helper.make_node("Identity", [last], ["encoder_hidden_states"]))
    save(helper.make_graph(nodes, "g2p_encoder_wide",
                           [helper.make_tensor_value_info("input_ids", TensorProto.INT32, [1, "N"])],
                           [helper.make_tensor_value_info("encoder_hidden_states", TensorProto.FLOAT, [1, "N", WIDE_H])],
                           inits),
         os.path.join(folder, "G2PEncoder.mlmodelc", "model.onnx"))

    eos = np.zeros(WIDE_V, dtype=np.float32)
    eos[2] = 1.0
    inits = [numpy_helper.from_array((rng.standard_normal((WIDE_V, WIDE_H)) / 4).astype(np.float32), "dec_embed"),
             numpy_helper.from_array((rng.standard_normal((WIDE_POSITIONS, WIDE_H)) / 4).astype(np.float32), "dec_pos"),
             numpy_helper.from_array((rng.standard_normal((WIDE_H, WIDE_V)) / 16).astype(np.float32), "dec_out"),
             numpy_helper.from_array(eos, "eos_row"),
             numpy_helper.from_array(np.array([1], dtype=np.int64), "one"),
             numpy_helper.from_array(np.array([2], dtype=np.int64), "two"),
             numpy_helper.from_array(np.array([8.5], dtype=np.float32), "eos_step"),
             numpy_helper.from_array(np.array([1000.0], dtype=np.float32), "eos_gain")]
    nodes = [helper.make_node("Gather", ["dec_embed", "decoder_input_ids"], ["tok"], axis=0),
             helper.make_node("Gather", ["dec_pos", "position_ids"], ["pos"], axis=0),
             helper.make_node("Add", ["tok", "pos"], ["emb"])]
    own = attention(nodes, "emb", "emb", "self", "causal_mask")
    cross = attention(nodes, "emb", "encoder_hidden_states", "cross")
    nodes += [helper.make_node("Add", ["emb", own], ["x0"]), helper.make_node("Add", ["x0", cross], ["x1"])]
    last = wide_layers(nodes, inits, rng, "x1", "dec", 2)
    nodes += [helper.make_node("MatMul", [last, "dec_out"], ["scores"]),
              # the end token's score rises with the steps taken: it wins from L = 9 on
              helper.make_node("Shape", ["decoder_input_ids"], ["shape"]),
              helper.make_node("Slice", ["shape", "one", "two"], ["L"]),
              helper.make_node("Cast", ["L"], ["Lf"], to=TensorProto.FLOAT),
              helper.make_node("Sub", ["Lf", "eos_step"], ["late"]),
              helper.make_node("Mul", ["late", "eos_gain"], ["bias"]),
              helper.make_node("Mul", ["eos_row", "bias"], ["eos_bias"]),
              helper.make_node("Add", ["scores", "eos_bias"], ["logits"])]
    inputs = [helper.make_tensor_value_info("decoder_input_ids", TensorProto.INT32, [1, "L"]),
              helper.make_tensor_value_info("encoder_hidden_states", TensorProto.FLOAT, [1, "N", WIDE_H]),
              helper.make_tensor_value_info("position_ids", TensorProto.INT32, [1, "L"]),
              helper.make_tensor_value_info("causal_mask", TensorProto.FLOAT, [1, "L", "L"])]
    save(helper.make_graph(nodes, "g2p_decoder_wide", inputs,
                           [helper.make_tensor_value_info("logits", TensorProto.FLOAT, [1, "L", WIDE_V])], inits),
         os.path.join(folder, "G2PDecoder.mlmodelc", "model.onnx"))

    phonemes = "abdefhijklmnopstuvwzæðŋɑɔəɛɡɪʃʊʌʒθ"
    vocab = {"grapheme_to_id": {chr(ord("a") + i): 4 + i for i in range(26)},
             "id_to_phoneme": {str(4 + i): phonemes[i % len(phonemes)] for i in range(WIDE_V - 4)}}
    with open(os.path.join(folder, "g2p_vocab.json"), "w", encoding="utf-8") as f:
        json.dump(vocab, f, ensure_ascii=False)


def main():
    if sys.argv[1] == "--wide":
        wide(sys.argv[2])
        return
    out = sys.argv[1]
    # Row L answers step L: the first step has L = 1.
    english(os.path.join(out, "english"), one_hot_rows([0, 5, 6, (7, 8), 3, 0, 9, 2], ENGLISH_V))
    english(os.path.join(out, "english-endless"), one_hot_rows([5] * 140, ENGLISH_V))

    folder = os.path.join(out, "multilingual", "kokoro")
    multilingual_encoder(os.path.join(folder, "MultilingualG2PEncoder.mlmodelc", "model.onnx"))
    copying_decoder(os.path.join(folder, "MultilingualG2PDecoder.mlmodelc", "model.onnx"))

    folder = os.path.join(out, "multilingual-cut", "kokoro")
    euro = [0xE2 + 3, 0x82 + 3, 0xAC + 3]
    multilingual_encoder(os.path.join(folder, "MultilingualG2PEncoder.mlmodelc", "model.onnx"))
    table_decoder(os.path.join(folder, "MultilingualG2PDecoder.mlmodelc", "model.onnx"),
                  one_hot_rows([0] + [euro[i % 3] for i in range(139)], BYTE_V))


if __name__ == "__main__":
    main()
