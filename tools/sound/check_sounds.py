#!/usr/bin/env python3
"""Reports duration, peak and RMS of every WAV file in a folder.

Exits 1 when any file fails to decode, is silent (RMS below -40 dBFS) or
clips (a sample at full scale).

    python3 tools/sound/check_sounds.py [FOLDER]
"""
import math
import os
import struct
import sys
import wave

SILENT_RMS_DBFS = -40.0


def decode(path):
    """Returns (rate, channels, samples scaled to [-1, 1), full-scale hits)."""
    with wave.open(path, 'rb') as w:
        if w.getcomptype() != 'NONE':
            raise ValueError('compressed WAV (%s)' % w.getcomptype())
        rate, chans, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        frames = w.getnframes()
        raw = w.readframes(frames)
    if len(raw) != frames * chans * width:
        raise ValueError('truncated data: %d of %d bytes' % (len(raw), frames * chans * width))
    count = frames * chans
    if width == 1:
        ints = [b - 128 for b in raw]
        full = 128
    elif width == 2:
        ints = struct.unpack('<%dh' % count, raw)
        full = 32768
    elif width == 3:
        ints = [int.from_bytes(raw[i:i + 3], 'little', signed=True) for i in range(0, len(raw), 3)]
        full = 8388608
    elif width == 4:
        ints = struct.unpack('<%di' % count, raw)
        full = 2147483648
    else:
        raise ValueError('unsupported sample width %d' % width)
    clipped = sum(1 for v in ints if v >= full - 1 or v <= -full)
    return rate, chans, [v / full for v in ints], clipped


def dbfs(x):
    return 20.0 * math.log10(x) if x > 0.0 else float('-inf')


def check(path):
    """Returns (report line, list of problems)."""
    name = os.path.splitext(os.path.basename(path))[0]
    try:
        rate, chans, data, clipped = decode(path)
    except (wave.Error, EOFError, ValueError, struct.error) as e:
        return '%-20s decode error: %s' % (name, e), ['decode']
    if not data or rate <= 0:
        return '%-20s empty' % name, ['empty']
    dur = len(data) / chans / rate
    peak = max(abs(v) for v in data)
    rms = math.sqrt(sum(v * v for v in data) / len(data))
    problems = []
    if dbfs(rms) < SILENT_RMS_DBFS:
        problems.append('silent')
    if clipped:
        problems.append('clipped (%d samples)' % clipped)
    line = '%-20s %7.3f s  %5d Hz %dch  peak %6.1f dBFS  rms %6.1f dBFS  %s' % (
        name, dur, rate, chans, dbfs(peak), dbfs(rms), ', '.join(problems) or 'ok')
    return line, problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, '..', '..', 'assets', 'Sound')
    try:
        names = sorted(f for f in os.listdir(folder) if f.lower().endswith('.wav'))
    except OSError as e:
        print('cannot read %s: %s' % (folder, e))
        return 1
    if not names:
        print('no WAV files in %s' % folder)
        return 1
    bad = 0
    for f in names:
        line, problems = check(os.path.join(folder, f))
        print(line)
        bad += bool(problems)
    print('%d files, %d with problems' % (len(names), bad))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
