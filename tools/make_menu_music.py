#!/usr/bin/env python3
"""Writes the main menu's background music (assets/sounds/menu/MenuMusic.wav): an 8-second loop of
four chords (C, A minor, F, G) at 120 beats a minute, a plucked arpeggio over a soft bass and pad.
Every note fades in and out inside its bar, so the loop repeats without a click.

    python3 tools/make_menu_music.py            # rewrite the music
    python3 tools/make_menu_music.py --check    # exit 1 when the file differs from its output
"""

import io
import math
import pathlib
import struct
import sys
import wave

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from generated import check_parser, publish  # noqa: E402

RATE = 22050
BEAT = 0.5  # seconds at 120 beats a minute
CHORDS = [  # MIDI notes: root for the bass, then the arpeggio
    (48, [60, 64, 67, 72]),
    (45, [57, 60, 64, 69]),
    (41, [57, 60, 65, 69]),
    (43, [59, 62, 67, 71]),
]
MENU_SOUNDS = pathlib.Path(__file__).resolve().parents[1] / "assets" / "sounds" / "menu"
TOOL = "tools/make_menu_music.py"


def frequency(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def pluck(t, note, length):
    """A bright note that decays quickly: a sine with a touch of its octave."""
    if t < 0 or t >= length:
        return 0.0
    envelope = min(1.0, t / 0.005) * math.exp(-t * 5.0) * min(1.0, (length - t) / 0.02)
    phase = 2 * math.pi * frequency(note) * t
    return envelope * (math.sin(phase) + 0.25 * math.sin(2 * phase))


def tone(t, note, length, attack):
    """A held note with a soft attack and release, for the bass and the pad."""
    if t < 0 or t >= length:
        return 0.0
    envelope = min(1.0, t / attack) * min(1.0, (length - t) / attack)
    return envelope * math.sin(2 * math.pi * frequency(note) * t)


def sample(time):
    bar = int(time // (4 * BEAT)) % len(CHORDS)
    in_bar = time % (4 * BEAT)
    root, arpeggio = CHORDS[bar]
    value = 0.30 * tone(in_bar, root, 4 * BEAT, 0.05)
    value += sum(0.06 * tone(in_bar, note, 4 * BEAT, 0.4) for note in arpeggio[:3])
    step = int(in_bar // (BEAT / 2))
    note = arpeggio[[0, 1, 2, 3, 2, 1, 2, 3][step]]
    value += 0.22 * pluck(in_bar - step * BEAT / 2, note, BEAT / 2)
    return value


def music():
    """The whole loop as the bytes of a WAV file."""
    frames = int(len(CHORDS) * 4 * BEAT * RATE)
    data = bytearray()
    for index in range(frames):
        value = max(-1.0, min(1.0, sample(index / RATE)))
        data += struct.pack("<h", int(value * 30000))
    out = io.BytesIO()
    with wave.open(out, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(bytes(data))
    return out.getvalue()


def main():
    args = check_parser(__doc__).parse_args()
    return publish(TOOL, MENU_SOUNDS, {"MenuMusic.wav": music()}, args.check)


if __name__ == "__main__":
    sys.exit(main())
