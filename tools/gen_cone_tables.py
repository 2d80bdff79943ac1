#!/usr/bin/env python3
"""Builds the cone window's tables from the Markdown text that describes that window.

Reads the text (a Markdown file, given as the first argument) and takes from it, by the header
rows and lead-in lines that introduce them:
  - the fitted-cone table (10 grades by 12 length ranges) and its 13 range bounds,
  - the free-cone table (13 length ranges by 4 grades), stored here grade by grade,
    with its range bounds,
  - the two grade lists, the two sets of grade notes,
  - the Morse taper lines,
  - the 21 rows of the taper application chart and the line naming the standards.
Writes src/cones/cone_data.cpp (or the second argument). Every text is copied character for
character; the one value this program corrects is listed in CORRECTIONS below.

Run:  python3 tools/gen_cone_tables.py TEXT.md [OUTPUT]
The output is committed; the build does not run this script.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "cones", "cone_data.cpp")

# Morse taper No. 6: the listed cone angle 2°59'21 does not belong to its own taper 1:19.180,
# which gives 2°59'11.7" (the published value is 2°59'12"); the other six angles agree with
# their tapers to within a second.
CORRECTIONS = {"锥角2°59'21": "锥角2°59'12"}


def fail(message):
    sys.exit("gen_cone_tables: " + message)


def table_after(lines, header_prefix):
    """The rows of the Markdown table whose header line starts with header_prefix."""
    for i, line in enumerate(lines):
        if line.startswith(header_prefix):
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                cells = [c.strip() for c in row.strip().strip("|").split("|")]
                rows.append(cells)
            return [c.strip() for c in line.strip().strip("|").split("|")], rows
    fail("no table starting " + repr(header_prefix))


def quoted(cell):
    """The text between the double quotes of a table cell, exactly."""
    m = re.fullmatch(r'"(.*)"', cell)
    if not m:
        fail("cell not quoted: " + repr(cell))
    return m.group(1)


def quoted_all(text):
    return re.findall(r'"([^"]*)"', text)


def numbered_lines(lines, lead_in):
    """The numbered list after the line that starts with lead_in: item texts, '' for (empty)."""
    for i, line in enumerate(lines):
        if line.startswith(lead_in):
            items = []
            for row in lines[i + 1:]:
                if not row.strip():
                    if items:
                        break
                    continue
                m = re.match(r"(\d+)\. (.*)$", row)
                if not m:
                    break
                if int(m.group(1)) != len(items) + 1:
                    fail("numbering out of order after " + repr(lead_in))
                body = m.group(2)
                if body == "(empty)":
                    items.append("")
                else:
                    # The item is the first quoted text; any remark after it is not part of it.
                    mm = re.match(r'"(.*?)"(?: \(.*\))?$', body)
                    if not mm:
                        fail("note line not quoted: " + repr(body))
                    items.append(mm.group(1))
            return items
    fail("no list after " + repr(lead_in))


def range_bounds(headers):
    """Range headers such as '1–3' or 'above 1 to 3' as (lower, upper) pairs."""
    out = []
    for h in headers:
        m = re.fullmatch(r"(?:above )?(\d+)(?:–| to )(\d+)", h)
        if not m:
            fail("range header " + repr(h))
        out.append((int(m.group(1)), int(m.group(2))))
    return out


def bounds_of(pairs):
    bounds = [pairs[0][0]]
    for lo, hi in pairs:
        if lo != bounds[-1]:
            fail("ranges not contiguous at " + str(lo))
        bounds.append(hi)
    return bounds


def cpp(text):
    """A C++ UTF-8 string literal; CR LF and quotes escaped."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\r", "\\r").replace("\n", "\\n") + '"'


def main():
    if len(sys.argv) < 2:
        fail("usage: gen_cone_tables.py TEXT.md [OUTPUT]")
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    out_path = sys.argv[2] if len(sys.argv) > 2 else OUT

    # Fitted cones: rows by grade, columns by range.
    header, rows = table_after(lines, "| grade | 1–3 |")
    fitted_pairs = range_bounds(header[1:])
    fitted_bounds = bounds_of(fitted_pairs)
    fitted = [(quoted(r[0]), [quoted(c) for c in r[1:]]) for r in rows]
    if len(fitted) != 10 or any(len(c) != 12 for _, c in fitted):
        fail("fitted table shape")

    # Free cones: rows by range, columns by grade; turned into rows by grade.
    header, rows = table_after(lines, '| range (mm) | " 1级"')
    free_grades = [quoted(h) for h in header[1:]]
    free_pairs = range_bounds([r[0] for r in rows])
    free_bounds = bounds_of(free_pairs)
    free = [(g, [quoted(r[1 + j]) for r in rows]) for j, g in enumerate(free_grades)]
    if len(free) != 4 or any(len(c) != 13 for _, c in free):
        fail("free table shape")
    # The bounds table that lists the free ranges must agree with the table's own ranges.
    _, step_rows = table_after(lines, "| range | 1 | 2 |")
    above = [int(x) for x in step_rows[0][1:]]
    upto = [int(x) for x in step_rows[1][1:]]
    if list(zip(above, upto)) != free_pairs:
        fail("free ranges disagree with the free step table")

    fitted_list = quoted_all(next(l for l in lines if l.startswith("`fittedGradeList`, the entries")))
    free_list = quoted_all(next(l for l in lines if l.startswith("`freeGradeList`, the entries")))
    if [g for g, _ in fitted] != fitted_list or free_grades != free_list:
        fail("grade lists disagree with the table keys")

    fitted_notes = numbered_lines(lines, "`fittedConeNotes`, the notes of")
    free_notes = numbered_lines(lines, "`freeConeNotes`, the notes of")

    _, rows = table_after(lines, "| number line | taper line | cone angle line |")
    morse = [tuple(CORRECTIONS.get(quoted(c), quoted(c)) for c in r) for r in rows]
    if len(morse) != 7:
        fail("Morse table shape")

    chart_header, rows = table_after(lines, "| 锥度/角度 | 一般应用的场合 |")
    chart = [(r[0], r[1]) for r in rows]
    if len(chart) != 21:
        fail("chart rows")
    standard_line = next(re.search(r"the line (\S+?)\. ", l).group(1) for l in lines
                         if "at the top right beside it, the line" in l)

    o = []
    w = o.append
    w("// Generated by tools/gen_cone_tables.py from the cone window's reference text; do not edit")
    w("// by hand. The deviation texts, grade lists, notes, Morse tapers and chart rows, character for")
    w("// character as the window shows them.")
    w('#include "cones/cone_data.h"')
    w("")
    w("namespace lh::cones {")
    w("")
    w("const std::array<double, kFittedRanges + 1> kFittedConeBounds = {" +
      ", ".join(str(b) for b in fitted_bounds) + "};")
    w("")
    w("const std::array<std::string_view, kFittedGrades> kFittedGradeList = {" +
      ", ".join(cpp(g) for g in fitted_list) + "};")
    w("")
    w("// One row per grade, one cell per length range.")
    w("const std::array<FittedConeRow, kFittedGrades> kFittedConeTable = {{")
    for g, cells in fitted:
        w("    {" + cpp(g) + ", {" + ", ".join(cpp(c) for c in cells) + "}},")
    w("}};")
    w("")
    w("const std::array<double, kFreeRanges + 1> kFreeConeBounds = {" +
      ", ".join(str(b) for b in free_bounds) + "};")
    w("")
    w("const std::array<std::string_view, kFreeGrades> kFreeGradeList = {" +
      ", ".join(cpp(g) for g in free_list) + "};")
    w("")
    w("// One row per grade, one cell per length range.")
    w("const std::array<FreeConeRow, kFreeGrades> kFreeConeTable = {{")
    for g, cells in free:
        w("    {" + cpp(g) + ", {" + ", ".join(cpp(c) for c in cells) + "}},")
    w("}};")
    w("")
    w("const std::string_view kFittedConeNotes =")
    for i, line in enumerate(fitted_notes):
        w("    " + cpp(line + ("\r\n" if i + 1 < len(fitted_notes) else "")) + (";" if i + 1 == len(fitted_notes) else ""))
    w("")
    w("const std::string_view kFreeConeNotes =")
    for i, line in enumerate(free_notes):
        w("    " + cpp(line + ("\r\n" if i + 1 < len(free_notes) else "")) + (";" if i + 1 == len(free_notes) else ""))
    w("")
    w("const std::array<MorseTaper, kMorseTaperCount> kMorseTapers = {{")
    for n, t, a in morse:
        w("    {" + cpp(n) + ", " + cpp(t) + ", " + cpp(a) + "},")
    w("}};")
    w("")
    w("const std::string_view kTaperChartStandard = " + cpp(standard_line) + ";")
    w("const std::array<std::string_view, 2> kTaperChartHeader = {" + ", ".join(cpp(h) for h in chart_header) + "};")
    w("")
    w("const std::array<TaperApplication, kTaperChartRows> kTaperApplications = {{")
    for t, use in chart:
        w("    {" + cpp(t) + ", " + cpp(use) + "},")
    w("}};")
    w("")
    w("}  // namespace lh::cones")
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(o) + "\n")


if __name__ == "__main__":
    main()
