#!/usr/bin/env python3
"""Tests for check_tables.py: python3 -m unittest discover -s tools/lang"""

import shutil
import tempfile
import unittest
from pathlib import Path

import check_tables

LANGUAGE_DIR = Path(__file__).resolve().parents[2] / "assets" / "Language"


class ParseTableTest(unittest.TestCase):
    def test_lines(self):
        cases = [
            ("a=b", [("a", "b")]),
            ("  key \t=  text with = sign \r", [("key", "text with = sign")]),
            ("k=one\\ntwo", [("k", "one\ntwo")]),
            ("# comment\n\nno equals here\nk=v", [("k", "v")]),
            ("k=", [("k", "")]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                entries, problems = check_tables.parse_table(text)
                self.assertEqual([(k, v) for _, k, v in entries], expected)
                self.assertEqual(problems, [])

    def test_bad_keys(self):
        for text, fragment in [("=text", "empty key"), ("# a = b", "comment contains")]:
            with self.subTest(text=text):
                entries, problems = check_tables.parse_table(text)
                self.assertEqual(entries, [])
                self.assertIn(fragment, problems[0])


class CheckFolderTest(unittest.TestCase):
    def setUp(self):
        self.dir = self.copy_tables()

    def copy_tables(self):
        folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, folder)
        for name in check_tables.TABLES:
            shutil.copy(LANGUAGE_DIR / f"{name}.txt", folder)
        shutil.copy(LANGUAGE_DIR / "README.md", folder)
        return folder

    def edit(self, name, old, new):
        path = self.dir / f"{name}.txt"
        text = path.read_text("utf-8")
        self.assertIn(old, text)
        path.write_text(text.replace(old, new, 1), "utf-8")

    def test_real_tables_pass(self):
        self.assertEqual(check_tables.check(LANGUAGE_DIR), [])

    def test_faults_are_reported(self):
        cases = [
            ("missing key", "Spanish", "ui_forum=Foro\n", "",
             "Spanish.txt: missing key 'ui_forum'"),
            ("key only in one table", "English", "gamename=Tarvo\n", "gamename=Tarvo\nui_extra=X\n",
             "Chinese.txt: missing key 'ui_extra'"),
            ("empty text", "ChineseT", "ui_ok=確定", "ui_ok=  ",
             "empty text for 'ui_ok'"),
            ("lost placeholder", "Chinese", "获得成就：{0}", "获得成就",
             "'get_ach' has placeholders none, English has {0}x1"),
            ("extra placeholder", "Spanish", "Versión {0}", "Versión {0} {1}",
             "'ui_version' has placeholders {0}x1, {1}x1"),
            ("wrong index", "Spanish", "Versión {0}", "Versión {1}",
             "'ui_version' has placeholders {1}x1"),
            ("stray brace", "English", "ui_ok=OK", "ui_ok=OK}",
             "stray brace in 'ui_ok'"),
            ("repeated key", "English", "ui_ok=OK\n", "ui_ok=OK\nui_ok=Okay\n",
             "key 'ui_ok' repeats"),
            ("comment with equals", "English", "# Game\n", "# Game = title\n",
             "comment contains '='"),
            ("undocumented ui key", "Chinese", "ui_ok=确定\n", "ui_ok=确定\nui_new=新\n",
             "README.md: ui key 'ui_new'"),
        ]
        for label, table, old, new, fragment in cases:
            with self.subTest(label):
                self.dir = self.copy_tables()
                self.edit(table, old, new)
                problems = check_tables.check(self.dir)
                self.assertTrue(any(fragment in p for p in problems), problems)

    def test_missing_code_key_in_every_table(self):
        for name in check_tables.TABLES:
            path = self.dir / f"{name}.txt"
            lines = path.read_text("utf-8").split("\n")
            path.write_text("\n".join(l for l in lines if not l.startswith("dialog02=")), "utf-8")
        problems = check_tables.check(self.dir)
        self.assertEqual(len([p for p in problems if "'dialog02' looked up" in p]), 4)

    def test_encoding_faults(self):
        cases = [(b"\xef\xbb\xbfgamename=Tarvo\n", "byte order mark"),
                 (b"gamename=\xff\n", "not valid UTF-8")]
        for data, fragment in cases:
            with self.subTest(fragment):
                self.dir = self.copy_tables()
                (self.dir / "English.txt").write_bytes(data)
                problems = check_tables.check(self.dir)
                self.assertTrue(any(p.startswith("English.txt: ") and fragment in p
                                    for p in problems), problems)

    def test_exit_code(self):
        self.assertEqual(check_tables.main(["check_tables.py", str(self.dir)]), 0)
        (self.dir / "Spanish.txt").unlink()
        self.assertEqual(check_tables.main(["check_tables.py", str(self.dir)]), 1)


if __name__ == "__main__":
    unittest.main()
