#!/usr/bin/env python3
"""Arrays with no entries in the text, spreadsheet and GAMS forms of the viewer.

    check_empty_arrays.py SIZELIMIT HADUMP QUIBELCON TALVEKCON FIXTURES GOLDEN WORKDIR

An array with no entries (a size of 0, however large the others) is shown at
once in each form: its comment block and amount-of-data information, and no
line for each of its rows, columns or submatrices.  For each input file
(noentries.har, emptyint.har and zerosize.har of FIXTURES) and each form of
the table below, quibelcon writes the whole file from a stored-input file
under a file-size limit (SIZELIMIT, zv_sizelimit) and a time limit, so that
a writer that loops over the rows of an empty array fails at once rather
than filling the disk or running for minutes; the run must end with exit
code 0.  The arrays of noentries.har in the four text and spreadsheet forms
must be exactly GOLDEN/noentries.<form> (from the first array's comment
block on: the print file's head holds the time).  Each row-order,
column-order and "ss" file must read back by the editor ("at", as
check_roundtrip.py does it) to the arrays of the input file, under the same
time limit.  The runs are made in WORKDIR, left there for a look after a
failure.  Exit code 0 when all holds, else 1 with the faults; the first run
that overruns its time stops the check.
"""
import os
import re
import shutil
import subprocess
import sys

from check_roundtrip import STORED_INPUT, compare
from hadumptext import dump_arrays

FILE_LIMIT = 65536  # bytes; each output here is a few kilobytes
TIME_LIMIT = 10     # seconds; each run here takes a fraction of one
INPUTS = ('noentries', 'emptyint', 'zerosize')

# Form name (and suffix of its output): the options chosen, whether the
# arrays of noentries.har are compared with a golden file, and whether the
# editor reads the file back (an "sse" file has no amount-of-data
# information).  The labelled print form has scenarios of its own on the
# two large files.
FORMS = {
    'row': (['row'], True, True),
    'col': (['col'], True, True),
    'ss': (['ss', ''], True, True),
    'sse': (['sse', ''], True, False),
    'gms': (['gms'], False, False),
}

FIRST_ARRAY = re.compile(r'^ ! (Real|Integer|Character) array of size ')


class Overrun(Exception):
    pass


def run(command, work, what):
    try:
        return subprocess.run(command, cwd=work, capture_output=True, text=True, timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        raise Overrun(f'{what}: did not end within {TIME_LIMIT} seconds')


def arrays_part(text):
    """The lines from the first array's comment block on."""
    lines = text.replace('\r\n', '\n').split('\n')
    for i, line in enumerate(lines):
        if FIRST_ARRAY.match(line):
            return '\n'.join(lines[i - 1:])
    return ''


def write_form(args, name, form, work):
    """Runs the viewer on name.har in form; returns the faults."""
    sizelimit, _, quibel, _, fixtures, golden, _ = args
    options, exact, _ = FORMS[form]
    out = f'{name}.{form}'
    shutil.copy(os.path.join(fixtures, name + '.har'), work)
    with open(os.path.join(work, 'run.sti'), 'w') as f:
        f.write(''.join(o + '\n' for o in options) + f'\n{name}.har\n{out}\nr\n')
    what = f'{name} in form {form}'
    got = run([sizelimit, str(FILE_LIMIT), quibel, '-sti', 'run.sti'], work, what)
    if got.returncode != 0:
        return [f'{what}: quibelcon ended with {got.returncode}\n{got.stdout[-1500:]}']
    size = os.path.getsize(os.path.join(work, out))
    if size >= FILE_LIMIT:
        return [f'{what}: {size} bytes written']
    if not (exact and name == 'noentries'):
        return []
    with open(os.path.join(work, out), newline='') as f, open(os.path.join(golden, out), newline='') as g:
        if arrays_part(f.read()) != arrays_part(g.read()):
            return [f'{what}: differs from {os.path.join(golden, out)} (got {os.path.join(work, out)})']
    return []


def read_back(args, name, form, work):
    """Reads the viewer's file back with the editor; returns the faults."""
    _, hadump, _, talvek, fixtures, _, _ = args
    text = os.path.join(work, f'{name}.{form}')
    back = os.path.join(work, 'back')
    os.makedirs(back)
    shutil.copy(text, os.path.join(back, 'data.txt'))
    with open(os.path.join(back, 'run.sti'), 'w') as f:
        f.write(STORED_INPUT.format(name='data.txt', sets=''))
    what = f'{name} in form {form} read back'
    got = run([talvek, '-sti', 'run.sti'], back, what)
    if got.returncode != 0:
        return [f'{what}: talvekcon ended with {got.returncode}\n{got.stdout[-1500:]}']
    want = dump_arrays(hadump, os.path.join(fixtures, name + '.har'))
    return compare(want, dump_arrays(hadump, os.path.join(back, 'new.har')), what, False, None)


def main():
    args = [os.path.abspath(a) for a in sys.argv[1:]]
    if len(args) != 7:
        print(__doc__)
        return 2
    workdir = args[6]
    faults = []
    try:
        for name in INPUTS:
            for form, (_, _, readable) in FORMS.items():
                work = os.path.join(workdir, f'{name}.{form}')
                shutil.rmtree(work, ignore_errors=True)
                os.makedirs(work)
                written = write_form(args, name, form, work)
                faults += written
                if readable and not written:
                    faults += read_back(args, name, form, work)
    except Overrun as e:
        faults.append(str(e))
    print('\n'.join(faults) or 'every array with no entries is shown at once and reads back')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
