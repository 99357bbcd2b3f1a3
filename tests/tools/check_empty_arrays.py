#!/usr/bin/env python3
"""Arrays with no entries in the text, spreadsheet, GAMS and print forms of the viewer.

    check_empty_arrays.py SIZELIMIT HADUMP QUIBELCON TALVEKCON FIXTURES GOLDEN WORKDIR

An array with no entries (a size of 0, however large the others and wherever
the 0 stands: 46341 x 46341 x 0 has none, though the sizes before its 0 make
more than 2147483647) is shown at once in each form: its comment block and
amount-of-data information, and no line for each of its rows, columns or
submatrices.  For each input file (noentries.har, emptyint.har, zerosize.har,
zerolast.har and bigcounts.har of FIXTURES) and each form of the table below,
quibelcon writes the whole file from a stored-input file under a file-size
limit (SIZELIMIT, zv_sizelimit) and a time limit, so that a writer that loops
over the rows of an empty array fails at once rather than filling the disk or
running for minutes; the run must end with exit code 0 and leave the input
file as it was.  In every form each array with no entries must be shown as
empty and nothing more: in the text and spreadsheet forms its comment block,
its amount-of-data statement (not in "sse", which has none) and after that
only comment lines, every line of a comment marked as one however long it
is; in the print form its page with the notice that there is no data and no
table; in the GAMS form (arrays with element sets) its PARAMETER statement
with no data line.  In the text and spreadsheet forms an array of more than
two effective dimensions (sizes other than 1) says how many matrices it is
shown as: the exact product of its effective sizes from the third on, past
64 bits too (bigcounts.har, whose creation information of 70 characters a
line also makes the head's comments run long), and the first two as their
size.  The arrays
of noentries.har in the four text and spreadsheet forms must be exactly
GOLDEN/noentries.<form> (from the first array's comment block on: the print
file's head holds the time).  Each row-order, column-order and "ss" file
must read back by the editor ("at", as check_roundtrip.py does it) to the
arrays of the input file, under the same time limit.  The runs of the input
files and forms are independent and go side by side, each in a folder of
WORKDIR, left there for a look after a failure.  Exit code 0 when all holds,
else 1 with the faults; a run that overruns its time stops the check.
"""
import concurrent.futures
import filecmp
import math
import os
import re
import shutil
import subprocess
import sys

from check_roundtrip import STORED_INPUT, compare
from hadumptext import dump_arrays

FILE_LIMIT = 65536  # bytes; each output here is a few kilobytes
TIME_LIMIT = 10     # seconds; each run here takes a fraction of one
INPUTS = ('noentries', 'emptyint', 'zerosize', 'zerolast', 'bigcounts')
# Runs side by side; the test reserves as many processors.
WORKERS = 4

# Form name (and suffix of its output): the options chosen, whether the
# arrays of noentries.har are compared with a golden file, and whether the
# editor reads the file back (an "sse" file has no amount-of-data
# information).  The print form is the one chosen with no option.
FORMS = {
    'row': (['row'], True, True),
    'col': (['col'], True, True),
    'ss': (['ss', ''], True, True),
    'sse': (['sse', ''], True, False),
    'gms': (['gms'], False, False),
    'print': ([], False, False),
}

FIRST_ARRAY = re.compile(r'^ ! (Real|Integer|Character) array of size ')
ARRAY_HEAD = re.compile(r'^ ! (Real|Integer|Character) array of size \S+ from header "([^"]*)"')
PRINT_HEAD = re.compile(r"at header\s+'([^']*)'")
NO_DATA = ('contains no data.', 'There is no data to show')
MATRICES = re.compile(r'is shown as (\d+) matrices - each of size (\d+)x(\d+)\.\)')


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


def empty_headers(arrays):
    """The headers of the arrays with no entries."""
    return [h.strip() for h, a in arrays.items() if 0 in a['sizes']]


def text_parts(text):
    """Header -> the lines of its part of a text or spreadsheet file, from
    the comment block's head to the next one."""
    parts, lines = {}, None
    for line in text.replace('\r\n', '\n').split('\n'):
        m = ARRAY_HEAD.match(line)
        if m:
            lines = parts.setdefault(m.group(2).strip(), [])
        if lines is not None:
            lines.append(line)
    return parts


def comment_text(lines):
    """The comment lines of a part as one text, each line after its mark."""
    return ' '.join(l[2:].strip() for l in lines if l.startswith(' !'))


def matrices_faults(h, lines, array):
    """An array of more than two effective dimensions says how many
    matrices it is shown as, exactly, and their size; no other array does."""
    eff = [s for s in array['sizes'] if s != 1]
    said = MATRICES.findall(comment_text(lines))
    if len(eff) <= 2:
        return [f'{h}: says it is shown as matrices: {said}'] if said else []
    want = (str(math.prod(eff[2:])), str(eff[0]), str(eff[1]))
    if not said:
        return [f'{h}: does not say how many matrices it is shown as']
    return [f'{h}: shown as {n} matrices of size {r}x{c}, not {want[0]} of size {want[1]}x{want[2]}'
            for n, r, c in said if (n, r, c) != want]


def text_faults(text, form, arrays):
    """Each array with no entries: the comment block, the amount-of-data
    statement (row, col and ss) and after it comment lines alone, its count
    of matrices exact."""
    faults, parts = [], text_parts(text)
    for h in empty_headers(arrays):
        if h not in parts:
            faults.append(f'{h}: no comment block')
            continue
        stated, inside = False, False
        for line in parts[h][1:]:
            if f'header "{h}"' in line and not line.startswith(' !'):
                stated = inside = True
            if inside:
                inside = not line.rstrip().endswith(';')
            elif line.strip() and not line.startswith(' !') and not line.startswith(' coefficient '):
                faults.append(f'{h}: a line after its amount-of-data information: {line!r}')
                break
        if not stated and form != 'sse':
            faults.append(f'{h}: no amount-of-data statement')
        faults += matrices_faults(h, parts[h], arrays[h.ljust(4)])
    return faults


def print_faults(text, headers):
    """Each array with no entries: its page says there is no data and has
    no table."""
    faults, marks = [], list(PRINT_HEAD.finditer(text))
    for h in headers:
        at = [k for k, m in enumerate(marks) if m.group(1).strip() == h]
        if not at:
            faults.append(f'{h}: no page')
            continue
        end = next((m.start() for m in marks[at[0]:] if m.group(1).strip() != h), len(text))
        page = text[marks[at[0]].start():end]
        if not any(n in page for n in NO_DATA) or 'Next submatrix' in page or 'COLUMN' in page:
            faults.append(f'{h}: its page is not the notice of no data alone')
    return faults


def gams_faults(text, arrays):
    """Each array with no entries and element sets: its PARAMETER statement
    holds no data line."""
    faults, lines = [], text.replace('\r\n', '\n').split('\n')
    for h, a in arrays.items():
        coef = next((re.match(r"  coefficient '([^']*)'", l) for l in a['sets'] if 'elflag 1' in l), None)
        if 0 not in a['sizes'] or coef is None:
            continue
        start = next((k for k, l in enumerate(lines) if l.startswith(f'PARAMETER {coef.group(1)}(')), None)
        if start is None:
            faults.append(f'{h.strip()}: no PARAMETER statement')
            continue
        end = next((k for k in range(start, len(lines)) if lines[k].startswith('/;')), len(lines))
        if any(l.strip() for l in lines[start + 1:end]):
            faults.append(f'{h.strip()}: a data line in its PARAMETER statement')
    return faults


def shown_empty(arrays, form, out):
    """The faults of the arrays with no entries as the form shows them."""
    with open(out, newline='') as f:
        text = f.read()
    if form == 'print':
        return print_faults(text, empty_headers(arrays))
    if form == 'gms':
        return gams_faults(text, arrays)
    return text_faults(text, form, arrays)


def write_form(args, name, arrays, form, work):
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
    if not filecmp.cmp(os.path.join(work, name + '.har'), os.path.join(fixtures, name + '.har'), shallow=False):
        return [f'{what}: the input file changed']
    faults = [f'{what}: {f}' for f in shown_empty(arrays, form, os.path.join(work, out))]
    if faults or not (exact and name == 'noentries'):
        return faults
    with open(os.path.join(work, out), newline='') as f, open(os.path.join(golden, out), newline='') as g:
        if arrays_part(f.read()) != arrays_part(g.read()):
            return [f'{what}: differs from {os.path.join(golden, out)} (got {os.path.join(work, out)})']
    return []


def read_back(args, name, arrays, form, work):
    """Reads the viewer's file back with the editor; returns the faults."""
    _, hadump, _, talvek, _, _, _ = args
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
    return compare(arrays, dump_arrays(hadump, os.path.join(back, 'new.har')), what, False, None)


def check_form(args, name, arrays, form):
    """One input file in one form, in a folder of its own: the faults."""
    work = os.path.join(args[6], f'{name}.{form}')
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    faults = write_form(args, name, arrays, form, work)
    if FORMS[form][2] and not faults:
        faults += read_back(args, name, arrays, form, work)
    return faults


def main():
    args = [os.path.abspath(a) for a in sys.argv[1:]]
    if len(args) != 7:
        print(__doc__)
        return 2
    hadump, fixtures = args[1], args[4]
    faults = []
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        dumps = {name: pool.submit(dump_arrays, hadump, os.path.join(fixtures, name + '.har')) for name in INPUTS}
        runs = [pool.submit(check_form, args, name, dumps[name].result(), form) for name in INPUTS for form in FORMS]
        try:
            for done in runs:
                faults += done.result()
        except Overrun as e:
            pool.shutdown(cancel_futures=True)
            faults.append(str(e))
    print('\n'.join(faults) or 'every array with no entries is shown at once, its comments whole, and reads back')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
