#!/usr/bin/env python3
"""Synthesises the lobby's background music loop, assets/Audio/bgm.wav:
a plucked pentatonic tune over a soft drone, 16 beats at 90 per minute,
built so that the end runs straight into the start (standard library only)."""
import math
import os
import struct
import wave

RATE = 22050
BPM = 90
BEAT = 60.0 / BPM
BEATS = 16
LENGTH = int(RATE * BEAT * BEATS)

# Pentatonic on D: D E F# A B, with the octave above.
NOTES = {'D4': 293.66, 'E4': 329.63, 'F#4': 369.99, 'A4': 440.00, 'B4': 493.88,
         'D5': 587.33, 'E5': 659.25, 'A3': 220.00, 'D3': 146.83}
TUNE = [('A4', 0, 1), ('B4', 1, 0.5), ('D5', 1.5, 1.5), ('B4', 3, 1), ('A4', 4, 1), ('F#4', 5, 1),
        ('E4', 6, 2), ('D4', 8, 1), ('E4', 9, 0.5), ('F#4', 9.5, 1.5), ('A4', 11, 1), ('B4', 12, 1),
        ('A4', 13, 0.5), ('F#4', 13.5, 0.5), ('E4', 14, 1.5)]
BASS = [('D3', 0), ('A3', 4), ('D3', 8), ('A3', 12)]


def pluck(buf, freq, start, dur, gain):
    s0 = int(start * BEAT * RATE)
    n = int((dur * BEAT + 1.2) * RATE)
    for i in range(n):
        t = i / RATE
        env = math.exp(-3.2 * t) * min(1.0, t * 400)
        v = (math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(4 * math.pi * freq * t)
             + 0.12 * math.sin(6 * math.pi * freq * t)) * env * gain
        buf[(s0 + i) % LENGTH] += v  # tails wrap round: the loop has no seam


def main():
    buf = [0.0] * LENGTH
    for name, start, dur in TUNE:
        pluck(buf, NOTES[name], start, dur, 0.22)
    for name, start in BASS:
        pluck(buf, NOTES[name], start, 4, 0.18)
    for i in range(LENGTH):
        t = i / RATE
        swell = 0.5 + 0.5 * math.sin(2 * math.pi * i / LENGTH)
        buf[i] += 0.05 * (0.6 + 0.4 * swell) * (math.sin(2 * math.pi * 73.42 * t) + 0.5 * math.sin(2 * math.pi * 110.0 * t))
    peak = max(abs(v) for v in buf) or 1.0
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'Audio', 'bgm.wav')
    with wave.open(os.path.normpath(out), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(v / peak * 0.8 * 32767)) for v in buf))


if __name__ == '__main__':
    main()
