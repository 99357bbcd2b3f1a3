#!/usr/bin/env python3
"""Spreadsheet files of the viewer, read with a standard CSV reader.

    check_sheets.py HADUMP INPUT SHEET SEPARATOR [SHEET SEPARATOR ...]

SEPARATOR is one character or the word comma, semicolon, space or tab.

Every array of the input header array file (as zv_hadump prints it) must
stand in each spreadsheet file row for row and number for number: the
numeric rows under an array's comment block, split by the separator, are
the rows of its 2-dimensional submatrices in turn (a row label first when
the first field is not a number).  Comment lines (first character "!"),
blank lines, amount-of-data lines, the coefficient line and the string
lines of character arrays are not rows of numbers and are skipped.
Exit code 0 when every file agrees, else 1 with the differences.
"""
import csv
import re
import sys

from hadumptext import dump_arrays, same

HEAD = re.compile(r'^ ! (Real|Integer|Character) array of size \S+ from header "(.{4})"')


def number(field):
    try:
        return float(field)
    except ValueError:
        return None


def sheet_rows(path, sep):
    """The numeric rows of each array, by header."""
    rows, header = {}, None
    with open(path, newline='') as f:
        text = f.read().replace('\r\n', '\n')
    for fields in csv.reader(text.splitlines(), delimiter=sep):
        line = sep.join(fields)
        m = HEAD.match(line)
        if m:
            header = m.group(2)
            rows[header] = []
            continue
        if header is None or not line.strip() or line.lstrip().startswith('!'):
            continue
        cells = [c.strip() for c in fields]
        if cells and cells[-1] == '':
            cells.pop()
        if sep == ' ':
            cells = [c for c in cells if c]
        if cells and number(cells[0]) is None:
            cells = cells[1:]  # a row label
        values = [number(c) for c in cells]
        if values and all(v is not None for v in values):
            rows[header].append(values)
    return rows


def expected_rows(array):
    """The rows of the array's submatrices as the writers lay them out."""
    sizes, values = array['sizes'], array['values']
    if array['type'] == '2I' and (sizes[0] == 1 or sizes[1] == 1):
        return [values] if values else []
    eff = [s for s in sizes if s != 1] or [1]
    r, c = eff[0], eff[1] if len(eff) > 1 else 1
    out = []
    for m in range(len(values) // (r * c) if r * c else 0):
        for i in range(r):
            out.append([values[m * r * c + i + j * r] for j in range(c)])
    return out


def main():
    hadump, path = sys.argv[1], sys.argv[2]
    arrays = {h: a for h, a in dump_arrays(hadump, path).items() if a['type'] != '1C'}
    failed = []
    words = {'comma': ',', 'semicolon': ';', 'space': ' ', 'tab': '\t'}
    for sheet, sep in zip(sys.argv[3::2], sys.argv[4::2]):
        sep = words.get(sep, sep)
        got = sheet_rows(sheet, sep)
        for header, array in arrays.items():
            want = expected_rows(array)
            have = got.get(header)
            if have is None:
                failed.append(f'{sheet}: no array {header}')
            elif len(have) != len(want) or not all(
                    len(h) == len(w) and all(same(x, y, array['type']) for x, y in zip(h, w)) for h, w in zip(have, want)):
                failed.append(f'{sheet}: {header} rows {have} != {want}')
    print('\n'.join(failed) or 'all spreadsheet files agree')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
