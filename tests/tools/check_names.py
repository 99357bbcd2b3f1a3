#!/usr/bin/env python3
"""File names refused whole, at every place a name is taken, and refused
again when the input-storing file is replayed.

    check_names.py TALVEKCON QUIBELCON FIXTURES WORKDIR [ROW...]

Each row of ROWS runs one program in a scratch folder of its own, from a
stored-input file or from a pipe, with a user's own file under the name that
the refused name would give if it were cut (at its first character that no
file name may hold, or at the 80 characters an answer is read in), and
checks:
- the exit code;
- the status line "(IOSTAT value is N.)", the status text and the name shown
  whole after "**UNABLE TO OPEN FILE";
- the files left: exactly the inputs and the files the row names (the
  temporary log qvxx*.log aside), every input byte for byte as it was;
- where the row stores its answers, the stored copy of the refused name.
A replay row stores its answers ("sif", or "asi" on an empty stored-input
file), then runs the same program again from the stored copy with -sti, in
the same folder, and checks the same: the name is refused again and no file
but the run's own is opened, made or removed.
Rows may be named to run only those.  Exit code 0 when all holds, else 1
with the faults.
"""
import fnmatch
import os
import shutil
import subprocess
import sys

OWN = b"A user's own file: it must stay as it is.\n"
# An 80-character legal name: the most an answer is read in.
LONG = 'regional_input_output_data_for_the_base_year_with_all_the_sectors_and_region.har'
assert len(LONG) == 80
TEXT_DATA = b'1 3 real header "RL01" longname "three reals";\n1.0 2.0 3.0\n'

BLANK = 'A blank is not allowed in a file name: a name may hold only letters, digits and . \\ : _ - ~ /'
TOO_LONG = ('Name too long: an answer is read in its first 80 characters, and a file name cut '
            'there is not used')


def char(c):
    """The status text of a character that no file name may hold."""
    shown = "'%s'" % c if ' ' < c < '\x7f' else '0x%02X' % ord(c)
    return ('Character %s is not allowed in a file name: a name may hold only letters, digits '
            'and . \\ : _ - ~ /' % shown)


def status(c):
    return 5017 if c == 'long' else 5100 + ord(c)


def text(c):
    return TOO_LONG if c == 'long' else BLANK if c == ' ' else char(c)


# A row: program, how it runs ('sti': from run.sti, 'pipe': the answers
# piped in, None: the arguments alone), the answers (a list of lines), the
# refused name, the character that refuses it ('long': too long), the input
# files ({name: bytes, or '@built' for a built input}), its arguments, the
# files it leaves besides its inputs, the stored copy (name of the stored
# file, the line it must hold) and whether the stored file is replayed.
def row(prog, how, answers, refused, cause, files, args=None, left=(), stored=None, replay=False):
    return dict(prog=prog, how=how, answers=answers, refused=refused, cause=cause, files=files,
                args=args, left=set(left), stored=stored, replay=replay)


CUT_BLANKS = LONG + ' ' * 919 + 'x'          # stored as it cannot be read back whole
STORED_BLANKS = LONG + ' ' * 918 + '\x1a'
PART = 'part'
WITH_CR = PART + '\rrest'                    # a CR that a pipe delivers inside an answer
STORED_CR = PART + '\x1arest'
SIF = ['sif', 'rec.sti']
# The answers that cannot be stored as typed: the kind, the answer typed,
# its stored copy, the name of the user's file that it would name if cut,
# and what refuses it live.
KINDS = (('blanks', CUT_BLANKS, STORED_BLANKS, LONG, 'long'), ('cr', WITH_CR, STORED_CR, PART, '\r'))

ROWS = {
    # talvekcon, each place a name is taken
    'talvekcon_old_file': row('talvekcon', 'sti', ['', 'y', 'model(2).har', 'new.har'], 'model(2).har', '(',
                              {'model': '@all.har'}),
    'talvekcon_new_file': row('talvekcon', 'sti', ['', 'y', 'all.har', 'model v2.har'], 'model v2.har', ' ',
                              {'all.har': '@all.har', 'model': OWN}),
    'talvekcon_text_file': row('talvekcon', 'sti', ['', 'n', 'new.har', 'at', 'my data.txt', 'a', 'ex', '0'],
                               'my data.txt', ' ', {'my': TEXT_DATA}),
    'talvekcon_set_file': row('talvekcon', 'sti', ['', 'n', 'new.har', 'ds', 'sets+1.har', 'a'], 'sets+1.har', '+',
                              {'sets': '@sets.har'}),
    'talvekcon_ah_file': row('talvekcon', 'sti', ['', 'y', 'old.har', 'new.har', 'ah', 'extra+v2.har', 'a'],
                             'extra+v2.har', '+', {'old.har': '@old.har', 'extra': '@extra.har'}),
    'talvekcon_sif': row('talvekcon', 'sti', ['sif', 'in puts.sti'], 'in puts.sti', ' ', {'in': OWN}),
    'talvekcon_rpt': row('talvekcon', 'sti', ['rpt', 're port.rpt'], 're port.rpt', ' ', {'re': OWN}),
    'talvekcon_log': row('talvekcon', 'sti', ['log', 'b', 'a+b.log'], 'a+b.log', '+', {'a': OWN}),
    'talvekcon_cmdline_sti': row('talvekcon', None, None, 'my+run.sti', '+', {'my': b'\nn\nnew.har\nex\n0\n'},
                                 args=['-sti', 'my+run.sti']),
    'talvekcon_cmdline_log': row('talvekcon', 'sti', ['', 'n', 'new.har'], 'a+b.log', '+', {'a': OWN},
                                 args=['-log', 'a+b.log']),
    'talvekcon_cut_new_file': row('talvekcon', 'sti', ['', 'y', 'all.har', LONG + '2'], LONG + '2', 'long',
                                  {'all.har': '@all.har', LONG: OWN}),
    'talvekcon_cut_sif_pipe': row('talvekcon', 'pipe', SIF + ['', 'n', LONG + '2'], LONG + '2', 'long', {LONG: OWN},
                                  left=['rec.sti'], stored=('rec.sti', LONG + '2')),
    # quibelcon
    'quibelcon_cmdline_lon': row('quibelcon', 'sti', ['', 'v.har'], 'a(1).log', '(', {'a': OWN, 'v.har': '@v.har'},
                                 args=['-lon', 'a(1).log']),
    'quibelcon_input': row('quibelcon', 'sti', ['', 'my data.har'], 'my data.har', ' ', {'my': '@v.har'}),
    'quibelcon_output_default': row('quibelcon', 'sti', ['', 'v.har', 'out put.row'], 'out put.row', ' ',
                                    {'v.har': '@v.har', 'out': OWN}),
    'quibelcon_output_typed': row('quibelcon', 'sti', ['', 'vdata', 'out+put.row'], 'out+put.row', '+',
                                  {'vdata': '@v.har', 'out': OWN}),
    'quibelcon_cut_output': row('quibelcon', 'sti', ['', 'vdata', LONG + '.row'], LONG + '.row', 'long',
                                {'vdata': '@v.har', LONG: OWN}),
}

# Replays: a name refused live (piped, its answers stored with "sif"), then
# the stored answers replayed with -sti: refused again, for the editor's new
# file, its log and report, and the viewer's output.  Two answers cannot be
# stored as typed: an 80-character name, 919 blanks and more, and a name
# holding a CR.
PLACES = {
    'new_file': ('talvekcon', SIF + ['', 'n', '%s'], {}),
    'log': ('talvekcon', SIF + ['log', 'b', '%s'], {}),
    'rpt': ('talvekcon', SIF + ['rpt', '%s'], {}),
    'output': ('quibelcon', SIF + ['', 'vdata', '%s'], {'vdata': '@v.har'}),
}
for place, (prog, answers, files) in PLACES.items():
    for kind, typed, stored, cut, cause in KINDS:
        ROWS['%s_replay_%s_%s' % (prog, place, kind)] = row(
            prog, 'pipe', [a.replace('%s', typed) for a in answers], typed, cause, dict(files, **{cut: OWN}),
            left=['rec.sti'], stored=('rec.sti', stored), replay=True)


# The same through "asi": the answers of an empty stored-input file, then
# those typed, added to that file.
for kind, typed, stored, cut, cause in KINDS:
    ROWS['talvekcon_replay_asi_%s' % kind] = row(
        'talvekcon', 'pipe', ['asi', 'go.sti', '', 'n', typed], typed, cause, {'go.sti': b'', cut: OWN},
        stored=('go.sti', stored), replay=True)


def make_inputs(work, files, fixtures):
    for name, content in files.items():
        path = os.path.join(work, name)
        if isinstance(content, str):
            shutil.copyfile(os.path.join(fixtures, content[1:]), path)
        else:
            with open(path, 'wb') as f:
                f.write(content)


def snapshot(work, names):
    out = {}
    for name in names:
        with open(os.path.join(work, name), 'rb') as f:
            out[name] = f.read()
    return out


def run(exe, args, stdin, work):
    p = subprocess.run([exe] + args, cwd=work, input=stdin, capture_output=True, timeout=120)
    return p.returncode, p.stdout.decode('latin-1')


def unable_name(lines):
    """The name that "**UNABLE TO OPEN FILE" shows, its lines joined."""
    for i, line in enumerate(lines):
        at = line.find('**UNABLE TO OPEN FILE')
        if at >= 0:
            shown = line[at + len('**UNABLE TO OPEN FILE'):].lstrip(' ')
            for more in lines[i + 1:]:
                if shown.endswith("'."):
                    break
                shown += more[1:]
            return shown[1:-2] if shown.startswith("'") and shown.endswith("'.") else shown
    return None


def check_run(rid, rc, out, r, work, inputs, before, replayed):
    faults = []
    what = rid + (' (replay)' if replayed else '')
    cause = r['cause']
    if replayed and cause == '\r':
        cause = '\x1a'  # stored in the CR's place
    if rc != 1:
        faults.append('%s: exit code %d, not 1' % (what, rc))
    lines = out.split('\n')
    want = ['      (IOSTAT value is %d.)' % status(cause), ' ' + text(cause)]
    for w in want:
        if w not in [line.rstrip(' ') for line in lines]:
            faults.append('%s: no line %r' % (what, w))
    name = r['stored'][1] if replayed else r['refused']
    if cause == 'long':
        name = name[:80].rstrip(' ')  # a name too long is shown as read, in its first 80 characters
    if unable_name(lines) != name:
        faults.append('%s: the refused name is shown as %r' % (what, unable_name(lines)))
    if '(The program terminated with an error.)' not in out:
        faults.append('%s: no line that the program terminated with an error' % what)
    left = {n for n in os.listdir(work) if not fnmatch.fnmatch(n, 'qvxx*.log')}
    expected = set(inputs) | r['left']
    if left != expected:
        faults.append('%s: files left %s, not %s' % (what, sorted(left), sorted(expected)))
    for name, content in before.items():
        if r['stored'] and name == r['stored'][0] and not replayed:
            continue  # the file the answers are added to
        path = os.path.join(work, name)
        if os.path.exists(path) and open(path, 'rb').read() != content:
            faults.append('%s: %s changed' % (what, name))
    return faults


def check_row(rid, r, exes, fixtures, workdir):
    work = os.path.join(workdir, rid)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    make_inputs(work, r['files'], fixtures)
    args = list(r['args'] or [])
    stdin = b''
    answers = '\n'.join(r['answers'] or []) + '\n'
    if r['how'] == 'sti':
        with open(os.path.join(work, 'run.sti'), 'w', newline='') as f:
            f.write(answers)
        args = ['-sti', 'run.sti'] + args
    elif r['how'] == 'pipe':
        stdin = answers.encode('latin-1')
    inputs = sorted(os.listdir(work))
    before = snapshot(work, inputs)
    rc, out = run(exes[r['prog']], args, stdin, work)
    faults = check_run(rid, rc, out, r, work, inputs, before, False)
    if r['stored']:
        name, line = r['stored']
        path = os.path.join(work, name)
        got = open(path, 'rb').read().decode('latin-1').split('\r\n') if os.path.exists(path) else []
        if line not in got:
            faults.append('%s: %s does not hold the line %r' % (rid, name, line[:90]))
    if r['replay']:
        inputs = sorted(os.listdir(work))
        before = snapshot(work, inputs)
        rc, out = run(exes[r['prog']], ['-sti', r['stored'][0]], b'', work)
        faults += check_run(rid, rc, out, dict(r, left=set()), work, [n for n in inputs if not n.startswith('qvxx')],
                            before, True)
    return faults


def main():
    talvekcon, quibelcon, fixtures, workdir = sys.argv[1:5]
    only = sys.argv[5:]
    exes = {'talvekcon': talvekcon, 'quibelcon': quibelcon}
    faults = []
    for rid, r in ROWS.items():
        if not only or rid in only:
            faults += check_row(rid, r, exes, fixtures, workdir)
    for f in faults:
        print(f)
    print('%d rows, %d faults' % (len(only) or len(ROWS), len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
