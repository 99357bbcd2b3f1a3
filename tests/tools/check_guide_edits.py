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
  source as its own target, a read-only one, names the system would not
  take for a file), with no temporary file left;
  so does an edit of the source in place whose write fails half way (a
  limit on the size of files).  The lines REFUSED names hold what LAYOUT
  says: among them strings that look like values and like an
  amount-of-data line.  Each of ACCEPTED is read back by "at" as the 4-byte
  real the guide says, and an edit of the source in place writes the same
  file as an edit to a new one, with the source's permissions.
- RECIPE changes only the bytes of the field: the guide's edit is
  labelled.csv with that field replaced, and so is an edit of the same
  file with other line ends (LF, a lone CR, mixed, none at the end) and
  bytes that are not UTF-8; a value after strings that look like values
  reads back as changed.
- RECIPE writes only the regular file it is given, from a regular file:
  each of TARGETS (a fifo, a socket, a device node, symbolic links, a hard
  link, another owner, permissions by class, extended attributes and ACLs,
  a folder it cannot write, names planted where a temporary file may go,
  the target or the temporary file changed before, as and after it takes
  the target's place, failed calls, signals while writing, special files
  as source) ends as that case says, with no temporary file left but where
  the script says so.  Cases that need root (or that root would pass by)
  are left out for other users, and those of extended attributes where
  the file system keeps none.  Its temporary file is named as the guide
  says.
- RECIPE run on its own and stopped by Ctrl-C while it reads, or by
  Ctrl-\\ while it writes, says so in one line, exit code 1.
RECIPE runs in this interpreter, as "python3 edit_sheet.py ARGS" would run
it in its folder, but for the guide's own commands and the last two.
Exit code 0 when all holds, else 1 with the faults.
"""
import builtins
import contextlib
import csv
import errno
import functools
import io
import os
import re
import resource
import shutil
import signal
import socket
import stat
import secrets
import struct
import subprocess
import sys
import traceback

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
# commas, and strings that are numbers; strings that look like values, one
# of them like the start of an amount-of-data line, a real array after them,
# and one whose rows the viewer writes over two lines each.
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
array 4 'LOOK' type 1C
  long name 'strings that look like values'
  sizes 4 9
  string 1 '3.5'
  string 2 '7'
  string 3 '1, real x'
  string 4 '8'
array 5 'NEXT' type 2R
  long name 'after the strings'
  sizes 3 1
  (1,1) 1.5
  (2,1) 2.5
  (3,1) 3.5
array 6 'WIDE' type 2R
  long name 'rows longer than a line'
  sizes 2 2001
""" + ''.join(f'  ({i},{j}) {i + 10 * j}\n' for j in range(1, 2002) for i in (1, 2))
# A file made by hand, extra.csv: a 2x2 array with a value past those its
# first row reads (line 2, field 3), and its second row over two lines (the
# last value, 4.5, on line 4).
EXTRA = b' 2,2, real spreadsheet header "XTRA" longname "values past a row" ;\r\n 1.5, 2.5, 9.5,\r\n 3.5,\r\n 4.5,\r\n'
# Edits read back: the file (made from the header array file of the same
# name), and for each edit in turn its line and field and the header and
# index (dimension 1 fastest) of the value it changes: a value after the
# strings of KINDS, the last of a row over two lines and the first of the
# next row.
READ_BACK = [('kinds', [(74, 1, 'NEXT', 1), (111, 2, 'WIDE', 4000), (112, 1, 'WIDE', 1)])]
NEW_VALUE = '25.5'
# The recipe's arguments after its name, run in the guide's folder once the
# guide's commands have made labelled.csv and labelled-new.csv (field 2 of
# line 74 is the value 2 of SALE); 'folder' is a folder, readonly.csv a
# read-only copy of labelled.csv, kinds.csv the viewer's "ss" file of KINDS,
# and extra.csv is EXTRA.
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
    ('a value of an integer array', ['kinds.csv', 'refused.csv', '49', '1', '7']),
    ('a number in a long name', ['kinds.csv', 'refused.csv', '85', '2', '25.5']),
    ('a string that is a number', ['kinds.csv', 'refused.csv', '98', '1', '25.5']),
    ('a string that is a number, first', ['kinds.csv', 'refused.csv', '59', '1', '25.5']),
    ('a string below one like an amount-of-data line', ['kinds.csv', 'refused.csv', '62', '1', '25.5']),
    ('a number past the values of its row', ['extra.csv', 'refused.csv', '2', '3', '25.5']),
    ('a read-only source as target', ['readonly.csv', 'readonly.csv', '74', '2', '25.5']),
    *((f'the target {name!r}', ['labelled.csv', name, '74', '2', '25.5'], 'names no file')
      for name in ('labelled.csv/', 'labelled.csv/.', 'missing.csv/', 'folder/', 'folder/..', '.', '..', '')),
    ('a target through no folder', ['labelled.csv', 'none/../refused.csv', '74', '2', '25.5']),
    ('a target through a file', ['labelled.csv', 'labelled.csv/../refused.csv', '74', '2', '25.5']),
]
# The start of lines named above and in READ_BACK, as the viewer writes them
# (1-based).
LAYOUT = {('labelled.csv', 71): ' 3,2, real spreadsheet', ('kinds.csv', 49): '          1,         3,',
          ('kinds.csv', 85): ' "reals, 7, 9" ;', ('kinds.csv', 98): '12', ('kinds.csv', 59): '3.5',
          ('kinds.csv', 61): '1, real x', ('kinds.csv', 62): '8', ('kinds.csv', 74): '     2.50000    ,',
          ('kinds.csv', 111): '     20001.0    ,    20011.0    ,', ('kinds.csv', 112): '     12.0000    ,'}
# Values the editor takes, as the recipe writes them, and the real each reads
# as: just below where the reals run out (the largest real), a negative
# exponent, and a plus sign, a leading point and blanks; just below the bound,
# a value that a double rounds up to the bound itself.  Each goes to a field
# of its own of SALE in labelled.csv (line, field), which is the value of
# that index (dimension 1 fastest).
ACCEPTED = [('3.40282356e38', 3.4028234663852886e38, 74, 2, 3), ('-1.5e-3', -1.5e-3, 75, 1, 1),
            (' +.5E+1 ', 5.0, 75, 2, 4), ('340282356779733661637539395458142568447', 3.4028234663852886e38, 76, 1, 2)]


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


# The signals the cases send to the script while it writes; each reaching
# it then is noted, as it would have ended a script run on its own.
SENT = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGRTMIN,
        signal.SIGWINCH)
# Seconds after which a script that waits (for a fifo, say) is stopped.
HANG = 20


def edit(folder, args, recipe='edit_sheet.py', file_limit=None):
    """RECIPE with ARGS, run in this interpreter as "python3 RECIPE ARGS" in
    FOLDER runs it: its exit code and what it writes on stderr, a traceback
    among them, and in DELIVERED the signals of SENT that reached it.  With
    FILE_LIMIT its files are cut off at that many bytes (a write beyond
    fails as on a full disk).  A script still running after HANG seconds is
    stopped by an exception.  The signal mask and the handlers are set back
    after it, the signals it held back taken by no one."""
    recipe = os.path.abspath(os.path.join(folder, recipe))
    said, code, delivered = io.StringIO(), 0, []
    here, argv, limit = os.getcwd(), sys.argv, resource.getrlimit(resource.RLIMIT_FSIZE)
    mask = signal.pthread_sigmask(signal.SIG_BLOCK, [])
    handlers = {number: signal.signal(number, lambda number, _: delivered.append(number)) for number in SENT}
    handlers[signal.SIGALRM] = signal.signal(signal.SIGALRM, hung)
    signal.alarm(HANG)
    try:
        os.chdir(folder)
        sys.argv = [recipe, *args]
        if file_limit:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, limit[1]))
        with contextlib.redirect_stderr(said):
            exec(compiled(recipe, read_bytes(folder, recipe)), {'__name__': '__main__', '__file__': recipe})
    except SystemExit as end:
        code = end.code if isinstance(end.code, int) else 0 if end.code is None else 1
        if not isinstance(end.code, (int, type(None))):
            said.write(f'{end.code}\n')
    except BaseException:
        code = 1
        said.write(traceback.format_exc())
    finally:
        signal.alarm(0)
        resource.setrlimit(resource.RLIMIT_FSIZE, limit)
        os.chdir(here)
        sys.argv = argv
        while (pending := signal.sigpending()) and signal.sigtimedwait(pending, 0):
            pass
        signal.pthread_sigmask(signal.SIG_SETMASK, mask)
        for number, handler in handlers.items():
            signal.signal(number, handler)
    done = subprocess.CompletedProcess(args, code, '', said.getvalue())
    done.delivered = delivered
    return done


@functools.lru_cache
def compiled(recipe, text):
    """RECIPE, which holds TEXT, compiled once (as runpy would each time)."""
    return compile(text, recipe, 'exec')


def hung(*_):
    raise TimeoutError(f'still running after {HANG} s')


def one_line(done):
    """A refusal as the guide says: exit code 1, one line on stderr, no traceback."""
    said = done.stderr.strip().split('\n')
    return done.returncode == 1 and len(said) == 1 and said[0] and 'Traceback' not in done.stderr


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

    done = edit(work, ['model.csv', 'model-new.csv', str(at + 1), '2', NEW_VALUE])
    if done.returncode != 0:
        faults.append(f'model-new.csv: edit_sheet.py ended with {done.returncode}: {done.stderr}')
    write(work, 'read.sti', '\nn\nnew.har\nds\nsets.har\na\nat\nmodel-new.csv\na\nex\n0\n')
    read = run(talvek, 'read.sti', work)
    if read.returncode != 0:
        faults.append(f'model-new.csv: talvekcon ended with {read.returncode}\n{read.stdout[-1500:]}')
    else:
        faults += compare(want, dump_arrays(hadump, os.path.join(work, 'new.har')), 'model-new.csv', False, True)

    # The same edit with the module's defaults quotes the lines that hold '"'.
    with open(os.path.join(work, 'model.csv'), newline='') as f:
        rows = list(csv.reader(f))
    with open(os.path.join(work, 'model-new.csv'), 'w', newline='') as f:
        csv.writer(f).writerows(rows)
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
    # python3 is the interpreter of this test.
    path = os.path.dirname(sys.executable) + os.pathsep + os.environ.get('PATH', '')
    done = subprocess.run(' && '.join(commands), shell=True, cwd=folder, capture_output=True, text=True,
                          env={**os.environ, 'PATH': path})
    if done.returncode != 0:
        return [f'the spreadsheet commands ended with {done.returncode}\n{done.stdout[-1500:]}{done.stderr}']
    want = dump_arrays(hadump, os.path.join(folder, 'labelled.har'))
    want['SALE']['values'][want['SALE']['sizes'][0]] = float(NEW_VALUE)  # north, goods
    faults = compare(want, dump_arrays(hadump, os.path.join(folder, 'edited.har')), 'edited.har', False, True)
    faults += only_the_field(folder)

    # Field 2 of a comment line: there is none.
    with open(os.path.join(folder, 'labelled.csv'), newline='') as f:
        comment = next(i for i, line in enumerate(f.read().split('\r\n')) if line.lstrip().startswith('!')) + 1
    refused = edit(folder, ['labelled.csv', 'refused.csv', str(comment), '2', NEW_VALUE])
    if (not one_line(refused) or 'holds no value of a real array' not in refused.stderr
            or os.path.exists(os.path.join(folder, 'refused.csv'))):
        faults.append(f'edit_sheet.py on a comment line: {refused.returncode}, {refused.stderr}')
    faults += refusals(habuild, quibel, folder)
    faults += in_place(folder)
    faults += read_back(hadump, talvek, folder)
    faults += targets(folder, os.path.join(work, 'targets'))
    faults += interrupted(folder)
    faults += temporary_name(folder, os.path.join(work, 'targets'))
    return faults + accepted(hadump, talvek, folder, want)


def entry(path):
    """The kind, mode, owner, group and inode of PATH, with the bytes of a
    file and the text of a symbolic link, and its extended attributes (None
    where the file system keeps none)."""
    s = os.lstat(path)
    content = None
    if stat.S_ISREG(s.st_mode):
        with open(path, 'rb') as f:
            content = f.read()
    elif stat.S_ISLNK(s.st_mode):
        content = os.readlink(path)
    try:
        names = sorted(os.listxattr(path, follow_symlinks=False))
        kept = tuple((name, os.getxattr(path, name, follow_symlinks=False)) for name in names)
    except OSError as error:
        if error.errno not in (errno.ENOTSUP, errno.EOPNOTSUPP):
            raise
        kept = None
    return stat.S_IFMT(s.st_mode), stat.S_IMODE(s.st_mode), s.st_uid, s.st_gid, s.st_ino, content, kept


def folder_state(folder):
    """Every name in FOLDER and below, with its entry()."""
    state = {}
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            state[os.path.relpath(path, folder)] = entry(path)
    return state


def changed(before, after):
    return sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n))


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
    write_bytes(folder, 'extra.csv', EXTRA)
    faults = []
    for (name, number), start in LAYOUT.items():
        with open(os.path.join(folder, name), newline='') as f:
            lines = f.read().split('\r\n')
        if not lines[number - 1].startswith(start):
            faults.append(f'{name}: line {number} is {lines[number - 1]!r}, not {start!r}...')
    for label, args, *text in REFUSED:
        faults += refused(folder, label, args, text=text[0] if text else '')
    return faults + refused(folder, 'the source as target, a write that fails',
                            ['labelled.csv', 'labelled.csv', '74', '2', NEW_VALUE], 1000)


def refused(folder, label, args, file_limit=None, text=''):
    """One refused edit, with TEXT in its line; the folder is set back after
    a fault."""
    before = folder_state(folder)
    done = edit(folder, args, file_limit=file_limit)
    faults = []
    if not one_line(done) or text not in done.stderr:
        faults.append(f'edit_sheet.py, {label}: exit code {done.returncode}, stderr {done.stderr!r}')
    after = folder_state(folder)
    if after != before:
        faults.append(f'edit_sheet.py, {label}: wrote or changed {changed(before, after)}')
        restore(folder, before, changed(before, after))
    return faults


def restore(folder, state, names):
    """NAMES of FOLDER back as STATE holds them, as far as they were files,
    so that a fault stays with its case."""
    for name in names:
        path = os.path.join(folder, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        elif os.path.lexists(path):
            os.remove(path)
        if name in state and state[name][0] == stat.S_IFREG:
            with open(path, 'wb') as f:
                f.write(state[name][5])
            os.chmod(path, state[name][1])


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


def with_field(data, line, field, value):
    """DATA (a file's bytes) with field FIELD (split at commas) of line LINE
    (both 1-based, the lines split after CR LF, LF or a lone CR) set to VALUE."""
    lines = data.splitlines(keepends=True)
    text = lines[line - 1].rstrip(b'\r\n')
    cells = text.split(b',')
    cells[field - 1] = value
    lines[line - 1] = b','.join(cells) + lines[line - 1][len(text):]
    return b''.join(lines)


def endings(data, ends):
    """DATA's lines with the line ends ENDS gives for each (its number, the number of lines)."""
    lines = [line.rstrip(b'\r\n') for line in data.splitlines(keepends=True)]
    made = b''.join(line + ends(i, len(lines)) for i, line in enumerate(lines))
    return made if len(made.splitlines()) == len(lines) else None


# Files like labelled.csv with other bytes outside the field: what each
# makes of the viewer's file.
MIXED = (b'\r\n', b'\n', b'\r')
NOT_UTF8 = bytes(b for b in range(256) if b not in b'\r\n')
KEPT = [
    ('LF line ends', lambda d: endings(d, lambda i, n: b'\n')),
    ('lone CR line ends', lambda d: endings(d, lambda i, n: b'\r')),
    ('mixed line ends, none at the end', lambda d: endings(d, lambda i, n: MIXED[i % 3] if i < n - 1 else b'')),
    ('bytes that are not UTF-8', lambda d: d.replace(b'"sales by', b'"caf\xe9 sales by') + b' ! ' + NOT_UTF8 + b'\r\n'),
]


def only_the_field(folder):
    """The guide's edit changes the bytes of its field only, and so does the
    same edit of each of KEPT, and an edit of the last value of EXTRA."""
    with open(os.path.join(folder, 'labelled.csv'), 'rb') as f:
        source = f.read()
    with open(os.path.join(folder, 'labelled-new.csv'), 'rb') as f:
        faults = [] if f.read() == with_field(source, 74, 2, NEW_VALUE.encode()) else [
            'labelled-new.csv is not labelled.csv with field 2 of line 74 changed']
    write_bytes(folder, 'extra.csv', EXTRA)
    done = edit(folder, ['extra.csv', 'extra-new.csv', '4', '1', NEW_VALUE])
    if done.returncode != 0 or read_bytes(folder, 'extra-new.csv') != with_field(EXTRA, 4, 1, NEW_VALUE.encode()):
        faults.append(f'extra.csv, the last value of a row over two lines: {done.returncode}, {done.stderr!r}')
    for label, make in KEPT:
        made = make(source)
        if made is None:
            faults.append(f'{label}: the lines of labelled.csv do not stay lines')
            continue
        write_bytes(folder, 'kept.csv', made)
        done = edit(folder, ['kept.csv', 'kept-new.csv', '74', '2', NEW_VALUE])
        got = read_bytes(folder, 'kept-new.csv') if done.returncode == 0 else None
        if got != with_field(made, 74, 2, NEW_VALUE.encode()):
            faults.append(f'{label}: exit code {done.returncode}, {done.stderr!r}, other bytes changed')
        for name in ('kept.csv', 'kept-new.csv'):
            if os.path.exists(os.path.join(folder, name)):
                os.remove(os.path.join(folder, name))
    return faults


def write_bytes(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def read_bytes(folder, name):
    with open(os.path.join(folder, name), 'rb') as f:
        return f.read()


def read_back(hadump, talvek, folder):
    """Each of READ_BACK, read by "at": the values as the edits changed them."""
    faults = []
    for name, edits in READ_BACK:
        for number, (line, field, header, index) in enumerate(edits):
            done = edit(folder, [f'{name}-new.csv' if number else f'{name}.csv', f'{name}-new.csv', str(line),
                                 str(field), str(number + 1)])
            if done.returncode != 0:
                faults.append(f'{name}.csv, line {line}, field {field}: {done.stderr!r}')
        write(folder, f'{name}-read.sti', f'\nn\n{name}-new.har\nat\n{name}-new.csv\na\nex\n0\n')
        read = run(talvek, f'{name}-read.sti', folder)
        if read.returncode != 0:
            faults.append(f'{name}-new.csv: talvekcon ended with {read.returncode}\n{read.stdout[-1500:]}')
            continue
        want = dump_arrays(hadump, os.path.join(folder, f'{name}.har'))
        for number, (line, field, header, index) in enumerate(edits):
            want[header]['values'][index] = float(number + 1)
        faults += compare(want, dump_arrays(hadump, os.path.join(folder, f'{name}-new.har')), f'{name}-new.csv',
                          False, False)
    return faults


@contextlib.contextmanager
def working(folder):
    here = os.getcwd()
    os.chdir(folder)
    try:
        yield
    finally:
        os.chdir(here)


def copied(name):
    return lambda: shutil.copy('source.csv', name)


def each(*steps):
    return lambda: [step() for step in steps]


def bound_socket(name='target.csv'):
    with socket.socket(socket.AF_UNIX) as s:
        s.bind(name)


def unwritable_folder():
    os.mkdir('ro')
    shutil.copy('source.csv', 'ro/target.csv')
    os.chmod('ro', 0o555)


def linked_elsewhere():
    os.mkdir('a')
    os.mkdir('b')
    shutil.copy('source.csv', 'b/data.csv')
    os.symlink('../b/data.csv', 'a/target.csv')


def acl(*users):
    """An access ACL (as the kernel keeps it) in which USERS may read and
    write besides the owner; the group and the others may read."""
    entries = [(0x01, 6, -1), *((0x02, 6, user) for user in users), (0x04, 4, -1), (0x10, 6, -1), (0x20, 4, -1)]
    return struct.pack('<I', 2) + b''.join(struct.pack('<HHI', tag, perm, who & 0xFFFFFFFF)
                                           for tag, perm, who in entries)


def attributes(name, default=False):
    """NAME given an extended attribute of the user's and an ACL that lets
    user 4321 write it, or (DEFAULT) a folder an ACL that each file made in
    it takes; the case is left out where the file system keeps none."""
    def give():
        try:
            if default:
                os.setxattr(name, 'system.posix_acl_default', acl(4321))
                return
            os.setxattr(name, 'user.note', b'kept')
            os.setxattr(name, 'system.posix_acl_access', acl(4321))
        except OSError as error:
            if error.errno in (errno.ENOTSUP, errno.EOPNOTSUPP):
                raise Unsupported(name) from error
            raise
    return give


class Unsupported(Exception):
    """A case this file system cannot make."""


def made(name):
    """NAME made as a program makes a new file, for its mode and attributes."""
    return lambda: os.close(os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666))


def linked_to_victim():
    os.remove('target.csv')
    os.symlink('victim.txt', 'target.csv')
    return ['target.csv']


def theirs():
    if os.path.lexists('target.csv'):
        os.remove('target.csv')
    with open('target.csv', 'w') as f:
        f.write('theirs\n')
    return ['target.csv']


def swapped_temporary():
    """The script's temporary file moved aside, a link to victim.txt put
    under its name."""
    names = [name for name in os.listdir('.') if re.fullmatch(r'target\.csv\..+\.tmp', name)]
    for name in names:
        os.rename(name, name + '.moved')
        os.symlink('victim.txt', name)
    return names + [name + '.moved' for name in names]


def sent(number):
    return lambda: os.kill(os.getpid(), number) or []


def failing(error, names=None):
    """A patch's failure: ERROR, for every call or (NAMES) for a call whose
    second argument is among NAMES."""
    return lambda *args: error if names is None or args[1:2] and args[1] in names else None


# The name the script gave its temporary file before: TARGET.<pid>.tmp.
OLD_TEMPORARY = f'target.csv.{os.getpid()}.tmp'
# The calls that put the temporary file in the target's place.
PUBLISH = [(os, 'link'), (os, 'rename'), (os, 'replace')]
RENAME = [(os, 'rename'), (os, 'replace')]
FSYNC = [(os, 'fsync')]
EIO = OSError(errno.EIO, 'planted')
# Cases of targets, each in a folder of its own that holds source.csv (a
# copy of labelled.csv) and victim.txt: who runs it (None: anyone), what the
# folder holds besides, the source and the target, a patch of functions of
# the script's modules while it runs (see patched()), and the outcome:
# - "refused" (one line, exit code 1, the folder as it was but for what the
#   patch planted), "refused:TEXT" the same with TEXT in the line;
# - "said:TEXT": one line with TEXT, exit code 1, source.csv and victim.txt
#   unchanged, and a file the line says holds the edit holds it;
# - else the name that must hold the edit of source.csv, with its kind,
#   mode, owner, group and extended attributes kept (a new file: the mode
#   the user's umask gives), all else as it was; or that name and the
#   extended attributes it must have lost, or that name and the name of a
#   file whose mode and attributes it must have.
TARGETS = [
    ('a fifo', None, lambda: os.mkfifo('target.csv'), 'source.csv', 'target.csv', None, 'refused'),
    ('a socket', None, bound_socket, 'source.csv', 'target.csv', None, 'refused'),
    ('a device node', 'root', lambda: os.mknod('target.csv', stat.S_IFCHR | 0o666, os.makedev(1, 3)),
     'source.csv', 'target.csv', None, 'refused'),
    ('a new target', None, lambda: None, 'source.csv', 'target.csv', None, 'target.csv'),
    ('a name through a folder and back', None, each(lambda: os.mkdir('sub'), copied('target.csv')), 'source.csv',
     'sub/../target.csv', None, 'target.csv'),
    ('a link to a file in another folder, as source and target', None, linked_elsewhere, 'a/target.csv',
     'a/target.csv', None, 'b/data.csv'),
    ('a link to no file', None, lambda: os.symlink('none.csv', 'target.csv'), 'source.csv', 'target.csv', None,
     'refused'),
    ('a link whose text ends in "/"', None, lambda: os.symlink('source.csv/', 'target.csv'), 'source.csv',
     'target.csv', None, 'refused'),
    ('a link through no folder', None, lambda: os.symlink('none/../source.csv', 'target.csv'), 'source.csv',
     'target.csv', None, 'refused'),
    ('a hard link', None, each(copied('target.csv'), lambda: os.link('target.csv', 'other.csv')), 'target.csv',
     'target.csv', None, 'target.csv'),
    ('another owner', 'root', each(copied('target.csv'), lambda: os.chown('target.csv', 4321, 4322),
                                   lambda: os.chmod('target.csv', 0o640)),
     'target.csv', 'target.csv', None, 'target.csv'),
    ('another owner, no one may write', 'root', each(copied('target.csv'),
                                                     lambda: os.chown('target.csv', 4321, 4322),
                                                     lambda: os.chmod('target.csv', 0o444)),
     'target.csv', 'target.csv', None, 'refused:read-only'),
    ('another owner, the group may write', 'root', each(copied('target.csv'),
                                                        lambda: os.chown('target.csv', 4321, os.getegid()),
                                                        lambda: os.chmod('target.csv', 0o464)),
     'target.csv', 'target.csv', None, 'target.csv'),
    ('its own, only the group may write', None, each(copied('target.csv'), lambda: os.chmod('target.csv', 0o464)),
     'source.csv', 'target.csv', None, 'refused:read-only'),
    ('a folder it cannot write', 'user', unwritable_folder, 'source.csv', 'ro/target.csv', None, 'refused'),
    ('extended attributes and an ACL', None, each(copied('target.csv'), attributes('target.csv')), 'source.csv',
     'target.csv', None, 'target.csv'),
    ('an ACL that the folder gives, none on the target', None,
     each(lambda: os.mkdir('sub'), copied('sub/target.csv'), attributes('sub', True)), 'source.csv',
     'sub/target.csv', None, 'sub/target.csv'),
    ('a new target in a folder that gives each new file an ACL', None,
     each(lambda: os.mkdir('sub'), attributes('sub', True), made('sub/plain')), 'source.csv', 'sub/target.csv', None,
     ('sub/target.csv', 'sub/plain')),
    ('an attribute it may not set', None, each(copied('target.csv'), attributes('target.csv')), 'source.csv',
     'target.csv', ('fails', [(os, 'setxattr')], failing(PermissionError(errno.EPERM, 'planted'), ['user.note'])),
     ('target.csv', {'user.note'})),
    ('no attributes on the file system', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('fails', [(os, 'listxattr')], failing(OSError(errno.ENOTSUP, 'planted'))), 'target.csv'),
    ('an attribute that fails', None, each(copied('target.csv'), attributes('target.csv')), 'source.csv',
     'target.csv', ('fails', [(os, 'setxattr')], failing(EIO)), 'refused'),
    ('a link at the old temporary name', None, each(copied('target.csv'), lambda: os.symlink('victim.txt',
                                                                                              OLD_TEMPORARY)),
     'source.csv', 'target.csv', None, 'target.csv'),
    ('a folder at the old temporary name', None, each(copied('target.csv'), lambda: os.mkdir(OLD_TEMPORARY)),
     'source.csv', 'target.csv', None, 'target.csv'),
    ('a temporary name taken by a link', None, each(copied('target.csv'),
                                                    lambda: os.symlink('victim.txt', 'target.csv.taken.tmp')),
     'source.csv', 'target.csv', ('returns', [(secrets, 'token_hex')],
                                  lambda: names_from('taken', 'free')), 'target.csv'),
    ('the target made a link before the rename', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('after', FSYNC, linked_to_victim), 'refused'),
    ('a new target made by another before the rename', None, lambda: None, 'source.csv', 'target.csv',
     ('after', FSYNC, theirs), 'refused'),
    ('a new target made by another as it is put in place', None, lambda: None, 'source.csv', 'target.csv',
     ('before', PUBLISH, theirs), 'refused'),
    ('a new target made a link as it is put in place', None, lambda: None, 'source.csv', 'target.csv',
     ('before', PUBLISH, lambda: os.symlink('victim.txt', 'target.csv') or ['target.csv']), 'refused'),
    ('the temporary file replaced before the rename', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('after', FSYNC, swapped_temporary), 'refused'),
    ('the temporary file replaced as it takes the place of a file', None, copied('target.csv'), 'source.csv',
     'target.csv', ('before', RENAME, swapped_temporary), 'said:is not the edited file'),
    ('the temporary file replaced as it takes the place of a new one', None, lambda: None, 'source.csv',
     'target.csv', ('before', PUBLISH, swapped_temporary), 'said:is not the edited file'),
    ('the target replaced once in place', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('after', RENAME, theirs), 'said:is not the edited file'),
    ('a new target replaced once in place', None, lambda: None, 'source.csv', 'target.csv',
     ('after', PUBLISH, theirs), 'said:the edit is in target.csv.'),
    ('a rename that fails', None, copied('target.csv'), 'source.csv', 'target.csv', ('fails', RENAME, failing(EIO)),
     'refused'),
    ('a hard link that fails', None, lambda: None, 'source.csv', 'target.csv',
     ('fails', [(os, 'link')], failing(EIO)), 'refused'),
    ('no hard links on the file system', None, lambda: None, 'source.csv', 'target.csv',
     ('fails', [(os, 'link')], failing(PermissionError(errno.EPERM, 'planted'))), 'target.csv'),
    ('a failure whose new file cannot be removed', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('fails', RENAME + [(os, 'unlink'), (os, 'remove')], failing(EIO)), 'said:is left'),
    ('Ctrl-C while it starts', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('fails', [(builtins, '__import__')], lambda *args: KeyboardInterrupt() if args[:1] == ('decimal',) else None),
     'refused:stopped; nothing written'),
    ('the temporary name not removed', None, lambda: None, 'source.csv', 'target.csv',
     ('fails', [(os, 'unlink'), (os, 'remove')], failing(EIO)), 'said:target.csv holds the edit'),
    ('a chown refused', None, each(copied('target.csv'), lambda: os.chmod('target.csv', 0o640)), 'source.csv',
     'target.csv', ('fails', [(os, 'fchown')], failing(PermissionError(errno.EPERM, 'planted'))), 'target.csv'),
    ('a chown that fails', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('fails', [(os, 'fchown')], failing(EIO)), 'refused'),
    *((f'{signal.Signals(number).name} while writing', None, copied('target.csv'), 'source.csv', 'target.csv',
       ('after', FSYNC, sent(number)), 'refused:stopped')
      for number in SENT if number != signal.SIGWINCH),
    ('a new window size while writing', None, copied('target.csv'), 'source.csv', 'target.csv',
     ('after', FSYNC, sent(signal.SIGWINCH)), 'target.csv'),
    ('a fifo as source', None, lambda: os.mkfifo('pipe.csv'), 'pipe.csv', 'target.csv', None,
     'refused:not a regular file'),
    ('a socket as source', None, lambda: bound_socket('socket.csv'), 'socket.csv', 'target.csv', None,
     'refused:not a regular file'),
    ('the source made a fifo once looked at', None, lambda: None, 'source.csv', 'target.csv',
     ('after', [(os, 'stat')], lambda: os.remove('source.csv') or os.mkfifo('source.csv') or ['source.csv']),
     'refused:not a regular file'),
    ('a device node as source', 'root', lambda: os.mknod('null.csv', stat.S_IFCHR | 0o666, os.makedev(1, 3)),
     'null.csv', 'target.csv', None, 'refused:not a regular file'),
]


@contextlib.contextmanager
def patched(patch, note):
    """PATCH, (how, functions, what), while the script runs: "before" or
    "after" the first call of any of the functions, WHAT() plants names,
    which go to NOTE; "fails": a call fails with WHAT(*args) where that is
    an error; "returns": the functions are WHAT()."""
    if patch is None:
        yield
        return
    how, functions, what = patch
    reals, first = {}, [True]

    def planted(when):
        if how == when and first:
            first.clear()
            note(what())

    def make(real):
        def call(*args, **kwargs):
            error = what(*args) if how == 'fails' else None
            if error:
                raise error
            planted('before')
            result = real(*args, **kwargs)
            planted('after')
            return result
        return what() if how == 'returns' else call
    for module, name in functions:
        reals[module, name] = getattr(module, name)
        setattr(module, name, make(reals[module, name]))
    try:
        yield
    finally:
        for (module, name), real in reals.items():
            setattr(module, name, real)


def names_from(*names):
    """A function that returns NAMES one after the other, whatever its arguments."""
    remaining = iter(names)
    return lambda *_: next(remaining)


def targets(folder, work):
    """Each of TARGETS."""
    with open(os.path.join(folder, 'labelled.csv'), 'rb') as f:
        edited = with_field(f.read(), 74, 2, NEW_VALUE.encode())
    root = os.geteuid() == 0
    faults = []
    for number, (label, who, setup, source, target, patch, outcome) in enumerate(TARGETS):
        if who == 'root' and not root or who == 'user' and root:
            continue
        case = os.path.join(work, str(number))
        os.makedirs(case)
        shutil.copy(os.path.join(folder, 'labelled.csv'), os.path.join(case, 'source.csv'))
        write(case, 'victim.txt', 'precious\n')
        with working(case):
            try:
                setup()
            except Unsupported:
                continue
        before, planted = folder_state(case), {}
        with working(case), patched(patch, lambda names: planted.update((name, entry(name)) for name in names)):
            done = edit(case, [source, target, '74', '2', NEW_VALUE], os.path.join(folder, 'edit_sheet.py'))
        after = folder_state(case)
        for top, folders, _ in os.walk(case):
            for name in folders:
                os.chmod(os.path.join(top, name), 0o755)
        fault = judged(done, outcome, {**before, **planted}, after, edited, case)
        if done.delivered:
            fault += f' (signals {done.delivered} reached the script while it wrote)'
        if fault:
            faults.append(f'edit_sheet.py, {label}: exit code {done.returncode}, stderr {done.stderr!r}, {fault}')
    return faults


def judged(done, outcome, want, after, edited, case):
    """What is wrong with the outcome of a case of TARGETS, or ''."""
    outcome, lost = outcome if isinstance(outcome, tuple) else (outcome, set())
    new_file = (stat.S_IFREG, 0o666 & ~umask(), os.geteuid(), None, None, None, None)
    if isinstance(lost, str):  # a new file like the file LOST
        new_file, lost = want[lost][:4] + (None, None, want[lost][6]), set()
    if outcome.startswith('refused'):
        text = outcome.partition(':')[2]
        return '' if one_line(done) and text in done.stderr and after == want else f'changed {changed(want, after)}'
    if outcome.startswith('said:'):
        return said(done, outcome[5:], want, after, edited, case)
    # The kind, mode and owner kept, the group too (that of a new file is
    # the folder's or the user's), the extended attributes, and the edit.
    kept = want.pop(outcome, new_file)
    got = after.pop(outcome, (None,) * 7)
    if got[:3] != kept[:3] or kept[3] not in (None, got[3]):
        return f'{outcome}: kind, mode, owner and group {got[:4]}, not {kept[:4]}'
    if kept[6] is not None and got[6] != tuple(x for x in kept[6] if x[0] not in lost):
        return f'{outcome}: extended attributes {got[6]}, not {kept[6]} without {lost}'
    if got[5] != edited:
        return f'{outcome} does not hold the edit'
    if done.returncode != 0 or done.stderr or after != want:
        return f'changed {changed(want, after)}'
    return ''


def said(done, text, want, after, edited, case):
    """A failure once the temporary file may have taken the target's
    place: TEXT in the one line, the source and victim.txt as they were, and
    a file that the line says holds the edit holds it."""
    if not one_line(done) or text not in done.stderr:
        return 'not the line wanted'
    if any(after.get(name) != want.get(name) for name in ('source.csv', 'victim.txt')):
        return 'source.csv or victim.txt changed'
    holder = re.search(r'(\S+) holds the edit|the edit is in (\S+?)\.?$', done.stderr.strip())
    name = holder and (holder[1] or holder[2])
    if name and read_bytes(case, name) != edited:
        return f'{name} does not hold the edit'
    return ''


def umask():
    mask = os.umask(0o22)
    os.umask(mask)
    return mask


# Runs the script given after FUNCTION (a function of os, or "open" for the
# built-in) so that its first call of FUNCTION says "ready" and waits for a
# signal: one held back ends the wait, one that is not ends the script.
WAITING = """
import builtins, os, runpy, signal, sys, time
module = builtins if sys.argv[1] == 'open' else os
real = getattr(module, sys.argv[1])
def waiting(*args, **kwargs):
    setattr(module, sys.argv[1], real)
    print('ready', flush=True)
    while not signal.sigpending():
        time.sleep(0.001)
    return real(*args, **kwargs)
setattr(module, sys.argv[1], waiting)
sys.argv = sys.argv[2:]
runpy.run_path(sys.argv[0], run_name='__main__')
"""


def interrupted(folder):
    """A signal sent to a script run on its own: Ctrl-C while it reads its
    source, Ctrl-\\ (SIGQUIT) while it writes: one line, exit code 1,
    nothing written, no temporary file left.  The two run side by side."""
    runs = []
    for number, at in ((signal.SIGINT, 'open'), (signal.SIGQUIT, 'fsync')):
        case = os.path.join(folder, f'interrupted-{at}')
        os.makedirs(case)
        shutil.copy(os.path.join(folder, 'labelled.csv'), os.path.join(case, 'source.csv'))
        before = folder_state(case)
        child = subprocess.Popen([sys.executable, '-S', '-c', WAITING, at, os.path.join(folder, 'edit_sheet.py'),
                                  'source.csv', 'source.csv', '74', '2', NEW_VALUE], cwd=case, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True, preexec_fn=default_signals)
        runs.append((number, at, case, before, child))
    faults = []
    for number, at, case, before, child in runs:
        ready = child.stdout.readline()
        child.send_signal(number)
        try:
            said = child.communicate(timeout=60)[1]
        except subprocess.TimeoutExpired:
            child.kill()
            said = child.communicate()[1] + '(still running after the signal)'
        done = subprocess.CompletedProcess(child.args, child.returncode, '', said)
        if ready != 'ready\n' or not one_line(done) or folder_state(case) != before:
            faults.append(f'edit_sheet.py given {signal.Signals(number).name} at {at}: exit code '
                          f'{done.returncode}, stderr {said!r}, changed {changed(before, folder_state(case))}')
    return faults


def default_signals():
    for number in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)


def temporary_name(folder, work):
    """The temporary file's name as the guide gives it: the first 60
    characters of the target's name, a dot, eight hexadecimal digits and
    ".tmp"."""
    case = os.path.join(work, 'temporary-name')
    os.makedirs(case)
    target = 'a long name, ' * 6 + '.csv'
    shutil.copy(os.path.join(folder, 'labelled.csv'), os.path.join(case, target))
    seen = []
    with working(case), patched(('after', FSYNC, lambda: seen.extend(os.listdir('.')) or []), lambda _: None):
        done = edit(case, [target, target, '74', '2', NEW_VALUE], os.path.join(folder, 'edit_sheet.py'))
    made = [name for name in seen if name != target]
    if done.returncode != 0 or len(made) != 1 or not re.fullmatch(re.escape(target[:60]) + r'\.[0-9a-f]{8}\.tmp',
                                                                  made[0]):
        return [f'edit_sheet.py, a long name: exit code {done.returncode}, {done.stderr!r}, temporary file {made}']
    return []


def real4(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def accepted(hadump, talvek, folder, want):
    """ACCEPTED written by the recipe into labelled-new.csv, one after the
    other, and read back by readsheet.sti."""
    faults = []
    for number, (value, real, line, field, index) in enumerate(ACCEPTED):
        done = edit(folder, ['labelled-new.csv' if number else 'labelled.csv', 'labelled-new.csv', str(line),
                             str(field), value])
        if done.returncode != 0:
            faults.append(f'{value!r}: edit_sheet.py ended with {done.returncode}, {done.stderr!r}')
        want['SALE']['values'][index] = real
    if os.path.exists(os.path.join(folder, 'edited.har')):
        os.remove(os.path.join(folder, 'edited.har'))
    read = run(talvek, 'readsheet.sti', folder)
    if read.returncode != 0:
        return faults + [f'the accepted values: readsheet.sti ended with {read.returncode}']
    got = dump_arrays(hadump, os.path.join(folder, 'edited.har'))
    faults += compare(want, got, 'the accepted values', False, True)
    for value, real, line, field, index in ACCEPTED:
        if 'SALE' in got and real4(got['SALE']['values'][index]) != real4(real):
            faults.append(f'{value!r} comes back as {got["SALE"]["values"][index]}, not {real}')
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
