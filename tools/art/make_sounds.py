#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/Sounds/*.wav (22,050 Hz, mono, 16 bit).

Each effect is a few enveloped tones or filtered noise bursts; a fixed seed keeps the files
the same on every run. Run from anywhere: tools/art/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Sounds")


def envelope(t, length, attack=0.005):
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / max(1e-6, length - attack)) ** 2


def tone(freq, length, start=0.0, volume=0.5, slide=0.0, shape="sine"):
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = freq + slide * t / length
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) > 0 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        out.append(v * volume * envelope(t, length))
    return start, out


def noise(length, start=0.0, volume=0.5, smooth=0.7, seed=1):
    rng = random.Random(seed)
    out, last = [], 0.0
    for i in range(int(length * RATE)):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * volume * envelope(i / RATE, length) * 3)
    return start, out


def mix(*parts):
    length = max(int(start * RATE) + len(samples) for start, samples in parts)
    buf = [0.0] * length
    for start, samples in parts:
        offset = int(start * RATE)
        for i, v in enumerate(samples):
            buf[offset + i] += v
    return buf


def arpeggio(freqs, step, length, volume=0.35, shape="triangle"):
    return [tone(f, length, start=i * step, volume=volume, shape=shape) for i, f in enumerate(freqs)]


EFFECTS = {
    "dig": lambda: mix(noise(0.12, volume=0.5, smooth=0.85, seed=2), tone(110, 0.1, volume=0.4, slide=-40)),
    "clean": lambda: mix(noise(0.25, volume=0.3, smooth=0.3, seed=3), tone(900, 0.2, volume=0.12, slide=500)),
    "find": lambda: mix(*arpeggio([660, 880, 1320], 0.07, 0.18)),
    "trash": lambda: mix(noise(0.2, volume=0.5, smooth=0.9, seed=4), tone(160, 0.2, volume=0.3, slide=-80,
                                                                         shape="square")),
    "money": lambda: mix(tone(1320, 0.08, volume=0.3), tone(1760, 0.16, start=0.06, volume=0.3)),
    "purchase": lambda: mix(*arpeggio([523, 659, 784, 1047], 0.06, 0.2, volume=0.3)),
    "refused": lambda: mix(tone(180, 0.12, volume=0.3, shape="square"),
                           tone(140, 0.18, start=0.1, volume=0.3, shape="square")),
    "exhibit": lambda: mix(tone(392, 0.5, volume=0.3), tone(494, 0.5, start=0.05, volume=0.25),
                           tone(587, 0.5, start=0.1, volume=0.25)),
    "key": lambda: mix(*arpeggio([1047, 1319, 1568, 2093], 0.05, 0.25, volume=0.25, shape="sine")),
    "level_complete": lambda: mix(*arpeggio([523, 659, 784, 1047, 784, 1047], 0.12, 0.35, volume=0.3)),
}


def write(name, samples):
    peak = max(1e-6, max(abs(v) for v in samples))
    scale = min(1.0, 0.9 / peak) * 32767
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * scale / 32767)) * 32767)) for v in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in EFFECTS.items():
        write(name, make())


if __name__ == "__main__":
    main()
