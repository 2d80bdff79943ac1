#!/usr/bin/env python3
"""Builds the main window's two limit tables from the ISO 286 data in data/iso286/.

Writes src/main/standard/limit_tables_data.cpp: the standard tolerances (16 grades by 51 size
steps) and the fundamental deviations (92 rows by 51 size steps), in micrometres.

Up to 3150 mm every value comes from the ISO 286 CSV files; the program's row layout decides
which letter and grade range a row serves and at which sizes a row holds 0. From 3150 to
10000 mm the program carries its own extension (grades 6 to 16, and the letters d, e, f, p, r,
s, t, u with their holes), in data/main/*-above-3150.csv.

Run:  python3 tools/gen_limit_tables.py [ROOT]   (writes under ROOT, by default the repository)
The output is committed; tools/check_generated.sh checks that it matches the data.
"""

import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tabledata import check, output_root, read, table, write  # noqa: E402

OUT = "src/main/standard/limit_tables_data.cpp"

# Upper bounds of the 51 size steps (mm); step k holds bound(k-1) < x <= bound(k).
UPPER = [3, 6, 10, 14, 18, 24, 30, 40, 50, 65, 80, 100, 120, 140, 160, 180, 200, 225, 250, 280,
         315, 355, 400, 450, 500, 560, 630, 710, 800, 900, 1000, 1120, 1250, 1400, 1600, 1800,
         2000, 2240, 2500, 2800, 3150, 3550, 4000, 4500, 5000, 5600, 6300, 7100, 8000, 9000,
         10000]
STEPS = len(UPPER)          # 51
ISO_STEPS = 41              # steps up to 3150 mm
GRADES = 16
ROWS = 92


def upper(step):
    return UPPER[step - 1]


def lower(step):
    return 0 if step == 1 else UPPER[step - 2]


ABOVE_3150_LETTERS = ("d", "e", "f", "p", "r", "s", "t", "u")

SHAFTS_ES = ["a", "b", "c", "cd", "d", "e", "ef", "f", "fg", "g", "h"]          # rows 1-11
SHAFTS_EI = ["m", "n", "p", "r", "s", "t", "u", "v", "x", "y", "z", "za", "zb", "zc"]  # rows 17-30
HOLES_P_ZC = ["P", "R", "S", "T", "U", "V", "X", "Y", "Z", "ZA", "ZB", "ZC"]      # rows 57-92

def step_of_upper(mm):
    return UPPER.index(mm) + 1


# The steps at which the rows of a letter (shaft and hole alike) have a value, as
# (first step, last step); every cell outside holds 0. h and H hold 0 throughout; the k range
# also serves the K rows, where K is 0 up to 3 mm and above 500 mm.
VALUE_RANGE = {}
for l in ("a", "b", "c"):
    VALUE_RANGE[l] = (1, step_of_upper(500))
for l in ("cd", "ef", "fg"):
    VALUE_RANGE[l] = (1, step_of_upper(10))
for l in ("d", "e", "f", "p", "r", "s", "u"):
    VALUE_RANGE[l] = (1, STEPS)
for l in ("g", "m", "n"):
    VALUE_RANGE[l] = (1, ISO_STEPS)
VALUE_RANGE["h"] = None
VALUE_RANGE["j"] = (1, step_of_upper(500))
VALUE_RANGE["k"] = (step_of_upper(6), step_of_upper(500))
VALUE_RANGE["t"] = (step_of_upper(30), STEPS)
VALUE_RANGE["v"] = (step_of_upper(18), step_of_upper(500))
VALUE_RANGE["y"] = (step_of_upper(24), step_of_upper(500))
for l in ("x", "z", "za", "zb", "zc"):
    VALUE_RANGE[l] = (1, step_of_upper(500))
STEP_500 = step_of_upper(500)
STEP_3 = 1  # the step up to 3 mm


def in_range(letter, step):
    r = VALUE_RANGE[letter.lower()]
    return r is not None and r[0] <= step <= r[1]


def num(text):
    return Fraction(text)


def iso_step(over, upto):
    over, upto = num(over), num(upto)
    step = UPPER.index(upto) + 1 if upto in UPPER else None
    if step is None or lower(step) != over or step > ISO_STEPS:
        sys.exit("unexpected size step %s-%s" % (over, upto))
    return step


def read_csv(name):
    columns, body = table("iso286/" + name)
    return [dict(zip(columns, r)) for r in body]


def above_3150():
    """The extension from 3150 to 10000 mm: the standard tolerances of grades 6 to 16 by main
    step (two size steps each), the deviations of ABOVE_3150_LETTERS by size step."""
    it = read("main/standard-tolerances-above-3150.csv",
              ["over_mm", "upto_mm"] + ["IT%d_um" % g for g in range(6, GRADES + 1)])
    check([(int(r[0]), int(r[1])) for r in it] ==
          [(lower(s), upper(s + 1)) for s in range(ISO_STEPS + 1, STEPS + 1, 2)],
          "standard tolerances above 3150 mm: not the five main steps")
    columns = ["%s_%s_um" % (l, "es" if l in ("d", "e", "f") else "ei") for l in ABOVE_3150_LETTERS]
    dev = read("main/fundamental-deviations-above-3150.csv", ["over_mm", "upto_mm"] + columns)
    check([(int(r[0]), int(r[1])) for r in dev] == [(lower(s), upper(s)) for s in range(ISO_STEPS + 1, STEPS + 1)],
          "fundamental deviations above 3150 mm: not the ten size steps")
    return ([[int(v) for v in r[2:]] for r in it],
            {ISO_STEPS + 1 + i: tuple(int(v) for v in r[2:]) for i, r in enumerate(dev)})


def load():
    it = {}
    for r in read_csv("iso286-standard-tolerances.csv"):
        it[(int(r["grade"]), iso_step(r["step_over_mm"], r["step_upto_mm"]))] = num(r["value_um"])
    delta = {}
    for r in read_csv("iso286-delta.csv"):
        step = iso_step(r["step_over_mm"], r["step_upto_mm"])
        for g in range(3, 9):
            delta[(g, step)] = num(r["IT%d" % g])
    dev = {}
    for r in read_csv("iso286-fundamental-deviations.csv"):
        key = (r["letter"], r["grades"], iso_step(r["step_over_mm"], r["step_upto_mm"]))
        if key in dev:
            sys.exit("duplicate row %s" % (key,))
        dev[key] = num(r["value_um"])
    return it, delta, dev


def build_tolerances(it, it_above):
    table = {}
    for g in range(1, GRADES + 1):
        for s in range(1, STEPS + 1):
            if s <= ISO_STEPS:
                table[(g, s)] = it[(g, s)]
            elif g <= 5:
                table[(g, s)] = Fraction(0)
            else:
                table[(g, s)] = Fraction(it_above[(s - ISO_STEPS - 1) // 2][g - 6])
    return table


def build_deviations(delta, dev, dev_above):
    rows = {r: [Fraction(0)] * (STEPS + 1) for r in range(1, ROWS + 1)}

    def shaft(letter, step, grades="all"):
        """The shaft's value at a step: the CSV up to 3150 mm, the extension above."""
        if step > ISO_STEPS:
            if letter in ABOVE_3150_LETTERS:
                return Fraction(dev_above[step][ABOVE_3150_LETTERS.index(letter)])
            return Fraction(0)
        return dev.get((letter, grades, step), Fraction(0))

    def put(row, step, value, letter):
        rows[row][step] = value if in_range(letter, step) else Fraction(0)

    for step in range(1, STEPS + 1):
        # Shafts a to h: es. Holes A to H: EI = -es.
        for i, l in enumerate(SHAFTS_ES):
            es = shaft(l, step)
            put(1 + i, step, es, l)
            put(31 + i, step, -es, l)
            if step <= ISO_STEPS and (l.upper(), "all", step) in dev and in_range(l, step):
                if dev[(l.upper(), "all", step)] != -es:
                    sys.exit("hole %s at step %d is not -es" % (l.upper(), step))
        # Shaft j: grades 5-6 and 7. Hole J: grades 6, 7, 8.
        put(13, step, shaft("j", step, "5-6"), "j")
        put(14, step, shaft("j", step, "7"), "j")
        for i, g in enumerate((6, 7, 8)):
            put(43 + i, step, dev.get(("J", str(g), step), Fraction(0)), "j")
        # Shaft k: grades 4-7 in row 15; row 16 (other grades) stays 0.
        k = shaft("k", step, "4-7")
        put(15, step, k, "k")
        if shaft("k", step, "1-3+8-16") != 0:
            sys.exit("k for grades 1-3 and 8-16 is not 0 at step %d" % step)
        # Shafts m to zc: ei.
        for i, l in enumerate(SHAFTS_EI):
            put(17 + i, step, shaft(l, step), l)

        # Holes K, M, N of grades 6 to 8: -ei + delta up to 500 mm; the special cases up to 3 mm;
        # above 500 mm the grade no longer matters.
        for base, letter, small in ((46, "K", -k), (49, "M", -shaft("m", step)), (53, "N", -shaft("n", step))):
            for i, g in enumerate((6, 7, 8)):
                if step == STEP_3:
                    value = {"K": 0, "M": -2, "N": -4}[letter]
                elif step <= STEP_500:
                    value = small + delta[(g, step)]
                    if letter == "M" and g == 6 and 250 <= lower(step) < 315:
                        value = Fraction(-9)  # the standard's own value for M6 over 250 to 315 mm
                elif letter == "K":
                    value = Fraction(0)
                else:
                    value = small
                csv_value = dev.get((letter, str(g), step))
                if csv_value is not None and csv_value != value:
                    sys.exit("%s%d at step %d: rule %s, data %s" % (letter, g, step, value, csv_value))
                put(base + i, step, value, "k" if letter == "K" else letter.lower())
        # Holes M and N of grades 9 to 16.
        m_above = Fraction(-2) if step == STEP_3 else -shaft("m", step)
        if step <= ISO_STEPS and dev[("M", "9-16", step)] != m_above:
            sys.exit("M9-16 at step %d" % step)
        put(52, step, m_above, "m")
        if step == STEP_3:
            n_above = Fraction(-4)
        elif step <= STEP_500:
            n_above = Fraction(0)
        else:
            n_above = -shaft("n", step)
        if step <= ISO_STEPS and dev[("N", "9-16", step)] != n_above:
            sys.exit("N9-16 at step %d" % step)
        put(56, step, n_above, "n")

        # Holes P to ZC: third row -ei, first and second rows -ei + delta of IT6 and IT7 up to
        # 500 mm (delta is 0 up to 3 mm).
        for i, letter in enumerate(HOLES_P_ZC):
            es = -shaft(letter.lower(), step)
            for j, g in enumerate((6, 7, None)):
                value = es
                if g is not None and step <= STEP_500:
                    value = es + delta[(g, step)]
                grades = "8-16" if g is None else str(g)
                csv_value = dev.get((letter, grades, step))
                if in_range(letter, step) and csv_value is not None and csv_value != value:
                    sys.exit("%s%s at step %d: rule %s, data %s" % (letter, grades, step, value, csv_value))
                put(57 + 3 * i + j, step, value, letter.lower())
    return rows


def check_whole(rows):
    for r, values in rows.items():
        for s in range(1, STEPS + 1):
            if values[s].denominator != 1:
                sys.exit("row %d step %d is not whole: %s" % (r, s, values[s]))


def c_float(value):
    if value.denominator == 1:
        return "%d" % value.numerator
    text = "%.10g" % float(value)
    return text + "f"


def emit(tolerances, deviations):
    out = []
    out.append("// Generated by tools/gen_limit_tables.py from data/iso286/; do not edit by hand.")
    out.append("// The standard tolerances (grade-major) and fundamental deviations (row-major) in")
    out.append("// micrometres, one line of 51 size steps each.")
    out.append('#include "main/standard/limit_tables.h"')
    out.append("")
    out.append("namespace lh {")
    out.append("")
    out.append("const std::array<float, LimitTables::kToleranceCells> kStandardToleranceValues = {{")
    for g in range(1, GRADES + 1):
        cells = ", ".join(c_float(tolerances[(g, s)]) for s in range(1, STEPS + 1))
        out.append("    // IT%d" % g)
        out.append("    " + cells + ",")
    out.append("}};")
    out.append("")
    out.append("const std::array<float, LimitTables::kDeviationCells> kFundamentalDeviationValues = {{")
    for r in range(1, ROWS + 1):
        cells = ", ".join(c_float(deviations[r][s]) for s in range(1, STEPS + 1))
        out.append("    // row %d" % r)
        out.append("    " + cells + ",")
    out.append("}};")
    out.append("")
    out.append("}  // namespace lh")
    return "\n".join(out) + "\n"


def main():
    it, delta, dev = load()
    it_above, dev_above = above_3150()
    tolerances = build_tolerances(it, it_above)
    deviations = build_deviations(delta, dev, dev_above)
    check_whole(deviations)
    text = emit(tolerances, deviations)
    write(output_root(), OUT, text)


if __name__ == "__main__":
    main()
