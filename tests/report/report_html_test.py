#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The reports of the worked examples read as HTML: parsed by html5lib in
strict mode, checked by tidy, and their cells, moves and results compared with
the walkthroughs of the examples.

Usage: report_html_test.py TRANSPORT_SOLVE EXAMPLES_DIR
"""
import glob
import re
import subprocess
import sys
import unittest

import html5lib

SOLVE = EXAMPLES = None
SVG = "{http://www.w3.org/2000/svg}"


def report(argument, stdin=None):
    run = subprocess.run([SOLVE, "--html", argument], input=stdin, capture_output=True, check=True)
    return run.stdout


def parse(document):
    return html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(document)


def text(element):
    return "".join(element.itertext()).strip()


def problem_file(costs, capacities, demands):
    """A problem file: 122 lines ended by CR LF, "0" where nothing is given."""
    lines = ["0"] * 122
    lines[0], lines[1] = str(len(demands)), str(len(capacities))
    for i, row in enumerate(costs):
        for j, cost in enumerate(row):
            lines[2 + 11 * i + j] = str(cost)
        lines[12 + 11 * i] = str(capacities[i])
    for j, demand in enumerate(demands):
        lines[112 + j] = str(demand)
    return "".join(line + "\r\n" for line in lines).encode()


def rotated(cycle, first):
    """The cycle turned to start at its corner first."""
    k = cycle.index(first)
    return cycle[k:] + cycle[:k]


class Block:
    """One block of a report: its table, the move drawn over it, its facts."""

    def __init__(self, element):
        self.element = element
        self.table = element.find(".//table")

    def heading(self):
        return text(self.element.find("h3"))

    def cell(self, i, j):
        return self.table.find(f".//td[@data-cell='{i},{j}']")

    def span(self, i, j, cls):
        for span in self.cell(i, j).iter("span"):
            if cls in span.get("class", "").split():
                return span
        return None

    def value(self, i, j):
        """The value written into an empty cell, and whether it is a rectangle's."""
        span = self.span(i, j, "val")
        return (text(span), "rect" in span.get("class").split()) if span is not None else None

    def amounts(self):
        """The amounts of the problem area row by row, "" for an empty cell."""
        rows = {}
        for td in self.table.iter("td"):
            i, j = (int(k) for k in td.get("data-cell", "0,0").split(","))
            if i > 0 and j > 0:
                amount = td.find("span[@class='amt']")
                rows.setdefault(i, []).append(text(amount) if amount is not None else "")
        return [rows[i] for i in sorted(rows)]

    def sign(self, i, j):
        span = self.span(i, j, "sign")
        return text(span) if span is not None else None

    def svg(self):
        return self.element.find(f".//{SVG}svg")

    def grid_cell(self, x, y):
        """The data-cell of the table cell whose centre is (x, y) in the SVG's units."""
        widths = [float(col.get("style").removeprefix("width:").removesuffix("em"))
                  for col in self.table.iter("col")]
        rows = list(self.table.iter("tr"))
        height = float(self.svg().get("viewBox").split()[3]) / len(rows)
        left = 0.0
        for c, width in enumerate(widths):
            if abs(x - (left + width / 2)) < 0.011:
                break
            left += width
        else:
            raise AssertionError(f"x {x} is no column's centre")
        r = round(y / height - 0.5)
        assert abs(y - (r + 0.5) * height) < 0.011, f"y {y} is no row's centre"
        corner = list(rows[r])[c].get("data-cell")
        return tuple(int(k) for k in corner.split(","))

    def path_cells(self):
        d = self.svg().find(f"{SVG}path").get("d").split()
        assert d[0].startswith("M") and d[-1] == "Z", d
        numbers = [float(token.lstrip("ML")) for token in d[:-1]]
        return [self.grid_cell(x, y) for x, y in zip(numbers[::2], numbers[1::2])]

    def entering_cell(self):
        rect = self.svg().find(f"{SVG}rect")
        return self.grid_cell(float(rect.get("x")) + float(rect.get("width")) / 2,
                              float(rect.get("y")) + float(rect.get("height")) / 2)

    def facts(self):
        dl = self.element.find(".//dl")
        terms = [text(dt) for dt in dl.iter("dt")]
        return dict(zip(terms, [text(dd) for dd in dl.iter("dd")]))


class Report:
    def __init__(self, document):
        self.root = parse(document)

    def block(self, id):
        element = self.root.find(f".//*[@id='{id}']")
        return Block(element) if element is not None else None

    def results(self):
        return [text(p) for p in self.root.find(".//*[@id='rjesenje']").iter("p")]


def example(name):
    return Report(report(f"{EXAMPLES}/{name}.zd"))


class EveryExample(unittest.TestCase):
    def test_strict_html5_that_tidy_accepts_and_loads_nothing(self):
        for path in sorted(glob.glob(f"{EXAMPLES}/*.zd")):
            with self.subTest(path):
                document = report(path)
                root = parse(document)
                self.assertEqual(root.get("lang"), "hbs-Latn")
                self.assertIsNone(root.find(".//script"))
                for element in root.iter():
                    self.assertFalse({"src", "href"} & set(element.keys()), element.tag)
                tidy = subprocess.run(["tidy", "-q", "-e", "-"], input=document, capture_output=True)
                self.assertEqual(tidy.returncode, 0, tidy.stderr.decode())

    def test_one_output_format_at_a_time(self):
        for other in ("--json", "--steps"):
            run = subprocess.run([SOLVE, "--html", other, f"{EXAMPLES}/loop6-ties.zd"], capture_output=True)
            self.assertEqual((run.returncode, run.stdout), (2, b""), other)

    def test_standard_input(self):
        """The same report, named by standard input instead of the file."""
        with open(f"{EXAMPLES}/loop6-ties.zd", "rb") as file:
            self.assertEqual(report("-", file.read()),
                             report(f"{EXAMPLES}/loop6-ties.zd").replace(b"loop6-ties.zd", "standardni ulaz".encode()))


class Loop6Ties(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.report = example("loop6-ties")

    def test_pass_1_values_move_and_cost(self):
        block = self.report.block("prolaz-1")
        self.assertEqual(block.heading(), "Prolaz 1: petlja od 6 uglova")
        self.assertEqual([block.value(*cell) for cell in ((1, 2), (1, 3), (2, 3), (3, 1))],
                         [("-8", False), ("-9", False), ("-9", False), ("8", False)])
        loop = [(1, 3), (1, 1), (2, 1), (2, 2), (3, 2), (3, 3)]
        self.assertEqual(block.path_cells(), loop)
        self.assertEqual(block.entering_cell(), (1, 3))
        self.assertEqual([block.sign(*cell) for cell in loop], ["+", "−"] * 3)
        facts = block.facts()
        self.assertEqual(facts["Ulazno polje"], "(1, 3)")
        self.assertTrue(facts["θ"].startswith("2,"), facts["θ"])
        self.assertEqual(facts["Vrijednost poteza"], "-9 po jedinici")
        self.assertEqual(facts["Vrijednost funkcije cilja"], "54 + 2 · (-9) = 36")
        self.assertEqual(block.amounts(), [["3", "", ""], ["3", "2", ""], ["", "3", "2"]])

    def test_pass_2_finds_no_move_on_the_degenerate_plan(self):
        block = self.report.block("prolaz-2")
        self.assertEqual(block.heading(), "Prolaz 2: nema poteza")
        self.assertIsNone(block.svg())
        self.assertEqual([block.value(*cell) for cell in ((1, 2), (2, 2), (2, 3), (3, 1), (3, 3))],
                         [("0", True), ("8", True), ("0", False), ("0", True), ("1", True)])
        self.assertIsNone(self.report.block("prolaz-3"))

    def test_final_plan_as_the_window_shows_it(self):
        self.assertEqual(self.report.block("rjesenje").amounts(), [["1", "", "2"], ["5", "", ""], ["", "5", ""]])
        self.assertEqual(self.report.results(), ["Broj iteracija : 2", "Vrijednost funkcije cilja je: 36"])


class Rectangle(unittest.TestCase):
    def test_a_rectangle_through_the_lowest_occupied_column(self):
        report = example("rectangle")
        block = report.block("prolaz-1")
        self.assertEqual(block.heading(), "Prolaz 1: pravougaonik")
        self.assertEqual([block.value(*cell) for cell in ((1, 2), (1, 3), (2, 1))],
                         [("3", True), ("-1", True), ("3", True)])
        self.assertEqual(block.path_cells(), [(1, 3), (1, 1), (2, 1), (2, 3)])
        self.assertTrue(block.facts()["θ"].startswith("3,"))
        self.assertEqual(report.results(), ["Broj iteracija : 2", "Vrijednost funkcije cilja je: 68"])


class ExactPasses(unittest.TestCase):
    def test_no_bounded_move_then_one_exact_pass(self):
        report = example("exact-passes")
        bounded = report.block("prolaz-1")
        self.assertEqual(bounded.heading(), "Prolaz 1: nema poteza")
        self.assertIsNone(bounded.svg())
        self.assertEqual([bounded.value(*cell) for cell in ((1, 3), (1, 4), (2, 1), (2, 2))],
                         [("9", True), ("5", True), ("9", True), ("1", True)])
        exact = report.block("prolaz-2")
        self.assertEqual(exact.heading(), "Prolaz 2: tačan prolaz")
        why = text(exact.element.find("p[@class='why']"))
        self.assertIn("Nijedan ispitani potez", why)
        self.assertIn("jeftiniji plan ipak postoji", why)
        # The cycle (1, 4), (2, 4), (2, 2), (1, 2), drawn from its entering cell.
        path = exact.path_cells()
        self.assertIn(path[0], ((1, 4), (2, 2)))
        self.assertEqual(path, rotated([(1, 4), (2, 4), (2, 2), (1, 2)], path[0]))
        self.assertEqual(exact.entering_cell(), path[0])
        self.assertEqual([exact.sign(*cell) for cell in path], ["+", "−"] * 2)
        self.assertEqual(exact.facts()["Vrijednost funkcije cilja"], "15 + 1 · (-3) = 12")
        self.assertIsNone(report.block("prolaz-3"))
        self.assertEqual(report.results(), ["Broj iteracija : 2", "Vrijednost funkcije cilja je: 12"])


class ManyPasses(unittest.TestCase):
    """Forty million passes, most of them in fast-forwarded runs of a period of
    two: each run is one block holding one period, and the plans the report
    rebuilds for its blocks give every move the cost the previous one left."""

    def test_runs_fold_and_costs_chain(self):
        report = example("many-passes")
        root = report.root
        # The passes after the fiftieth are folded, the others not.
        def passes(element):
            return {int(e.get("id")[len("prolaz-"):]) for e in element.iter("section")
                    if e.get("id", "").startswith("prolaz-")}
        folded = passes(root.find(".//details"))
        self.assertTrue(folded)
        self.assertGreater(min(folded), 50)
        self.assertLessEqual(max(passes(root) - folded), 50)
        runs = [element for element in root.iter("section") if element.get("class") == "run"]
        self.assertTrue(runs)
        in_run = {id(p) for run in runs for p in run.findall("section")}
        cost = None

        def follow(block):
            """Checks a pass's cost arithmetic and that it starts from cost."""
            nonlocal cost
            if block.find("dl") is None:
                return
            before, theta, value, after = (int(k) for k in re.fullmatch(
                r"(-?\d+) \+ (\d+) · \((-?\d+)\) = (-?\d+)",
                Block(block).facts()["Vrijednost funkcije cilja"]).groups())
            self.assertEqual(before + theta * value, after)
            if cost is not None:
                self.assertEqual(before, cost, block.get("id"))
            cost = after

        for element in root.iter("section"):
            if element.get("class") == "run":
                heading = text(element.find(".//h3"))
                first, last, period = (int(k) for k in re.match(
                    r"Prolazi (\d+)–(\d+): ponovljeni period od (\d+)", heading).groups())
                passes = element.findall("section")
                self.assertEqual([p.get("id") for p in passes], [f"prolaz-{first + k}" for k in range(period)])
                self.assertIn(f"ponovio se {(last - first + 1) // period} put", text(element))
                for block in passes:
                    follow(block)
                cost = int(text(element.find(".//strong")))
            elif "pass" in element.get("class", "").split() and id(element) not in in_run:
                follow(element)
        self.assertEqual(report.results(), ["Broj iteracija : 40491017", f"Vrijednost funkcije cilja je: {cost}"])


class Unbalanced(unittest.TestCase):
    def test_slack_corners_lie_in_the_surplus_column(self):
        exact = Report(report("-", problem_file([[9], [1]], [5, 5], [5]))).block("prolaz-2")
        self.assertEqual(exact.path_cells(), [(2, 1), (1, 1), (1, 0), (2, 0)])
        self.assertEqual(exact.sign(1, 0), "+")
        self.assertEqual(text(exact.span(2, 0, "amt")), "5")


if __name__ == "__main__":
    SOLVE, EXAMPLES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
