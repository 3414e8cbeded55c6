#!/usr/bin/env python3
"""Synthesizes every sound effect and the music of Tarvo.

Output: 16-bit PCM mono WAV at 22050 Hz, one file per sound, written to
assets/Sound/<name>.wav. Standard library only; every random source is seeded
from the sound's name, so re-running produces byte-identical files.

    python3 tools/sound/gen_sounds.py [--out DIR] [NAME ...]
"""
import argparse
import math
import os
import random
import struct
import sys
import wave

SR = 22050
TAU = 2.0 * math.pi
TARGET_PEAK = 10.0 ** (-3.0 / 20.0)   # -3 dBFS


# ---------------------------------------------------------------- basics

def ns(sec):
    return max(0, int(round(sec * SR)))


def zeros(sec):
    return [0.0] * ns(sec)


def per_sample(v, n):
    """Expands a constant, a callable of time or a list to n values."""
    if callable(v):
        return [v(i / SR) for i in range(n)]
    if isinstance(v, list):
        if len(v) >= n:
            return v
        return v + [v[-1] if v else 0.0] * (n - len(v))
    return [float(v)] * n


def midi(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


_NOTE_BASE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note_num(name):
    """'C#5' -> MIDI number."""
    base = _NOTE_BASE[name[0]]
    rest = name[1:]
    if rest[0] == '#':
        base += 1
        rest = rest[1:]
    elif rest[0] == 'b':
        base -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def hz(name):
    return midi(note_num(name))


def ramp(dur, pts, mode='exp'):
    """Per-sample curve through (time, value) breakpoints; 'exp' or 'lin'."""
    n = ns(dur)
    pts = sorted(pts)
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / SR
        while j < len(pts) - 2 and t >= pts[j + 1][0]:
            j += 1
        t0, v0 = pts[j]
        t1, v1 = pts[j + 1]
        u = 0.0 if t1 <= t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
        if mode == 'exp':
            out[i] = v0 * (v1 / v0) ** u
        else:
            out[i] = v0 + (v1 - v0) * u
    return out


def vibrato(freqs, rate, semis, delay=0.0, fade=0.1):
    out = list(freqs)
    for i in range(len(out)):
        t = i / SR
        if t <= delay:
            continue
        depth = semis * min(1.0, (t - delay) / fade) if fade > 0 else semis
        out[i] *= 2.0 ** (depth * math.sin(TAU * rate * (t - delay)) / 12.0)
    return out


def mul(a, b):
    n = min(len(a), len(b))
    return [a[i] * b[i] for i in range(n)]


def gain(a, g):
    return [x * g for x in a]


def add(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, x in enumerate(s):
            out[i] += x
    return out


def mix(dst, src, at, g=1.0, wrap=False):
    """Adds src into dst starting at time `at` (seconds); grows dst unless wrap."""
    start = ns(at)
    if wrap:
        n = len(dst)
        for i, x in enumerate(src):
            dst[(start + i) % n] += x * g
        return dst
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, x in enumerate(src):
        dst[start + i] += x * g
    return dst


def seq(parts):
    """Mixes a list of (time, signal, gain) into one signal."""
    out = []
    for at, sig, g in parts:
        mix(out, sig, at, g)
    return out


# ---------------------------------------------------------- oscillators

def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, dur, shape='sine', duty=0.5):
    """Band-limited (polyBLEP) oscillator; every shape starts at zero."""
    n = ns(dur)
    f = per_sample(freq, n)
    out = [0.0] * n
    p = 0.0
    if shape == 'sine':
        for i in range(n):
            out[i] = math.sin(TAU * p)
            p += f[i] / SR
            p -= math.floor(p)
    elif shape == 'tri':
        for i in range(n):
            out[i] = 1.0 - 4.0 * abs(((p + 0.25) % 1.0) - 0.5)
            p += f[i] / SR
            p -= math.floor(p)
    elif shape == 'saw':
        for i in range(n):
            dt = f[i] / SR
            out[i] = 2.0 * p - 1.0 - _blep(p, dt)
            p += dt
            p -= math.floor(p)
    elif shape == 'square':
        for i in range(n):
            dt = f[i] / SR
            v = 1.0 if p < duty else -1.0
            out[i] = v + _blep(p, dt) - _blep((p + 1.0 - duty) % 1.0, dt)
            p += dt
            p -= math.floor(p)
    else:
        raise ValueError(shape)
    return out


def noise(rng, dur):
    return [rng.uniform(-1.0, 1.0) for _ in range(ns(dur))]


# ------------------------------------------------------------ envelopes

def env_adsr(dur, a=0.005, d=0.05, s=0.7, r=0.05):
    """Attack to 1, decay to s, hold, release to 0 at the end of dur."""
    n = ns(dur)
    na, nd, nr = ns(a), ns(d), ns(r)
    out = [0.0] * n
    for i in range(n):
        if i < na:
            v = i / na
        elif i < na + nd:
            v = 1.0 - (1.0 - s) * (i - na) / max(1, nd)
        else:
            v = s
        left = n - i
        if left < nr:
            v *= left / nr
        out[i] = v
    return out


def env_perc(dur, a=0.002, tau=0.1):
    """Linear attack, exponential decay with time constant tau."""
    n = ns(dur)
    na = max(1, ns(a))
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    e = 1.0
    for i in range(n):
        if i < na:
            out[i] = i / na
        else:
            out[i] = e
            e *= k
    return out


def env_points(dur, pts):
    return ramp(dur, pts, 'lin')


# -------------------------------------------------------------- filters

def lp1(x, fc):
    """One-pole low-pass."""
    n = len(x)
    fcs = per_sample(fc, n) if not isinstance(fc, (int, float)) else None
    a = 1.0 - math.exp(-TAU * fc / SR) if fcs is None else 0.0
    y = 0.0
    out = [0.0] * n
    for i in range(n):
        if fcs is not None:
            a = 1.0 - math.exp(-TAU * fcs[i] / SR)
        y += a * (x[i] - y)
        out[i] = y
    return out


def hp1(x, fc):
    lo = lp1(x, fc)
    return [x[i] - lo[i] for i in range(len(x))]


def svf(x, fc, q=0.707, mode='lp'):
    """Trapezoidal state-variable filter; 'bp' has unity gain at fc."""
    n = len(x)
    k = 1.0 / q
    const = isinstance(fc, (int, float))
    fcs = None if const else per_sample(fc, n)

    def coef(f):
        g = math.tan(math.pi * min(f, SR * 0.45) / SR)
        a1 = 1.0 / (1.0 + g * (g + k))
        return a1, g * a1, g * g * a1

    a1, a2, a3 = coef(fc) if const else (0.0, 0.0, 0.0)
    ic1 = ic2 = 0.0
    out = [0.0] * n
    for i in range(n):
        if not const:
            a1, a2, a3 = coef(fcs[i])
        v0 = x[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == 'lp':
            out[i] = v2
        elif mode == 'bp':
            out[i] = k * v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


# ---------------------------------------------------------- instruments

def tone(freq, dur, shape='sine', a=0.005, d=0.05, s=0.7, r=0.05, duty=0.5):
    return mul(osc(freq, dur, shape, duty), env_adsr(dur, a, d, s, r))


def partials(freq, dur, parts, a=0.002):
    """Sum of decaying sines: parts = (ratio, amplitude, tau)."""
    n = ns(dur)
    out = [0.0] * n
    na = max(1, ns(a))
    for ratio, amp, tau in parts:
        f = freq * ratio
        if f >= SR * 0.45:
            continue
        w = TAU * f / SR
        k = math.exp(-1.0 / (tau * SR))
        e = amp
        for i in range(n):
            out[i] += e * math.sin(w * i)
            e *= k
    for i in range(min(na, n)):
        out[i] *= i / na
    return out


def bell(freq, dur, decay=0.8):
    return partials(freq, dur, [(1.0, 1.0, decay), (2.0, 0.4, decay * 0.5),
                                (2.76, 0.3, decay * 0.35), (5.4, 0.12, decay * 0.2),
                                (8.93, 0.06, decay * 0.12)])


def marimba(freq, dur, decay=0.25):
    return partials(freq, dur, [(1.0, 1.0, decay), (3.93, 0.3, decay * 0.25),
                                (9.2, 0.08, decay * 0.1)], a=0.001)


def pluck(freq, dur, decay=0.4, bright=1.0):
    return partials(freq, dur, [(h, (1.0 / h ** 1.3) * (bright if h > 1 else 1.0),
                                 decay / (1.0 + 0.6 * (h - 1))) for h in range(1, 7)])


def reed(freq, dur, vib=True):
    """Soft reed/ocarina lead: triangle plus a little pulse, gently filtered."""
    n = ns(dur)
    f = [freq] * n
    if vib:
        f = vibrato(f, 5.5, 0.18, delay=0.18, fade=0.2)
    body = add(gain(osc(f, dur, 'tri'), 0.75), gain(osc(f, dur, 'square', 0.3), 0.25))
    body = svf(body, min(3200.0, freq * 5.0), 0.6, 'lp')
    return mul(body, env_adsr(dur, 0.012, 0.08, 0.75, 0.06))


def chip(freq, dur, duty=0.25, s=0.6, r=0.04):
    return mul(svf(osc(freq, dur, 'square', duty), 5000.0, 0.7), env_adsr(dur, 0.003, 0.05, s, r))


def brass(freq, dur, wah=True, vib=0.0, bend=None):
    """Saw through a low-pass whose cutoff opens and closes with each note."""
    n = ns(dur)
    f = [freq] * n if bend is None else bend
    if vib:
        f = vibrato(f, 6.0, vib, delay=dur * 0.3, fade=0.1)
    body = add(osc(f, dur, 'saw'), gain(osc([x * 1.004 for x in f], dur, 'saw'), 0.7))
    if wah:
        cut = env_points(dur, [(0.0, freq * 1.5), (min(0.06, dur * 0.3), freq * 7.0),
                               (dur, freq * 2.0)])
    else:
        cut = freq * 6.0
    body = svf(body, cut, 1.2, 'lp')
    return mul(body, env_adsr(dur, 0.015, 0.08, 0.8, 0.06))


def click(rng, fc=3000.0, tau=0.003, dur=0.02):
    return mul(svf(noise(rng, dur), fc, 1.5, 'bp'), env_perc(dur, 0.0005, tau))


def thud(f0=150.0, f1=50.0, dur=0.15, tau=0.05):
    f = ramp(dur, [(0.0, f0), (dur * 0.6, f1)])
    return mul(osc(f, dur, 'sine'), env_perc(dur, 0.001, tau))


def noise_burst(rng, dur, fc, q=0.9, mode='bp', a=0.001, tau=0.03):
    return mul(svf(noise(rng, dur), fc, q, mode), env_perc(dur, a, tau))


def formant_voice(rng, freq, dur, formants, breath=0.08):
    """Buzz source through parallel band-passes (f, q, gain)."""
    src = add(osc(freq, dur, 'saw'), gain(noise(rng, dur), breath))
    out = [0.0] * len(src)
    for f, q, g in formants:
        band = svf(src, f, q, 'bp')
        for i in range(len(out)):
            out[i] += band[i] * g
    return out


# ------------------------------------------------------------ finishing

def finish(x, fade_in=0.002, fade_out=0.012, drive=0.0):
    """Removes DC, optionally soft-saturates, fades the ends, normalizes."""
    if not x:
        raise ValueError('empty sound')
    y = hp1(x, 15.0)
    if drive > 0.0:
        y = normalize(y, 1.0)
        t = math.tanh(drive)
        y = [math.tanh(drive * v) / t for v in y]
    n = len(y)
    fi, fo = min(ns(fade_in), n // 2), min(ns(fade_out), n // 2)
    for i in range(fi):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        y[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return normalize(y)


def normalize(y, peak=TARGET_PEAK):
    m = max(abs(v) for v in y)
    if m <= 0.0:
        raise ValueError('silent sound')
    g = peak / m
    return [v * g for v in y]


def write_wav(path, samples):
    data = [max(-32767, min(32767, int(round(s * 32767.0)))) for s in samples]
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(struct.pack('<%dh' % len(data), *data))


# ========================================================= sound effects

def s_trigger_button(rng):
    return seq([(0.0, click(rng, 2500.0, 0.004), 0.6),
                (0.0, thud(220.0, 90.0, 0.08, 0.02), 0.5),
                (0.03, chip(660.0, 0.07, 0.5, 0.7, 0.02), 0.45),
                (0.10, chip(990.0, 0.12, 0.5, 0.6, 0.06), 0.45)])


def s_ding(rng):
    return bell(1318.5, 1.2, 0.7)


def _clap(rng, fc):
    dur = 0.07
    src = noise(rng, dur)
    # two or three micro-bursts make a clap sound less like a tick
    env = [0.0] * len(src)
    for k, at in enumerate((0.0, 0.004 + 0.004 * rng.random(), 0.011 + 0.004 * rng.random())):
        e = env_perc(dur - at, 0.0005, 0.006 if k < 2 else 0.016)
        for i, v in enumerate(e):
            env[ns(at) + i] = max(env[ns(at) + i], v * (0.8 if k < 2 else 1.0))
    return mul(svf(src, fc, 1.4, 'bp'), env)


def s_win_applause(rng):
    dur = 2.7
    out = zeros(dur)
    for _ in range(16):
        fc = rng.uniform(900.0, 2600.0)
        g = rng.uniform(0.35, 1.0)
        rate = rng.uniform(4.5, 7.0)
        t = rng.uniform(0.0, 0.25)
        while t < dur - 0.1:
            # crowd swells in quickly and tails off over the last second
            level = min(1.0, t / 0.25) * min(1.0, max(0.0, (dur - 0.1 - t) / 1.1))
            if level > 0.02:
                mix(out, _clap(rng, fc * rng.uniform(0.93, 1.07)), t, g * level)
            t += (1.0 / rate) * rng.uniform(0.85, 1.15)
    bed = mul(svf(noise(rng, dur), 1400.0, 0.5, 'bp'),
              env_points(dur, [(0.0, 0.0), (0.3, 0.12), (1.5, 0.1), (dur, 0.0)]))
    out = add(out, bed)
    # a happy whistle on top
    wf = vibrato(ramp(0.5, [(0.0, 1800.0), (0.15, 2600.0), (0.5, 2400.0)]), 9.0, 0.4, 0.1, 0.05)
    mix(out, mul(osc(wf, 0.5, 'sine'), env_adsr(0.5, 0.03, 0.1, 0.7, 0.15)), 0.35, 0.15)
    return out[:ns(dur)]


def s_spine_out(rng):
    dur = 0.45
    swish = mul(svf(noise(rng, 0.08), ramp(0.08, [(0.0, 1500.0), (0.08, 6000.0)]), 2.0, 'bp'),
                env_points(0.08, [(0.0, 0.0), (0.05, 1.0), (0.08, 0.0)]))
    ring = partials(1.0, dur - 0.04, [(2150.0, 0.6, 0.12), (3180.0, 0.45, 0.09),
                                      (4630.0, 0.3, 0.06), (1480.0, 0.3, 0.15)])
    return seq([(0.0, swish, 0.7), (0.04, ring, 0.8),
                (0.04, thud(260.0, 120.0, 0.1, 0.025), 0.5)])


def s_brick_broken(rng):
    dur = 0.7
    parts = [(0.0, thud(140.0, 55.0, 0.2, 0.06), 0.9),
             (0.0, noise_burst(rng, 0.25, 1800.0, 0.5, 'lp', 0.001, 0.05), 0.9),
             (0.005, noise_burst(rng, 0.15, 900.0, 1.0, 'bp', 0.001, 0.04), 0.7)]
    t = 0.05
    level = 0.7
    while t < dur - 0.08:
        fc = rng.uniform(1200.0, 4200.0)
        parts.append((t, noise_burst(rng, 0.05, fc, 2.0, 'bp', 0.0005, rng.uniform(0.004, 0.012)), level))
        if rng.random() < 0.4:
            parts.append((t, partials(1.0, 0.06, [(rng.uniform(1800.0, 3200.0), 1.0, 0.012)]), level * 0.3))
        t += rng.uniform(0.02, 0.07)
        level *= 0.85
    return seq(parts)[:ns(dur)]


def s_spring(rng):
    dur = 0.6
    base = ramp(dur, [(0.0, 170.0), (dur, 440.0)])
    f = [base[i] * 2.0 ** (0.45 * math.exp(-i / SR / 0.35) * math.sin(TAU * 13.0 * i / SR)) for i in range(len(base))]
    body = add(osc(f, dur, 'tri'), gain(osc(f, dur, 'square', 0.5), 0.15))
    return mul(body, env_perc(dur, 0.003, 0.22))


def s_fall_into_water(rng):
    dur = 1.05
    splash = mul(svf(noise(rng, 0.55), ramp(0.55, [(0.0, 5000.0), (0.5, 500.0)]), 0.8, 'lp'),
                 env_perc(0.55, 0.006, 0.13))
    spray = mul(svf(noise(rng, 0.35), 3500.0, 1.0, 'bp'), env_perc(0.35, 0.02, 0.08))
    plunge = mul(osc(ramp(0.2, [(0.0, 420.0), (0.2, 110.0)]), 0.2, 'sine'), env_perc(0.2, 0.003, 0.07))
    parts = [(0.0, splash, 1.0), (0.01, spray, 0.5), (0.0, plunge, 0.8)]
    t = 0.18
    while t < dur - 0.1:
        f0 = rng.uniform(450.0, 1100.0)
        bd = rng.uniform(0.03, 0.06)
        bub = mul(osc(ramp(bd, [(0.0, f0), (bd, f0 * 1.8)]), bd, 'sine'), env_perc(bd, 0.002, bd * 0.4))
        parts.append((t, bub, rng.uniform(0.25, 0.5) * (1.0 - t / dur)))
        t += rng.uniform(0.04, 0.12)
    return seq(parts)[:ns(dur)]


def s_jump(rng):
    dur = 0.2
    f = ramp(dur, [(0.0, 260.0), (0.16, 760.0)])
    return mul(svf(osc(f, dur, 'square', 0.25), 4000.0), env_adsr(dur, 0.003, 0.05, 0.7, 0.08))


def s_ui_button_click(rng):
    dur = 0.07
    tick = partials(1.0, dur, [(1850.0, 1.0, 0.012), (3700.0, 0.3, 0.006)], a=0.0005)
    return add(tick, gain(click(rng, 4000.0, 0.002, dur), 0.5))


def s_pick_flag(rng):
    notes = ['G5', 'B5', 'D6', 'G6']
    parts = []
    for k, nn in enumerate(notes):
        d = 0.07 if k < 3 else 0.35
        parts.append((k * 0.055, chip(hz(nn), d, 0.5, 0.6, 0.04 if k < 3 else 0.25), 0.6))
        parts.append((k * 0.055, bell(hz(nn) * 2.0, d + 0.1, 0.15), 0.15))
    return seq(parts)


def _knock(rng):
    body = partials(1.0, 0.12, [(185.0, 1.0, 0.03), (470.0, 0.6, 0.018), (1020.0, 0.25, 0.008)], a=0.0005)
    return add(body, gain(noise_burst(rng, 0.03, 1600.0, 0.7, 'lp', 0.0003, 0.004), 0.8))


def s_knock(rng):
    return seq([(0.0, _knock(rng), 1.0), (0.17, _knock(rng), 0.9)])


def s_door_open(rng):
    dur = 0.85
    # stick-slip creak: an irregular impulse train exciting wooden resonances
    rate = ramp(dur, [(0.0, 35.0), (0.25, 95.0), (0.55, 140.0), (dur, 70.0)], 'lin')
    imp = [0.0] * ns(dur)
    pos = 0.0
    for i in range(len(imp)):
        pos += rate[i] / SR * rng.uniform(0.8, 1.2)
        if pos >= 1.0:
            pos -= 1.0
            imp[i] = rng.uniform(0.6, 1.0)
    creak = add(svf(imp, 950.0, 6.0, 'bp'), gain(svf(imp, 2100.0, 7.0, 'bp'), 0.6),
                gain(svf(imp, 420.0, 4.0, 'bp'), 0.5))
    creak = mul(creak, env_points(dur, [(0.0, 0.0), (0.12, 1.0), (0.6, 0.9), (dur, 0.0)]))
    latch = add(click(rng, 2600.0, 0.004, 0.04), thud(300.0, 150.0, 0.05, 0.012))
    return seq([(0.0, latch, 0.08), (0.05, creak, 1.0)])[:ns(dur)]


def _bark(rng, f0):
    dur = 0.14
    f = ramp(dur, [(0.0, f0 * 0.8), (0.03, f0 * 1.2), (dur, f0 * 0.7)])
    jitter = lp1([rng.uniform(-1.0, 1.0) for _ in f], 80.0)
    f = [x * (1.0 + 0.25 * j) for x, j in zip(f, jitter)]
    v = formant_voice(rng, f, dur, [(650.0, 3.0, 1.0), (1400.0, 4.0, 0.6), (2600.0, 5.0, 0.25)], 0.35)
    growl = [1.0 + 0.35 * math.sin(TAU * 55.0 * i / SR) for i in range(len(v))]
    v = mul(v, growl)
    return mul(v, env_points(dur, [(0.0, 0.0), (0.008, 1.0), (0.05, 0.8), (dur, 0.0)]))


def s_dog(rng):
    return seq([(0.0, _bark(rng, 430.0), 1.0), (0.24, _bark(rng, 400.0), 0.9)])


def s_fire_bullet(rng):
    dur = 0.18
    f = ramp(dur, [(0.0, 1800.0), (dur, 220.0)])
    pew = mul(osc(f, dur, 'square', 0.5), env_perc(dur, 0.002, 0.06))
    puff = noise_burst(rng, 0.06, 2500.0, 0.7, 'hp', 0.001, 0.012)
    return add(svf(pew, 5000.0), gain(puff, 0.5))


def s_count_down(rng):
    tick = add(click(rng, 3200.0, 0.002, 0.03), partials(1.0, 0.03, [(2800.0, 0.6, 0.004)], a=0.0003))
    beep = mul(add(osc(880.0, 0.15, 'sine'), gain(osc(1760.0, 0.15, 'sine'), 0.25),
                   gain(osc(880.0, 0.15, 'square', 0.5), 0.05)),
               env_adsr(0.15, 0.004, 0.03, 0.8, 0.05))
    return seq([(0.0, tick, 0.8), (0.06, beep, 0.8)])


def s_hit(rng):
    return seq([(0.0, thud(170.0, 45.0, 0.25, 0.06), 1.0),
                (0.0, noise_burst(rng, 0.1, 3000.0, 0.6, 'lp', 0.0005, 0.015), 0.8),
                (0.0, noise_burst(rng, 0.05, 1200.0, 1.5, 'bp', 0.0005, 0.01), 0.6)])


def s_hit_wall(rng):
    dur = 0.35
    f = ramp(dur, [(0.0, 560.0), (0.12, 400.0)])
    bonk = add(mul(osc(f, dur, 'sine'), env_perc(dur, 0.001, 0.07)),
               mul(osc([x * 2.3 for x in f], dur, 'sine'), env_perc(dur, 0.001, 0.02)))
    return seq([(0.0, bonk, 0.8), (0.0, thud(110.0, 60.0, 0.15, 0.04), 0.7),
                (0.0, click(rng, 2000.0, 0.003, 0.02), 0.5)])


def _metal_click(rng, fc):
    return add(click(rng, fc * 1.4, 0.003, 0.04), partials(1.0, 0.06, [(fc, 0.6, 0.01), (fc * 1.6, 0.3, 0.006)], a=0.0003))


def s_switch(rng):
    return seq([(0.0, _metal_click(rng, 2200.0), 1.0),
                (0.075, _metal_click(rng, 1400.0), 0.9),
                (0.075, thud(240.0, 130.0, 0.05, 0.012), 0.5)])


def s_right(rng):
    return seq([(0.0, bell(hz('B5'), 0.3, 0.2), 0.8),
                (0.0, tone(hz('B5'), 0.12, 'tri', 0.003, 0.03, 0.6, 0.05), 0.4),
                (0.11, bell(hz('E6'), 0.5, 0.35), 0.9),
                (0.11, tone(hz('E6'), 0.25, 'tri', 0.003, 0.05, 0.6, 0.15), 0.4)])


def s_error(rng):
    def buzz(f, d):
        body = add(osc(f, d, 'square', 0.5), osc(f * 1.01, d, 'square', 0.5))
        return mul(svf(body, 1800.0, 0.7), env_adsr(d, 0.005, 0.02, 0.85, 0.03))
    return seq([(0.0, buzz(196.0, 0.14), 0.5), (0.19, buzz(147.0, 0.28), 0.5)])


def _chirp(rng, dur, lo, hi, wobble):
    base = ramp(dur, [(0.0, lo), (dur, hi)])
    f = [base[i] * (1.0 + 0.18 * math.sin(TAU * wobble * i / SR)) for i in range(len(base))]
    return mul(osc(f, dur, 'sine'), env_points(dur, [(0.0, 0.0), (dur * 0.3, 1.0), (dur, 0.0)]))


def s_bird(rng):
    parts = []
    t = 0.0
    for k in range(3):
        d = rng.uniform(0.06, 0.08)
        parts.append((t, _chirp(rng, d, rng.uniform(2400.0, 2800.0), rng.uniform(3800.0, 4400.0), 30.0), 1.0))
        t += d + rng.uniform(0.04, 0.06)
    parts.append((t + 0.03, _chirp(rng, 0.16, 4200.0, 2600.0, 22.0), 0.8))
    return seq(parts)


def _bite(rng):
    dur = 0.13
    grit = noise(rng, dur)
    gate = [0.0] * len(grit)
    i = 0
    while i < len(gate):
        run = int(SR * rng.uniform(0.002, 0.006))
        level = rng.uniform(0.2, 1.0)
        for j in range(i, min(len(gate), i + run)):
            gate[j] = level
        i += run
    crunch = mul(mul(svf(grit, rng.uniform(1700.0, 2600.0), 1.0, 'bp'), gate), env_perc(dur, 0.003, 0.04))
    mm = mul(osc(ramp(dur, [(0.0, 200.0), (dur, 150.0)]), dur, 'tri'), env_perc(dur, 0.005, 0.05))
    return add(crunch, gain(mm, 0.45))


def s_eat(rng):
    return seq([(0.0, _bite(rng), 1.0), (0.17, _bite(rng), 0.85), (0.34, _bite(rng), 0.7)])


def s_move_up(rng):
    dur = 0.42
    f = vibrato(ramp(dur, [(0.0, 220.0), (0.38, 900.0)]), 18.0, 0.5, 0.0, 0.01)
    body = add(osc(f, dur, 'tri'), gain(osc(f, dur, 'square', 0.5), 0.2))
    return mul(svf(body, 4000.0), env_adsr(dur, 0.01, 0.05, 0.8, 0.08))


def _ha(rng, f0):
    dur = 0.15
    h = mul(svf(noise(rng, 0.05), 1300.0, 0.8, 'bp'), env_points(0.05, [(0.0, 0.0), (0.02, 1.0), (0.05, 0.3)]))
    f = vibrato(ramp(dur, [(0.0, f0 * 1.05), (dur, f0 * 0.88)]), 7.0, 0.3)
    a = formant_voice(rng, f, dur, [(780.0, 4.0, 1.0), (1200.0, 5.0, 0.55), (2600.0, 6.0, 0.2)], 0.1)
    a = mul(a, env_points(dur, [(0.0, 0.0), (0.02, 1.0), (0.09, 0.8), (dur, 0.0)]))
    return seq([(0.0, h, 0.35), (0.03, a, 1.0)])


def s_ha_ha_ha(rng):
    return seq([(0.0, _ha(rng, 310.0), 1.0), (0.21, _ha(rng, 265.0), 0.95), (0.42, _ha(rng, 225.0), 0.9)])


def _gulp(rng, f0):
    dur = 0.16
    f = ramp(dur, [(0.0, f0), (0.07, f0 * 2.6), (dur, f0 * 2.8)])
    glug = mul(osc(f, dur, 'sine'), env_points(dur, [(0.0, 0.0), (0.01, 1.0), (0.06, 0.7), (dur, 0.0)]))
    throat = mul(osc(f0 * 0.5, dur, 'tri'), env_perc(dur, 0.004, 0.03))
    return add(glug, gain(throat, 0.4), gain(click(rng, 1200.0, 0.004, 0.03), 0.15))


def s_drink(rng):
    return _gulp(rng, 260.0) + zeros(0.06)


def s_drink3(rng):
    return seq([(0.0, _gulp(rng, 250.0), 1.0), (0.27, _gulp(rng, 270.0), 0.95),
                (0.54, _gulp(rng, 240.0), 0.9)]) + zeros(0.06)


def s_open_lock(rng):
    scrape = mul(svf(noise(rng, 0.07), 4500.0, 1.5, 'bp'), env_points(0.07, [(0.0, 0.0), (0.03, 1.0), (0.07, 0.0)]))
    return seq([(0.0, scrape, 0.35),
                (0.07, _metal_click(rng, 2500.0), 0.9),
                (0.16, _metal_click(rng, 1300.0), 1.0),
                (0.16, thud(200.0, 110.0, 0.06, 0.015), 0.5),
                (0.24, bell(hz('G6'), 0.3, 0.2), 0.35),
                (0.30, bell(hz('C7'), 0.3, 0.25), 0.35)])


def s_fu_move(rng):
    dur = 0.45
    fc = ramp(dur, [(0.0, 500.0), (0.15, 1800.0), (dur, 700.0)])
    w = svf(noise(rng, dur), fc, 1.3, 'bp')
    return mul(w, env_points(dur, [(0.0, 0.0), (0.1, 1.0), (0.2, 0.8), (dur, 0.0)]))


def s_rocket(rng):
    dur = 1.6
    fc = ramp(dur, [(0.0, 300.0), (0.6, 2400.0), (dur, 900.0)])
    roar = svf(noise(rng, dur), fc, 0.7, 'lp')
    flicker = lp1([rng.uniform(0.6, 1.0) for _ in range(ns(dur))], 40.0)
    roar = mul(mul(roar, flicker), env_points(dur, [(0.0, 0.0), (0.12, 1.0), (1.1, 0.9), (dur, 0.0)]))
    wf = ramp(dur, [(0.0, 350.0), (1.2, 1900.0), (dur, 1700.0)])
    whistle = mul(add(osc(wf, dur, 'sine'), gain(osc(wf, dur, 'tri'), 0.2)),
                  env_points(dur, [(0.0, 0.0), (0.2, 0.2), (1.0, 0.35), (dur, 0.0)]))
    ignite = noise_burst(rng, 0.12, 1800.0, 0.8, 'bp', 0.001, 0.03)
    return seq([(0.0, ignite, 0.6), (0.0, roar, 1.0), (0.0, whistle, 0.35)])[:ns(dur)]


def s_scale(rng):
    parts = []
    for k, nn in enumerate(['C5', 'D5', 'E5', 'F5', 'G5', 'A5', 'B5', 'C6']):
        d = 0.12 if k < 7 else 0.35
        parts.append((k * 0.055, marimba(hz(nn), d, 0.12 if k < 7 else 0.2), 1.0))
    return seq(parts)


def s_spring_broken(rng):
    dur = 0.6
    base = ramp(dur, [(0.0, 420.0), (dur, 110.0)])
    wob = ramp(dur, [(0.0, 11.0), (dur, 4.0)], 'lin')
    f = []
    ph = 0.0
    for i in range(len(base)):
        ph += wob[i] / SR
        f.append(base[i] * 2.0 ** (0.6 * math.sin(TAU * ph) * (0.5 + i / len(base)) / 1.5))
    boing = mul(add(osc(f, dur, 'tri'), gain(osc(f, dur, 'square', 0.5), 0.2)),
                env_points(dur, [(0.0, 0.0), (0.01, 1.0), (0.5, 0.6), (dur, 0.0)]))
    clank = partials(1.0, 0.35, [(910.0, 0.6, 0.06), (1460.0, 0.5, 0.05), (2330.0, 0.35, 0.03), (3100.0, 0.2, 0.02)], a=0.0005)
    parts = [(0.0, boing, 0.9), (0.58, clank, 0.8), (0.58, thud(180.0, 80.0, 0.1, 0.03), 0.5)]
    for k in range(4):
        parts.append((0.68 + 0.05 * k + rng.uniform(0.0, 0.02), _metal_click(rng, rng.uniform(1800.0, 3000.0)), 0.35 / (k + 1)))
    return seq(parts)


# ================================================================ stings

def s_failed0(rng):
    # "wah wah wah waaah"
    notes = [('G3', 0.26), ('F#3', 0.26), ('F3', 0.26), ('E3', 0.6)]
    parts = []
    t = 0.0
    for k, (nn, d) in enumerate(notes):
        parts.append((t, brass(hz(nn), d, True, 0.35 if k == 3 else 0.0), 1.0))
        t += d
    return seq(parts)


def s_failed1(rng):
    # slide whistle down, then a bonk
    dur = 0.8
    f = vibrato(ramp(dur, [(0.0, 1400.0), (dur, 240.0)]), 7.0, 0.5, 0.05, 0.05)
    whistle = mul(add(osc(f, dur, 'sine'), gain(osc([x * 2 for x in f], dur, 'sine'), 0.1),
                      gain(svf(noise(rng, dur), 2000.0, 1.0, 'bp'), 0.05)),
                  env_adsr(dur, 0.03, 0.1, 0.85, 0.08))
    return seq([(0.0, whistle, 0.8), (0.82, s_hit_wall(rng), 0.8)])


def s_failed2(rng):
    # chiptune "game over" drop
    parts = []
    lead = [('C5', 0.12), ('G4', 0.12), ('E4', 0.12)]
    t = 0.0
    for nn, d in lead:
        parts.append((t, chip(hz(nn), d, 0.5, 0.7, 0.03), 0.5))
        parts.append((t, tone(hz(nn) / 2, d, 'tri', 0.003, 0.03, 0.8, 0.03), 0.45))
        t += d
    d = 0.5
    drop = ramp(d, [(0.0, hz('C4')), (0.15, hz('C4')), (d, hz('G3') * 0.94)])
    parts.append((t, mul(svf(osc(drop, d, 'square', 0.5), 5000.0), env_adsr(d, 0.003, 0.05, 0.7, 0.2)), 0.5))
    parts.append((t, mul(osc([x / 2 for x in drop], d, 'tri'), env_adsr(d, 0.003, 0.05, 0.8, 0.2)), 0.45))
    return seq(parts)


def s_failed3(rng):
    # "womp womp" bass synth
    def womp(f0, d, drop):
        f = ramp(d, [(0.0, f0), (d * 0.5, f0), (d, f0 * drop)])
        body = add(osc(f, d, 'saw'), osc([x * 1.007 for x in f], d, 'saw'), gain(osc([x * 0.5 for x in f], d, 'square', 0.5), 0.6))
        cut = env_points(d, [(0.0, 200.0), (0.07, 1400.0), (d, 250.0)])
        return mul(svf(body, cut, 2.0, 'lp'), env_adsr(d, 0.01, 0.05, 0.8, 0.08))
    return seq([(0.0, womp(hz('A2'), 0.3, 0.97), 1.0), (0.36, womp(hz('F2'), 0.6, 0.8), 1.0)])


def s_failed4(rng):
    # descending chromatic xylophone run and a dull plunk
    parts = []
    for k, nn in enumerate(['E6', 'D#6', 'D6', 'C#6', 'C6', 'B5', 'A#5']):
        parts.append((k * 0.075, marimba(hz(nn), 0.2, 0.08), 0.7))
    t = 7 * 0.075 + 0.05
    d = 0.5
    f = ramp(d, [(0.0, hz('C4')), (d, hz('C4') * 0.7)])
    plunk = mul(add(osc(f, d, 'sine'), gain(osc([x * 3.9 for x in f], d, 'sine'), 0.2)), env_perc(d, 0.002, 0.12))
    parts.append((t, plunk, 1.0))
    return seq(parts)


def s_success0(rng):
    parts = []
    for k, nn in enumerate(['C5', 'E5', 'G5']):
        parts.append((k * 0.09, chip(hz(nn), 0.1, 0.5, 0.7, 0.03), 0.5))
    d = 0.55
    f = vibrato([hz('C6')] * ns(d), 7.0, 0.25, 0.12, 0.08)
    parts.append((0.27, mul(svf(osc(f, d, 'square', 0.5), 5000.0), env_adsr(d, 0.003, 0.06, 0.7, 0.2)), 0.5))
    parts.append((0.27, chip(hz('E5'), d, 0.25, 0.6, 0.2), 0.25))
    for k, nn in enumerate(['C3', 'G3', 'C4']):
        dd = 0.09 if k < 2 else 0.55
        parts.append((k * 0.09 if k < 2 else 0.27, tone(hz(nn), dd, 'tri', 0.003, 0.03, 0.8, 0.05 if k < 2 else 0.2), 0.5))
    return seq(parts)


def s_success1(rng):
    # fanfare "ta-ta-ta taaa"
    parts = []
    for k in range(3):
        parts.append((k * 0.14, brass(hz('G4'), 0.12, True), 0.6))
    t = 0.42
    d = 0.8
    for nn, g in (('C5', 0.6), ('G4', 0.35), ('E4', 0.35), ('C3', 0.3)):
        parts.append((t, brass(hz(nn), d, True, 0.2 if nn == 'C5' else 0.0), g))
    cymbal = mul(svf(noise(rng, 0.8), 6000.0, 0.7, 'hp'), env_perc(0.8, 0.002, 0.25))
    parts.append((t, cymbal, 0.25))
    for k in range(6):
        parts.append((0.3 + k * 0.02, mul(svf(noise(rng, 0.04), 1800.0, 0.8, 'bp'), env_perc(0.04, 0.001, 0.01)), 0.2 + 0.05 * k))
    return seq(parts)


def s_success2(rng):
    # cascading bells with sparkle
    parts = []
    for k, nn in enumerate(['G5', 'C6', 'E6', 'G6', 'C7']):
        parts.append((k * 0.09, bell(hz(nn), 1.1 - k * 0.08, 0.45), 0.6))
    for k in range(10):
        t = 0.45 + rng.uniform(0.0, 0.7)
        parts.append((t, bell(rng.uniform(3000.0, 5000.0), 0.15, 0.04), 0.12))
    return seq(parts)


def s_success3(rng):
    # short "stage clear" melody
    melody = [('G5', 0.1), ('C6', 0.1), ('E6', 0.1), ('G6', 0.2), ('E6', 0.1), ('G6', 0.55)]
    parts = []
    t = 0.0
    for nn, d in melody:
        parts.append((t, chip(hz(nn), d, 0.25, 0.6, 0.03 if d < 0.5 else 0.25), 0.4))
        t += d
    bass = [('C4', 0.3, 0.0), ('G3', 0.3, 0.3), ('C4', 0.55, 0.6)]
    for nn, d, at in bass:
        parts.append((at, tone(hz(nn), d, 'tri', 0.003, 0.05, 0.8, 0.06), 0.55))
    for nn in ('E5', 'G5', 'C5'):
        parts.append((0.6, tone(hz(nn), 0.55, 'tri', 0.01, 0.1, 0.6, 0.25), 0.2))
    return seq(parts)


def s_success4(rng):
    # fast scale run up into a held major chord
    parts = []
    for k, nn in enumerate(['C5', 'D5', 'E5', 'F5', 'G5', 'A5', 'B5']):
        parts.append((k * 0.05, pluck(hz(nn), 0.12, 0.08), 0.6))
    t = 0.38
    for nn in ('C5', 'E5', 'G5', 'C6'):
        parts.append((t, reed(hz(nn), 0.7), 0.35))
    parts.append((t, pluck(hz('C3'), 0.7, 0.3), 0.6))
    parts.append((t, thud(140.0, 55.0, 0.2, 0.06), 0.5))
    return seq(parts)


def s_success5(rng):
    # little waltz motif on marimba
    melody = [('F5', 0.15), ('A5', 0.15), ('C6', 0.15), ('A5', 0.15), ('C6', 0.15), ('F6', 0.5)]
    parts = []
    t = 0.0
    for nn, d in melody:
        parts.append((t, marimba(hz(nn), d + 0.25, 0.25 if d < 0.5 else 0.4), 0.6))
        t += d
    for at, nn in ((0.0, 'F3'), (0.45, 'C4'), (0.75, 'F3')):
        parts.append((at, pluck(hz(nn), 0.5, 0.25), 0.5))
    return seq(parts)


def s_success6(rng):
    # harp glissando up a pentatonic scale, then a shimmering chord
    steps = ['C4', 'D4', 'E4', 'G4', 'A4', 'C5', 'D5', 'E5', 'G5', 'A5', 'C6', 'D6', 'E6', 'G6']
    parts = []
    for k, nn in enumerate(steps):
        parts.append((k * 0.04, pluck(hz(nn), 0.6, 0.35), 0.4))
    t = len(steps) * 0.04
    d = 1.2
    for nn in ('C5', 'E5', 'G5', 'C6'):
        f = vibrato([hz(nn)] * ns(d), 5.0, 0.08, 0.0, 0.3)
        pad = mul(add(osc(f, d, 'sine'), gain(osc([x * 2 for x in f], d, 'sine'), 0.2)),
                  env_points(d, [(0.0, 0.0), (0.15, 1.0), (0.6, 0.7), (d, 0.0)]))
        parts.append((t, pad, 0.25))
    parts.append((t, bell(hz('C7'), 1.0, 0.4), 0.25))
    return seq(parts)


# ================================================================= music

BPM = 150
BEAT = 60.0 / BPM            # 0.4 s = 8820 samples, a whole number
BAR = 3 * BEAT

CHORDS = {
    'G': ([59, 62, 67], 43, 50), 'C': ([60, 64, 67], 48, 43),
    'D7': ([60, 62, 66], 50, 45), 'D': ([62, 66, 69], 50, 45),
    'Am': ([60, 64, 69], 45, 52), 'A7': ([61, 64, 67], 45, 52),
}

SONG = [
    # A
    ('G', 'D5:2 B4:1'), ('G', 'D5:2 B4:1'), ('C', 'C5:1 E5:1 G5:1'), ('G', 'D5:2 B4:1'),
    ('Am', 'E5:1 C5:1 A4:1'), ('D7', 'F#4:1 A4:1 C5:1'), ('G', 'B4:2 G4:1'), ('D7', 'A4:1 B4:1 C5:1'),
    # A'
    ('G', 'D5:2 B4:1'), ('G', 'D5:2 B4:1'), ('C', 'E5:1 G5:1 E5:1'), ('G', 'D5:1 B4:1 G4:1'),
    ('Am', 'A4:0.5 B4:0.5 C5:1 E5:1'), ('D7', 'D5:1 C5:1 A4:1'), ('G', 'G4:1 B4:1 D5:1'), ('G', 'G5:2 F#5:1'),
    # B
    ('C', 'E5:2 G5:1'), ('C', 'E5:2 C5:1'), ('G', 'D5:2 G5:1'), ('G', 'D5:2 B4:1'),
    ('A7', 'C#5:1 E5:1 G5:1'), ('A7', 'A5:2 G5:1'), ('D', 'F#5:1 E5:1 D5:1'), ('D7', 'A4:1 B4:1 C5:1'),
    # A''
    ('G', 'D5:2 B4:1'), ('G', 'D5:2 B4:1'), ('C', 'C5:1 E5:1 G5:1'), ('G', 'B5:2 G5:1'),
    ('Am', 'A5:1 E5:1 C5:1'), ('D7', 'D5:1 F#5:1 A5:1'), ('G', 'G5:2 D5:1'), ('D7', 'A4:1 B4:1 C5:1'),
]

CUCKOO_BARS = (1, 9, 19, 25)   # zero-based bars where a high cuckoo answers the tune


def _kick(rng):
    return add(thud(150.0, 50.0, 0.16, 0.06), gain(click(rng, 1500.0, 0.003, 0.02), 0.3))


def _shaker(rng, dur=0.07):
    return mul(svf(noise(rng, dur), 6500.0, 0.8, 'hp'), env_perc(dur, 0.004, 0.016))


def _oompah(midis, dur):
    out = []
    for m in midis:
        f = midi(m)
        body = add(osc(f, dur, 'square', 0.5), osc(f * 1.0035, dur, 'square', 0.5))
        mix(out, svf(body, 1500.0, 0.7), 0.0, 0.5)
    return mul(out, env_perc(dur, 0.006, 0.09))


def _bass(m, dur):
    f = midi(m)
    body = add(osc(f, dur, 'tri'), gain(svf(osc(f, dur, 'square', 0.4), 900.0), 0.35))
    return mul(body, env_adsr(dur, 0.006, 0.15, 0.5, 0.1))


def _cuckoo(m, dur):
    f = midi(m)
    body = add(osc(f, dur, 'sine'), gain(osc(f * 2, dur, 'sine'), 0.12))
    return mul(body, env_adsr(dur, 0.025, 0.06, 0.7, 0.08))


def s_bgm(rng):
    bars = len(SONG)
    total = ns(bars * BAR)
    out = [0.0] * total
    beat_n = ns(BEAT)
    assert beat_n * 3 * bars == total, 'tempo grid must be whole samples'

    def put(sig, beat, g):
        # wrap tails past the end onto the start so the loop is seamless
        mix(out, sig, beat * BEAT, g, wrap=True)

    prev = None
    for b, (chord, tune) in enumerate(SONG):
        base = b * 3
        voicing, root, alt = CHORDS[chord]
        put(_bass(alt if chord == prev else root, BEAT * 1.6), base, 0.32)
        prev = chord
        for k in (1, 2):
            put(_oompah(voicing, BEAT * 0.7), base + k, 0.16)
        put(_kick(rng), base, 0.3)
        put(_shaker(rng), base + 1, 0.22)
        put(_shaker(rng), base + 2, 0.18)
        if b % 8 == 7:
            put(_shaker(rng), base + 2.5, 0.15)
        if b % 8 == 0:
            put(bell(hz('G6'), 0.6, 0.25), base, 0.05)
        pos = 0.0
        for item in tune.split():
            nn, beats = item.split(':')
            beats = float(beats)
            dur = beats * BEAT * 0.94
            put(reed(hz(nn), dur, vib=beats >= 2), base + pos, 0.5)
            if b >= 16:
                put(bell(hz(nn) * 2, min(0.8, dur + 0.2), 0.3), base + pos, 0.1)
            pos += beats
        assert abs(pos - 3.0) < 1e-9, 'bar %d is not three beats' % (b + 1)
        if b in CUCKOO_BARS:
            put(_cuckoo(86, BEAT * 0.9), base + 1, 0.25)
            put(_cuckoo(83, BEAT * 0.9), base + 2, 0.25)
    # the loop point must not be faded: normalize only
    out = hp1_circular(out, 15.0)
    return normalize(out)


def hp1_circular(x, fc):
    """DC blocker run twice around the loop so its state wraps too."""
    a = 1.0 - math.exp(-TAU * fc / SR)
    y = 0.0
    for v in x:
        y += a * (v - y)
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = v - y
    return out


# ============================================================== registry

SOUNDS = {
    'TriggerButton': s_trigger_button,
    'Ding': s_ding,
    'WinApplause': s_win_applause,
    'SpineOut': s_spine_out,
    'BrickBroken': s_brick_broken,
    'Spring': s_spring,
    'FallIntoWater': s_fall_into_water,
    'Jump': s_jump,
    'UIButtonClick': s_ui_button_click,
    'PickFlag': s_pick_flag,
    'BGM_DuJuanYuanWuQu': s_bgm,
    'Knock': s_knock,
    'DoorOpen': s_door_open,
    'Dog': s_dog,
    'FireBullet': s_fire_bullet,
    'CountDown': s_count_down,
    'Hit': s_hit,
    'HitWall': s_hit_wall,
    'Switch': s_switch,
    'Right': s_right,
    'Error': s_error,
    'Bird': s_bird,
    'Eat': s_eat,
    'MoveUp': s_move_up,
    'HaHaHa': s_ha_ha_ha,
    'Drink': s_drink,
    'OpenLock': s_open_lock,
    'FuMove': s_fu_move,
    'Rocket': s_rocket,
    'Scale': s_scale,
    'SpringBroken': s_spring_broken,
    'Drink3': s_drink3,
    'Failed0': s_failed0,
    'Failed1': s_failed1,
    'Failed2': s_failed2,
    'Failed3': s_failed3,
    'Failed4': s_failed4,
    'Success0': s_success0,
    'Success1': s_success1,
    'Success2': s_success2,
    'Success3': s_success3,
    'Success4': s_success4,
    'Success5': s_success5,
    'Success6': s_success6,
}

MUSIC = {'BGM_DuJuanYuanWuQu'}


def seed_of(name):
    s = 0
    for i, c in enumerate(name):
        s = (s * 131 + ord(c) * (i + 1)) % 2147483647
    return s


DRIVE = {'DoorOpen': 2.5, 'FallIntoWater': 2.0, 'HitWall': 1.5, 'Switch': 1.5,
         'OpenLock': 1.5, 'BrickBroken': 1.5}


def render(name):
    rng = random.Random(seed_of(name))
    samples = SOUNDS[name](rng)
    return samples if name in MUSIC else finish(samples, drive=DRIVE.get(name, 0.0))


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, '..', '..', 'assets', 'Sound'))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=default_out, help='output folder')
    ap.add_argument('names', nargs='*', help='only these sounds (default: all)')
    args = ap.parse_args(argv)
    names = args.names or list(SOUNDS)
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        ap.error('unknown sound(s): ' + ', '.join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        samples = render(name)
        write_wav(os.path.join(args.out, name + '.wav'), samples)
        print('%-20s %6.2f s' % (name, len(samples) / SR))
    return 0


if __name__ == '__main__':
    sys.exit(main())
