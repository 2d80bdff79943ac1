#!/usr/bin/env python3
"""Builds the centre-hole tables of the keys window from the centre holes' table text.

Reads the table text of the centre holes (Markdown tables): the six type buttons with their
captions, places and drawings, the size list of each type, and the six dimension tables (60°
A, B, C, R, 75°, 90°). Writes src/keys/centre_hole_data.cpp with every text exactly as the
tables give it; a column that a group's table leaves out holds the empty text.

Run:  python3 tools/gen_centre_hole_table.py TABLE_TEXT [OUTPUT]   (default: the file above)
The output is committed; the build does not run this script. It stops with an error when a
table does not have the expected shape (six types, 68 rows, keys equal to the size lists).
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "keys", "centre_hole_data.cpp")

# The value cells in the order a row writes them.
CELLS = ["LabelD", "LabelD0", "LabelD1", "LabelD2", "LabelL", "LabelL0", "LabelL1", "LabelR1", "LabelR2",
         "Labela", "Labelb", "Labelt", "毛坯重量"]

# The group tables: heading start, group name, the type button whose list they serve.
GROUPS = [("60° A (list of `Option1`", "A60", 1), ("60° B (list of `Option6`", "B60", 6),
          ("60° C (list of `Option5`", "C60", 5), ("60° R (list of `Option4`", "R60", 4),
          ("75° (list of `Option2`", "Deg75", 2), ("90° (list of `Option3`", "Deg90", 3)]


def fail(msg):
    sys.exit("gen_centre_hole_table: " + msg)


def table_rows(lines, start):
    """Header cells and data rows of the Markdown table that begins at or after line `start`."""
    i = start
    while i < len(lines) and not lines[i].strip().startswith("|"):
        i += 1
    if i >= len(lines):
        fail("no table after line %d" % start)
    header = [c.strip() for c in lines[i].strip().strip("|").split("|")]
    rows = []
    for row in lines[i + 2:]:
        row = row.strip()
        if not row.startswith("|"):
            break
        rows.append([c.strip() for c in row.strip("|").split("|")])
    return header, rows


def quoted(cell):
    m = re.fullmatch(r'"(.*)"', cell)
    if not m:
        fail("not a quoted text: " + cell)
    return m.group(1)


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    if len(sys.argv) < 2:
        fail("usage: gen_centre_hole_table.py TABLE_TEXT [OUTPUT]")
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    out_path = sys.argv[2] if len(sys.argv) > 2 else OUT

    # Type buttons in screen order.
    buttons = None
    for i, line in enumerate(lines):
        if line.strip().startswith("| button | caption | Left, Top | drawing it shows | sizes |"):
            _, rows = table_rows(lines, i)
            buttons = []
            for name, caption, place, drawing, sizes in rows:
                left, top = (int(x) for x in place.split(","))
                buttons.append(dict(option=int(name.strip("`").replace("Option", "")), caption=quoted(caption),
                                    left=left, top=top, drawing=drawing.strip("`"), count=int(sizes)))
            break
    if not buttons or len(buttons) != 6:
        fail("type buttons not found")

    # Size lists by button.
    lists = {}
    for i, line in enumerate(lines):
        if line.strip().startswith("| button | entries |"):
            _, rows = table_rows(lines, i)
            for name, entries in rows:
                option = int(re.match(r"`Option(\d)`", name).group(1))
                lists[option] = re.findall(r'"([^"]*)"', entries)
            break
    if len(lists) != 6:
        fail("size lists not found")
    for b in buttons:
        if len(lists[b["option"]]) != b["count"]:
            fail("Option%d lists %d sizes, its row says %d" % (b["option"], len(lists[b["option"]]), b["count"]))

    # Dimension tables.
    groups = []
    for heading, group, option in GROUPS:
        at = next((i for i, l in enumerate(lines) if l.startswith(heading)), None)
        if at is None:
            fail("no table " + heading)
        header, rows = table_rows(lines, at + 1)
        columns = [h.strip("`") for h in header[1:]]
        for c in columns:
            if c not in CELLS:
                fail("unknown column " + c)
        parsed = []
        for cells in rows:
            values = dict(zip(columns, (quoted(c) for c in cells[1:])))
            parsed.append((quoted(cells[0]), [values.get(c, "") for c in CELLS]))
        if [k for k, _ in parsed] != lists[option]:
            fail("the keys of %s are not the list of Option%d" % (group, option))
        groups.append((group, option, parsed))

    deg75 = {k for k, _ in groups[4][2]}
    deg90 = {k for k, _ in groups[5][2]}
    shared = deg75 & deg90
    if len(shared) != 5:
        fail("expected five keys shared by the 75° and 90° lists, found %d" % len(shared))
    total = sum(len(g[2]) for g in groups)
    if total != 68:
        fail("expected 68 rows, found %d" % total)

    out = []
    w = out.append
    w("// Generated by tools/gen_centre_hole_table.py from the centre holes' table text. Do not")
    w("// edit by hand.")
    w('#include "keys/centre_hole_data.h"')
    w("")
    w("namespace lh::keys {")
    w("namespace {")
    w("")
    w("// The size lists of the six types.")
    for b in buttons:
        w("constexpr std::string_view kSizesOption%d[] = {%s};"
          % (b["option"], ", ".join(c_string(e) for e in lists[b["option"]])))
    w("")
    w("// The type buttons in screen order.")
    w("constexpr CentreHoleType kTypes[] = {")
    for b in buttons:
        w('    {"Option%d", %s, %d, %d, %s, kSizesOption%d},'
          % (b["option"], c_string(b["caption"]), b["left"], b["top"], c_string(b["drawing"]), b["option"]))
    w("};")
    w("")
    w("// The dimension rows, group by group; cells in the order " + ", ".join(CELLS) + ".")
    w("// A shared 75°/90° key names the type button that must be on.")
    w("constexpr CentreHoleRow kRows[] = {")
    for group, option, rows in groups:
        w("    // " + group)
        for key, cells in rows:
            needs = option if key in shared else 0
            w("    {CentreHoleGroup::%s, %s, %d, {%s}}," % (group, c_string(key), needs,
                                                         ", ".join(c_string(c) for c in cells)))
    w("};")
    w("")
    w("}  // namespace")
    w("")
    w("std::span<const CentreHoleType> centreHoleTypes() { return kTypes; }")
    w("std::span<const CentreHoleRow> centreHoleRows() { return kRows; }")
    w("")
    w("}  // namespace lh::keys")

    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
