#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The reports of the worked examples read as HTML: parsed by html5lib in
strict mode, checked by tidy, and their cells, moves and results compared with
the walkthroughs of the examples, and the potentials, reduced costs and
proofs of optimality beside them compared with those worked out by hand.

Usage: report_html_test.py TRANSPORT_SOLVE EXAMPLES_DIR
"""
import glob
import os
import re
import subprocess
import sys
import unittest

import html5lib

from problemfiles import problem_file

SOLVE = EXAMPLES = None
SVG = "{http://www.w3.org/2000/svg}"
MINUS = "\u2212"


def report(argument, stdin=None):
    run = subprocess.run([SOLVE, "--html", argument], input=stdin, capture_output=True, check=True)
    return run.stdout


def parse(document):
    return html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(document)


def text(element):
    return "".join(element.itertext()).strip()


def number(text):
    """An integer as the report writes it, with the minus sign U+2212."""
    return int(text.replace(MINUS, "-"))


def report_of(costs, capacities, demands):
    return report("-", problem_file(costs, capacities, demands))


def rotated(cycle, first):
    """The cycle turned to start at its corner first."""
    k = cycle.index(first)
    return cycle[k:] + cycle[:k]


class Block:
    """One block of a report: its table, the move drawn over it, its facts."""

    test = unittest.TestCase()

    def __init__(self, element):
        self.element = element
        self.table = element.find(".//table")

    def paragraphs(self, cls):
        return [" ".join(text(p).split()) for p in self.element.iter("p") if cls in p.get("class", "").split()]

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

    def reduced(self, i, j):
        """The textbook's reduced cost in an empty cell, and whether it is marked
        as differing from the pass's value."""
        span = self.span(i, j, "rc")
        if span is None:
            return None
        marked = "differs" in span.get("class").split()
        value = text(span)
        self.test.assertEqual(value.startswith("*"), marked)
        return number(value.lstrip("*")), marked

    def epsilon(self):
        """The cells marked ε."""
        return sorted(tuple(int(k) for k in td.get("data-cell").split(",")) for td in self.table.iter("td")
                      if any("eps" in span.get("class", "").split() for span in td.iter("span")))

    def potentials(self):
        """The potentials u_i under the rows' headers and v_j under the columns'."""
        found = {"row": [], "col": []}
        for th in self.table.iter("th"):
            for span in th.iter("span"):
                if span.get("class") == "pot":
                    name, value = text(span).split(" = ")
                    self.test.assertEqual(name, "u" if th.get("scope") == "row" else "v")
                    found[th.get("scope")].append(number(value))
        return found["row"], found["col"]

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
                self.assertEqual(root.get("lang"), "sh")
                self.assertEqual(root.find(".//meta[@name='color-scheme']").get("content"), "light")
                self.assertIn("color-scheme: light", text(root.find(".//style")))
                for element in [e for tag in ("path", "rect") for e in root.iter(f"{SVG}{tag}")]:
                    self.assertEqual((element.get("fill"), element.get("stroke")), ("none", "#000"))
                self.assertIsNone(root.find(".//script"))
                for element in root.iter():
                    self.assertFalse({"src", "href"} & set(element.keys()), element.tag)
                tidy = subprocess.run(["tidy", "-q", "-e", "-"], input=document, capture_output=True)
                self.assertEqual(tidy.returncode, 0, tidy.stderr.decode())

    def test_numbers_with_one_minus_sign(self):
        for path in sorted(glob.glob(f"{EXAMPLES}/*.zd")):
            with self.subTest(path):
                root = parse(report(path))
                for section in root.iter("section"):
                    self.assertIsNone(re.search(r"-\d", text(section)), section.get("id"))

    def test_proof_of_optimality(self):
        """Every worked example, those of the command-line tests too, ends with
        its proof: potentials from u1 = 0, no reduced cost below 0."""
        data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli", "data")
        for path in sorted(glob.glob(f"{EXAMPLES}/*.zd") + glob.glob(f"{data}/*.zd")):
            with self.subTest(path):
                solved = Report(report(path))
                proof = solved.block("dokaz")
                self.assertIn("plan je optimalan", " ".join(proof.paragraphs("proof")))
                final = solved.block("rjesenje")
                u, v = final.potentials()
                self.assertEqual(u[0], 0)
                for td in final.table.iter("td"):
                    rc = next((span for span in td.iter("span") if span.get("class") == "rc"), None)
                    if rc is not None:
                        self.assertGreaterEqual(number(text(rc)), 0, td.get("data-cell"))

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
                         [("−8", False), ("−9", False), ("−9", False), ("8", False)])
        loop = [(1, 3), (1, 1), (2, 1), (2, 2), (3, 2), (3, 3)]
        self.assertEqual(block.path_cells(), loop)
        self.assertEqual(block.entering_cell(), (1, 3))
        self.assertEqual([block.sign(*cell) for cell in loop], ["+", "−"] * 3)
        facts = block.facts()
        self.assertEqual(facts["Ulazno polje"], "(1, 3)")
        self.assertTrue(facts["θ"].startswith("2,"), facts["θ"])
        self.assertEqual(facts["Vrijednost poteza"], "−9 po jedinici")
        self.assertEqual(facts["Zbir uglova"], "c13 = 8 − 5 + 1 − 7 + 2 − 8 = −9")
        self.assertEqual(facts["Vrijednost funkcije cilja"], "54 + 2 · (−9) = 36")
        self.assertEqual(block.amounts(), [["3", "", ""], ["3", "2", ""], ["", "3", "2"]])

    def test_pass_1_beside_the_textbook(self):
        # By hand, on the plan 3 0 0 / 3 2 0 / 0 3 2 from u1 = 0: v1 = 5,
        # u2 = 1 - 5 = -4, v2 = 7 + 4 = 11, u3 = 2 - 11 = -9, v3 = 8 + 9 = 17.
        block = self.report.block("prolaz-1")
        self.assertEqual(block.potentials(), ([0, -4, -9], [5, 11, 17]))
        self.assertEqual([block.reduced(*cell) for cell in ((1, 2), (1, 3), (2, 3), (3, 1))],
                         [(-8, False), (-9, False), (-9, False), (8, False)])
        self.assertEqual(block.epsilon(), [])
        facts = block.facts()
        self.assertEqual(facts["Izbor"], "najnegativnija vrijednost, −9, imaju (1, 3), (2, 3); ulazi prvo po redu, (1, 3)")
        self.assertEqual(facts["Relativna cijena"],
                         "c13 − u1 − v3 = 8 − 0 − 17 = −9; petlja kroz stablo je petlja poteza")

    def test_the_rule_stated_once_before_the_passes(self):
        rules = [p for p in self.report.root.iter("p") if p.get("class") == "rule"]
        self.assertEqual(len(rules), 1)
        self.assertIn("najnegativnijom", text(rules[0]))
        self.assertIn("prvo od njih po redu", text(rules[0]))

    def test_pass_2_tree_completed_by_an_epsilon_cell(self):
        # (1, 2) is the first empty cell in row order that joins (3, 2) to the
        # rest; v2 = 3 - 0, u3 = 2 - 3 = -1, u2 = 1 - 5 = -4, v3 = 8.
        block = self.report.block("prolaz-2")
        self.assertEqual(block.epsilon(), [(1, 2)])
        self.assertEqual(block.potentials(), ([0, -4, -1], [5, 3, 8]))
        self.assertEqual([block.reduced(*cell) for cell in ((2, 2), (2, 3), (3, 1), (3, 3))],
                         [(8, False), (0, False), (0, False), (1, False)])

    def test_proof_names_the_alternative_optima(self):
        # The final plan's tree as in pass 2, the ε cell (1, 2) the first to
        # join (3, 2) to the rest.
        final = self.report.block("rjesenje")
        self.assertEqual(final.potentials(), ([0, -4, -1], [5, 3, 8]))
        self.assertEqual(final.epsilon(), [(1, 2)])
        proof = self.report.block("dokaz")
        self.assertIn("plan je optimalan", " ".join(proof.paragraphs("proof")))
        alternative = " ".join(proof.paragraphs("alternative"))
        self.assertIn("(2, 3), (3, 1)", alternative)
        self.assertIn("alternativni optimum", alternative)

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
                         [("3", True), ("−1", True), ("3", True)])
        # The tree is completed by (1, 2): c13 - u1 - v3 = 2 - 0 - 6 = -4
        # through that ε cell, which the rectangle's -1 is not.
        self.assertEqual(block.epsilon(), [(1, 2)])
        self.assertEqual([block.reduced(*cell) for cell in ((1, 3), (2, 1))], [(-4, True), (3, False)])
        self.assertIn("ε-polje", " ".join(block.paragraphs("differs")))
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
        self.assertEqual(exact.facts()["Vrijednost funkcije cilja"], "15 + 1 · (−3) = 12")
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
            before, theta, value, after = (number(k) for k in re.fullmatch(
                r"(−?\d+) \+ (\d+) · \((−?\d+)\) = (−?\d+)",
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
                cost = number(text(element.find(".//strong")))
            elif "pass" in element.get("class", "").split() and id(element) not in in_run:
                follow(element)
        self.assertEqual(report.results(),
                         ["Broj iteracija : 40491017", f"Vrijednost funkcije cilja je: {cost}".replace("-", MINUS)])


class AlternativeOptimum(unittest.TestCase):
    def test_an_empty_cell_of_reduced_cost_0_is_named(self):
        # Plan 5 1 / 0 4 at costs 1 2 / 3 4: v1 = 1, v2 = 2, u2 = 4 - 2 = 2, and
        # c21 - u2 - v1 = 3 - 2 - 1 = 0: shifting 4 around (2, 1) costs as much.
        report = Report(report_of([[1, 2], [3, 4]], [6, 4], [5, 5]))
        self.assertEqual(report.block("rjesenje").reduced(2, 1), (0, False))
        alternative = " ".join(report.block("dokaz").paragraphs("alternative"))
        self.assertIn("polje (2, 1)", alternative)
        self.assertIn("+(2, 1) −(2, 2) +(1, 2) −(1, 1), θ = 4", alternative)

    def test_a_unique_optimum_says_so(self):
        proof = example("rectangle").block("dokaz")
        self.assertIn("jedini optimalni plan", " ".join(proof.paragraphs("proof")))


class Ties(unittest.TestCase):
    def test_six_equal_rectangles_and_the_first_in_row_order(self):
        # The diagonal plan 1 / 4 / 4 leaves six empty cells, each valued -9
        # by a rectangle; (1, 2) enters, the first of them in row order.
        block = Report(report_of([[6, 5, 4], [0, 8, 0], [0, 6, 7]], [1, 4, 4], [1, 4, 4])).block("prolaz-1")
        self.assertEqual([block.value(i, j) for i, j in ((1, 2), (1, 3), (2, 1), (2, 3), (3, 1), (3, 2))],
                         [("−9", True)] * 6)
        self.assertEqual(block.facts()["Izbor"], "najnegativnija vrijednost, −9, imaju (1, 2), (1, 3), (2, 1), "
                                                 "(2, 3), (3, 1), (3, 2); ulazi prvo po redu, (1, 2)")
        self.assertEqual(block.facts()["Ulazno polje"], "(1, 2)")
        self.assertEqual(block.epsilon(), [(1, 2), (1, 3)])


class Shortfall(unittest.TestCase):
    """Capacity 25 for a demand of 47: the exact passes run through the row of
    unmet demand, and each enters at an empty cell or slack corner."""

    def test_exact_passes_enter_at_an_empty_corner(self):
        report = Report(report_of([[7, 5, 3], [5, 9, 9]], [10, 15], [22, 10, 15]))
        passes = [report.block(f"prolaz-{k}") for k in (3, 4)]
        self.assertEqual([block.facts()["Ulazno polje"] for block in passes], ["(manjak, 1)", "(1, 3)"])
        for block in passes:
            i, j = block.entering_cell()
            self.assertEqual(block.sign(i, j), "+")
            amount = block.span(i, j, "amt")
            self.assertIn(text(amount) if amount is not None else "", ("", "0"))
        self.assertEqual(passes[0].path_cells(), [(0, 1), (1, 1), (1, 2), (0, 2)])
        self.assertEqual(report.results(), ["Broj iteracija : 4", "Vrijednost funkcije cilja je: 105"])


class Unbalanced(unittest.TestCase):
    def test_slack_corners_lie_in_the_surplus_column(self):
        exact = Report(report("-", problem_file([[9], [1]], [5, 5], [5]))).block("prolaz-2")
        self.assertEqual(exact.path_cells(), [(2, 1), (1, 1), (1, 0), (2, 0)])
        self.assertEqual(exact.sign(1, 0), "+")
        self.assertEqual(text(exact.span(2, 0, "amt")), "5")


if __name__ == "__main__":
    SOLVE, EXAMPLES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
