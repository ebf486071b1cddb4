# SPDX-License-Identifier: MIT
"""16-bit PCM WAV reading and writing on plain lists of floats (-1..1), stdlib only."""

import array
import sys
import wave


def write_wav(path, channels, rate):
    """channels: one list of float samples per channel, all of one length."""
    frames = array.array('h')
    for frame in zip(*channels):
        for v in frame:
            frames.append(max(-32767, min(32767, int(round(v * 32767)))))
    if sys.byteorder == 'big':
        frames.byteswap()
    with wave.open(str(path), 'wb') as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames.tobytes())


def read_wav(path):
    """Returns (rate, [channel samples as array('h')])."""
    with wave.open(str(path), 'rb') as w:
        if w.getsampwidth() != 2:
            raise ValueError(f'{path}: expected 16-bit PCM')
        n, rate = w.getnchannels(), w.getframerate()
        data = array.array('h', w.readframes(w.getnframes()))
    if sys.byteorder == 'big':
        data.byteswap()
    return rate, [data[c::n] for c in range(n)]


def write_wav_int(path, channels, rate):
    """channels: arrays of int16 samples, interleaved on writing."""
    n = len(channels)
    out = array.array('h', bytes(2 * n * len(channels[0])))
    for c, samples in enumerate(channels):
        out[c::n] = samples
    if sys.byteorder == 'big':
        out.byteswap()
    with wave.open(str(path), 'wb') as w:
        w.setnchannels(n)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(out.tobytes())
