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
Exit code 0 when all holds, else 1 with the faults.
"""
import os
import re
import shutil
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
NEW_VALUE = '25.5'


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


def sheet_recipe(hadump, quibel, talvek, guide, recipe, work):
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
    if (refused.returncode != 1 or len(said) != 1 or 'holds no number' not in said[0]
            or os.path.exists(os.path.join(folder, 'refused.csv'))):
        faults.append(f'edit_sheet.py on a comment line: {refused.returncode}, {refused.stderr}')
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
    faults += sheet_recipe(hadump, quibel, talvek, guide, recipe, os.path.join(work, 'edited'))
    print('\n'.join(faults) or 'the guide\'s edits read back')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
