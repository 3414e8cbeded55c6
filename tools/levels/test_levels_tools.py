#!/usr/bin/env python3
"""Tests of compact.py and widen.py: python3 -m unittest discover -s tools/levels (CTest runs them)."""
import copy
import unittest

import compact
import levelfmt
import widen

PALETTES = {"Palettes/A": [("#", "t/brick"), ("T", "t/top"), ("l", "t/fill")]}


def spike(name, x, y=0.5, **extra):
    obj = {"name": name, "pos": [x, y], "components": [{"type": "SpriteRenderer", "sprite": "Art/world/spike"}]}
    obj.update(extra)
    return obj


def level(*children):
    return {"kind": "level", "root": {"name": "L", "children": list(children)}}


def compacted(lv):
    lv = copy.deepcopy(lv)
    compact.compact(lv, PALETTES)
    return lv


class RepeatsTest(unittest.TestCase):
    def test_runs_that_become_one_entry(self):
        cases = [
            ("numbered from 0", [spike("Art0", -1.5), spike("Art1", -0.5), spike("Art2", 0.5)], "Art", 3, [1, 0], None),
            ("numbered from 1, a diagonal step", [spike("S1", 5.0, 1.625), spike("S2", 7.0, 2.625)], "S", 2, [2, 1], 1),
            ("a step that is not a whole number", [spike("M0", -0.3), spike("M1", 0.3), spike("M2", 0.9)], "M", 3, [0.6, 0], None),
            ("numbers past ten", [spike("A" + str(i), i) for i in range(8, 13)], "A", 5, [1, 0], 8),
        ]
        for what, run, name, count, spacing, first in cases:
            with self.subTest(what):
                out = compacted(level(*run))["root"]["children"]
                self.assertEqual(len(out), 1)
                self.assertEqual(out[0]["name"], name)
                self.assertEqual(out[0]["pos"], run[0]["pos"])
                want = {"count": count, "spacing": spacing}
                if first is not None:
                    want["first"] = first
                self.assertEqual(out[0]["repeat"], want)

    def test_runs_left_as_they_are(self):
        cases = [
            ("a copy that differs", [spike("A0", 0), spike("A1", 1, active=False)]),
            ("a number skipped", [spike("A0", 0), spike("A2", 1)]),
            ("a number with a leading zero", [spike("A0", 0), spike("A01", 1)]),
            ("other names", [spike("A0", 0), spike("B1", 1)]),
            ("no step at all", [spike("A0", 0), spike("A1", 0)]),
            ("no position written", [{"name": "A0"}, {"name": "A1"}]),
            ("1 and 1.0 written differently", [spike("A0", 0, scale=1), spike("A1", 1, scale=1.0)]),
            ("already a repeat", [dict(spike("A", 0), repeat={"count": 2, "spacing": [1, 0]}), spike("A2", 2)]),
        ]
        for what, run in cases:
            with self.subTest(what):
                lv = level(*run)
                self.assertEqual(compacted(lv), lv)

    def test_a_run_stops_where_it_breaks_and_order_is_kept(self):
        lv = level({"name": "Start"}, spike("A0", 0), spike("A1", 1), spike("A2", 2), spike("A3", 9), {"name": "End"})
        names = [(c["name"], c.get("repeat", {}).get("count")) for c in compacted(lv)["root"]["children"]]
        self.assertEqual(names, [("Start", None), ("A", 3), ("A3", None), ("End", None)])

    def test_pieces_inside_pieces(self):
        cloud = lambda n, x: {"name": "Cloud" + str(n), "pos": [x, 2], "children": [{"name": "Spikes", "children": [spike("Art0", -0.5), spike("Art1", 0.5)]}]}
        out = compacted(level(cloud(1, 0), cloud(2, 2), cloud(3, 4)))["root"]["children"]
        self.assertEqual(len(out), 1)
        self.assertEqual(out[0]["repeat"], {"count": 3, "spacing": [2, 0], "first": 1})
        self.assertEqual(out[0]["children"][0]["children"][0]["repeat"], {"count": 2, "spacing": [1, 0]})

    def test_expanding_gives_the_copies_back(self):
        run = [spike("M0", -0.3), spike("M1", 0.3), spike("M2", 0.9)]
        back = levelfmt.expand(compacted(level(*run))["root"])["children"]
        self.assertEqual([c["name"] for c in back], ["M0", "M1", "M2"])
        self.assertEqual([levelfmt.f32(c["pos"][0]) for c in back], [levelfmt.f32(c["pos"][0]) for c in run])


def tile_map(legend=None, rows=("#T",), **extra):
    comp = {"type": "TileMap", "rows": list(rows)}
    if legend is not None:
        comp["legend"] = legend
    comp.update(extra)
    return comp


def map_level(comp):
    return level({"name": "Map", "components": [comp]})


class PalettesTest(unittest.TestCase):
    def test_legends(self):
        cases = [
            ("the palette's entries", ["#=t/brick", "T=t/top", "l=t/fill"], {"palette": "Palettes/A"}),
            ("in another order", ["l=t/fill", "T=t/top", "#=t/brick"], {"palette": "Palettes/A"}),
            ("some of them", ["#=t/brick", "T=t/top"], {"palette": "Palettes/A"}),
            ("one drawn otherwise and one more", ["#=t/brick", "T=t/snow", "l=t/fill", "w=t/water"],
             {"palette": "Palettes/A", "legend": ["T=t/snow", "w=t/water"]}),
        ]
        for what, legend, want in cases:
            with self.subTest(what):
                comp = compacted(map_level(tile_map(legend)))["root"]["children"][0]["components"][0]
                self.assertEqual({k: v for k, v in comp.items() if k in ("palette", "legend")}, want)

    def test_legends_left_as_they_are(self):
        cases = [
            ("too little of a palette", tile_map(["#=t/brick", "x=t/x", "y=t/y"], rows=["#x"])),
            ("a row character the legend lacks", tile_map(["#=t/brick", "T=t/top"], rows=["#Tl"])),
            ("a character given twice", tile_map(["#=t/brick", "T=t/top", "#=t/top"])),
            ("a palette already", tile_map(["w=t/water"], palette="Palettes/A")),
        ]
        for what, comp in cases:
            with self.subTest(what):
                lv = map_level(comp)
                self.assertEqual(compacted(lv), lv)

    def test_twice_is_once(self):
        lv = level(spike("A0", 0), spike("A1", 1), {"name": "Map", "components": [tile_map(["#=t/brick", "T=t/top"])]})
        once = compacted(lv)
        self.assertNotEqual(once, lv)
        self.assertEqual(compacted(once), once)


class WidenTest(unittest.TestCase):
    def test_edge_cells_follow_the_sprites_of_any_palette(self):
        # A palette whose characters are not the usual ones: G is a top-left corner, g plain top.
        palettes = {"Palettes/Odd": [("G", "Art/terrain/ground_top_left_white"), ("g", "Art/terrain/ground_top_white"),
                                     ("f", "Art/terrain/ground_fill_left_white"), ("F", "Art/terrain/ground_fill_white")]}
        lv = {"kind": "level", "root": {"name": "L", "components": [{"type": "GameLevel", "boundaryLeft": 0, "boundaryRight": 10}],
                                        "children": [{"name": "Ground", "pos": [-5, -6],
                                                      "components": [tile_map(rows=["Ggg", "fFF"], palette="Palettes/Odd")]}]}}
        self.assertGreater(widen.widen(lv, palettes), 0)
        rows = lv["root"]["children"][0]["components"][0]["rows"]
        self.assertEqual(rows[0][:2], "gg")  # the corner became plain top where the map grew left
        self.assertEqual(rows[1][:2], "FF")
        self.assertTrue(all(r.startswith("F") for r in rows[2:]))  # and down, fill under fill
        self.assertEqual(widen.widen(lv, palettes), 0)


if __name__ == "__main__":
    unittest.main()
