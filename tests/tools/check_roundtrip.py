#!/usr/bin/env python3
"""Text data files of the viewer read back by the editor.

    check_roundtrip.py HADUMP TALVEKCON INPUT [--sets SETFILE] TEXTFILE ... [--some TEXTFILE ...]

For each row-order, column-order or spreadsheet ("ss") file, talvekcon
makes a new header array file from nothing with its command "at" (all
arrays of the text file, under the headers the file names) in a scratch
folder; every array of the input header array file (the "XX" arrays aside)
must come back with its type, long name and values: integers and strings
exactly, reals to the six significant digits of the text field.  Reals come
back as "RL" ("2R" too), or as "RE" below.  Sizes of 1 may be left out (a
3 x 1 x 4 array comes back as 3 x 4).  Exit code 0 when every file reads
back, else 1 with the differences.  The files after "--some" hold some of
the arrays only (at least one): those must come back as they were.  With
"--sets", the editor first defines the sets of that header array file
("ds", all of them), and every "RE" array must come back as "RE" with its
coefficient, sets and element names.
"""
import os
import subprocess
import sys
import tempfile

from hadumptext import dump_arrays, same

STORED_INPUT = '\nn\nnew.har\n{sets}at\n{name}\na\nex\n0\n'
DEFINE_SETS = 'ds\nsets.har\na\n'


def long_sizes(array):
    return [s for s in array['sizes'] if s != 1]


def read_back_type(array, sets):
    """The type of an array read back from a text file by "at"."""
    if array['type'] in ('2I', '1C'):
        return array['type']
    return 'RE' if sets and array['type'] == 'RE' else 'RL'


def compare(want, got, label, some, sets):
    faults = []
    if some and not got:
        faults.append(f'{label}: nothing read back')
    for header, w in want.items():
        if header.upper().startswith('XX'):
            continue
        g = got.get(header)
        if g is None:
            if not some:
                faults.append(f'{label}: {header} not read back')
            continue
        if g['type'] != read_back_type(w, sets):
            faults.append(f'{label}: {header} comes back as {g["type"]}')
        if (g['long name'] != w['long name'] or long_sizes(g) != long_sizes(w) or
                g['strings'] != w['strings']):
            faults.append(f'{label}: {header} long name, sizes or strings differ')
        if sets and w['type'] == 'RE' and (g['type'] != 'RE' or g['sets'] != w['sets']):
            faults.append(f'{label}: {header} sets differ: {g["sets"]}')
        if len(g['values']) != len(w['values']) or not all(
                same(x, y, w['type']) for x, y in zip(g['values'], w['values'])):
            faults.append(f'{label}: {header} values differ')
    return faults


def main():
    hadump, talvek, original = sys.argv[1:4]
    texts = sys.argv[4:]
    sets = None
    if texts[:1] == ['--sets']:
        sets, texts = texts[1], texts[2:]
    want = dump_arrays(hadump, original)
    faults = []
    some = False
    for text in texts:
        if text == '--some':
            some = True
            continue
        with tempfile.TemporaryDirectory() as work:
            name = 'data' + os.path.splitext(text)[1]
            with open(text, 'rb') as f, open(os.path.join(work, name), 'wb') as g:
                g.write(f.read())
            with open(os.path.join(work, 'run.sti'), 'w') as f:
                f.write(STORED_INPUT.format(name=name, sets=DEFINE_SETS if sets else ''))
            if sets:
                with open(sets, 'rb') as f, open(os.path.join(work, 'sets.har'), 'wb') as g:
                    g.write(f.read())
            run = subprocess.run([talvek, '-sti', 'run.sti'], cwd=work, capture_output=True, text=True)
            if run.returncode != 0:
                faults.append(f'{text}: talvekcon ended with {run.returncode}\n{run.stdout[-2000:]}')
                continue
            faults += compare(want, dump_arrays(hadump, os.path.join(work, 'new.har')), text, some, sets)
    print('\n'.join(faults) or 'every text data file reads back')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
