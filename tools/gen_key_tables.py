#!/usr/bin/env python3
"""Builds the keys window's tables from the keys' table text (Markdown tables).

Reads the table text of the keys window: the length series, the key-size table of the
user-chosen key list, the flat-key rows by shaft diameter, the guide length series and guide
rows, the taper-key rows, the ordinary user-chosen rows (size entry, b, h) and the thin-key
rows. Writes src/keys/key_data.cpp with every text exactly as the tables give it.

Run:  python3 tools/gen_key_tables.py TABLE_TEXT [OUTPUT]   (default output: the file above)
The output is committed; the build does not run this script. The script stops with an error
when a table does not have the shape it expects (row counts, length counts, ordered runs).
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "keys", "key_data.cpp")


def fail(msg):
    sys.exit("gen_key_tables: " + msg)


def table_after(lines, header_prefix):
    """The data rows (lists of cell texts) of the Markdown table whose header starts so."""
    for i, line in enumerate(lines):
        if line.strip().startswith(header_prefix):
            rows = []
            for row in lines[i + 2:]:
                row = row.strip()
                if not row.startswith("|"):
                    break
                rows.append([c.strip() for c in row.strip("|").split("|")])
            return rows
    fail("no table with header " + header_prefix)


def quoted(cell):
    """The text inside double quotes, blanks included."""
    m = re.fullmatch(r'"(.*)"', cell)
    if not m:
        fail("not a quoted text: " + cell)
    return m.group(1)


def series_text(length):
    return str(length).rjust(3)


def number(cell):
    return float(cell)


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_double(value):
    return repr(float(value))


def main():
    if len(sys.argv) < 2:
        fail("usage: gen_key_tables.py TABLE_TEXT [OUTPUT]")
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    out_path = sys.argv[2] if len(sys.argv) > 2 else OUT

    # The length series.
    series = None
    for line in lines:
        if line.startswith("The length series:"):
            body = line[line.index("in ascending order:") + len("in ascending order:"):]
            body = body[:body.index(".")]
            series = [int(x) for x in body.split(",")]
    if not series or len(series) != 36 or series != sorted(series):
        fail("length series not found or not 36 ascending lengths")

    def run(first, last, count):
        if first not in series or last not in series:
            fail("length %s..%s not in the series" % (first, last))
        a, b = series.index(first), series.index(last)
        lengths = series[a:b + 1]
        if len(lengths) != count:
            fail("run %s..%s has %d lengths, the table says %d" % (first, last, len(lengths), count))
        return [series_text(x) for x in lengths]

    def explicit(cell, count):
        values = [int(x) for x in cell.replace(",", " ").split()]
        if len(values) != count:
            fail("list %s has %d lengths, the table says %d" % (cell, len(values), count))
        a = series.index(values[0])
        if series[a:a + len(values)] != values:
            fail("list %s is no run of the series" % cell)
        return [series_text(x) for x in values]

    # Key sizes of the user-chosen list (positions 1..26 and 28..41).
    sizes = []
    for cells in table_after(lines, "| position | entry | b | h | n |"):
        pos, entry, b, h, n, lengths = cells
        sizes.append((int(pos), quoted(entry), int(b), int(h), explicit(lengths, int(n))))
    if len(sizes) != 40:
        fail("expected 40 key sizes, found %d" % len(sizes))

    # Flat-key rows by shaft diameter.
    flat = []
    for cells in table_after(lines, "| row | shaft diameter d (mm) | b | h | r min | r max | t | t1 | key size |"):
        row, rng, b, h, rmin, rmax, t, t1, size, lengths = cells
        m = re.fullmatch(r"(\d+(?:\.\d+)?) (<|≤) d ≤ (\d+(?:\.\d+)?)", rng)
        if not m:
            fail("range " + rng)
        lm = re.fullmatch(r"(\d+) … (\d+) \((\d+)\)", lengths)
        if not lm:
            fail("lengths " + lengths)
        flat.append(dict(lo=number(m.group(1)), closed=m.group(2) == "≤", hi=number(m.group(3)), b=b, h=h,
                         rmin=rmin, rmax=rmax, t=number(t), t1=number(t1), size=size,
                         lengths=run(int(lm.group(1)), int(lm.group(2)), int(lm.group(3)))))
    if len(flat) != 26:
        fail("expected 26 flat rows, found %d" % len(flat))

    # The guide length series and the guide rows.
    guide_series = None
    for i, line in enumerate(lines):
        if line.startswith("The guide length series has"):
            for follow in lines[i + 1:]:
                if follow.strip():
                    guide_series = re.findall(r'"([^"]*)"', follow)
                    break
    if not guide_series or len(guide_series) != 26:
        fail("guide length series not found or not 26 entries")
    guide = []
    for cells in table_after(lines, "| row | shaft diameter d (mm) | b | h | h1 | D | d1 |"):
        row, rng, b, h, h1, dd, d1, rmin, rmax, t, t1, lengths = cells
        m = re.fullmatch(r"(\d+) < d ≤ (\d+)", rng)
        lm = re.fullmatch(r'"([^"]*)" … "([^"]*)" \((\d+)\)', lengths)
        if not m or not lm:
            fail("guide row " + row)
        a, z = guide_series.index(lm.group(1)), guide_series.index(lm.group(2))
        entries = guide_series[a:z + 1]
        if len(entries) != int(lm.group(3)):
            fail("guide row %s: %d entries, the table says %s" % (row, len(entries), lm.group(3)))
        guide.append(dict(lo=number(m.group(1)), closed=False, hi=number(m.group(2)), b=b, h=h, h1=h1, D=dd, d1=d1,
                          rmin=rmin, rmax=rmax, t=number(t), t1=number(t1), lengths=entries))
    if len(guide) != 14:
        fail("expected 14 guide rows, found %d" % len(guide))

    # Taper rows.
    taper = []
    for cells in table_after(lines, "| shaft diameter d (mm) | type | b (`jb`) |"):
        rng, kind, b, h, rmin, rmax, t, t1, lengths, n = cells
        m = re.fullmatch(r"(\d+) < d ≤ (\d+)", rng)
        if not m:
            fail("taper range " + rng)
        types = {"普通楔键": ["kTaper"], "钩头楔键": ["kHookTaper"], "both": ["kTaper", "kHookTaper"]}[kind]
        taper.append(dict(lo=number(m.group(1)), closed=False, hi=number(m.group(2)), types=types, b=b, h=h,
                          rmin=rmin, rmax=rmax, t=number(t), t1=number(t1), lengths=explicit(lengths, int(n))))
    if len(taper) != 27:
        fail("expected 27 taper rows, found %d" % len(taper))

    # Ordinary user-chosen rows: entry, b and h; their key data are the flat row of the same number.
    ordinary = []
    for cells in table_after(lines, "| position | size entry | b | h |"):
        pos, entry, b, h = cells
        ordinary.append((int(pos), quoted(entry), int(b), int(h)))
    if len(ordinary) != 26:
        fail("expected 26 ordinary user-chosen rows, found %d" % len(ordinary))
    for (pos, entry, b, h), row in zip(ordinary, flat):
        if row["size"] != "%d×%d" % (b, h) or row["b"] != str(b) or row["h"] != str(h):
            fail("ordinary row %d does not name flat row %d" % (pos, pos))

    # Thin-key rows.
    thin = []
    for cells in table_after(lines, "| chain position | list position | size entry |"):
        chain, pos, entry, b, h, rmin, rmax, t, t1, n, lengths = cells
        thin.append(dict(pos=int(pos), entry=quoted(entry), b=int(b), h=int(h), rmin=rmin, rmax=rmax,
                         t=number(t), t1=number(t1), lengths=explicit(lengths, int(n))))
    if len(thin) != 14:
        fail("expected 14 thin rows, found %d" % len(thin))

    # Shared length lists, one array per distinct list.
    lists = {}

    def list_name(entries, prefix="kL"):
        key = tuple(entries)
        if key not in lists:
            first = entries[0].strip().replace("/", "_")
            last = entries[-1].strip().replace("/", "_")
            lists[key] = "%s%s_%s_%d" % (prefix, first, last, len(entries))
        return lists[key]

    out = []
    w = out.append
    w("// Generated by tools/gen_key_tables.py from the keys' table text. Do not edit by hand.")
    w('#include "keys/key_data.h"')
    w("")
    w("namespace lh::keys {")
    w("namespace {")
    w("")
    body = []
    b_ = body.append

    def diameter_row(r, types):
        guide_part = ", ".join(c_string(r.get(k, "")) for k in ("h1", "D", "d1"))
        return ("    {%s, %s, %s, %s, {%s, %s, %s, %s, %s, %s, %s, %s}},"
                % (" | ".join(types), c_double(r["lo"]), "true" if r["closed"] else "false", c_double(r["hi"]),
                   c_string(r["b"]), c_string(r["h"]), guide_part, c_string(r["rmin"]), c_string(r["rmax"]),
                   c_double(r["t"]), c_double(r["t1"]),
                   list_name(r["lengths"], "kG" if "h1" in r else "kL")))

    b_("// The rows of the query by shaft diameter in their walking order: flat keys, guide keys,")
    b_("// taper keys.")
    b_("constexpr DiameterRow kDiameterRows[] = {")
    b_("    // flat keys")
    for r in flat:
        b_(diameter_row(r, ["kFlat"]))
    b_("    // guide keys")
    for r in guide:
        b_(diameter_row(r, ["kGuide"]))
    b_("    // taper keys")
    for r in taper:
        b_(diameter_row(r, r["types"]))
    b_("};")
    b_("")
    b_("// The user-chosen key sizes in list order (positions 1 to 26, then 28 to 41).")
    b_("constexpr KeySize kKeySizes[] = {")
    for pos, entry, b, h, lengths in sizes:
        b_("    {%s, %d, %d, %d, %s}," % (c_string(entry), pos, b, h, list_name(lengths)))
    b_("};")
    b_("")
    b_("// The rows of the user-chosen key query in chain order: 26 ordinary keys, whose key data are")
    b_("// those of the flat row of the same number, then 14 thin keys.")
    b_("constexpr ChosenKeyRow kChosenRows[] = {")
    for (pos, entry, b, h), r in zip(ordinary, flat):
        b_("    {%s, %d, %d, {%s, %s, %s, %s, %s}}," % (c_string(entry), b, h, c_string(r["rmin"]), c_string(r["rmax"]),
                                                  c_double(r["t"]), c_double(r["t1"]), list_name(r["lengths"])))
    for r in thin:
        b_("    {%s, %d, %d, {%s, %s, %s, %s, %s}}," % (c_string(r["entry"]), r["b"], r["h"], c_string(r["rmin"]),
                                                  c_string(r["rmax"]), c_double(r["t"]), c_double(r["t1"]),
                                                  list_name(r["lengths"])))
    b_("};")
    b_("")

    w("// Length lists, each a run of the length series (or of the guide length series).")
    for entries, name in lists.items():
        w("constexpr std::string_view %s[] = {%s};" % (name, ", ".join(c_string(e) for e in entries)))
    w("")
    out.extend(body)
    w("}  // namespace")
    w("")
    w("const std::array<int, 36> kLengthSeries = {%s};" % ", ".join(str(x) for x in series))
    w("const std::array<std::string_view, 26> kGuideLengthSeries = {%s};"
      % ", ".join(c_string(x) for x in guide_series))
    w("")
    w("std::span<const DiameterRow> diameterRows() { return kDiameterRows; }")
    w("std::span<const KeySize> keySizes() { return kKeySizes; }")
    w("std::span<const ChosenKeyRow> chosenKeyRows() { return kChosenRows; }")
    w("")
    w("}  // namespace lh::keys")

    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
