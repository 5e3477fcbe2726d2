#!/usr/bin/env python3
"""Synthesises the app's sounds as 22050 Hz mono 16-bit WAV files, the same bytes on every run.

  click.wav   a short soft tick for buttons
  camera.wav  a two-part shutter sound for captures
  music.wav   a gentle music-box tune that loops without a seam: note tails that run past the
              end are folded back onto the start
Usage: make_sounds.py OUT_DIR
"""

import math
import os
import random
import struct
import sys
import wave

kRate = 22050
kSeed = 7
kBeat = 0.375          # seconds per melody step (an eighth note at 80 beats a minute)
kLoopSteps = 32        # 32 steps: 12 seconds

# Melody steps as semitones above middle C (None is a rest), in a friendly pentatonic major.
kMelody = [
    7, None, 4, 7, 9, None, 7, None, 4, None, 2, 4, 0, None, None, None,
    2, None, 4, 7, 9, None, 12, None, 9, 7, 4, None, 7, None, None, None,
]
# One bass note per four steps, semitones above middle C.
kBass = [-12, -12, -7, -7, -15, -15, -12, -12]


def tone(buffer, start, frequency, seconds, volume, decay, wrap=False):
    """Adds a music-box note: a sine with soft overtones, a quick attack and a long fade."""
    length = int(seconds * kRate)
    begin = int(start * kRate)
    for i in range(length):
        t = i / kRate
        envelope = min(1.0, t / 0.006) * math.exp(-t / decay)
        phase = 2.0 * math.pi * frequency * t
        sample = math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.08 * math.sin(3 * phase)
        index = begin + i
        if wrap:
            index %= len(buffer)
        elif index >= len(buffer):
            break
        buffer[index] += volume * envelope * sample


def noise_burst(buffer, start, seconds, volume, decay, rng, smooth):
    """Adds a fading burst of noise, low-passed by a one-pole filter (smooth in 0..1)."""
    begin, last = int(start * kRate), 0.0
    for i in range(int(seconds * kRate)):
        t = i / kRate
        last = smooth * last + (1.0 - smooth) * rng.uniform(-1.0, 1.0)
        if begin + i < len(buffer):
            buffer[begin + i] += volume * math.exp(-t / decay) * last


def pitch(semitones):
    return 261.63 * 2.0 ** (semitones / 12.0)


def click():
    buffer = [0.0] * int(0.08 * kRate)
    tone(buffer, 0.0, 1400.0, 0.08, 0.5, 0.012)
    noise_burst(buffer, 0.0, 0.03, 0.25, 0.004, random.Random(kSeed), 0.6)
    return buffer


def camera():
    rng = random.Random(kSeed + 1)
    buffer = [0.0] * int(0.45 * kRate)
    for start in (0.0, 0.16):
        noise_burst(buffer, start, 0.12, 0.7, 0.025, rng, 0.3)
        tone(buffer, start, 180.0, 0.1, 0.4, 0.02)
    return buffer


def music():
    buffer = [0.0] * int(kLoopSteps * kBeat * kRate)
    for step, note in enumerate(kMelody):
        if note is not None:
            tone(buffer, step * kBeat, pitch(note + 12), 2.0, 0.32, 0.45, wrap=True)
    for bar, note in enumerate(kBass):
        tone(buffer, bar * 4 * kBeat, pitch(note), 2.4, 0.22, 0.7, wrap=True)
    return buffer


def write_wav(path, samples, peak):
    scale = peak / max(1e-9, max(abs(s) for s in samples))
    frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(kRate)
        out.writeframes(frames)


def main(out_dir):
    write_wav(os.path.join(out_dir, "click.wav"), click(), 0.5)
    write_wav(os.path.join(out_dir, "camera.wav"), camera(), 0.6)
    write_wav(os.path.join(out_dir, "music.wav"), music(), 0.45)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
