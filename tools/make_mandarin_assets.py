#!/usr/bin/python3
"""Makes the Mandarin front end's assets for the tests:

- jieba_hmm_start.bin, jieba_hmm_trans.bin, jieba_hmm_emit.bin from Debian's python3-jieba (MIT
  licence): little-endian float32, states in the order begin, middle, end, single (jieba's B, M, E,
  S), with jieba's -3.14e100 for "never" written as -3.14e38, which a float holds;
- pinyin_single.bin from Debian's golang-github-mozillazg-go-pinyin-dev (MIT licence): the
  tone-marked readings of every code point it lists; pinyin_phrases.bin from the short list below;
- POLYPHONIC_CHARS.txt and vocab.txt, small;
- g2pw.mlmodelc, a polyphone model whose "probs" are a constant row per character id, times the
  phoneme mask: it reads 行 as hang2 where the dictionary says xing2, and every other character as
  the dictionary does; and the variants of variants/<name> (each a whole asset folder): "no-position" lacks
  position_ids, "wrong-labels" emits one label too many, "length-128" declares input_ids [1, 128].

With --wide it writes instead a polyphone model of the real widths with random weights (a
character encoder of 2 layers, hidden size 768, 12 heads, 3072 wide feed-forward, 512 tokens) with
its vocab.txt and POLYPHONIC_CHARS.txt, so that a call costs what a real one does.

Usage: tools/make_mandarin_assets.py [--wide] <output folder>
"""
import re
import struct
import sys
from pathlib import Path

import numpy as np
from onnx import TensorProto, helper, numpy_helper

from onnx_fixture import save

from jieba.finalseg import prob_emit, prob_start, prob_trans

STATES = "BMES"
NEVER = -3.14e38


def value(v):
    return max(v, NEVER)


PINYIN_DICT = "/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go"

PHRASES = {
    "你好": "nǐ hǎo", "中国": "zhōng guó", "北京": "běi jīng", "银行": "yín háng", "重庆": "chóng qìng",
    "我们": "wǒ men", "今天": "jīn tiān", "天气": "tiān qì", "学习": "xué xí", "大学": "dà xué",
    "非常": "fēi cháng", "世界": "shì jiè", "人工智能": "rén gōng zhì néng", "一点儿": "yī diǎn er",
    "女儿": "nǚ ér", "明天": "míng tiān", "下午": "xià wǔ", "开会": "kāi huì", "中文": "zhōng wén",
    "意思": "yì si", "改变": "gǎi biàn", "流利": "liú lì",
}

# character -> readings; the first is the one the table model picks
POLYPHONES = [
    ("行", ["ㄏㄤˊ", "ㄒㄧㄥˊ"]),
    ("长", ["ㄔㄤˊ", "ㄓㄤˇ"]),
    ("重", ["ㄓㄨㄥˋ", "ㄔㄨㄥˊ"]),
    ("得", ["ㄉㄜˊ", "ㄉㄜ˙", "ㄉㄞˇ"]),
    ("为", ["ㄨㄟˋ", "ㄨㄟˊ"]),
    ("好", ["ㄏㄠˇ", "ㄏㄠˋ"]),
    ("中", ["ㄓㄨㄥ", "ㄓㄨㄥˋ"]),
]

VOCAB_CHARS = "我你他们在北京大学学习今天气很好说中文得非常流利这本书有意思明下午开会人工智能改变了世界行长重为国银庆一点儿女"


def hmm_tables(out):
    start = prob_start.P
    (out / "jieba_hmm_start.bin").write_bytes(
        struct.pack("<4f", *(value(start.get(s, NEVER)) for s in STATES)))
    trans = prob_trans.P
    (out / "jieba_hmm_trans.bin").write_bytes(b"".join(
        struct.pack("<4f", *(value(trans.get(a, {}).get(b, NEVER)) for b in STATES)) for a in STATES))
    emit = prob_emit.P
    characters = sorted(set().union(*(emit[s].keys() for s in STATES)))
    records = []
    for c in characters:
        if len(c) != 1:
            continue
        records.append(struct.pack("<I4f", ord(c), *(value(emit[s].get(c, NEVER)) for s in STATES)))
    (out / "jieba_hmm_emit.bin").write_bytes(b"".join(records))


def readings_record(readings):
    data = struct.pack("<B", len(readings))
    for r in readings:
        b = r.encode("utf-8")
        data += struct.pack("<B", len(b)) + b
    return data


def pinyin_files(out):
    records = []
    entry = re.compile(r'^\s*0x([0-9A-Fa-f]+):\s*"([^"]*)"')
    with open(PINYIN_DICT, encoding="utf-8") as source:
        for line in source:
            m = entry.match(line)
            if m:
                readings = [r for r in m.group(2).split(",") if r][:255]
                records.append(struct.pack("<I", int(m.group(1), 16)) + readings_record(readings))
    (out / "pinyin_single.bin").write_bytes(b"".join(records))
    phrases = []
    for key, reading in PHRASES.items():
        k = key.encode("utf-8")
        phrases.append(struct.pack("<H", len(k)) + k + readings_record(reading.split()))
    (out / "pinyin_phrases.bin").write_bytes(b"".join(phrases))


def catalog(out):
    lines = ["# character and reading, one reading a line"]
    for c, readings in POLYPHONES:
        lines += [c + " " + r for r in readings]
    (out / "POLYPHONIC_CHARS.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")
    labels = sorted({r for _, rs in POLYPHONES for r in rs})
    chars = sorted(c for c, _ in POLYPHONES)
    return chars, labels


def vocabulary(out):
    tokens = ["[PAD]", "[UNK]", "[CLS]", "[SEP]", "[MASK]"] + list(dict.fromkeys(VOCAB_CHARS))
    (out / "vocab.txt").write_text("\n".join(tokens) + "\n", encoding="utf-8")
    return len(tokens)


def inputs(sequence, label_count, position=True):
    names = [("input_ids", TensorProto.INT32, [1, sequence]), ("attention_mask", TensorProto.INT32, [1, sequence]),
             ("token_type_ids", TensorProto.INT32, [1, sequence]),
             ("phoneme_mask", TensorProto.FLOAT, [1, label_count]), ("char_ids", TensorProto.INT32, [1])]
    if position:
        names.append(("position_ids", TensorProto.INT32, [1]))
    return [helper.make_tensor_value_info(n, t, s) for n, t, s in names]


def table_model(path, chars, labels, sequence="sequence", position=True, extra_labels=0):
    width = len(labels) + extra_labels
    table = np.full((len(chars), width), 0.01, dtype=np.float32)
    for c, readings in POLYPHONES:
        table[chars.index(c), labels.index(readings[0])] = 0.9
    nodes = [
        helper.make_node("Gather", ["table", "char_ids"], ["row"], axis=0),
        helper.make_node("Mul", ["row", "mask"], ["probs"]),
    ]
    mask_value = "phoneme_mask"
    if extra_labels:
        nodes.insert(0, helper.make_node("Pad", ["phoneme_mask", "pads"], ["mask"]))
    else:
        nodes.insert(0, helper.make_node("Identity", [mask_value], ["mask"]))
    initializers = [numpy_helper.from_array(table, "table")]
    if extra_labels:
        initializers.append(numpy_helper.from_array(np.array([0, 0, 0, extra_labels], dtype=np.int64), "pads"))
    graph = helper.make_graph(nodes, "g2pw_table", inputs(sequence, len(labels), position),
                              [helper.make_tensor_value_info("probs", TensorProto.FLOAT, [1, width])], initializers)
    save(graph, str(path / "g2pw.mlmodelc" / "model.onnx"))


def wide_model(path, vocab_size, label_count, layers=2, hidden=768, heads=12, ffn=3072, sequence=512):
    rng = np.random.default_rng(55)
    init = []

    def weight(name, *shape, scale=0.02):
        init.append(numpy_helper.from_array((rng.standard_normal(shape) * scale).astype(np.float32), name))
        return name

    def const(name, array):
        init.append(numpy_helper.from_array(np.asarray(array), name))
        return name

    nodes = []
    n = lambda op, ins, outs, **kw: nodes.append(helper.make_node(op, ins, outs, **kw))
    weight("word", vocab_size, hidden)
    weight("position", sequence, hidden)
    weight("type", 2, hidden)
    const("ones", np.ones(hidden, dtype=np.float32))
    const("zeros", np.zeros(hidden, dtype=np.float32))
    const("heads_shape", np.array([1, sequence, heads, hidden // heads], dtype=np.int64))
    const("flat_shape", np.array([1, sequence, hidden], dtype=np.int64))
    const("scale", np.array(1.0 / np.sqrt(hidden // heads), dtype=np.float32))
    const("gelu", np.array(1.702, dtype=np.float32))
    const("one", np.array(1.0, dtype=np.float32))
    const("big", np.array(-10000.0, dtype=np.float32))
    const("positions", np.arange(sequence, dtype=np.int64))
    n("Gather", ["word", "input_ids"], ["we"], axis=0)
    n("Gather", ["type", "token_type_ids"], ["te"], axis=0)
    n("Gather", ["position", "positions"], ["pe"], axis=0)
    n("Add", ["we", "te"], ["e1"])
    n("Add", ["e1", "pe"], ["e2"])
    n("LayerNormalization", ["e2", "ones", "zeros"], ["x0"], axis=-1)
    n("Cast", ["attention_mask"], ["maskf"], to=TensorProto.FLOAT)
    n("Sub", ["one", "maskf"], ["maskn"])
    n("Mul", ["maskn", "big"], ["maskb"])
    n("Unsqueeze", ["maskb", "axes12"], ["maskadd"])
    const("axes12", np.array([1, 2], dtype=np.int64))
    x = "x0"
    for layer in range(layers):
        p = f"l{layer}_"
        for m in "qkv":
            weight(p + "w" + m, hidden, hidden)
            n("MatMul", [x, p + "w" + m], [p + m])
            n("Reshape", [p + m, "heads_shape"], [p + m + "h"])
        n("Transpose", [p + "qh"], [p + "qt"], perm=[0, 2, 1, 3])
        n("Transpose", [p + "kh"], [p + "kt"], perm=[0, 2, 3, 1])
        n("Transpose", [p + "vh"], [p + "vt"], perm=[0, 2, 1, 3])
        n("MatMul", [p + "qt", p + "kt"], [p + "s0"])
        n("Mul", [p + "s0", "scale"], [p + "s1"])
        n("Add", [p + "s1", "maskadd"], [p + "s2"])
        n("Softmax", [p + "s2"], [p + "a"], axis=-1)
        n("MatMul", [p + "a", p + "vt"], [p + "c0"])
        n("Transpose", [p + "c0"], [p + "c1"], perm=[0, 2, 1, 3])
        n("Reshape", [p + "c1", "flat_shape"], [p + "c2"])
        weight(p + "wo", hidden, hidden)
        n("MatMul", [p + "c2", p + "wo"], [p + "o"])
        n("Add", [p + "o", x], [p + "r1"])
        n("LayerNormalization", [p + "r1", "ones", "zeros"], [p + "n1"], axis=-1)
        weight(p + "w1", hidden, ffn)
        weight(p + "w2", ffn, hidden)
        n("MatMul", [p + "n1", p + "w1"], [p + "f0"])
        n("Mul", [p + "f0", "gelu"], [p + "f1"])
        n("Sigmoid", [p + "f1"], [p + "f2"])
        n("Mul", [p + "f0", p + "f2"], [p + "f3"])
        n("MatMul", [p + "f3", p + "w2"], [p + "f4"])
        n("Add", [p + "f4", p + "n1"], [p + "r2"])
        n("LayerNormalization", [p + "r2", "ones", "zeros"], [p + "out"], axis=-1)
        x = p + "out"
    n("Gather", [x, "position_ids"], ["target"], axis=1)
    n("Squeeze", ["target", "axis0"], ["target2"])
    const("axis0", np.array([0], dtype=np.int64))
    weight("classifier", hidden, label_count)
    n("MatMul", ["target2", "classifier"], ["logits0"])
    weight("char_bias", 64, label_count)
    n("Gather", ["char_bias", "char_ids"], ["bias"], axis=0)
    n("Add", ["logits0", "bias"], ["logits1"])
    n("Sub", ["one", "phoneme_mask"], ["pm"])
    n("Mul", ["pm", "big"], ["pmb"])
    n("Add", ["logits1", "pmb"], ["logits"])
    n("Softmax", ["logits"], ["probs"], axis=-1)
    graph = helper.make_graph(nodes, "g2pw_wide", inputs(sequence, label_count),
                              [helper.make_tensor_value_info("probs", TensorProto.FLOAT, [1, label_count])], init)
    save(graph, str(path / "g2pw.mlmodelc" / "model.onnx"))


def main():
    args = sys.argv[1:]
    wide = args[:1] == ["--wide"]
    out = Path(args[-1])
    out.mkdir(parents=True, exist_ok=True)
    chars, labels = catalog(out)
    vocab_size = vocabulary(out)
    if wide:
        wide_model(out, vocab_size, len(labels))
        return
    hmm_tables(out)
    pinyin_files(out)
    table_model(out, chars, labels)
    variants = out / "variants"
    for name, options in [("no-position", {"position": False}), ("wrong-labels", {"extra_labels": 1}),
                          ("length-128", {"sequence": 128})]:
        (variants / name).mkdir(parents=True, exist_ok=True)
        catalog(variants / name)
        vocabulary(variants / name)
        table_model(variants / name, chars, labels, **options)


if __name__ == "__main__":
    main()
