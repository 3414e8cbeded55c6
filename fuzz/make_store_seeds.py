#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_store (fuzz/corpus/store/): store files as the game writes them, small pages."""
import os
import sqlite3
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "store")
os.makedirs(out, exist_ok=True)


def make(name, rows, page=512, wal=True):
    path = os.path.join(out, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute(f"PRAGMA page_size={page}")
    if wal:
        db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?,?,?)", rows)
    db.commit()
    if wal:
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()
    for s in ("-wal", "-shm"):
        if os.path.exists(path + s):
            os.remove(path + s)
    return path


make("empty.db", [])
progress = make("progress.db", [("userTimeId", 2, "1798000784565429"), ("EnterGameNumber_u", 0, 3), ("volume", 1, 0.75),
                                ("level_1", 0, 1), ("name", 2, "名字"), ("weird", 0, "not an int"), ("blob", 2, b"\x00\x01")])
make("rollback.db", [("a", 0, 1), ("b", 1, 2.5)], wal=False)
make("many.db", [("k%03d" % i, i % 3, i if i % 3 == 0 else (i / 7 if i % 3 == 1 else "v" * (i % 40))) for i in range(60)])
with open(os.path.join(out, "text.db"), "w") as f:
    f.write("this is not a store\n")
open(os.path.join(out, "zero.db"), "wb").close()
with open(progress, "rb") as f:
    data = f.read()
with open(os.path.join(out, "truncated.db"), "wb") as f:
    f.write(data[:700])
