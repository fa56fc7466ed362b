#!/usr/bin/env python3
"""Writes assets/Audio/click.wav: a short, soft UI click (70 ms, mono, 16-bit).

A high tone and a lower body, both with a fast exponential decay, plus a few
milliseconds of attack so the clip starts without a pop. Deterministic, so
running it again gives the same bytes.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
LENGTH_S = 0.07


def samples():
    n = int(RATE * LENGTH_S)
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.002)
        decay = math.exp(-t / 0.012)
        v = 0.55 * math.sin(2 * math.pi * 2400 * t) + 0.45 * math.sin(2 * math.pi * 900 * t)
        yield int(max(-1.0, min(1.0, v * attack * decay * 0.8)) * 32767)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Audio", "click.wav")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples()))
    print(out)


if __name__ == "__main__":
    main()
