# SPDX-License-Identifier: MIT
"""Renders the tunes to seamless Ogg Vorbis loops with fluidsynth (General MIDI) and sox.

The MIDI file holds the loop twice. The second pass already carries the first pass's ringing
notes and reverb at its start, which is what a listener hears when the loop wraps. Its last
tenth of a second is crossfaded into the first pass's last tenth, which runs on without a break
into the second pass's start, so the seam joins two stretches that are continuous in the render.
"""

import array
import shutil
import struct
import subprocess
from pathlib import Path

import midi
import ogg
import wavio

SOUNDFONT = Path('/usr/share/sounds/sf2/FluidR3_GM.sf2')
RATE = 44100
GAIN = 0.8           # fluidsynth master gain: leaves headroom in its 16-bit output
CROSSFADE = 0.1      # seconds
TAIL = 3.0           # seconds rendered after the second pass, so nothing is cut short
QUALITY = 3          # Vorbis quality: about 112 kbit/s for 44.1 kHz stereo


def require_tools():
    missing = [t for t in ('fluidsynth', 'sox') if not shutil.which(t)]
    if missing or not SOUNDFONT.exists():
        raise SystemExit('sound: needs ' + ', '.join(missing + ([] if SOUNDFONT.exists() else [str(SOUNDFONT)]))
                         + ' (tools/setup/debian-packages.txt lists the packages)')


def write_midi(tune, path):
    beat_ticks = midi.TICKS
    loop_ticks = tune.bars * tune.beats * beat_ticks
    conductor = midi.Track()
    conductor.add(0, b'\xff\x51\x03' + struct.pack('>I', tune.tempo_us)[1:])
    num = tune.beats
    conductor.add(0, bytes([0xFF, 0x58, 0x04, num, 2, 24, 8]))
    tracks = [conductor]
    for part in tune.parts:
        tr, ch = midi.Track(), part.channel
        if ch != 9:
            tr.add(0, [0xC0 | ch, part.program])
        for cc, value in ((7, part.volume), (10, part.pan), (91, part.reverb), (93, part.chorus)):
            tr.add(0, [0xB0 | ch, cc, value])
        for rep in range(2):
            for n in part.notes:
                start = rep * loop_ticks + round(n.start * beat_ticks)
                length = max(1, round(n.length * beat_ticks))
                tr.note(ch, n.pitch, start, length, max(1, min(127, n.velocity)))
        tracks.append(tr)
    end = 2 * loop_ticks + round(TAIL * 1e6 / tune.tempo_us * beat_ticks)
    midi.write(path, tracks, end)


def fold_loop(channels, loop_frames):
    """The second pass, its end crossfaded into the end of the first (see the module comment)."""
    fade = int(CROSSFADE * RATE)
    out = []
    for ch in channels:
        if len(ch) < 2 * loop_frames:
            raise SystemExit(f'sound: render is {len(ch)} frames, needs {2 * loop_frames}')
        seg = array.array('h', ch[loop_frames:2 * loop_frames])
        for k in range(fade):
            w = (k + 1) / fade
            i = loop_frames - fade + k
            seg[i] = int(round((1 - w) * ch[loop_frames + i] + w * ch[i]))
        out.append(seg)
    return out


def render(tune, out_file, work):
    work.mkdir(parents=True, exist_ok=True)
    mid, raw, loop = work / 'tune.mid', work / 'render.wav', work / 'loop.wav'
    write_midi(tune, mid)
    subprocess.run(['fluidsynth', '-q', '-n', '-i', '-F', str(raw), '-T', 'wav', '-O', 's16', '-r', str(RATE),
                    '-g', str(GAIN), str(SOUNDFONT), str(mid)], check=True, stdout=subprocess.DEVNULL)
    rate, channels = wavio.read_wav(raw)
    assert rate == RATE, f'fluidsynth rendered at {rate} Hz'
    peak = max(max(ch) for ch in channels) / 32767
    if peak > 0.98:
        raise SystemExit(f'sound: {out_file.name}: the render clips (peak {peak:.3f}); lower GAIN')
    loop_frames = round(tune.seconds * RATE)
    wavio.write_wav_int(loop, fold_loop(channels, loop_frames), RATE)
    out_file.parent.mkdir(parents=True, exist_ok=True)
    # -R: sox's own random numbers repeat run to run; gain -n -3 normalises the peak to -3 dBFS.
    subprocess.run(['sox', '-R', str(loop), '-C', str(QUALITY), str(out_file), 'gain', '-n', '-3'], check=True)
    ogg.fix_serial(out_file)
