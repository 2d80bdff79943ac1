#!/usr/bin/env python3
"""Builds the lifting-gear data of the bearings window from the lifting tables text.

Reads the Markdown text that describes the lifting mode (the table of the six lifting lists with
their titles and tooltips, the entries of each list, the table of the sixteen value labels and
the tables of eye bolts, eye nuts, cast and welded lifting lugs and wire ropes) and writes
src/bearings/lifting_data.cpp. It also checks that the value labels and headings written in
src/bearings/lifting_data.h are those of the text.

Run:  python3 tools/gen_lifting_data.py LIFTING_TEXT.md [OUTPUT]
The output is committed; the build does not run this script.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "src", "bearings", "lifting_data.h")
OUT = os.path.join(ROOT, "src", "bearings", "lifting_data.cpp")

COMBOS = [f"Combo{n}" for n in range(2, 8)]
QUOTED = re.compile(r'"([^"]*)"')
TABLE_MARK = re.compile(r"^`(eyeBoltTable|eyeNutTable|castLugTable|weldedLugTable)` \(`(Combo\d)`")
ROPE_MARK = re.compile(r"^`(ordinaryRopeLoads|importantRopeLoads)`:$")
GROUP_HEADING = "group heading: all sixteen labels emptied"


def fail(msg):
    sys.exit(f"gen_lifting_data: {msg}")


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def quoted(text):
    return QUOTED.findall(text)


def parse_lists(lines):
    """Title and tooltip of each list (its layout table) and its entries."""
    lists = {}
    for line in lines:
        m = re.match(r"^\| `(Combo\d)` \| \d+, \d+, \d+, \d+ \|", line)
        if m:
            c = cells(line)
            tip = quoted(c[3])
            lists[m.group(1)] = {"title": quoted(c[2])[0], "tip": tip[0] if tip else "", "entries": None}
    for line in lines:
        m = re.match(r"^`(Combo\d)`, [^(]*\((\d+)\): (.*)$", line)
        if m:
            entries = quoted(m.group(3))
            if len(entries) != int(m.group(2)):
                fail(f"{m.group(1)}: {len(entries)} entries, {m.group(2)} announced")
            lists[m.group(1)]["entries"] = entries
    if sorted(lists) != COMBOS or any(v["entries"] is None for v in lists.values()):
        fail(f"lists found: {sorted(lists)}")
    return lists


def parse_value_labels(lines):
    """(label, heading) from left to right, from the table of the value labels."""
    out = []
    for line in lines:
        m = re.match(r"^\| `(Label\w+)` \| \d+ \| \d+ \| (.+) \|$", line)
        if m:
            out.append((m.group(1), m.group(2).strip()))
    if len(out) != 16:
        fail(f"{len(out)} value labels")
    return out


def check_header(labels):
    with open(HEADER, encoding="utf-8") as f:
        text = f.read()

    def array(name):
        m = re.search(name + r" = \{(.*?)\};", text, re.S)
        return quoted(m.group(1))

    if array("kValueLabels") != [l for l, _ in labels]:
        fail("kValueLabels in the header differ from the text")
    if array("kValueHeadings") != [h for _, h in labels]:
        fail("kValueHeadings in the header differ from the text")


def parse_tables(lines, label_names):
    """{combo: [(key, [16 captions], position or None)]} from the lifting tables."""
    tables = {}
    current = None
    columns = None
    for line in lines:
        m = TABLE_MARK.match(line)
        r = ROPE_MARK.match(line)
        if m or r:
            current = m.group(2) if m else ("Combo6" if r.group(1) == "ordinaryRopeLoads" else "Combo7")
            if current in tables:
                fail(f"{current}: two tables")
            tables[current] = []
            columns = None
            continue
        if line.startswith("**") or line.startswith("# "):
            current = None
            continue
        if current is None or not line.startswith("|"):
            continue
        c = cells(line)
        if not quoted(c[0]) and not any(quoted(x) for x in c[1:3]):
            # A header row names the label of each column; the rule row has only dashes.
            if all(set(x) <= set("-") for x in c):
                continue
            columns = c
            continue
        if columns is None:
            fail(f"{current}: row before its header")
        captions = [""] * 16
        key, position = None, None
        for head, value in zip(columns, c):
            lm = re.search(r"`(Label\w+)`", head)
            if head == "entry" or head.startswith("key"):
                key = quoted(value)[0]
            elif head == "position":
                position = int(value)
            elif lm:
                if value == GROUP_HEADING:
                    continue
                q = quoted(value)
                if len(q) != 1:
                    fail(f"{current}: cell {value!r}")
                captions[label_names.index(lm.group(1))] = q[0]
        if key is None:
            fail(f"{current}: row without key: {line}")
        rope_check(current, columns, c, captions)
        tables[current].append((key, captions, position))
    if sorted(tables) != COMBOS:
        fail(f"tables found: {sorted(tables)}")
    return tables


def rope_check(combo, columns, c, captions):
    """The load columns of a rope row spell out its caption; check that they agree."""
    if combo not in ("Combo6", "Combo7") or GROUP_HEADING in c:
        return
    row = dict(zip(columns, c))
    cap = captions[0]
    if combo == "Combo6":
        expect = row["single hook"] + " " * int(row["blanks between"]) + row["double hook (90°)"]
    else:
        expect = cap.rstrip(" ") + " " * int(row["trailing blanks"])
        if not re.fullmatch(r"\d+ *", cap):
            fail(f"{combo}: caption {cap!r}")
    if cap != expect:
        fail(f"{combo}: caption {cap!r} against its columns {expect!r}")


def lit(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    if len(sys.argv) < 2:
        fail("usage: gen_lifting_data.py LIFTING_TEXT.md [OUTPUT]")
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    target = sys.argv[2] if len(sys.argv) > 2 else OUT

    lists = parse_lists(lines)
    labels = parse_value_labels(lines)
    check_header(labels)
    tables = parse_tables(lines, [l for l, _ in labels])

    for combo in COMBOS:
        entries = lists[combo]["entries"]
        keys = [k for k, _, _ in tables[combo]]
        if sorted(keys) != sorted(entries) or len(set(keys)) != len(keys):
            fail(f"{combo}: keys and entries differ")
        for key, _, position in tables[combo]:
            if position is not None and entries[position] != key:
                fail(f"{combo}: {key!r} not at position {position}")

    out = [
        "// Generated by tools/gen_lifting_data.py from the lifting tables text.",
        "// Do not edit by hand; run the script again.",
        '#include "bearings/lifting_data.h"',
        "",
        "namespace lh::lifting {",
        "",
        "namespace {",
        "",
    ]
    for combo in COMBOS:
        out.append(f"constexpr std::string_view k{combo}Entries[] = {{")
        for e in lists[combo]["entries"]:
            out.append(f"    {lit(e)},")
        out.append("};")
        out.append("")
        out.append(f"constexpr LiftingRow k{combo}Rows[] = {{")
        for key, caps, _ in tables[combo]:
            out.append(f"    {{{lit(key)}, {{{', '.join(lit(x) for x in caps)}}}}},")
        out.append("};")
        out.append("")
    out.append("constexpr LiftingList kLists[] = {")
    for combo in COMBOS:
        l = lists[combo]
        out.append(f"    {{{lit(combo)}, {lit(l['title'])}, {lit(l['tip'])}, k{combo}Entries, k{combo}Rows}},")
    out.append("};")
    out += [
        "",
        "}  // namespace",
        "",
        "std::span<const LiftingList> liftingLists() { return kLists; }",
        "",
        "}  // namespace lh::lifting",
        "",
    ]
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
