#!/usr/bin/python3
"""Makes the Mandarin front end's HMM tables from Debian's python3-jieba (MIT licence):
jieba_hmm_start.bin, jieba_hmm_trans.bin and jieba_hmm_emit.bin, little-endian float32, states
in the order begin, middle, end, single (jieba's B, M, E, S), with jieba's -3.14e100 for "never"
written as -3.14e38, which a float holds.

Usage: tools/make_mandarin_assets.py <output folder>
"""
import struct
import sys
from pathlib import Path

from jieba.finalseg import prob_emit, prob_start, prob_trans

STATES = "BMES"
NEVER = -3.14e38


def value(v):
    return max(v, NEVER)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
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


if __name__ == "__main__":
    main()
