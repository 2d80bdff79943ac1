"""Reading the data files of data/ and writing generated sources: what every generator shares.

The data files are CSV in one form (data/README.md): UTF-8, LF line ends, one header row, one
record a line, fields separated by commas. A field is written in double quotes exactly when it
holds a comma or a double quote or begins or ends with a blank; inside quotes a double quote is
written twice; a record of one empty field is written "" so that no line is empty. Texts are
kept exactly, blanks included; no field holds a line break. A cell that holds a list holds its
entries separated by "|". read() refuses a file in any other form, so the form cannot drift.

A generator is run as  python3 tools/gen_NAME.py [ROOT]  and writes its files under ROOT at
their paths in the repository (by default into the repository itself).
"""

import csv
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")


def fail(message):
    sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), message))


def check(condition, message):
    if not condition:
        fail(message)


def field_text(field):
    """A field in the data files' form."""
    check("\n" not in field and "\r" not in field, "a line break in a field: %r" % field)
    if "," in field or '"' in field or field.startswith(" ") or field.endswith(" "):
        return '"' + field.replace('"', '""') + '"'
    return field


def line_text(fields):
    if fields == [""]:
        return '""'  # no line is empty: a record of one empty field
    return ",".join(field_text(f) for f in fields)


def table(path):
    """The header and the records of data/PATH, each a list of fields."""
    with open(os.path.join(DATA, path), "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        fail("%s: not UTF-8 (%s)" % (path, e))
    check(not text.startswith("\ufeff"), path + ": starts with a byte order mark")
    check("\r" not in text, path + ": CR in the file; lines end with LF alone")
    check(text.endswith("\n"), path + ": the last line has no LF")
    rows = []
    for line_number, line in enumerate(text[:-1].split("\n"), start=1):
        try:
            fields = next(csv.reader([line], strict=True))
        except (csv.Error, StopIteration) as e:
            fail("%s:%d: %s" % (path, line_number, e or "empty line"))
        check(line_text(fields) == line, "%s:%d: not in the data files' form (data/README.md): %s"
              % (path, line_number, line))
        if rows and len(fields) != len(rows[0]):
            fail("%s:%d: %d fields, the header has %d" % (path, line_number, len(fields), len(rows[0])))
        rows.append(fields)
    return rows[0], rows[1:]


def read(path, columns):
    """The records of data/PATH, whose header must name exactly these columns."""
    header, body = table(path)
    check(header == list(columns), "%s: columns %s, expected %s" % (path, header, list(columns)))
    return body


def records(path, columns):
    """The records of data/PATH as dictionaries by column name."""
    return [dict(zip(columns, r)) for r in read(path, columns)]


def items(cell):
    """The entries of a list cell; none in an empty cell."""
    return cell.split("|") if cell else []


def lines_of(path):
    """A text kept a line a record (the one column "line"): its lines, in order."""
    return [r[0] for r in read(path, ["line"])]


def number(text, where):
    """A decimal number as the data writes it ("12", "-0.5", "+0.224"), checked to be one."""
    check(re.fullmatch(r"[-+]?\d+(\.\d+)?", text) is not None, "%s: %r is no number" % (where, text))
    return text


def header_initialiser(path, name):
    """The text between the braces of `NAME = {...}` in the repository's source file PATH: for a
    generator that must agree with a constant a header states."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        m = re.search(re.escape(name) + r" = \{(.*?)\};", f.read(), re.S)
    check(m is not None, "no %s in %s" % (name, path))
    return m.group(1)


def cpp_string(text):
    """A C++ string literal of a UTF-8 text."""
    out = text.replace("\\", "\\\\").replace('"', '\\"').replace("\r", "\\r").replace("\n", "\\n")
    return '"' + out + '"'


class TextBlock:
    """The texts of generated tables kept in one block, each text once, in the order first used.
    A table holds a text as its place in the block, {offset, size} in bytes (lh::BlockText), and
    a list as a run of such places in the block's array of list entries (lh::BlockList): neither
    is a pointer, so the table needs no relocation when the program starts."""

    def __init__(self):
        self.places = {}
        self.texts = []
        self.size = 0
        self.entries = []
        self.lists = {}

    def text(self, text):
        """The initialiser of a BlockText of the text."""
        if text == "":
            return "{0, 0}"
        if text not in self.places:
            size = len(text.encode("utf-8"))
            self.places[text] = (self.size, size)
            self.texts.append(text)
            self.size += size
        return "{%d, %d}" % self.places[text]

    def list(self, texts):
        """The initialiser of a BlockList of the texts; a list given before is kept once."""
        texts = tuple(texts)
        if not texts:
            return "{0, 0}"
        if texts not in self.lists:
            self.lists[texts] = len(self.entries)
            self.entries += [self.text(t) for t in texts]
        return "{%d, %d}" % (self.lists[texts], len(texts))

    def definition(self, name):
        """The definition of the block of texts, named name."""
        lines, line = [], ""
        for text in self.texts:
            piece = cpp_string(text)
            if line and len(line) + 1 + len(piece) > 96:
                lines.append(line)
                line = ""
            line += (" " if line else "") + piece
        lines.append(line or '""')
        return "const char %s[] =\n    %s;\n" % (name, "\n    ".join(lines))

    def entries_definition(self, type_name, name):
        """The definition of the array of list entries, named name, of type_name texts."""
        check(self.entries, "no list entries for " + name)
        lines, line = [], ""
        for entry in self.entries:
            if line and len(line) + 2 + len(entry) > 96:
                lines.append(line + ",")
                line = ""
            line += (", " if line else "") + entry
        return "const %s %s[] = {\n    %s};\n" % (type_name, name, line and "\n    ".join(lines + [line]))


def output_root():
    check(len(sys.argv) <= 2, "usage: %s [ROOT]" % os.path.basename(sys.argv[0]))
    return sys.argv[1] if len(sys.argv) == 2 else ROOT


def write(root, path, text):
    """Writes a generated file at its repository path PATH under root."""
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)

