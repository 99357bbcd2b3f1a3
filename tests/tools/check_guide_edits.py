#!/usr/bin/env python3
"""The text data guide's advice for editing the viewer's files, followed as
written.

    check_guide_edits.py HABUILD HADUMP QUIBELCON TALVEKCON GUIDE RECIPE
                         SHEETINPUT SETS WORKDIR

- "!" in long names and strings: quibelcon writes a file with such arrays
  as a row-order file and as an "ss" spreadsheet, each named model.row as
  the guide's command names it; that command, taken from GUIDE as it
  stands, makes model2.row, which talvekcon reads with "at": the long names
  and strings come back, but a string that leaves no room for the doubled
  "!" and those that begin with "!", which come back as the guide says.
- A spreadsheet edited with Python's csv module: quibelcon writes
  SHEETINPUT as an "ss" file with ",", RECIPE (the guide's script) changes
  one value, and talvekcon reads the result after defining the sets of SETS
  ("ds", then "at"): every array comes back as SHEETINPUT holds it, the
  changed value as changed.  The same edit with the csv module's defaults
  is refused with the message the guide shows.
- The guide's commands for trying an example without a stored input of its
  own (a copy of matrix.sti for amount.txt), run in a copy of the examples'
  folder with the editor given: amount.har holds AMNT and VECT.
- The guide's commands for editing a spreadsheet, run in a copy of the
  examples' folder after sets.sti and labelled.sti, as the guide says:
  edited.har holds the arrays of labelled.har, with their sets, the one
  value changed.  The usage line of RECIPE is one of those commands, and
  RECIPE asked to change a comment line says so in one line and writes
  nothing.
- RECIPE refuses what the editor would not read back as the value: each of
  REFUSED ends with exit code 1 and one line on stderr, and leaves every
  file of the folder as it was (the source, a target that exists, the
  source as its own target, a read-only one), with no temporary file left;
  so does an edit of the source in place whose write fails half way (a
  limit on the size of files).  The lines REFUSED names hold what LAYOUT
  says.  Each of ACCEPTED is read back by "at" as the 4-byte real the
  guide says, and an edit of the source in place writes the same file as
  an edit to a new one, with the source's permissions.
Exit code 0 when all holds, else 1 with the faults.
"""
import os
import re
import resource
import shutil
import stat
import struct
import subprocess
import sys

from check_roundtrip import compare
from hadumptext import dump_arrays

MARKS = """array 1 'MARK' type 2R
  long name 'wow! reals, with a mark'
  sizes 2 1
  (1,1) 1.5
  (2,1) -2.25
array 2 'STRS' type 1C
  long name 'strings! with marks!'
  sizes 6 10
  string 1 'al!pha'
  string 2 'two !! x'
  string 3 '3 cheers!'
  string 4 'abcdefghi!'
  string 5 '!x'
  string 6 '!!y'
"""
# The string that fills its length comes back without its last character;
# those that begin with "!" look like comment lines, which the command
# leaves alone, and come back as a comment and a "!!" read.
CUT = {"'abcdefghi!'": "'abcdefghi'", "'!x'": "''", "'!!y'": "'!y'"}  # as the dump quotes them
# Lines that hold numbers but no value of a real array, written by the viewer
# as kinds.csv: an integer matrix, a long name with numbers between its
# commas, and strings that are numbers.
KINDS = """array 1 'INTS' type 2I
  long name 'integers'
  sizes 2 2
  (1,1) 1
  (2,1) 2
  (1,2) 3
  (2,2) 4
array 2 'REAL' type 2R
  long name 'reals, 7, 9'
  sizes 2 2
  (1,1) 1.5
  (2,1) 2.5
  (1,2) 3.5
  (2,2) 4.5
array 3 'STRS' type 1C
  long name 'strings'
  sizes 2 4
  string 1 '12'
  string 2 '3,4'
"""
NEW_VALUE = '25.5'
# The recipe's arguments after its name, run in the guide's folder once the
# guide's commands have made labelled.csv and labelled-new.csv (field 2 of
# line 74 is the value 2 of SALE); 'folder' is a folder, readonly.csv a
# read-only copy of labelled.csv, and kinds.csv the viewer's "ss" file of KINDS.
REFUSED = [
    ('a decimal comma', ['labelled.csv', 'refused.csv', '74', '2', '25,5']),
    ('a word', ['labelled.csv', 'refused.csv', '74', '2', 'abc']),
    ('nan', ['labelled.csv', 'refused.csv', '74', '2', 'nan']),
    ('beyond the largest real', ['labelled.csv', 'refused.csv', '74', '2', '1e39']),
    ('just beyond the largest real', ['labelled.csv', 'refused.csv', '74', '2', '3.4028236e38']),
    ('an empty value', ['labelled.csv', 'refused.csv', '74', '2', '']),
    ('a D exponent', ['labelled.csv', 'refused.csv', '74', '2', '1D3']),
    ('a repeat factor', ['labelled.csv', 'refused.csv', '74', '2', '2*3']),
    ('a digit not ASCII', ['labelled.csv', 'refused.csv', '74', '2', '\uff11']),
    ('a line not a number', ['labelled.csv', 'refused.csv', 'x', '2', '25.5']),
    ('a field not a number', ['labelled.csv', 'refused.csv', '74', '2.0', '25.5']),
    ('a line out of range', ['labelled.csv', 'refused.csv', '100000', '2', '25.5']),
    ('a missing source', ['missing.csv', 'refused.csv', '74', '2', '25.5']),
    ('a folder as source', ['folder', 'refused.csv', '74', '2', '25.5']),
    ('the source as target, a bad value', ['labelled.csv', 'labelled.csv', '74', '2', '25,5']),
    ('a target that exists, a bad value', ['labelled.csv', 'labelled-new.csv', '74', '2', 'abc']),
    ('a target in no folder', ['labelled.csv', 'none/refused.csv', '74', '2', '25.5']),
    ('a folder as target', ['labelled.csv', 'folder', '74', '2', '25.5']),
    ('the bound where the reals run out', ['labelled.csv', 'refused.csv', '74', '2',
                                           '340282356779733661637539395458142568448']),
    ('a line number too long for a number', ['labelled.csv', 'refused.csv', '1' * 5000, '2', '25.5']),
    ('a size on an amount-of-data line', ['labelled.csv', 'refused.csv', '71', '1', '25.5']),
    ('a value of an integer array', ['kinds.csv', 'refused.csv', '46', '1', '7']),
    ('a number in a long name', ['kinds.csv', 'refused.csv', '56', '2', '25.5']),
    ('a string that is a number', ['kinds.csv', 'refused.csv', '69', '1', '25.5']),
    ('a read-only source as target', ['readonly.csv', 'readonly.csv', '74', '2', '25.5']),
]
# The start of each line named above that holds a number but no value of a
# real array, as the viewer writes it (1-based).
LAYOUT = {('labelled.csv', 71): ' 3,2, real spreadsheet', ('kinds.csv', 46): '          1,         3,',
          ('kinds.csv', 56): ' "reals, 7, 9" ;', ('kinds.csv', 69): '12'}
# Values the editor takes, as the recipe writes them, and the real each reads
# as: just below where the reals run out (the largest real), a negative
# exponent, and a plus sign, a leading point and blanks; just below the bound,
# a value that a double rounds up to the bound itself.
ACCEPTED = [('3.40282356e38', 3.4028234663852886e38), ('-1.5e-3', -1.5e-3), (' +.5E+1 ', 5.0),
            ('340282356779733661637539395458142568447', 3.4028234663852886e38)]


def run(program, sti, work):
    return subprocess.run([program, '-sti', sti], cwd=work, capture_output=True, text=True)


def write(work, name, text):
    with open(os.path.join(work, name), 'w') as f:
        f.write(text)


def guide_command(guide):
    """The guide's command for doubling the "!" (an indented sed line)."""
    with open(guide) as f:
        lines = [line.strip() for line in f if line.startswith('    sed ') and '!!' in line]
    return lines[0] if len(lines) == 1 else None


def marks(habuild, hadump, quibel, talvek, command, work):
    faults = []
    write(work, 'marks.dump', MARKS)
    subprocess.run([habuild, 'marks.dump', 'marks.har'], cwd=work, check=True, capture_output=True)
    want = dump_arrays(hadump, os.path.join(work, 'marks.har'))
    for form in ('row', 'ss\n'):
        for name in ('model.row', 'model2.row', 'new.har'):
            if os.path.exists(os.path.join(work, name)):
                os.remove(os.path.join(work, name))
        write(work, 'view.sti', f'{form}\n\nmarks.har\nmodel.row\nr\n')
        write(work, 'read.sti', '\nn\nnew.har\nat\nmodel2.row\na\nex\n0\n')
        label = form.strip()
        shown = run(quibel, 'view.sti', work)
        if shown.returncode != 0:
            faults.append(f'{label}: quibelcon ended with {shown.returncode}')
            continue
        subprocess.run(command, shell=True, cwd=work, check=True)
        read = run(talvek, 'read.sti', work)
        if read.returncode != 0:
            faults.append(f'{label}: talvekcon ended with {read.returncode}\n{read.stdout[-1500:]}')
            continue
        got = dump_arrays(hadump, os.path.join(work, 'new.har'))
        for header, w in want.items():
            g = got.get(header)
            strings = [CUT.get(s, s) for s in w['strings']]
            if g is None or g['long name'] != w['long name'] or g['strings'] != strings:
                faults.append(f'{label}: {header} comes back as {g}')
    return faults


def sheet(hadump, quibel, talvek, recipe, source, sets, work):
    faults = []
    shutil.copy(source, os.path.join(work, 'model.har'))
    shutil.copy(sets, os.path.join(work, 'sets.har'))
    shutil.copy(recipe, os.path.join(work, 'edit_sheet.py'))
    write(work, 'sheet.sti', 'ss\n\n\nmodel.har\nmodel.csv\nr\n')
    shown = run(quibel, 'sheet.sti', work)
    if shown.returncode != 0:
        return [f'model.csv: quibelcon ended with {shown.returncode}']
    with open(os.path.join(work, 'model.csv'), newline='') as f:
        lines = f.read().split('\r\n')
    # The first row of SALE: the first line of values after its amount-of-data line.
    at = next(i for i, line in enumerate(lines) if line.lstrip().startswith('3,2, real') and 'SALE' in line)
    at = next(i for i in range(at + 1, len(lines)) if re.match(r' *-?[0-9]', lines[i]))
    want = dump_arrays(hadump, os.path.join(work, 'model.har'))
    want['SALE']['values'][want['SALE']['sizes'][0]] = float(NEW_VALUE)  # row 1, column 2
    if not any('"' in line and ',' in line.split('"')[1] for line in lines if line.lstrip().startswith('"')):
        faults.append('model.csv holds no long name with a comma')

    subprocess.run([sys.executable, 'edit_sheet.py', 'model.csv', 'model-new.csv', str(at + 1), '2', NEW_VALUE],
                   cwd=work, check=True)
    write(work, 'read.sti', '\nn\nnew.har\nds\nsets.har\na\nat\nmodel-new.csv\na\nex\n0\n')
    read = run(talvek, 'read.sti', work)
    if read.returncode != 0:
        faults.append(f'model-new.csv: talvekcon ended with {read.returncode}\n{read.stdout[-1500:]}')
    else:
        faults += compare(want, dump_arrays(hadump, os.path.join(work, 'new.har')), 'model-new.csv', False, True)

    # The same edit with the module's defaults quotes the lines that hold '"'.
    defaults = ('import csv\nrows = list(csv.reader(open("model.csv", newline="")))\n'
                'csv.writer(open("model-new.csv", "w", newline="")).writerows(rows)\n')
    subprocess.run([sys.executable, '-c', defaults], cwd=work, check=True)
    read = run(talvek, 'read.sti', work)
    if read.returncode != 1 or "encoutered unexpected word '\"'." not in read.stdout or ' Line: "' not in read.stdout:
        faults.append(f'the csv defaults: talvekcon ended with {read.returncode}\n{read.stdout[-1500:]}')
    return faults


def guide_commands(text, marker, programs):
    """The indented lines after MARKER and an empty line, each program's
    name as the guide gives it ("../editor/talvekcon") replaced by its path."""
    at = text.find(marker + '\n\n')
    commands = []
    for line in text[at:].split('\n')[2:] if at != -1 else []:
        if not line.startswith('    '):
            break
        command = line.strip()
        for name, path in programs.items():
            command = command.replace(name, path)
        commands.append(command)
    return commands


def guide_folder(guide, work):
    """A copy of the guide's examples' folder in WORK."""
    folder = os.path.join(work, 'textdata')
    shutil.copytree(os.path.dirname(os.path.abspath(guide)) + '/textdata', folder)
    return folder


def copy_recipe(hadump, talvek, guide, work):
    """The indented lines after the guide's "for example for `amount.txt`:"."""
    with open(guide) as f:
        commands = guide_commands(f.read(), 'for example for `amount.txt`:', {'../editor/talvekcon': talvek})
    if not commands:
        return [f'{guide} gives no commands for amount.txt']
    folder = guide_folder(guide, work)
    done = subprocess.run(' && '.join(commands), shell=True, cwd=folder, capture_output=True, text=True)
    if done.returncode != 0 or len(commands) != 2:
        return [f'the commands for amount.txt {commands} ended with {done.returncode}\n{done.stdout[-1500:]}']
    got = dump_arrays(hadump, os.path.join(folder, 'amount.har'))
    if not {'AMNT', 'VECT'} <= set(got):
        return [f'amount.har holds {sorted(got)}']
    return []


def sheet_recipe(habuild, hadump, quibel, talvek, guide, recipe, work):
    """The guide's commands after "... and read the file back:", run
    after sets.sti and labelled.sti in a copy of the examples' folder."""
    with open(guide) as f:
        commands = guide_commands(f.read(), 'read the file back:',
                                  {'../viewer/quibelcon': quibel, '../editor/talvekcon': talvek})
    with open(recipe) as f:
        usage = [line[1:].strip() for line in f if line.startswith('#   python3 ')]
    if len(commands) != 3 or usage != [commands[1]]:
        return [f'{guide} gives the commands {commands}, {recipe} the usage {usage}']
    folder = guide_folder(guide, work)
    for sti in ('sets.sti', 'labelled.sti'):
        made = run(talvek, sti, folder)
        if made.returncode != 0:
            return [f'{sti} ended with {made.returncode}']
    done = subprocess.run(' && '.join(commands), shell=True, cwd=folder, capture_output=True, text=True)
    if done.returncode != 0:
        return [f'the spreadsheet commands ended with {done.returncode}\n{done.stdout[-1500:]}{done.stderr}']
    want = dump_arrays(hadump, os.path.join(folder, 'labelled.har'))
    want['SALE']['values'][want['SALE']['sizes'][0]] = float(NEW_VALUE)  # north, goods
    faults = compare(want, dump_arrays(hadump, os.path.join(folder, 'edited.har')), 'edited.har', False, True)

    # Field 2 of a comment line: there is none.
    with open(os.path.join(folder, 'labelled.csv'), newline='') as f:
        comment = next(i for i, line in enumerate(f.read().split('\r\n')) if line.lstrip().startswith('!')) + 1
    refused = subprocess.run([sys.executable, 'edit_sheet.py', 'labelled.csv', 'refused.csv', str(comment), '2',
                              NEW_VALUE], cwd=folder, capture_output=True, text=True)
    said = refused.stderr.strip().split('\n')
    if (refused.returncode != 1 or len(said) != 1 or 'holds no value of a real array' not in said[0]
            or os.path.exists(os.path.join(folder, 'refused.csv'))):
        faults.append(f'edit_sheet.py on a comment line: {refused.returncode}, {refused.stderr}')
    faults += refusals(habuild, quibel, folder)
    faults += in_place(folder)
    return faults + accepted(hadump, talvek, folder, want)


def folder_state(folder):
    """Every name in FOLDER, with the bytes of each file."""
    state = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, 'rb') as f:
                state[name] = f.read()
        else:
            state[name] = None
    return state


def edit(folder, args, file_limit=None):
    """RECIPE with ARGS in FOLDER, its files cut off at FILE_LIMIT bytes
    when given (a write beyond it fails as on a full disk)."""
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
    return subprocess.run([sys.executable, 'edit_sheet.py', *args], cwd=folder, capture_output=True, text=True,
                          preexec_fn=limit if file_limit else None)


def refusals(habuild, quibel, folder):
    """Each of REFUSED, and an edit of the source in place whose write fails
    half way: exit code 1, one line on stderr, nothing written."""
    os.makedirs(os.path.join(folder, 'folder'), exist_ok=True)
    shutil.copy(os.path.join(folder, 'labelled.csv'), os.path.join(folder, 'readonly.csv'))
    os.chmod(os.path.join(folder, 'readonly.csv'), 0o444)
    write(folder, 'kinds.dump', KINDS)
    subprocess.run([habuild, 'kinds.dump', 'kinds.har'], cwd=folder, check=True, capture_output=True)
    write(folder, 'kinds.sti', 'ss\n\n\nkinds.har\nkinds.csv\nr\n')
    if run(quibel, 'kinds.sti', folder).returncode != 0:
        return ['kinds.csv: quibelcon failed']
    faults = []
    for (name, number), start in LAYOUT.items():
        with open(os.path.join(folder, name), newline='') as f:
            lines = f.read().split('\r\n')
        if not lines[number - 1].startswith(start):
            faults.append(f'{name}: line {number} is {lines[number - 1]!r}, not {start!r}...')
    for label, args in REFUSED:
        faults += refused(folder, label, args)
    return faults + refused(folder, 'the source as target, a write that fails',
                            ['labelled.csv', 'labelled.csv', '74', '2', NEW_VALUE], 1000)


def refused(folder, label, args, file_limit=None):
    """One refused edit; the folder is set back after a fault."""
    before = folder_state(folder)
    done = edit(folder, args, file_limit)
    said = done.stderr.strip().split('\n')
    faults = []
    if done.returncode != 1 or len(said) != 1 or not said[0] or 'Traceback' in done.stderr:
        faults.append(f'edit_sheet.py, {label}: exit code {done.returncode}, stderr {done.stderr!r}')
    after = folder_state(folder)
    if after != before:
        changed = sorted(n for n in set(before) | set(after) if before.get(n, 0) != after.get(n, 0))
        faults.append(f'edit_sheet.py, {label}: wrote or changed {changed}')
        restore(folder, before, changed)
    return faults


def restore(folder, state, names):
    """NAMES of FOLDER back as STATE holds them, so that a fault stays with its case."""
    for name in names:
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
        if state.get(name) is not None:
            with open(path, 'wb') as f:
                f.write(state[name])


def in_place(folder):
    """The source as its own target: the same file as the edit to a new one."""
    same = os.path.join(folder, 'same.csv')
    shutil.copy(os.path.join(folder, 'labelled.csv'), same)
    os.chmod(same, 0o600)
    names = set(os.listdir(folder))
    done = edit(folder, ['same.csv', 'same.csv', '74', '2', NEW_VALUE])
    with open(same, 'rb') as f, open(os.path.join(folder, 'labelled-new.csv'), 'rb') as g:
        whole = f.read() == g.read()
    mode = stat.S_IMODE(os.stat(same).st_mode)
    if done.returncode != 0 or done.stderr or not whole or set(os.listdir(folder)) != names or mode != 0o600:
        return [f'edit_sheet.py in place: exit code {done.returncode}, {done.stderr!r}, the edit whole: {whole}, '
                f'mode {mode:o}']
    return []


def real4(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def accepted(hadump, talvek, folder, want):
    """Each of ACCEPTED written by the recipe and read back by readsheet.sti."""
    faults = []
    for value, real in ACCEPTED:
        done = edit(folder, ['labelled.csv', 'labelled-new.csv', '74', '2', value])
        if os.path.exists(os.path.join(folder, 'edited.har')):
            os.remove(os.path.join(folder, 'edited.har'))
        read = run(talvek, 'readsheet.sti', folder)
        if done.returncode != 0 or read.returncode != 0:
            faults.append(f'{value!r}: edit_sheet.py ended with {done.returncode}, readsheet.sti {read.returncode}')
            continue
        got = dump_arrays(hadump, os.path.join(folder, 'edited.har'))
        at = want['SALE']['sizes'][0]
        want['SALE']['values'][at] = real
        faults += compare(want, got, f'{value!r}', False, True)
        if 'SALE' in got and real4(got['SALE']['values'][at]) != real4(real):
            faults.append(f'{value!r} comes back as {got["SALE"]["values"][at]}, not {real}')
    return faults


def main():
    habuild, hadump, quibel, talvek, guide, recipe, source, sets, work = sys.argv[1:10]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, 'marks'))
    os.makedirs(os.path.join(work, 'sheet'))
    command = guide_command(guide)
    faults = [] if command else [f'{guide} does not give one sed command']
    if command:
        faults += marks(habuild, hadump, quibel, talvek, command, os.path.join(work, 'marks'))
    faults += sheet(hadump, quibel, talvek, recipe, source, sets, os.path.join(work, 'sheet'))
    faults += copy_recipe(hadump, talvek, guide, work)
    faults += sheet_recipe(habuild, hadump, quibel, talvek, guide, recipe, os.path.join(work, 'edited'))
    print('\n'.join(faults) or 'the guide\'s edits read back')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
