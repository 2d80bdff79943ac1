#!/usr/bin/env python3
"""Builds the keys window's tables from the data in data/keys/.

Reads the length series and the guide length series, the key sizes of the user-chosen key
list, the flat, guide and taper key rows by shaft diameter, the ordinary user-chosen rows (whose
key data are the flat row of the same number) and the thin-key rows; a row gives its lengths as
the first and last length of its run of the series. Writes src/keys/key_data.cpp.

Run:  python3 tools/gen_key_tables.py [ROOT]   (writes under ROOT, by default the repository)
The output is committed; tools/check_generated.sh checks that it matches the data. The script
stops with an error when a table does not have the shape it expects.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tabledata import TextBlock, check, fail, output_root, records, write  # noqa: E402

OUT = "src/keys/key_data.cpp"

RUN = ["length_min_mm", "length_max_mm"]
KEY_DATA = ["b", "h", "r_min", "r_max", "t", "t1"]
TAPER_TYPES = {"普通楔键": "kTaper", "钩头楔键": "kHookTaper"}


def series_text(length):
    return str(length).rjust(3)


def number(cell):
    return float(cell)


def c_double(value):
    return repr(float(value))


def main():
    out_path = output_root()
    series = [int(r["length_mm"]) for r in records("keys/key-length-series.csv", ["length_mm"])]
    check(len(series) == 36 and series == sorted(series), "the length series: 36 ascending lengths")
    guide_series = [r["entry"] for r in records("keys/key-guide-length-series.csv", ["entry"])]
    check(len(guide_series) == 26, "the guide length series: 26 entries")

    def run(r, of=series, text=series_text, columns=RUN):
        """The lengths of a row: the run of its series from its first to its last length."""
        first, last = (int(r[c]) if of is series else r[c] for c in columns)
        if first not in of or last not in of or of.index(last) < of.index(first):
            fail("lengths %s..%s: no run of the series" % (first, last))
        return [text(x) for x in of[of.index(first):of.index(last) + 1]]

    def key_row(r):
        return dict(r, t=number(r["t"]), t1=number(r["t1"]))

    # Key sizes of the user-chosen list (positions 1..26 and 28..41).
    sizes = [(int(r["position"]), r["entry"], int(r["b"]), int(r["h"]), run(r))
             for r in records("keys/key-sizes.csv", ["position", "entry", "b", "h"] + RUN)]
    check(len(sizes) == 40, "expected 40 key sizes, found %d" % len(sizes))

    # Flat-key rows by shaft diameter.
    flat = []
    for r in records("keys/flat-keys.csv", ["d_over_mm", "d_over_included", "d_upto_mm"] + KEY_DATA + RUN):
        check(r["d_over_included"] in ("yes", "no"), "d_over_included: " + r["d_over_included"])
        flat.append(dict(key_row(r), lo=number(r["d_over_mm"]), closed=r["d_over_included"] == "yes",
                         hi=number(r["d_upto_mm"]), rmin=r["r_min"], rmax=r["r_max"], lengths=run(r)))
    check(len(flat) == 26, "expected 26 flat rows, found %d" % len(flat))

    # Guide rows; their lengths are runs of the guide length series.
    guide = []
    for r in records("keys/guide-keys.csv", ["d_over_mm", "d_upto_mm", "b", "h", "h1", "D", "d1", "r_min", "r_max",
                                             "t", "t1", "length_min", "length_max"]):
        guide.append(dict(key_row(r), lo=number(r["d_over_mm"]), closed=False, hi=number(r["d_upto_mm"]),
                          rmin=r["r_min"], rmax=r["r_max"],
                          lengths=run(r, guide_series, str, ["length_min", "length_max"])))
    check(len(guide) == 14, "expected 14 guide rows, found %d" % len(guide))

    # Taper rows: plain, hooked or both taper keys.
    taper = []
    for r in records("keys/taper-keys.csv", ["d_over_mm", "d_upto_mm", "types"] + KEY_DATA + RUN):
        kinds = r["types"].split("|")
        check(all(k in TAPER_TYPES for k in kinds), "taper key types " + r["types"])
        taper.append(dict(key_row(r), lo=number(r["d_over_mm"]), closed=False, hi=number(r["d_upto_mm"]),
                          types=[TAPER_TYPES[k] for k in kinds], rmin=r["r_min"], rmax=r["r_max"], lengths=run(r)))
    check(len(taper) == 27, "expected 27 taper rows, found %d" % len(taper))

    # Ordinary user-chosen rows: entry, b and h; their key data are the flat row of the same number.
    ordinary = [(i + 1, r["entry"], int(r["b"]), int(r["h"]))
                for i, r in enumerate(records("keys/ordinary-chosen-keys.csv", ["entry", "b", "h"]))]
    check(len(ordinary) == 26, "expected 26 ordinary user-chosen rows, found %d" % len(ordinary))
    for (pos, entry, b, h), row in zip(ordinary, flat):
        check(row["b"] == str(b) and row["h"] == str(h), "ordinary row %d does not name flat row %d" % (pos, pos))

    # Thin-key rows.
    thin = [dict(key_row(r), entry=r["entry"], b=int(r["b"]), h=int(r["h"]), rmin=r["r_min"], rmax=r["r_max"],
                 lengths=run(r)) for r in records("keys/thin-keys.csv", ["entry"] + KEY_DATA + RUN)]
    check(len(thin) == 14, "expected 14 thin rows, found %d" % len(thin))

    # The texts, and the length lists, each kept once.
    block = TextBlock()
    c_string = block.text

    out = []
    w = out.append
    w("// Generated by tools/gen_key_tables.py from data/keys/. Do not edit by hand: change the data")
    w("// and run the script again.")
    w('#include "keys/key_data.h"')
    w("")
    w("namespace lh::keys {")
    w("namespace {")
    w("")
    body = []
    b_ = body.append

    def diameter_row(r, types):
        guide_part = ", ".join(c_string(r.get(k, "")) for k in ("h1", "D", "d1"))
        return ("    {%s, %s, %s, %s, {%s, %s, %s, %s, %s, %s, %s, %s}},  // %s×%s"
                % (" | ".join(types), c_double(r["lo"]), "true" if r["closed"] else "false", c_double(r["hi"]),
                   c_string(r["b"]), c_string(r["h"]), guide_part, c_string(r["rmin"]), c_string(r["rmax"]),
                   c_double(r["t"]), c_double(r["t1"]), block.list(r["lengths"]), r["b"].strip(), r["h"].strip()))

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
        b_("    {%s, %d, %d, %d, %s},  // %s" % (c_string(entry), pos, b, h, block.list(lengths), entry.strip()))
    b_("};")
    b_("")
    b_("// The rows of the user-chosen key query in chain order: 26 ordinary keys, whose key data are")
    b_("// those of the flat row of the same number, then 14 thin keys.")
    b_("constexpr ChosenKeyRow kChosenRows[] = {")
    for (pos, entry, b, h), r in zip(ordinary, flat):
        b_("    {%s, %d, %d, {%s, %s, %s, %s, %s}},  // %s" % (
            c_string(entry), b, h, c_string(r["rmin"]), c_string(r["rmax"]), c_double(r["t"]), c_double(r["t1"]),
            block.list(r["lengths"]), entry.strip()))
    for r in thin:
        b_("    {%s, %d, %d, {%s, %s, %s, %s, %s}},  // %s" % (
            c_string(r["entry"]), r["b"], r["h"], c_string(r["rmin"]), c_string(r["rmax"]), c_double(r["t"]),
            c_double(r["t1"]), block.list(r["lengths"]), r["entry"].strip()))
    b_("};")
    b_("")

    out.extend(body)
    w("}  // namespace")
    w("")
    w("const std::array<int, 36> kLengthSeries = {%s};" % ", ".join(str(x) for x in series))
    w("const std::array<KeyText, 26> kGuideLengthSeries = {{%s}};" % ", ".join(c_string(x) for x in guide_series))
    w("")
    w("std::span<const DiameterRow> diameterRows() { return kDiameterRows; }")
    w("std::span<const KeySize> keySizes() { return kKeySizes; }")
    w("std::span<const ChosenKeyRow> chosenKeyRows() { return kChosenRows; }")
    w("")
    w(block.definition("kKeyTexts"))
    w(block.entries_definition("KeyText", "kKeyListEntries"))
    w("}  // namespace lh::keys")

    write(out_path, OUT, "\n".join(out) + "\n")


if __name__ == "__main__":
    main()
