"""Writing the generated test models: one opset and producer name, each model checked before it is saved,
and the graph pieces the generators share."""

import os

import numpy as np
import onnx
from onnx import helper, numpy_helper

OPSET = [helper.make_opsetid("", 17)]


def save(graph, path, metadata=None):
    """`metadata` becomes the model's creator-defined key-value pairs."""
    model = helper.make_model(graph, opset_imports=OPSET, producer_name="quillory-fixtures")
    model.ir_version = 8
    for key, val in (metadata or {}).items():
        entry = model.metadata_props.add()
        entry.key = key
        entry.value = val
    onnx.checker.check_model(model)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    onnx.save(model, path)


def const(name, array):
    """A Constant node whose output is `name`."""
    return helper.make_node("Constant", [], [name], value=numpy_helper.from_array(np.asarray(array), name=name + "_value"))


def value(name, elem, shape):
    return helper.make_tensor_value_info(name, elem, shape)


def random_weights(name, shape, rng):
    """Normal weights scaled by 1/sqrt(fan-in), so stacked layers neither blow up nor vanish."""
    scale = 1.0 / np.sqrt(shape[-2] if len(shape) > 1 else shape[0])
    return const(name, (rng.standard_normal(shape) * scale).astype(np.float32))


def negligible(name, source, nodes):
    """Adds "<name>" = 1e-9 x |the mean of `source`|: ties a wide branch into the result without
    changing it (never below zero, so that values the graphs cast to integers stay whole)."""
    nodes += [
        helper.make_node("ReduceMean", [source], [name + "_mean"], keepdims=0),
        helper.make_node("Abs", [name + "_mean"], [name + "_abs"]),
        const(name + "_tiny", np.array(1e-9, dtype=np.float32)),
        helper.make_node("Mul", [name + "_abs", name + "_tiny"], [name]),
    ]


def dense(name, source, rows, columns, nodes, rng, relu=False):
    """`name` = `source` x a random [rows, columns] matrix, through a ReLU when asked."""
    nodes += [random_weights(name + "_w", [rows, columns], rng),
              helper.make_node("MatMul", [source, name + "_w"], [name + "_m" if relu else name])]
    if relu:
        nodes.append(helper.make_node("Relu", [name + "_m"], [name]))


def htk_mel_filterbank(n_fft, n_mels, rate=16000.0, top=8000.0):
    """HTK triangles over the one-sided FFT bins: [n_fft / 2 + 1, n_mels], and the centre of each band."""
    def hz_to_mel(f):
        return 2595.0 * np.log10(1.0 + f / 700.0)

    def mel_to_hz(m):
        return 700.0 * (10.0 ** (m / 2595.0) - 1.0)

    bins = n_fft // 2 + 1
    freqs = np.arange(bins) * rate / n_fft
    edges = mel_to_hz(np.linspace(hz_to_mel(0.0), hz_to_mel(top), n_mels + 2))
    bank = np.zeros((bins, n_mels), dtype=np.float32)
    for m in range(n_mels):
        lo, centre, hi = edges[m], edges[m + 1], edges[m + 2]
        rising = (freqs - lo) / (centre - lo)
        falling = (hi - freqs) / (hi - centre)
        bank[:, m] = np.maximum(0.0, np.minimum(rising, falling))
    return bank, edges[1:-1]
