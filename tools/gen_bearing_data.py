#!/usr/bin/env python3
"""Builds the bearing data of the bearings window from the bearing tables text.

Reads the Markdown text that describes the bearings window (the type buttons' table, the
descriptions and size lists of the nine bearing types, the tolerance tables, the class notes and
the two explanatory texts) and the self-aligning ball bearing rows in
data/bearings/self-aligning-22-series.csv; writes src/bearings/bearing_data.cpp.

Run:  python3 tools/gen_bearing_data.py BEARING_TEXT.md [OUTPUT]
The output is committed; the build does not run this script.

Besides transcribing, it settles four things the text leaves wrong or open (each checked to be
present before it is changed, so a changed source text stops the script):
- the self-aligning ball bearing list lists only sizes up to 30 mm bore with their own outside
  diameters; its positions 10 to 22 are built here from the 22-series rows of the CSV, in the
  list's own layout;
- bearing 30205 has the total width T 16.25 (15.25 belongs to 30204);
- the spherical roller bearing 260*440*144 is a 23152 (a 22252 is 260*480*130);
- the thrust ball bearing note speaks of axial load (轴向载荷), not radial load, in one direction
  or both.
"""

import csv
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CSV_22 = os.path.join(ROOT, "data", "bearings", "self-aligning-22-series.csv")
OUT = os.path.join(ROOT, "src", "bearings", "bearing_data.cpp")

BUTTONS = [f"Option{n}" for n in range(3, 12)]
QUOTED = re.compile(r'"([^"]*)"')

# (button, text as given, text shown)
ENTRY_FIXES = [
    ("Option8", "25*52*15/15.25   30205", "25*52*15/16.25   30205"),
    ("Option7", "260*440*144      22252", "260*440*144      23152"),
]
LINE_FIXES = [
    ("Option9", "只能承受一或两个方向的径向载荷", "只能承受一或两个方向的轴向载荷"),
]


def fail(msg):
    sys.exit(f"gen_bearing_data: {msg}")


def cells(line):
    """The cells of a Markdown table row."""
    return [c.strip() for c in line.strip().strip("|").split("|")]


def quoted(text):
    return QUOTED.findall(text)


def parse_buttons(lines):
    """Legend and entry count per button from the table of the nine type buttons."""
    out = {}
    for line in lines:
        m = re.match(r"^\| `(Option\d+)` \| \"[^\"]*\" \| \d+ \|", line)
        if not m:
            continue
        c = cells(line)
        if len(c) != 8:
            continue
        out[m.group(1)] = {"count": int(c[5]), "legend": quoted(c[6])[0]}
    if sorted(out) != sorted(BUTTONS):
        fail(f"button table: found {sorted(out)}")
    return out


def parse_types(lines):
    """Descriptions and size lists, by the paragraphs that name a button."""
    desc, sizes = {}, {}
    current, mode = None, None
    for line in lines:
        if line.startswith("**") or line.startswith("# "):
            current = None
            continue
        m = re.match(r"^[A-Z][a-z -]+bearings, `(Option\d+)`", line)
        if m and not line.startswith("|"):
            current = m.group(1)
            mode = "sizes" if re.match(r"^[^`]*`Option\d+`, \d+ entries", line) else "desc"
            (sizes if mode == "sizes" else desc)[current] = []
            continue
        if current is None or not line.startswith("|"):
            continue
        c = cells(line)
        if mode == "desc":
            if not re.fullmatch(r"\d+", c[0]):
                continue
            q = quoted(c[1])
            if int(c[0]) != len(desc[current]) + 1:
                fail(f"{current}: description line {c[0]} out of order")
            desc[current].append(q)
        else:
            m = re.fullmatch(r"(\d+)(?:–(\d+))?", c[0])
            if not m:
                continue
            first = int(m.group(1))
            last = int(m.group(2) or m.group(1))
            q = quoted(c[1])
            if first != len(sizes[current]) or last - first + 1 != len(q):
                fail(f"{current}: positions {c[0]} hold {len(q)} entries")
            sizes[current].extend(q)
    return desc, sizes


def self_aligning_rows():
    rows = []
    with open(CSV_22, newline="", encoding="ascii") as f:
        for r in csv.DictReader(f):
            field = f"{int(r['d_mm']):>3}*{int(r['D_mm']):>3}*{int(r['B_mm']):>2}"
            rows.append(f"{field:<17}{r['designation']}")
    return rows


def parse_numbered_text(lines, marker):
    """A text given as numbered lines after its marker paragraph; (empty) is the empty line."""
    start = next(i for i, l in enumerate(lines) if l.startswith(marker))
    count = int(re.search(r"\((\d+) lines\)", lines[start]).group(1))
    out = []
    for line in lines[start + 1:]:
        m = re.match(r"^(\d+)\. (.*)$", line)
        if not m:
            if out:
                break
            continue
        if int(m.group(1)) != len(out) + 1:
            fail(f"{marker}: line {m.group(1)} out of order")
        body = m.group(2)
        out.append("" if body == "(empty)" else quoted(body)[0])
    if len(out) != count:
        fail(f"{marker}: {len(out)} lines, {count} announced")
    return out


def parse_tolerances(lines):
    """The outside-diameter and bore tables: {surface: [[G, E, D, C] per step]}."""
    out = {}
    for marker, surface in (("Outside diameter (`Option2` on):", "Outside"), ("Bore (`Option1` on):", "Bore")):
        start = next(i for i, l in enumerate(lines) if l.startswith(marker))
        rows = []
        for line in lines[start + 1:]:
            if not line.startswith("|"):
                if rows:
                    break
                continue
            c = cells(line)
            if c[0].startswith("size step") or set(c[0]) <= set("-"):
                if c[0].startswith("size step") and c[1:] != ["G级", "E级", "D级", "C级"]:
                    fail(f"{surface}: columns {c[1:]}")
                continue
            rows.append(c[1:5])
        if len(rows) != 11:
            fail(f"{surface}: {len(rows)} steps")
        for r in rows:
            for v in r:
                if not re.fullmatch(r"-\d+|----", v):
                    fail(f"{surface}: cell {v!r}")
        out[surface] = rows
    return out


def parse_class_notes(lines):
    notes = []
    start = next(i for i, l in enumerate(lines) if l.startswith("`bearingClassNotes`"))
    for line in lines[start + 1:]:
        if line.startswith("**"):
            break
        if not line.startswith('| "'):
            continue
        c = cells(line)
        keys = quoted(c[0])
        texts = quoted(c[1])
        notes.append((keys, texts))
    return notes


def lit(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit_array(out, name, items, indent="    "):
    out.append(f"constexpr std::string_view {name}[] = {{")
    for it in items:
        out.append(f"{indent}{lit(it)},")
    out.append("};")
    out.append("")


def main():
    if len(sys.argv) < 2:
        fail("usage: gen_bearing_data.py BEARING_TEXT.md [OUTPUT]")
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    target = sys.argv[2] if len(sys.argv) > 2 else OUT

    buttons = parse_buttons(lines)
    desc, sizes = parse_types(lines)
    for b in BUTTONS:
        if b not in desc or b not in sizes:
            fail(f"{b}: description or size list missing")

    # The self-aligning list: ten rows given, thirteen built from the 22 series.
    if len(sizes["Option4"]) != 10:
        fail(f"Option4: {len(sizes['Option4'])} entries given, 10 expected")
    sizes["Option4"].extend(self_aligning_rows())

    for button, given, shown in ENTRY_FIXES:
        if sizes[button].count(given) != 1:
            fail(f"{button}: {given!r} not found once")
        sizes[button][sizes[button].index(given)] = shown
    for button, given, shown in LINE_FIXES:
        hits = [i for i, q in enumerate(desc[button]) if given in q[0]]
        if len(hits) != 1:
            fail(f"{button}: {given!r} not found once")
        desc[button][hits[0]][0] = desc[button][hits[0]][0].replace(given, shown)

    for b in BUTTONS:
        if len(sizes[b]) != buttons[b]["count"]:
            fail(f"{b}: {len(sizes[b])} entries, {buttons[b]['count']} announced")
        if len(desc[b][0]) != 2:
            fail(f"{b}: title line without its double-click title")

    tolerances = parse_tolerances(lines)
    notes = parse_class_notes(lines)
    standard = parse_numbered_text(lines, "`bearingStandardNote`")
    explanation = parse_numbered_text(lines, "`bearingCodeExplanation`")

    out = [
        "// Generated by tools/gen_bearing_data.py from the bearing tables text and",
        "// data/bearings/self-aligning-22-series.csv. Do not edit by hand; run the script again.",
        '#include "bearings/bearing_data.h"',
        "",
        "namespace lh::bearings {",
        "",
        "namespace {",
        "",
    ]
    for b in BUTTONS:
        emit_array(out, f"k{b}Lines", [q[0] if q else "" for q in desc[b][1:]])
        emit_array(out, f"k{b}Sizes", sizes[b])
    out.append("constexpr BearingType kTypes[] = {")
    for b in BUTTONS:
        title, dbl = desc[b][0]
        out.append(f"    {{{lit(b)}, {lit(title)}, {lit(dbl)}, k{b}Lines, {lit(buttons[b]['legend'])}, k{b}Sizes}},")
    out.append("};")
    out.append("")

    classes = ["G级", "E级", "D级", "C级"]
    out.append("constexpr ToleranceRow kTolerances[] = {")
    for ci, cls in enumerate(classes):
        for surface in ("Outside", "Bore"):
            for step, row in enumerate(tolerances[surface], start=1):
                v = row[ci]
                upper = "----" if v == "----" else "0"
                out.append(f"    {{{lit(cls)}, Surface::{surface}, {step}, {lit(upper)}, {lit(v)}}},")
    out.append("};")
    out.append("")

    note_rows = []
    for i, (keys, texts) in enumerate(notes):
        emit_array(out, f"kNote{i}", texts)
        for k in keys:
            note_rows.append((k, f"kNote{i}"))
    if [k for k, _ in note_rows] != classes:
        fail(f"class notes keyed {[k for k, _ in note_rows]}")
    out.append("constexpr ClassNote kClassNotes[] = {")
    for k, arr in note_rows:
        out.append(f"    {{{lit(k)}, {arr}}},")
    out.append("};")
    out.append("")
    emit_array(out, "kStandardNote", standard)
    emit_array(out, "kCodeExplanation", explanation)
    out += [
        "}  // namespace",
        "",
        "std::span<const BearingType> bearingTypes() { return kTypes; }",
        "std::span<const ToleranceRow> toleranceRows() { return kTolerances; }",
        "std::span<const ClassNote> classNotes() { return kClassNotes; }",
        "std::span<const std::string_view> standardNoteLines() { return kStandardNote; }",
        "std::span<const std::string_view> codeExplanationLines() { return kCodeExplanation; }",
        "",
        "}  // namespace lh::bearings",
        "",
    ]
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
