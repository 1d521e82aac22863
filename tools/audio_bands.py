#!/usr/bin/env python3
"""Loudness and band energy of a recording (the game's --record-audio WAV, or any 16-bit PCM WAV).

    tools/audio_bands.py FILE.wav [FILE.wav ...]

For each file it prints the RMS level and the peak in dBFS (full scale is a sine reaching ±1),
the share of samples at full scale (clipped), and how the energy splits into three bands: below
300 Hz (what phone and tablet speakers barely play), 300 Hz to 3 kHz (where they carry) and above
3 kHz. Bands come from a Hann-windowed FFT over frames of 4096 samples; silent frames are left out
of the band shares, so a quiet tail does not dilute them. Plain Python, no packages needed.
"""
import cmath
import math
import struct
import sys
import wave

FRAME = 4096
BANDS = ((0.0, 300.0), (300.0, 3000.0), (3000.0, float("inf")))


def read_mono(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit(f"{path}: only 16-bit PCM is read")
        rate, channels, n = w.getframerate(), w.getnchannels(), w.getnframes()
        raw = w.readframes(n)
    values = struct.unpack(f"<{n * channels}h", raw)
    mono = [sum(values[i:i + channels]) / (channels * 32768.0) for i in range(0, len(values), channels)]
    return rate, mono


def fft(x):
    n = len(x)
    if n == 1:
        return list(x)
    even, odd = fft(x[0::2]), fft(x[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def analyse(path):
    rate, x = read_mono(path)
    if not x:
        return f"{path}: empty"
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    peak = max(abs(v) for v in x)
    clipped = sum(1 for v in x if abs(v) >= 32767 / 32768.0) / len(x)
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / (FRAME - 1)) for i in range(FRAME)]
    energy = [0.0] * len(BANDS)
    for start in range(0, len(x) - FRAME + 1, FRAME):
        frame = x[start:start + FRAME]
        if max(abs(v) for v in frame) < 1e-4:
            continue
        spectrum = fft([v * w for v, w in zip(frame, window)])
        for k in range(1, FRAME // 2):
            f = k * rate / FRAME
            power = abs(spectrum[k]) ** 2
            for b, (lo, hi) in enumerate(BANDS):
                if lo <= f < hi:
                    energy[b] += power
    total = sum(energy) or 1.0
    db = lambda v: 20 * math.log10(max(v, 1e-9) * math.sqrt(2))  # dBFS: a full-scale sine is 0
    shares = " / ".join(f"{100 * e / total:.0f} %" for e in energy)
    return (f"{path}: {len(x) / rate:.1f} s, RMS {db(rms):.1f} dBFS, peak {db(peak / math.sqrt(2)):.1f} dBFS, "
            f"clipped {100 * clipped:.2f} %, energy <300 Hz / 300 Hz–3 kHz / >3 kHz: {shares}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    for p in sys.argv[1:]:
        print(analyse(p))
