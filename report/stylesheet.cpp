// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/stylesheet.h"

// Every row of a plan table is as high as the others (3em on the screen, less
// on paper) and every column as wide as its <col> says; the SVG of a move is
// stretched over the whole table (.grid), so these sizes must not change with
// a cell's content. Text chips (.amt, .val) lie above the drawn path, the path
// above the table's lines.
//
// On paper (A4, 9pt) the blocks stand side by side where their tables fit,
// none breaks across pages, and folded passes print unfolded. No text is
// smaller than 8pt. A table wider than 50em carries the share of those 50em
// that it has in --fit ("0.57"), and is scaled by it down to 8pt at most; one
// that still overflows a portrait page at 8pt (--fit below 0.8) goes onto a
// landscape page ("wide"), where it has half again as much room. The margins
// of the pages hold the report's name and the page number (pageframe.h).
const char ReportStyleSheet[] = R"css(
:root { color-scheme: light; color: #000; background: #fff; font: 15px/1.4 "DejaVu Sans", "Nimbus Sans", Arial, sans-serif; }
body { max-width: 62em; margin: 1.5em auto; padding: 0 1em; }
h1 { font-size: 1.6em; margin: 0 0 .2em; }
h2 { font-size: 1.3em; margin: 1.4em 0 .5em; }
h3 { font-size: 1.05em; margin: 0 0 .5em; }
.block > h2:first-child { margin-top: 0; }
.lead { margin-top: 0; }
.block { border: 1px solid #777; border-radius: 4px; padding: .6em .9em .7em; margin: 0 0 1em; }
.run { border-left: 4px double #000; padding-left: .8em; margin: 0 0 1em; }
.run > .block:first-child { border-style: dashed; }
.note, .why { font-style: italic; }
.legend { font-size: .9em; }
.scroll { overflow-x: auto; padding: .3em 0; }
.grid { position: relative; z-index: 0; width: max-content; font-size: calc(max(var(--fit, 1), .7) * 1em); }
table.plan { border-collapse: collapse; table-layout: fixed; width: max-content; }
table.plan td, table.plan th { height: 3em; padding: 0; border: 1px solid #000; text-align: center;
  vertical-align: middle; white-space: nowrap; position: relative; font-weight: normal; }
table.plan td.head { border-top-color: transparent; border-left-color: transparent; }
table.plan .total, table.plan .slack { background: #f2f2f2; }
table.plan th .head { font-size: .8em; }
.cost { position: absolute; z-index: 2; top: 0; right: 0; font-size: .72em; line-height: 1.25; padding: 0 .25em;
  border-left: 1px solid #000; border-bottom: 1px solid #000; background: #fff; }
.sign { position: absolute; z-index: 2; top: .1em; left: .15em; padding: 0 .1em; font-weight: bold;
  font-size: 1.15em; line-height: 1; background: #fff; }
.amt, .val { position: relative; z-index: 2; display: inline-block; padding: 0 .2em; line-height: 1.3;
  background: #fff; }
.amt { font-weight: bold; }
.val { font-style: italic; }
.val.rect::after { content: "p"; font-size: .7em; vertical-align: super; }
td.total .amt, td.slack .amt { font-weight: normal; background: #f2f2f2; }
.rc, .eps { position: absolute; z-index: 2; bottom: 0; font-size: .72em; line-height: 1.25; padding: 0 .25em; }
.rc { right: 0; border-left: 1px dotted #000; border-top: 1px dotted #000; background: #fff; }
.rc.differs { text-decoration: underline; font-weight: bold; }
.eps { left: 0; font-style: italic; }
th .pot { display: block; font-size: .8em; line-height: 1.1; font-style: italic; }
svg.move { position: absolute; left: 0; top: 0; width: 100%; height: 100%; z-index: 1; overflow: visible;
  pointer-events: none; }
svg.move path { fill: none; stroke: #000; stroke-width: 2.5px; stroke-linejoin: round; }
svg.move rect { fill: none; stroke: #000; stroke-width: 2px; stroke-dasharray: 5 3; }
dl.facts { display: grid; grid-template-columns: max-content auto; gap: .15em 1em; margin: .6em 0 0; }
dl.facts dt { font-weight: bold; }
dl.facts dd { margin: 0; }
.result { font-weight: bold; font-size: 1.1em; margin: .3em 0; }
details > summary { cursor: pointer; font-weight: bold; margin: 0 0 1em; }
.name { margin: 0 0 .3em; }
.fold-note { font-style: italic; }
@page { size: A4; margin: 10mm 11mm;
  @top-left { font: 8pt "DejaVu Sans", "Nimbus Sans", Arial, sans-serif; }
  @top-right { font: 8pt "DejaVu Sans", "Nimbus Sans", Arial, sans-serif; }
  @bottom-right { font: 8pt "DejaVu Sans", "Nimbus Sans", Arial, sans-serif; } }
@page wide { size: A4 landscape; }
@media print {
  :root { font-size: 9pt; line-height: 1.3; }
  body { max-width: none; margin: 0; padding: 0; }
  h1 { font-size: 1.4em; }
  h2 { margin: .8em 0 .4em; }
  h3 { margin-bottom: .3em; }
  .block p { margin: .4em 0; }
  .block { padding: .4em .6em .5em; margin: 0 0 .6em; }
  .block, .grid, table.plan, dl.facts { break-inside: avoid; page-break-inside: avoid; }
  h2, h3, .run > .block:first-child, summary { break-after: avoid; page-break-after: avoid; }
  main, .run { display: flex; flex-wrap: wrap; align-items: flex-start; column-gap: 3mm; }
  details::details-content { display: flex; flex-wrap: wrap; align-items: flex-start; column-gap: 3mm;
    content-visibility: visible; }
  main > *, .run > *, details > * { flex: 1 1 100%; }
  main > .block, .run > .block.pass, details > .block { flex: 1 0 0; min-width: min-content; }
  details > summary { list-style: none; margin: 0 0 .5em; }
  .fold-hint { display: none; }
  .scroll { overflow: visible; }
  .grid { font-size: clamp(8pt, calc(var(--fit, 1) * 10.1pt), 8.5pt); }
  table.plan td, table.plan th { height: 2.2em; }
  .cost { font-size: max(8pt, .72em); }
  .rc, .eps { font-size: max(8pt, .72em); }
  th .pot { font-size: max(8pt, .8em); }
  .block:has(.grid[style*="--fit"]) :is(.textbook, .differs) { display: none; }
  sub { font-size: max(8pt, .8em); }
  table.plan th .head { font-size: max(8pt, .8em); }
  .val.rect::after { font-size: max(8pt, .7em); }
  dl.facts { margin-top: .4em; }
  .amt, .val, .cost, .sign, .total, .slack { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .block:has(.grid[style*="--fit:0.0"], .grid[style*="--fit:0.1"], .grid[style*="--fit:0.2"],
    .grid[style*="--fit:0.3"], .grid[style*="--fit:0.4"], .grid[style*="--fit:0.5"], .grid[style*="--fit:0.6"],
    .grid[style*="--fit:0.7"]) { page: wide; }
  .block:has(.grid[style*="--fit:0.0"], .grid[style*="--fit:0.1"], .grid[style*="--fit:0.2"],
    .grid[style*="--fit:0.3"], .grid[style*="--fit:0.4"], .grid[style*="--fit:0.5"], .grid[style*="--fit:0.6"],
    .grid[style*="--fit:0.7"]) .grid { font-size: clamp(8pt, calc(var(--fit) * 15pt), 9pt); }
  .block:has(.grid[style*="--fit:0.0"], .grid[style*="--fit:0.1"], .grid[style*="--fit:0.2"],
    .grid[style*="--fit:0.3"], .grid[style*="--fit:0.4"], .grid[style*="--fit:0.5"], .grid[style*="--fit:0.6"],
    .grid[style*="--fit:0.7"]) :is(td, th) { height: 2.6em; }
}
)css";
