#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The report on paper. Without a browser: its title names the file, the size
and the day; the fold names its first pass and says what it holds; --all
writes no fold; the print rules are there and put no text below 8 pt. With
Chromium and poppler-utils: the pages that Chromium prints, with its default
margins, of a 3 x 3 worked example and of two 10 x 10 problems, their count,
their numbers and names, and the size of their smallest text.

Usage: report_print_test.py TRANSPORT_SOLVE EXAMPLES_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from problemfiles import problem_file

SOLVE = EXAMPLES = None
SOURCE_DATE = {"SOURCE_DATE_EPOCH": "1798761600"}  # 1. 1. 2027.
DAY = "1. 1. 2027."


def report(*arguments, stdin=None, cwd=None):
    run = subprocess.run([SOLVE, "--html", *arguments], input=stdin, capture_output=True, check=True, cwd=cwd,
                         env={**os.environ, **SOURCE_DATE})
    return run.stdout.decode()


# A 10 x 10 problem of small numbers whose solve takes 19 passes.
TEN_BY_TEN = problem_file(
    [[int(c) for c in row.split()] for row in (
        "5 19 28 26 25 3 9 4 16 25", "15 16 21 13 26 7 4 16 1 29", "27 13 14 20 25 25 1 23 15 9",
        "24 26 8 19 4 29 11 1 1 1", "21 18 1 29 13 22 7 14 24 1", "17 8 25 15 16 18 8 12 8 22",
        "8 25 15 10 30 1 14 27 30 18", "30 21 4 6 21 24 28 10 4 24", "11 29 24 23 17 30 14 17 27 30",
        "22 7 10 10 19 29 16 28 17 13")],
    [85, 14, 71, 41, 61, 63, 32, 56, 80, 57], [56] * 10)


def title(html):
    return re.search(r"<title>(.*?)</title>", html).group(1)


def print_rules(html):
    """The text of the stylesheet's @media print block."""
    style = "".join(re.findall(r"<style>(.*?)</style>", html, re.S))
    start = style.index("@media print {")
    depth, k = 0, style.index("{", start)
    for k in range(k, len(style)):
        depth += {"{": 1, "}": -1}.get(style[k], 0)
        if depth == 0:
            break
    return style[:start] + style[k + 1:], style[start:k + 1]


def declarations(css):
    """(selector, font-size) of every rule that sets a font size, a rule of
    several selectors once for each."""
    found = []
    for selectors, body in re.findall(r"([^{}]+)\{([^{}]*)\}", css):
        for size in re.findall(r"font-size:\s*([^;}]+)", body):
            for selector in re.split(r",(?![^(]*\))", selectors):
                found.append((" ".join(selector.split()), size.strip()))
    return found


def em_of(size):
    match = re.fullmatch(r"(\d*\.?\d+)em", size)
    return float(match.group(1)) if match else None


class Paper(unittest.TestCase):
    def test_title_names_the_file_the_size_and_the_day(self):
        for name, size in (("loop6-ties.zd", "3 × 3"), ("rectangle.zd", "2 × 3"), ("exact-passes.zd", "2 × 4")):
            with self.subTest(name):
                html = report(name, cwd=EXAMPLES)
                self.assertEqual(title(html), f"Transportni problem – {name} ({size}) – {DAY}")
                self.assertIn(f"<strong>{name}</strong>", html)
        with open(f"{EXAMPLES}/rectangle.zd", "rb") as file:
            html = report("-", stdin=file.read())
        self.assertEqual(title(html), f"Transportni problem – standardni ulaz (2 × 3) – {DAY}")
        # The folder is no part of the name.
        self.assertEqual(title(report(f"{EXAMPLES}/rectangle.zd")), f"Transportni problem – rectangle.zd (2 × 3) – {DAY}")

    def test_fold_names_its_first_pass_and_what_it_holds(self):
        html = report(f"{EXAMPLES}/many-passes.zd")
        fold = re.search(r'<details>\n<summary>(.*?)</summary>\n<section[^>]* id="(?:prolaz|ponavljanje|sazetak)-(\d+)"',
                         html)
        self.assertIsNotNone(fold)
        first = fold.group(2)
        self.assertGreater(int(first), 51)  # a run takes the fold past pass 51
        self.assertTrue(fold.group(1).startswith(f"Prolazi od {first}. dalje"), fold.group(1))
        iterations = re.search(r"Broj iteracija : (\d+)<", html).group(1)
        count = int(iterations) - int(first) + 1
        noun = "prolaz" if count % 10 == 1 and count % 100 != 11 else "prolaza"
        note = f"</details>\n<p class=\"fold-note\">Sklopljeno iznad: prolazi od {first}. do {iterations}. ({count} {noun})"
        self.assertTrue(note in html, note)
        self.assertTrue("transport-solve --html --all" in html)

    def test_all_writes_every_pass_unfolded(self):
        problem = os.path.join(os.path.dirname(EXAMPLES), "bench", "manypasses", "drifting-amounts-2.zd")
        self.assertTrue("<details>" in report(problem))
        for option in ("--all", "--all-passes", "--al"):
            with self.subTest(option):
                html = report(option, problem)
                self.assertFalse("<details>" in html or "block summary" in html)
                iterations = re.search(r"Broj iteracija : (\d+)<", html).group(1)
                self.assertTrue(f'id="prolaz-{iterations}"' in html, iterations)

    def test_print_rules_number_the_pages_and_unfold(self):
        html = report(f"{EXAMPLES}/loop6-ties.zd")
        _, printed = print_rules(html)
        self.assertIn("@page {\n  @top-left { content: \"Transportni problem – loop6-ties.zd\"; }", html)
        self.assertIn(f"@top-right {{ content: \"3 × 3 – {DAY}\"; }}", html)
        self.assertIn('@bottom-right { content: "Strana " counter(page) " od " counter(pages); }', html)
        self.assertRegex(printed, r"details::details-content \{[^}]*content-visibility: visible")
        self.assertRegex(printed, r"break-inside: avoid")

    def test_no_text_below_8pt_on_paper(self):
        """Every font size on paper is 8 pt or more: the root's, every size
        the print rules set, and every size below the root's that the screen
        rules set, which the print rules must set again with a floor."""
        screen, printed = print_rules(report(f"{EXAMPLES}/many-passes.zd"))
        printed_sizes = dict(declarations(printed))
        root = printed_sizes[":root"]
        self.assertRegex(root, r"^(9|1\d)pt$")
        for selector, size in declarations(printed):
            with self.subTest(selector):
                self.assertTrue(re.match(r"(max|clamp)\(8pt,", size) or re.fullmatch(r"(\d+(\.\d+)?)pt", size)
                                and float(size[:-2]) >= 8 or (em_of(size) or 0) >= 8 / float(root[:-2]), size)
        for selector, size in declarations(screen):
            if selector.startswith("@") or selector == ":root":
                continue
            em = em_of(size)
            if em is None or em * float(root[:-2]) < 8:
                with self.subTest(selector):
                    self.assertIn(selector, printed_sizes, f"{selector} {{ font-size: {size} }} on paper")
        for box in ("top-left", "top-right", "bottom-right"):
            self.assertRegex(screen, r"@" + box + r" \{ font: (8|9|1\d)pt ")


TOOLS = ("chromium", "pdfinfo", "pdftotext", "pdffonts")
MISSING = [tool for tool in TOOLS if not shutil.which(tool)]


@unittest.skipIf(MISSING, f"not installed: {' '.join(MISSING)}")
class Printed(unittest.TestCase):
    """The reports as Chromium prints them to A4 with its default margins."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        with open(os.path.join(cls.dir.name, "deset.zd"), "wb") as file:
            file.write(TEN_BY_TEN)
        shutil.copy(f"{EXAMPLES}/loop6-ties.zd", cls.dir.name)
        shutil.copy(f"{EXAMPLES}/many-passes.zd", cls.dir.name)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def printed(self, name):
        """The pages' texts of the report of the problem file name, and the
        report's count of pass blocks."""
        html = report(name, cwd=self.dir.name)
        base = os.path.join(self.dir.name, name.removesuffix(".zd"))
        with open(base + ".html", "w", encoding="utf-8") as file:
            file.write(html)
        profile = tempfile.mkdtemp(dir=self.dir.name)
        subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", f"--user-data-dir={profile}",
                        f"--print-to-pdf={base}.pdf", f"file://{base}.html"], capture_output=True, check=True,
                       timeout=300)
        info = subprocess.run(["pdfinfo", base + ".pdf"], capture_output=True, text=True, check=True).stdout
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        texts = [subprocess.run(["pdftotext", "-f", str(k), "-l", str(k), base + ".pdf", "-"], capture_output=True,
                                text=True, check=True).stdout for k in range(1, pages + 1)]
        return texts, html.count('class="block pass'), base + ".pdf"

    def check_frame(self, texts, name):
        for k, text in enumerate(texts, 1):
            with self.subTest(page=k):
                self.assertIn(f"Strana {k} od {len(texts)}", text)
                self.assertIn(f"Transportni problem – {name}", text)
                self.assertIn(DAY, text)

    def smallest_text_pt(self, pdf):
        """The font size of the smallest word, from its box: with DejaVu Sans,
        which the stylesheet names first, a box is 1.164 times the size high.
        None when another face was printed."""
        fonts = subprocess.run(["pdffonts", pdf], capture_output=True, text=True, check=True).stdout
        faces = [line.split()[0] for line in fonts.splitlines()[2:]]
        if not faces or not all("DejaVuSans" in face for face in faces):
            return None
        boxes = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
        heights = [float(y1) - float(y0) for y0, y1 in re.findall(r'<word xMin="[\d.]+" yMin="([\d.]+)" '
                                                                   r'xMax="[\d.]+" yMax="([\d.]+)"', boxes)]
        return min(heights) / 1.164

    def test_three_by_three_on_two_pages(self):
        texts, passes, pdf = self.printed("loop6-ties.zd")
        self.assertEqual(passes, 2)
        self.assertLessEqual(len(texts), 2)
        self.check_frame(texts, "loop6-ties.zd")
        self.assertIn("Prolaz 2: nema poteza", "".join(texts))
        smallest = self.smallest_text_pt(pdf)
        if smallest is not None:
            self.assertGreaterEqual(smallest, 7.9)

    def test_ten_by_ten_two_passes_to_a_page(self):
        texts, passes, pdf = self.printed("deset.zd")
        self.assertEqual(passes, 19)
        # The problem, the initial plan, the passes two to a page, the result.
        self.assertLessEqual(len(texts), 2 + (passes + 1) // 2 + 1)
        self.check_frame(texts, "deset.zd")
        for k in range(1, passes + 1):
            self.assertIn(f"Prolaz {k}:", "".join(texts))
        smallest = self.smallest_text_pt(pdf)
        if smallest is not None:
            self.assertGreaterEqual(smallest, 7.9)

    def test_nine_digit_amounts_readable_and_folded_passes_printed(self):
        texts, passes, pdf = self.printed("many-passes.zd")
        self.check_frame(texts, "many-passes.zd")
        every = "".join(texts)
        # The passes of the fold are printed too.
        last = re.findall(r"Prolaz (\d+):", every)[-1]
        self.assertTrue(f'id="prolaz-{last}"' in report("many-passes.zd", cwd=self.dir.name).split("<details>")[1], last)
        smallest = self.smallest_text_pt(pdf)
        if smallest is not None:
            self.assertGreaterEqual(smallest, 7.9)


if __name__ == "__main__":
    SOLVE, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=1)
