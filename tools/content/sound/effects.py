# SPDX-License-Identifier: MIT
"""The five interface sound effects, synthesised sample by sample: soft, rounded and short."""

import math

RATE = 44100
PEAK = 10 ** (-3 / 20)   # -3 dBFS


class Noise:
    """A fixed-seed linear congruential generator, so every build makes the same whoosh."""

    def __init__(self, seed):
        self.state = seed

    def __call__(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def blank(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buf, start, samples, gain=1.0):
    i0 = int(round(start * RATE))
    for i, v in enumerate(samples):
        if i0 + i < len(buf):
            buf[i0 + i] += gain * v


def voice(seconds, freq, env, partials=((1, 1.0),)):
    """A tone whose frequency (freq(t)) and amplitude (env(t)) follow functions of time;
    partials are (multiple, level) pairs of a soft additive timbre."""
    out, phase = [], 0.0
    for i in range(int(round(seconds * RATE))):
        t = i / RATE
        phase += 2 * math.pi * freq(t) / RATE
        out.append(env(t) * sum(level * math.sin(k * phase) for k, level in partials))
    return out


def decay(attack, tau):
    return lambda t: (t / attack if t < attack else math.exp(-(t - attack) / tau))


def glide(f0, f1, tau):
    return lambda t: f1 + (f0 - f1) * math.exp(-t / tau)


def lowpassed_noise(seconds, cutoff, env, seed, stages=3):
    """Noise through cascaded one-pole low-passes (6 dB per octave each) whose cutoff (Hz)
    follows cutoff(t); several stages keep the hiss soft."""
    rnd, ys, out = Noise(seed), [0.0] * stages, []
    for i in range(int(round(seconds * RATE))):
        t = i / RATE
        a = 1 - math.exp(-2 * math.pi * cutoff(t) / RATE)
        x = rnd()
        for k in range(stages):
            ys[k] += a * (x - ys[k])
            x = ys[k]
        out.append(env(t) * x)
    return out


def bandpassed_noise(seconds, low, high, env, seed):
    lo = lowpassed_noise(seconds, lambda t: low, lambda t: 1.0, seed)
    hi = lowpassed_noise(seconds, lambda t: high, lambda t: 1.0, seed)
    return [env(i / RATE) * (h - l) for i, (h, l) in enumerate(zip(hi, lo))]


def finish(buf):
    """Normalises to -3 dBFS and fades the very ends, so no effect starts or stops with a click."""
    fade_in, fade_out = int(0.002 * RATE), int(0.015 * RATE)
    out = list(buf)
    for i in range(fade_in):
        out[i] *= i / fade_in
    for i in range(fade_out):
        out[-1 - i] *= i / fade_out
    peak = max(abs(v) for v in out)
    return [v * PEAK / peak for v in out]


def click():
    """A soft pop: a sine that drops quickly in pitch, with a faint woody tick on top."""
    buf = blank(0.12)
    add(buf, 0, voice(0.12, glide(1100, 480, 0.018), decay(0.002, 0.022), ((1, 1.0), (2, 0.12))))
    add(buf, 0, voice(0.03, lambda t: 2600, decay(0.001, 0.004)), 0.15)
    return finish(buf)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))


def play():
    """A bright rising arpeggio on little bells (C E G C), with a sparkle on the last note."""
    buf = blank(0.85)
    notes = [523.25, 659.26, 783.99, 1046.5]
    for i, f in enumerate(notes):
        last = i == len(notes) - 1
        add(buf, 0.075 * i, voice(0.85 - 0.075 * i, lambda t, f=f: f, decay(0.004, 0.32 if last else 0.14), BELL),
            1.0 if last else 0.8)
    for j, f in enumerate([1567.98, 2093.0]):
        add(buf, 0.26 + 0.04 * j, voice(0.45, lambda t, f=f: f, decay(0.003, 0.12)), 0.18)
    return finish(buf)


def surprise():
    """A magic flourish for a new outfit: a quick shimmer of little bells gliding up (G A B D E G),
    then a soft chord that rings out."""
    buf = blank(1.0)
    notes = [783.99, 880.0, 987.77, 1174.66, 1318.51, 1567.98]
    for i, f in enumerate(notes):
        add(buf, 0.045 * i, voice(0.4, lambda t, f=f: f, decay(0.003, 0.09), BELL), 0.55)
    for f in (783.99, 987.77, 1174.66):
        add(buf, 0.3, voice(0.7, lambda t, f=f: f * (1 + 0.004 * math.sin(2 * math.pi * 6 * t)), decay(0.006, 0.3), BELL), 0.5)
    add(buf, 0.3, voice(0.5, lambda t: 3135.96, decay(0.002, 0.1)), 0.12)
    return finish(buf)


def delete():
    """A whoosh that falls away, ending in a small pop."""
    buf = blank(0.42)
    whoosh_env = lambda t: math.sin(math.pi * min(t / 0.26, 1.0)) ** 2
    add(buf, 0, lowpassed_noise(0.26, lambda t: 2500 * math.exp(-t / 0.12) + 250, whoosh_env, 7), 1.6)
    add(buf, 0.22, voice(0.2, glide(760, 210, 0.03), decay(0.002, 0.035), ((1, 1.0), (2, 0.1))), 0.9)
    return finish(buf)


def warning():
    """A soft two-note "uh-oh": a falling minor third on a rounded, ocarina-like tone."""
    buf = blank(0.6)
    timbre = ((1, 1.0), (2, 0.22), (3, 0.06))

    def note(f, length):
        env = lambda t: min(t / 0.015, 1.0) * math.exp(-t / 0.16) * min(max(length - t, 0.0) / 0.07, 1.0)
        vib = lambda t: f * (1.0 + 0.025 * math.exp(-t / 0.02)) * (1 + 0.005 * math.sin(2 * math.pi * 5.5 * t))
        return voice(length, vib, env, timbre)

    add(buf, 0.0, note(783.99, 0.19))
    add(buf, 0.23, note(659.26, 0.33), 0.95)
    return finish(buf)


def camera():
    """A gentle shutter: a click as it opens and a softer clack as it closes, each with a low body."""
    buf = blank(0.26)
    for start, gain, body in [(0.0, 1.0, 190), (0.085, 0.7, 150)]:
        add(buf, start, bandpassed_noise(0.06, 700, 3500, decay(0.0005, 0.007), 11 + int(body)), gain)
        add(buf, start, voice(0.08, glide(body * 1.6, body, 0.01), decay(0.001, 0.014)), 0.5 * gain)
    return finish(buf)


EFFECTS = {
    'Sounds/Click': click,
    'Sounds/Play': play,
    'Sounds/Surprise': surprise,
    'Sounds/Delete': delete,
    'Sounds/Warning': warning,
    'Sounds/Camera': camera,
}
