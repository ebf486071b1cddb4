# SPDX-License-Identifier: MIT
"""The three music loops, written out as notes: a melody, a chord per bar and an arrangement.

Notation: a melody bar is "E5/.5 G5/.5 C6/1 -/2", pitch (or "-" for a rest) / length in beats.
A chord bar is "C", "Am", "G7", or two chords splitting the bar ("Dm G").
"""

from dataclasses import dataclass, field

NAMES = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
QUALITIES = {'': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10), 'maj7': (0, 4, 7, 11)}


def pitch(name):
    """'C#5' -> 73 (C4 is middle C, 60)."""
    pc, rest = NAMES[name[0]], name[1:]
    while rest and rest[0] in '#b':
        pc += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def chord(symbol):
    """'Am' -> (9, (0, 3, 7)): root pitch class and intervals."""
    n = 2 if len(symbol) > 1 and symbol[1] in '#b' else 1
    root = pitch(symbol[:n] + '0') % 12
    return root, QUALITIES[symbol[n:]]


@dataclass
class Note:
    pitch: int
    start: float    # beats from the loop's start
    length: float   # beats
    velocity: int


@dataclass
class Part:
    program: int        # General MIDI program, 0-based
    channel: int
    notes: list
    volume: int = 100   # CC7
    pan: int = 64       # CC10
    reverb: int = 40    # CC91
    chorus: int = 0     # CC93


@dataclass
class Tune:
    tempo_us: int          # microseconds per beat
    beats: int             # per bar
    chords: list
    melody: list
    parts: list = field(default_factory=list)

    @property
    def bars(self):
        return len(self.chords)

    @property
    def seconds(self):
        return self.bars * self.beats * self.tempo_us / 1e6

    def chord_at(self, beat):
        bar = self.chords[int(beat // self.beats) % self.bars].split()
        return chord(bar[int((beat % self.beats) * len(bar) // self.beats)])

    def check(self):
        assert len(self.melody) == self.bars, 'one melody bar per chord bar'
        for i, bar in enumerate(self.melody):
            total = sum(float(tok.split('/')[1]) for tok in bar.split())
            assert abs(total - self.beats) < 1e-9, f'melody bar {i + 1} has {total} beats'


# Arrangement helpers: each returns the notes of one part over the whole loop.

def melody(tune, velocity=88, legato=0.92, shift=0):
    notes, beat = [], 0.0
    for bar in tune.melody:
        for tok in bar.split():
            name, length = tok.split('/')
            length = float(length)
            if name != '-':
                accent = 8 if beat % tune.beats == 0 else 0
                notes.append(Note(pitch(name) + shift, beat, length * legato, velocity + accent))
            beat += length
    return notes


def near(pc, low):
    """The pitch of pitch class pc in [low, low + 12)."""
    return low + (pc - low) % 12


def bass(tune, on=(0, 2), low=36, velocity=84, length=0.9):
    """Root on the first beat listed, fifth on the others."""
    notes = []
    for bar in range(tune.bars):
        for k, b in enumerate(on):
            beat = bar * tune.beats + b
            root, _ = tune.chord_at(beat)
            p = near(root, low) + (0 if k % 2 == 0 else 7)
            notes.append(Note(p, beat, length, velocity))
    return notes


def chords_on(tune, beats, low=55, velocity=58, length=0.45):
    """Close-voiced chords on the given beats of every bar."""
    notes = []
    for bar in range(tune.bars):
        for b in beats:
            beat = bar * tune.beats + b
            root, quality = tune.chord_at(beat)
            for iv in quality:
                notes.append(Note(near((root + iv) % 12, low), beat, length, velocity))
    return notes


def held_chords(tune, low=53, velocity=40):
    """One chord held for the whole bar (or half bar), as a soft bed."""
    notes = []
    for bar in range(tune.bars):
        parts = tune.chords[bar].split()
        for j, _ in enumerate(parts):
            beat = bar * tune.beats + j * tune.beats / len(parts)
            root, quality = tune.chord_at(beat)
            for iv in quality[:3]:
                notes.append(Note(near((root + iv) % 12, low), beat, tune.beats / len(parts), velocity))
    return notes


def arpeggio(tune, steps, low=48, velocity=60, step=0.5):
    """Broken chords in even steps; steps index the chord as (tone, octave) pairs."""
    notes, beat, n = [], 0.0, int(tune.beats / step)
    for bar in range(tune.bars):
        for k in range(n):
            beat = bar * tune.beats + k * step
            root, quality = tune.chord_at(beat)
            tone, octave = steps[k % len(steps)]
            p = near((root + quality[tone % 3]) % 12, low) + 12 * octave
            notes.append(Note(p, beat, step * 1.8, velocity - (0 if k % 2 == 0 else 8)))
    return notes


def drum(tune, key, beats, velocity, every=1):
    """A percussion key on the given beats of every `every`-th bar (channel 10 notes)."""
    return [Note(key, bar * tune.beats + b, 0.25, v) for bar in range(0, tune.bars, every)
            for b, v in zip(beats, velocity if isinstance(velocity, (list, tuple)) else [velocity] * len(beats))]


# General MIDI programs (0-based) and percussion keys used below.
PIANO, CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBRAPHONE, MARIMBA, XYLOPHONE = 0, 8, 9, 10, 11, 12, 13
NYLON_GUITAR, ACOUSTIC_BASS, PIZZICATO, HARP, STRINGS, SLOW_STRINGS = 24, 32, 45, 46, 48, 49
CLARINET, FLUTE, OCARINA, WARM_PAD = 71, 73, 79, 89
KICK, MARACAS, TRIANGLE, SHAKER_TAMBOURINE = 35, 70, 81, 54


def main_theme():
    """Main menu: a bouncy music-box tune in C major, 120 beats a minute, 16 bars of 4/4."""
    t = Tune(tempo_us=500000, beats=4, chords=[
        'C', 'Am', 'F', 'G', 'C', 'Am', 'Dm G', 'C',
        'F', 'G', 'Em', 'Am', 'F', 'G', 'C', 'G7'], melody=[
        'E5/.5 G5/.5 C6/1 B5/.5 A5/.5 G5/1',
        'A5/.5 G5/.5 E5/1 C5/1 E5/1',
        'F5/.5 A5/.5 C6/1 A5/.5 F5/.5 A5/1',
        'G5/1.5 F5/.5 E5/1 D5/1',
        'E5/.5 G5/.5 C6/1 D6/.5 C6/.5 B5/1',
        'C6/.5 B5/.5 A5/1 E5/1 A5/1',
        'F5/1 A5/1 G5/1 B4/1',
        'C5/2 -/1 G4/1',
        'A4/.5 C5/.5 F5/1 F5/.5 G5/.5 A5/1',
        'B4/.5 D5/.5 G5/1 G5/.5 A5/.5 B5/1',
        'B5/1 G5/.5 E5/.5 G5/1 B5/1',
        'C6/1.5 B5/.5 A5/2',
        'A5/.5 G5/.5 F5/1 C6/1 A5/1',
        'G5/.5 F5/.5 E5/1 D5/1 G5/1',
        'E5/.5 D5/.5 C5/1 E5/1 G5/1',
        'F5/1 D5/1 B4/1 D5/1'])
    t.parts = [
        Part(MUSIC_BOX, 0, melody(t, velocity=92), volume=110, pan=70, reverb=50),
        Part(FLUTE, 1, melody(t, velocity=52, legato=0.98, shift=-12), volume=70, pan=50, reverb=50),
        Part(PIZZICATO, 2, bass(t, on=(0, 2), low=36, velocity=90), volume=105, pan=58),
        Part(MARIMBA, 3, chords_on(t, beats=(1, 3), low=55, velocity=62), volume=88, pan=80),
        Part(SLOW_STRINGS, 4, held_chords(t, low=53, velocity=38), volume=70, pan=64, reverb=60),
        Part(0, 9, drum(t, MARACAS, [k * 0.5 for k in range(8)], [44, 26, 34, 26, 40, 26, 34, 26])
             + drum(t, KICK, [0, 2], [52, 36]), volume=80),
    ]
    return t


def scene_theme():
    """Scene editor: a calm, sunny flute tune over guitar in F major, 100 beats a minute, 16 bars."""
    t = Tune(tempo_us=600000, beats=4, chords=[
        'F', 'C', 'Dm', 'Bb', 'F', 'C', 'Bb', 'C',
        'Dm', 'Am', 'Bb', 'F', 'Gm', 'C', 'F', 'C7'], melody=[
        'C5/1 A4/.5 C5/.5 F5/2',
        'E5/1 D5/.5 C5/.5 G4/2',
        'D5/1 F5/.5 A5/.5 A5/1 G5/1',
        'F5/1.5 D5/.5 Bb4/2',
        'A4/.5 C5/.5 F5/1 G5/.5 A5/.5 C6/1',
        'Bb5/1 A5/.5 G5/.5 E5/2',
        'D5/.5 F5/.5 Bb5/1 A5/.5 G5/.5 F5/1',
        'G5/3 -/1',
        'A5/1 F5/1 D5/1 F5/1',
        'E5/1 C5/1 A4/1 C5/1',
        'D5/.5 F5/.5 Bb5/1 A5/1 F5/1',
        'A5/2 C5/2',
        'Bb4/.5 D5/.5 G5/1 F5/.5 G5/.5 Bb5/1',
        'A5/1 G5/1 E5/1 C5/1',
        'F5/1.5 G5/.5 A5/1 F5/1',
        'G5/1 E5/1 Bb4/1 C5/1'])
    t.parts = [
        Part(FLUTE, 0, melody(t, velocity=84, legato=0.95), volume=100, pan=60, reverb=55),
        Part(NYLON_GUITAR, 1, arpeggio(t, [(0, 0), (2, 0), (0, 1), (1, 1), (2, 1), (1, 1), (0, 1), (2, 0)],
                                       low=45, velocity=70), volume=96, pan=44),
        Part(ACOUSTIC_BASS, 2, bass(t, on=(0, 2), low=33, velocity=80, length=1.8), volume=100, pan=64),
        Part(VIBRAPHONE, 3, chords_on(t, beats=(0,), low=60, velocity=42, length=3.5), volume=70, pan=88,
             reverb=60),
        Part(0, 9, drum(t, SHAKER_TAMBOURINE, [1, 3], 30) + drum(t, TRIANGLE, [0], 34, every=4), volume=60),
    ]
    return t


def avatar_theme():
    """Avatar editor: a playful clarinet waltz in G major, 150 beats a minute, 32 bars of 3/4."""
    a = ['D5/1 G5/1 B5/1', 'A5/1 G5/1 D5/1', 'F#5/1 A5/1 D6/1', 'C6/1 A5/2']
    t = Tune(tempo_us=400000, beats=3, chords=[
        'G', 'G', 'D', 'D', 'C', 'G', 'A', 'D',
        'G', 'G', 'D', 'D', 'C', 'G', 'D', 'G',
        'Em', 'Am', 'D', 'G', 'C', 'A', 'D', 'D7',
        'G', 'G', 'D', 'D', 'C', 'G', 'D', 'D7'], melody=a + [
        'E5/1 G5/1 C6/1', 'B5/1 G5/1 D5/1', 'C#5/1 E5/1 A5/1', 'F#5/2 -/1'] + a[:3] + [
        'C6/1 A5/1 F#5/1', 'E5/1 G5/1 C6/1', 'B5/1 D6/1 G5/1', 'A5/.5 B5/.5 A5/1 F#5/1', 'G5/2 -/1',
        'B4/.5 C5/.5 B4/1 E5/1', 'C5/.5 D5/.5 C5/1 A5/1', 'F#5/1 E5/1 D5/1', 'G5/1 B5/1 D6/1',
        'E6/1 D6/1 C6/1', 'C#6/1 B5/1 A5/1', 'D6/1 A5/1 F#5/1', 'C6/1 A5/.5 F#5/.5 D5/1'] + a + [
        'E5/1 G5/1 C6/1', 'B5/1 G5/1 E5/1', 'D5/1 F#5/1 A5/1', 'C6/1 A5/1 F#5/1'])
    t.parts = [
        Part(CLARINET, 0, melody(t, velocity=84, legato=0.8), volume=100, pan=56, reverb=45),
        Part(XYLOPHONE, 1, melody(t, velocity=50, legato=0.5, shift=12), volume=62, pan=84, reverb=45),
        Part(PIZZICATO, 2, bass(t, on=(0,), low=36, velocity=92), volume=105, pan=64),
        Part(PIANO, 3, chords_on(t, beats=(1, 2), low=55, velocity=56, length=0.4), volume=84, pan=72),
        Part(CELESTA, 4, arpeggio(t, [(0, 1), (1, 1), (2, 1), (0, 2), (2, 1), (1, 1)], low=60, velocity=40),
             volume=56, pan=40, reverb=60),
        Part(0, 9, drum(t, TRIANGLE, [0], 36, every=2) + drum(t, MARACAS, [1, 2], [24, 20]), volume=70),
    ]
    return t


TUNES = {
    'Music/Main': main_theme,
    'Music/Scene': scene_theme,
    'Music/Avatar': avatar_theme,
}
