"""Writing the generated test models: one opset and producer name, each model checked before it is saved."""

import os

import onnx
from onnx import helper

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
