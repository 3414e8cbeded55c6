#!/usr/bin/env python3
"""Check the game's language tables for consistency.

Usage: check_tables.py [LANGUAGE_DIR]   (default: assets/Language of this repo)

Each table is parsed the way the game reads it: lines split at line feeds,
lines without "=" skipped, key and text split at the first "=", spaces, tabs
and carriage returns trimmed from both, and backslash-n turned into a line
break. Exits 1 and lists the problems when a table
  - is missing, not UTF-8, or starts with a byte order mark,
  - has an empty key, a key starting with "#" (a comment holding "="),
    or a key given twice,
  - has an empty text,
  - lacks a key that another table has, or a key the code looks up,
  - has placeholders ({0}, {1}, ...) that differ from the English text,
    or a stray brace outside a placeholder,
and when a ui_ key is not documented in the folder's README.md.
"""

from __future__ import annotations

import re
import sys
from collections import Counter
from pathlib import Path

TABLES = ("Chinese", "ChineseT", "English", "Spanish")
REFERENCE = "English"
TRIM = " \t\r"
PLACEHOLDER = re.compile(r"\{(\d+)\}")

ACHIEVEMENTS = (
    "DiscoverNewWorld", "FallIntoWater10", "FallIntoWater50", "TheFirst",
    "KnockWall", "DefeatedByCloud10", "DefeatedByCloud50", "DefeatedByPot10",
    "DefeatedByPot50", "KillAll1", "KillAll2", "LevelCompleteEasy",
    "LevelCompleteNormal", "LevelCompleteHard", "KillGang100",
    "KillMonsterKey100", "Bored", "LevelEasyTime", "LevelNormalTime",
    "LevelHardTime", "CuriousCat", "SneerGrass", "FeedFish", "PersonQuality",
    "KnockWall2", "KindnessHeart", "GroundStar", "OneTimePass", "NotDizzy",
    "Hiding",
)

# Keys the game code looks up by name (level tips are checked across tables).
CODE_KEYS = (
    "gamename", "level_ex", "level_easy", "level_normal", "level_hard",
    "level_hell", "level_ex_bao", "level_ex_bao4399", "level_ex_baoOther",
    "level_ex_scale", "come_soon", "success", "failure", "get_ach",
    "dialog00", "dialog01", "dialog02",
) + tuple(f"ach_{m}_{part}" for m in ACHIEVEMENTS for part in ("name", "condition"))

# Keys formatted with arguments by the code: key -> number of arguments.
FORMAT_KEYS = {"get_ach": 1}


def parse_table(text: str) -> tuple[list[tuple[int, str, str]], list[str]]:
    """Return (entries, problems); entries are (line number, key, text)."""
    entries: list[tuple[int, str, str]] = []
    problems: list[str] = []
    for number, line in enumerate(text.split("\n"), start=1):
        if "=" not in line:
            continue
        key, value = line.split("=", 1)
        key = key.strip(TRIM)
        value = value.strip(TRIM).replace("\\n", "\n")
        if not key:
            problems.append(f"line {number}: empty key")
            continue
        if key.startswith("#"):
            problems.append(f"line {number}: comment contains '=' and is read as key {key!r}")
            continue
        entries.append((number, key, value))
    return entries, problems


def placeholders(text: str) -> Counter:
    return Counter(int(m) for m in PLACEHOLDER.findall(text))


def describe(counts: Counter) -> str:
    if not counts:
        return "none"
    return ", ".join(f"{{{i}}}x{n}" for i, n in sorted(counts.items()))


def load_table(path: Path) -> tuple[dict[str, str], list[str]]:
    try:
        raw = path.read_bytes()
    except OSError as err:
        return {}, [f"cannot read: {err.strerror}"]
    if raw.startswith(b"\xef\xbb\xbf"):
        return {}, ["starts with a UTF-8 byte order mark (it would become part of the first key)"]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as err:
        return {}, [f"not valid UTF-8 at byte {err.start}"]
    entries, problems = parse_table(text)
    table: dict[str, str] = {}
    first_line: dict[str, int] = {}
    for number, key, value in entries:
        if key in table:
            problems.append(f"line {number}: key {key!r} repeats line {first_line[key]}")
            continue
        table[key] = value
        first_line[key] = number
        if not value:
            problems.append(f"line {number}: empty text for {key!r}")
        stray = PLACEHOLDER.sub("", value)
        if "{" in stray or "}" in stray:
            problems.append(f"line {number}: stray brace in {key!r}")
    return table, problems


def check(folder: Path) -> list[str]:
    problems: list[str] = []
    tables: dict[str, dict[str, str]] = {}
    for name in TABLES:
        table, found = load_table(folder / f"{name}.txt")
        tables[name] = table
        problems += [f"{name}.txt: {p}" for p in found]

    all_keys = set().union(*(t.keys() for t in tables.values()))
    for name, table in tables.items():
        for key in sorted(all_keys - table.keys()):
            owners = ", ".join(n for n, t in tables.items() if key in t)
            problems.append(f"{name}.txt: missing key {key!r} (present in {owners})")
        for key in CODE_KEYS:
            if key not in table and key not in all_keys:
                problems.append(f"{name}.txt: missing key {key!r} looked up by the game")

    reference = tables[REFERENCE]
    for key, count in FORMAT_KEYS.items():
        if key in reference and sum(placeholders(reference[key]).values()) != count:
            problems.append(f"{REFERENCE}.txt: {key!r} must have {count} placeholder(s)")
    for name, table in tables.items():
        if name == REFERENCE:
            continue
        for key, value in table.items():
            if key not in reference:
                continue
            want, got = placeholders(reference[key]), placeholders(value)
            if want != got:
                problems.append(
                    f"{name}.txt: {key!r} has placeholders {describe(got)}, "
                    f"{REFERENCE} has {describe(want)}")

    readme = folder / "README.md"
    documented = set(re.findall(r"`(ui_\w+)`", readme.read_text("utf-8"))) if readme.exists() else set()
    for key in sorted(k for k in all_keys if k.startswith("ui_")):
        if key not in documented:
            problems.append(f"README.md: ui key {key!r} is not documented")
    return problems


def main(argv: list[str]) -> int:
    if len(argv) > 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    default = Path(__file__).resolve().parents[2] / "assets" / "Language"
    folder = Path(argv[1]) if len(argv) == 2 else default
    problems = check(folder)
    if problems:
        print(f"{len(problems)} problem(s) in {folder}:")
        for problem in problems:
            print(f"  {problem}")
        return 1
    keys = len(load_table(folder / f"{REFERENCE}.txt")[0])
    print(f"OK: {len(TABLES)} tables, {keys} keys each")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
