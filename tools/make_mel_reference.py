#!/usr/bin/python3
"""Reference log-mel values for the speech front end's tests, computed with numpy in double
precision straight from the front end's formulas (window, Slaney-style filterbank, unscaled DFT
power, natural log with an additive floor).

Run with Debian's python3-numpy:
    /usr/bin/python3 tools/make_mel_reference.py [output folder]
Writes, as little-endian float32 with no header (default folder tests/fixtures/mel):
    signal.f32        3,200 samples at 16 kHz (two tones and seeded noise)
    center_flat.f32   the centre-padded, pre-emphasised path, band-major, 128 x 21
    simple.f32        the simple path (no pre-emphasis, no padding), band-major, 128 x 18
"""
import os
import sys

import numpy as np

SR, N, HOP, W, M = 16000, 512, 160, 400, 128
PREEMPH, FLOOR = 0.97, 2.0 ** -24


def hz_to_mel(f):
    f = np.asarray(f, dtype=np.float64)
    with np.errstate(divide="ignore"):
        return np.where(f >= 1000.0, 15.0 + np.log(f / 1000.0) / (np.log(6.4) / 27.0), f / (200.0 / 3.0))


def mel_to_hz(m):
    m = np.asarray(m, dtype=np.float64)
    return np.where(m >= 15.0, 1000.0 * np.exp((m - 15.0) * (np.log(6.4) / 27.0)), m * (200.0 / 3.0))


def filterbank():
    edges = mel_to_hz(np.arange(M + 2) * (hz_to_mel(SR / 2.0) - hz_to_mel(0.0)) / (M + 1) + hz_to_mel(0.0))
    freqs = np.arange(N // 2 + 1) * SR / N
    fb = np.zeros((M, N // 2 + 1))
    for i in range(M):
        lo, c, up = edges[i], edges[i + 1], edges[i + 2]
        s = 2.0 / (up - lo)
        rising = (freqs >= lo) & (freqs < c)
        falling = (freqs >= c) & (freqs <= up)
        fb[i, rising] = (freqs[rising] - lo) * s / (c - lo)
        fb[i, falling] = (up - freqs[falling]) * s / (up - c)
    return fb


def window():
    i = np.arange(W)
    return 0.5 * (1.0 - np.cos(2.0 * np.pi * i / (W - 1)))


def log_mel(frames, fb):
    power = np.abs(np.fft.rfft(frames, n=N, axis=1)) ** 2
    return np.log(power @ fb.T + FLOOR).T  # band-major


def center_flat(x, fb, w):
    h = N // 2
    y = np.zeros(len(x) + 2 * h)
    y[h] = x[0]
    y[h + 1:h + len(x)] = x[1:] - PREEMPH * x[:-1]
    T = (len(x) + 2 * h - W) // HOP + 1
    o = (N - W) // 2
    frames = np.zeros((T, N))
    for t in range(T):
        start = t * HOP + o
        n = min(len(y) - start, W)
        frames[t, o:o + n] = y[start:start + n] * w[:n]
    return log_mel(frames, fb)


def simple(x, fb, w):
    T = (len(x) - W) // HOP + 1
    frames = np.zeros((T, N))
    for t in range(T):
        seg = x[t * HOP:t * HOP + W]
        frames[t, :len(seg)] = seg * w[:len(seg)]
    return log_mel(frames, fb)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "fixtures", "mel")
    os.makedirs(out, exist_ok=True)
    rng = np.random.default_rng(7)
    t = np.arange(3200) / SR
    x = (0.5 * np.sin(2 * np.pi * 440 * t) + 0.25 * np.sin(2 * np.pi * 3000 * t)
         + 0.05 * rng.standard_normal(len(t))).astype(np.float32)
    x.astype("<f4").tofile(os.path.join(out, "signal.f32"))
    xd = x.astype(np.float64)
    fb, w = filterbank(), window()
    center_flat(xd, fb, w).astype("<f4").tofile(os.path.join(out, "center_flat.f32"))
    simple(xd, fb, w).astype("<f4").tofile(os.path.join(out, "simple.f32"))


if __name__ == "__main__":
    main()
