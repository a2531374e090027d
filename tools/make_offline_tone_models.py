#!/usr/bin/python3
"""Generates small model sets of the whole-recording recognisers that hear tones as tokens.

Run with Debian's python3-onnx and python3-numpy:
    /usr/bin/python3 tools/make_offline_tone_models.py [root]
The root defaults to tests/fixtures/onnx/offline-tone. Each set is a repository folder in the
compiled-model layout (<Name>.mlmodelc/model.onnx).

The SenseVoice and Paraformer sets share one preprocessor: "waveform" [1, N] (samples scaled by
32768) to "features" [1, N / 960, 560], one frame per 960 samples (60 ms). Value k of a frame is
the power of tone k (TONES; every frequency a whole number of cycles per frame, so the tones do not
leak into each other on aligned frames), about the squared amplitude; the other values are 0.

- sensevoice-small: encoder "speech" [1, L, 560] with L one of the lengths listed in the metadata
  key "enumerated_shapes.speech", "speech_lengths", "language" and "textnorm" (int32 [1]) to
  "ctc_logits" [1, L + 4, 21]. The four tag frames come first: the language frame from the
  "language" prompt (LANGUAGE_ROWS), an emotion frame (NEUTRAL first), an event frame (Speech
  first) and the text-normalisation frame from "textnorm" (14 withitn, else woitn). Each audio
  frame where tone k is heard reads as its piece (logit 8 against the blank's 4), silence as the
  blank.
- paraformer-large-zh: encoder "speech" [1, B, 560] to "enc_out" [1, B, 512] (value k: tone k
  heard; value 6 + k: tone k begins in this frame); CIF alphas "enc_out" to "alphas" [1, B], 1 at
  the first frame of each tone and 0 elsewhere, so every tone fires exactly once; decoder "enc"
  [1, 512, 512], "elen", "ac" [1, 128, 512], "tn" to "logits" [1, 128, 9]: an embedding holding
  tone k reads as its piece, an empty one as the blank. The int8 names hold the same graphs.
- ziv-s1-forms: the option scorer, "context_ids" [1, 224], "option_ids" [1, 32, 96] and
  "option_mask" [1, 32] (int32) to "logits" and "probabilities" [1, 32]: an option's logit counts
  its byte codes equal to the context's first one; the probabilities are the softmax over the used
  slots and exactly 0 on the others.
"""
import json
import os
import sys

import numpy as np
from onnx import TensorProto, helper

from onnx_fixture import const, save, value

F32 = TensorProto.FLOAT
I32 = TensorProto.INT32
FRAME = 960
FEATURES = 560
TONES = [500.0, 750.0, 1000.0, 1250.0, 1500.0, 1750.0]
K = len(TONES)
HEARD = 0.01  # tone power above which a frame counts as holding the tone (amplitude 0.1)

SENSEVOICE_VOCAB = ["<unk>", "<|zh|>", "<|en|>", "<|yue|>", "<|ja|>", "<|ko|>", "<|nospeech|>", "<|HAPPY|>",
                    "<|SAD|>", "<|ANGRY|>", "<|NEUTRAL|>", "<|Speech|>", "<|BGM|>", "<|withitn|>", "<|woitn|>",
                    "\u2581good", "\u2581mor", "ning", "\u2581day", "\u2581to", "day"]
SENSEVOICE_TONE_IDS = [15, 16, 17, 18, 19, 20]
SENSEVOICE_LENGTHS = [128, 256]
# Language prompt id -> the language tag the tag frame favours (0, automatic, hears English).
LANGUAGE_ROWS = [2, 1, 2, 3, 4, 5, 6, 6]

PARAFORMER_VOCAB = {"0": "<blank>", "1": "<s>", "2": "</s>", "3": "\u4f60", "4": "\u597d", "5": "\u4e16",
                    "6": "\u754c", "7": "new@@", "8": "s"}
PARAFORMER_TONE_IDS = [3, 4, 5, 6, 7, 8]


def preprocessor(path):
    t = np.arange(FRAME) / 16000.0
    basis = np.zeros((FRAME, 2 * K), dtype=np.float64)
    for k, f in enumerate(TONES):
        basis[:, 2 * k] = np.cos(2 * np.pi * f * t)
        basis[:, 2 * k + 1] = np.sin(2 * np.pi * f * t)
    basis /= 32768.0 * FRAME / 2  # a tone of amplitude a gives cos² + sin² = a²
    pairs = np.zeros((2 * K, FEATURES), dtype=np.float32)
    for k in range(K):
        pairs[2 * k, k] = pairs[2 * k + 1, k] = 1.0
    nodes = [
        helper.make_node("Shape", ["waveform"], ["shape"]),
        const("one", np.array([1], dtype=np.int64)),
        helper.make_node("Gather", ["shape", "one"], ["n"]),
        const("frame", np.array([FRAME], dtype=np.int64)),
        helper.make_node("Div", ["n", "frame"], ["count"]),
        helper.make_node("Mul", ["count", "frame"], ["whole"]),
        const("zero", np.array([0], dtype=np.int64)),
        helper.make_node("Slice", ["waveform", "zero", "whole", "one"], ["cut"]),
        const("frame_shape", np.array([1, -1, FRAME], dtype=np.int64)),
        helper.make_node("Reshape", ["cut", "frame_shape"], ["frames"]),
        const("basis", basis.astype(np.float32)),
        helper.make_node("MatMul", ["frames", "basis"], ["parts"]),
        helper.make_node("Mul", ["parts", "parts"], ["squares"]),
        const("pairs", pairs),
        helper.make_node("MatMul", ["squares", "pairs"], ["features"]),
    ]
    graph = helper.make_graph(nodes, "preprocessor", [value("waveform", F32, [1, "N"])],
                              [value("features", F32, [1, "T", FEATURES])])
    save(graph, path)


def heard_nodes(speech):
    """Nodes that turn the first K feature values into 0/1 flags "heard" [1, L, K]."""
    return [
        const("tone_start", np.array([0], dtype=np.int64)),
        const("tone_end", np.array([K], dtype=np.int64)),
        const("feature_axis", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", [speech, "tone_start", "tone_end", "feature_axis"], ["tones"]),
        const("heard_level", np.array(HEARD, dtype=np.float32)),
        helper.make_node("Greater", ["tones", "heard_level"], ["heard_flags"]),
        helper.make_node("Cast", ["heard_flags"], ["heard"], to=F32),
    ]


def presence_and_onset_nodes(width, output):
    """Nodes that follow heard_nodes: rows [1, L, width] of `output` carrying 1 in column k while
    tone k is heard and 1 in column K + k on the frame it begins."""
    present = np.zeros((K, width), dtype=np.float32)
    onset = np.zeros((K, width), dtype=np.float32)
    for k in range(K):
        present[k, k] = 1.0
        onset[k, K + k] = 1.0
    return [
        const("shift_pads", np.array([0, 1, 0, 0, 0, 0], dtype=np.int64)),
        helper.make_node("Pad", ["heard", "shift_pads"], ["shifted_long"]),
        const("shift_start", np.array([0], dtype=np.int64)),
        const("shift_end", np.array([-1], dtype=np.int64)),
        const("frame_axis", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["shifted_long", "shift_start", "shift_end", "frame_axis"], ["before"]),
        helper.make_node("Sub", ["heard", "before"], ["change"]),
        helper.make_node("Relu", ["change"], ["begins"]),
        const("present", present),
        const("onset", onset),
        helper.make_node("MatMul", ["heard", "present"], ["present_rows"]),
        helper.make_node("MatMul", ["begins", "onset"], ["onset_rows"]),
        helper.make_node("Add", ["present_rows", "onset_rows"], [output]),
    ]


def sensevoice_encoder(path):
    v = len(SENSEVOICE_VOCAB)
    spread = np.zeros((K, v), dtype=np.float32)
    base = np.full((v,), -4.0, dtype=np.float32)
    base[0] = 4.0
    for k, token in enumerate(SENSEVOICE_TONE_IDS):
        spread[k, token] = 12.0
    base[1:15] = -8.0
    language = np.full((len(LANGUAGE_ROWS), v), -10.0, dtype=np.float32)
    for row, tag in enumerate(LANGUAGE_ROWS):
        language[row, 1:7] = 1.0
        language[row, tag] = 6.0
    textnorm = np.full((16, v), -10.0, dtype=np.float32)
    textnorm[:, 14] = 5.0
    textnorm[14, 13] = 6.0
    emotion = np.full((1, v), -10.0, dtype=np.float32)
    emotion[0, 7:11] = [3.0, 1.0, 0.0, 5.0]
    event = np.full((1, v), -10.0, dtype=np.float32)
    event[0, 11:13] = [5.0, 2.0]
    nodes = heard_nodes("speech") + [
        const("spread", spread),
        helper.make_node("MatMul", ["heard", "spread"], ["raised"]),
        const("base", base),
        helper.make_node("Add", ["raised", "base"], ["audio_logits"]),
        const("language_table", language),
        helper.make_node("Gather", ["language_table", "language"], ["language_row"]),
        const("emotion_row", emotion),
        const("event_row", event),
        const("textnorm_table", textnorm),
        helper.make_node("Gather", ["textnorm_table", "textnorm"], ["textnorm_row"]),
        helper.make_node("Concat", ["language_row", "emotion_row", "event_row", "textnorm_row"], ["tag_rows"], axis=0),
        const("batch_axis", np.array([0], dtype=np.int64)),
        helper.make_node("Unsqueeze", ["tag_rows", "batch_axis"], ["tag_logits"]),
        helper.make_node("Concat", ["tag_logits", "audio_logits"], ["ctc_logits"], axis=1),
    ]
    inputs = [value("speech", F32, [1, "L", FEATURES]), value("speech_lengths", I32, [1]),
              value("language", I32, [1]), value("textnorm", I32, [1])]
    graph = helper.make_graph(nodes, "sensevoice", inputs, [value("ctc_logits", F32, [1, "F", v])])
    shapes = ";".join("1x%dx%d" % (length, FEATURES) for length in SENSEVOICE_LENGTHS)
    save(graph, path, {"enumerated_shapes.speech": shapes})


def sensevoice(root):
    folder = os.path.join(root, "sensevoice-small")
    preprocessor(os.path.join(folder, "SenseVoicePreprocessor.mlmodelc", "model.onnx"))
    for name in ("SenseVoiceSmall", "SenseVoiceSmall_int8", "SenseVoiceSmall_fp32"):
        sensevoice_encoder(os.path.join(folder, name + ".mlmodelc", "model.onnx"))
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump(SENSEVOICE_VOCAB, f, ensure_ascii=False)


def paraformer_encoder(path):
    nodes = heard_nodes("speech") + presence_and_onset_nodes(512, "enc_out")
    inputs = [value("speech", F32, [1, "B", FEATURES]), value("speech_lengths", I32, [1])]
    graph = helper.make_graph(nodes, "paraformer_encoder", inputs, [value("enc_out", F32, [1, "B", 512])])
    save(graph, path)


def paraformer_alphas(path):
    nodes = [
        const("onset_start", np.array([K], dtype=np.int64)),
        const("onset_end", np.array([2 * K], dtype=np.int64)),
        const("feature_axis", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["enc_out", "onset_start", "onset_end", "feature_axis"], ["onsets"]),
        helper.make_node("ReduceSum", ["onsets", "feature_axis"], ["alphas"], keepdims=0),
    ]
    graph = helper.make_graph(nodes, "paraformer_alphas", [value("enc_out", F32, [1, "B", 512])],
                              [value("alphas", F32, [1, "B"])])
    save(graph, path)


def paraformer_decoder(path):
    v = len(PARAFORMER_VOCAB)
    spread = np.zeros((K, v), dtype=np.float32)
    for k, token in enumerate(PARAFORMER_TONE_IDS):
        spread[k, token] = 10.0
    base = np.full((v,), -4.0, dtype=np.float32)
    base[0] = 1.0
    nodes = [
        const("tone_start", np.array([0], dtype=np.int64)),
        const("tone_end", np.array([K], dtype=np.int64)),
        const("feature_axis", np.array([2], dtype=np.int64)),
        helper.make_node("Slice", ["ac", "tone_start", "tone_end", "feature_axis"], ["tones"]),
        const("spread", spread),
        helper.make_node("MatMul", ["tones", "spread"], ["raised"]),
        const("base", base),
        helper.make_node("Add", ["raised", "base"], ["logits"]),
    ]
    inputs = [value("enc", F32, [1, 512, 512]), value("elen", I32, [1]), value("ac", F32, [1, 128, 512]),
              value("tn", I32, [1])]
    graph = helper.make_graph(nodes, "paraformer_decoder", inputs, [value("logits", F32, [1, 128, v])])
    save(graph, path)


def paraformer(root):
    folder = os.path.join(root, "paraformer-large-zh")
    preprocessor(os.path.join(folder, "ParaformerPreprocessor.mlmodelc", "model.onnx"))
    for suffix in ("", "_int8"):
        paraformer_encoder(os.path.join(folder, "ParaformerEncoder" + suffix + ".mlmodelc", "model.onnx"))
        paraformer_decoder(os.path.join(folder, "ParaformerDecoder" + suffix + ".mlmodelc", "model.onnx"))
    paraformer_alphas(os.path.join(folder, "ParaformerCifAlphas.mlmodelc", "model.onnx"))
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump(PARAFORMER_VOCAB, f, ensure_ascii=False)


def option_scorer(root):
    nodes = [
        const("first_start", np.array([0], dtype=np.int64)),
        const("first_end", np.array([1], dtype=np.int64)),
        const("column_axis", np.array([1], dtype=np.int64)),
        helper.make_node("Slice", ["context_ids", "first_start", "first_end", "column_axis"], ["first"]),
        const("first_shape", np.array([1, 1, 1], dtype=np.int64)),
        helper.make_node("Reshape", ["first", "first_shape"], ["first_code"]),
        helper.make_node("Equal", ["option_ids", "first_code"], ["matches"]),
        helper.make_node("Cast", ["matches"], ["match_values"], to=F32),
        const("byte_axis", np.array([2], dtype=np.int64)),
        helper.make_node("ReduceSum", ["match_values", "byte_axis"], ["logits"], keepdims=0),
        helper.make_node("Cast", ["option_mask"], ["mask"], to=F32),
        helper.make_node("ReduceMax", ["logits"], ["top"], axes=[1], keepdims=1),
        helper.make_node("Sub", ["logits", "top"], ["shifted"]),
        helper.make_node("Exp", ["shifted"], ["exps"]),
        helper.make_node("Mul", ["exps", "mask"], ["live"]),
        helper.make_node("ReduceSum", ["live", "column_axis"], ["total"], keepdims=1),
        helper.make_node("Div", ["live", "total"], ["probabilities"]),
    ]
    inputs = [value("context_ids", I32, [1, 224]), value("option_ids", I32, [1, 32, 96]),
              value("option_mask", I32, [1, 32])]
    outputs = [value("logits", F32, [1, 32]), value("probabilities", F32, [1, 32])]
    graph = helper.make_graph(nodes, "option_scorer", inputs, outputs)
    save(graph, os.path.join(root, "ziv-s1-forms", "ziv_s1_forms_fp16_options32.mlmodelc", "model.onnx"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "tests", "fixtures", "onnx", "offline-tone")
    root = sys.argv[1] if len(sys.argv) > 1 else default
    sensevoice(root)
    paraformer(root)
    option_scorer(root)


if __name__ == "__main__":
    main()
