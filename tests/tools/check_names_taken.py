#!/usr/bin/env python3
"""Every file a run writes is its own: each name either program writes is
taken over by someone else at each moment of the run.

    check_names_taken.py TALVEKCON QUIBELCON FAILIO FIXTURES WORKDIR [ROW...]

Each row runs one program from a stored-input file (or, for the rows named
*_pipe, from a pipe: recovery mode) with the preload library zv_failio
(failio.cpp), which counts the calls of the program that name the row's file
(open, stat, lstat, unlink).  A first run takes nothing and finds how many
there are; then, for every k of them and for each of a file of another's
("another's <name>"), a hard link to other.txt, a symbolic link to
other.txt, a fifo and a folder, one run takes the name right before the k-th
call: between two of the program's checks, between a deletion and the open,
after the run made its file, before the run deletes it (but for the window
between the check of a removal by identity and its deletion, which no
system call closes: removal_window).  The files are the editor's new file
and the viewer's output (absent, or an old file of the name before the run),
the log (named on the command line, or by the option), the report, the
input-storing file, the temporary log (kept with klg, or copied into the
log), and the plain temporary name that a run takes when all 99 numbered
ones are taken (absent, or a link to other.txt).  Each run must hold:
- other.txt is byte for byte as it was, the same file;
- what was put under the name is still there as it was put, or was removed
  by the deletion of a new file's open (the next call of the run on the name
  to delete or create it was that deletion, and a creation followed), which
  said "(Existing file '<name>' has been deleted.)";
- when the next such call was the creation itself, the open failed as any
  failed open does: "(IOSTAT value is 17.)" and, from stored input, exit code
  1; a numbered temporary name goes on to the next number instead, silently;
  a fifo or a folder put there before the creation makes it fail too (found
  at a check, or at the creation), but for a fifo that the deletion removes;
- otherwise the run ends with the exit code of the run that took nothing,
  which is 0 (with all 99 numbered temporary names taken too);
- the inputs are as they were.
A *_pipe row checks recovery mode once: the name taken right before the
creation (or, for the stored-input file that a run adds to, right before the
open of that existing file, after every check of it), the open fails and the
run asks for another name, and goes on.
Rows may be named to run only those.  Exit code 0 when all holds, else 1
with the faults.
"""
import os
import shutil
import stat
import subprocess
import sys

import sweepcli

OTHER = b"another's other.txt: it must stay as it is.\n"
NOTE = "(Existing file '%s' has been deleted.)"
FORMS = ('file', 'hardlink:other.txt', 'symlink:other.txt', 'fifo', 'folder')

EDITOR_END = ['', 'n', 'new.har', 'ex', '0']
VIEWER_END = ['', 'v.har', 'v.txt', 'o', 'ints', 'e']
STI = ['-sti', 'run.sti']
STI_LOG = STI + ['-log', 'run.log']
NUMBERED = ['qvxx%d.log' % i for i in range(1, 10)] + ['qvx%d.log' % i for i in range(10, 100)]


# A row: program, the name taken, the stored answers, the arguments, the
# files made before the run ({name: bytes, 'link:T' for a symbolic link to
# T, or '@built' for a built input}), whether the name is a numbered
# temporary name (a taken one is passed over), and for a *_pipe row the
# answers piped in and the file it ends with instead.
def row(prog, name, answers, args=STI, files=None, numbered=False, pipe=None):
    given = {'v.har': '@v.har'} if prog == 'quibelcon' else {}
    given.update(files or {})
    return dict(prog=prog, name=name, answers=answers, args=args, files=given, numbered=numbered, pipe=pipe)


def for_both(name, before_end, args=STI, files=None, numbered=False):
    """The same row for each program: answers before the program's own."""
    return {'%s_%s' % (prog, name): row(prog, files_name(name), before_end + end, args, files, numbered)
            for prog, end in (('talvekcon', EDITOR_END), ('quibelcon', VIEWER_END))}


def files_name(row_name):
    return {'log': 'run.log', 'log_option': 'run.log', 'rpt': 'run.rpt', 'sif': 'in.sti',
            'temporary_log_kept': 'qvxx1.log', 'temporary_log_copied': 'qvxx1.log',
            'plain_temporary_name': 'qvxxx.log', 'plain_temporary_name_linked': 'qvxxx.log'}[row_name]


ALL_TAKEN = {n: b'' for n in NUMBERED}
PART_STI = b'\nn\nnew.har\n'  # an incomplete stored input, added to with asi
ROWS = {
    'talvekcon_new_file': row('talvekcon', 'new.har', EDITOR_END),
    'talvekcon_new_file_old': row('talvekcon', 'new.har', EDITOR_END, files={'new.har': b'an old file\n'}),
    'quibelcon_output': row('quibelcon', 'v.txt', VIEWER_END),
    'quibelcon_output_old': row('quibelcon', 'v.txt', VIEWER_END, files={'v.txt': b'an old file\n'}),
    'talvekcon_rpt_pipe': row('talvekcon', 'run.rpt', None, args=[],
                              pipe=(['rpt', 'run.rpt', 'y', 'run2.rpt'] + EDITOR_END, 'run2.rpt')),
    'quibelcon_sif_pipe': row('quibelcon', 'in.sti', None, args=[],
                              pipe=(['sif', 'in.sti', 'y', 'in2.sti', '', 'v.har', 'v.txt', 'e'], 'in2.sti')),
    'talvekcon_asi_pipe': row('talvekcon', 'part.sti', None, args=[],
                              files={'part.sti': PART_STI, 'part2.sti': PART_STI},
                              pipe=(['asi', 'part.sti', 'y', 'part2.sti', 'ex', '0'], 'part2.sti')),
}
ROWS.update(for_both('log', [], args=STI_LOG))
ROWS.update(for_both('log_option', ['log', 'b', 'run.log']))
ROWS.update(for_both('rpt', ['rpt', 'run.rpt']))
ROWS.update(for_both('sif', ['sif', 'in.sti']))
ROWS.update(for_both('temporary_log_kept', ['klg'], numbered=True))
ROWS.update(for_both('temporary_log_copied', [], args=STI_LOG, numbered=True))
ROWS.update(for_both('plain_temporary_name', [], files=ALL_TAKEN))
ROWS.update(for_both('plain_temporary_name_linked', [], files=dict(ALL_TAKEN, **{'qvxxx.log': 'link:other.txt'})))


def prepare(r, folder, fixtures):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    inputs = {'other.txt': OTHER}
    for name, content in r['files'].items():
        path = os.path.join(folder, name)
        if isinstance(content, str) and content.startswith('link:'):
            os.symlink(content[5:], path)
        elif isinstance(content, str):
            shutil.copyfile(os.path.join(fixtures, content[1:]), path)
            inputs[name] = open(path, 'rb').read()
        else:
            open(path, 'wb').write(content)
    if r['answers'] is not None:
        inputs['run.sti'] = ('\n'.join(r['answers']) + '\n').encode()
    for name, content in inputs.items():
        open(os.path.join(folder, name), 'wb').write(content)
    return {name: (content, os.stat(os.path.join(folder, name)).st_ino) for name, content in inputs.items()}


def run(r, folder, programs, failio, fixtures, k, form):
    """One run; returns (exit code, screen, calls, inputs)."""
    inputs = prepare(r, folder, fixtures)
    env = dict(os.environ, LD_PRELOAD=failio, ZVFAIL_TAKE=r['name'], ZVFAIL_TAKE_AT=str(k), ZVFAIL_TAKE_AS=form,
               ZVFAIL_CALLS='calls.out',
               ASAN_OPTIONS=os.environ.get('ASAN_OPTIONS', '') + ':verify_asan_link_order=0')
    stdin = ('\n'.join(r['pipe'][0]) + '\n').encode() if r['pipe'] else b''
    p = subprocess.run([programs[r['prog']]] + r['args'], cwd=folder, env=env, input=stdin,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    path = os.path.join(folder, 'calls.out')
    calls = open(path).read().split('\n')[:-1] if os.path.exists(path) else []
    return p.returncode, p.stdout.decode('latin-1'), calls, inputs


def still_as_put(path, form, folder):
    """Whether what was put under the name is there as it was put."""
    name = os.path.basename(path)
    if form in ('fifo', 'folder'):
        kind = stat.S_ISFIFO if form == 'fifo' else stat.S_ISDIR
        return os.path.lexists(path) and kind(os.lstat(path).st_mode) and (form == 'fifo' or not os.listdir(path))
    if form == 'file':
        return (os.path.isfile(path) and not os.path.islink(path)
                and open(path, 'rb').read() == ("another's %s\n" % name).encode())
    target = form.split(':')[1]
    if form.startswith('symlink'):
        return os.path.islink(path) and os.readlink(path) == target
    return (not os.path.islink(path) and os.path.exists(path)
            and os.stat(path).st_ino == os.stat(os.path.join(folder, target)).st_ino)


def judge(r, folder, form, got, base_rc, before_creation=False):
    """The faults of one run; `before_creation`: the name was taken before
    the call that creates it in the run that took nothing."""
    rc, screen, calls, inputs = got
    faults = []
    for name, (content, inode) in inputs.items():
        path = os.path.join(folder, name)
        if (os.path.islink(path) or not os.path.isfile(path) or open(path, 'rb').read() != content
                or os.stat(path).st_ino != inode):
            faults.append('%s changed' % name)
    if 'taken' not in calls:
        return faults if 'not taken' not in calls else faults + ['the preload could not take the name']
    # The calls after the take: the first that deletes or creates the name.
    after = [c.split(' ', 1)[1] for c in calls[calls.index('taken') + 1:]]
    first = next((c for c in after if c in ('unlink', 'open creating')), None)
    deleted_for_new = first == 'unlink' and 'open creating' in after[after.index('unlink'):]
    path = os.path.join(folder, r['name'])
    if not still_as_put(path, form, folder):
        if not deleted_for_new:
            faults.append('what was put under %s was removed or changed' % r['name'])
        elif NOTE % r['name'] not in screen:
            faults.append('%s was removed without its note' % r['name'])
    # A name taken right before its creation makes the open fail; so does a
    # fifo or a folder at a check before it (not a file of data: refused),
    # and a folder at the deletion, which cannot delete it.
    if form in ('fifo', 'folder') and before_creation:
        fails = not (form == 'fifo' and first == 'unlink')
    else:
        fails = first == 'open creating'
    if fails and r['numbered']:
        if rc != base_rc or '(IOSTAT value is' in screen:
            faults.append('a taken temporary name is not passed over (exit code %d)' % rc)
    elif fails:
        said = '(IOSTAT value is 17.)' if first == 'open creating' else '(IOSTAT value is'
        if said not in screen or '**UNABLE TO OPEN FILE' not in screen:
            faults.append('the open of a name taken before its creation did not fail')
        if rc != (0 if r['pipe'] else 1):
            faults.append('exit code %d after the open failed' % rc)
    elif rc != base_rc:
        faults.append('exit code %d, not %d' % (rc, base_rc))
    return faults


def check_pipe(r, folder, programs, failio, fixtures):
    """Recovery mode: the name taken right before its creation, or before
    the open of an existing file; the run asks for another name and goes
    on."""
    _, _, calls, _ = run(r, folder, programs, failio, fixtures, 0, 'file')
    opening = [c for c in calls if c.endswith(' open creating') or c.endswith(' open')]
    if not opening:
        return ['no open of %s seen' % r['name']]
    k = int(opening[0].split(' ')[0])
    creating = opening[0].endswith(' creating')
    faults = []
    for form in FORMS:
        rc, screen, _, _ = run(r, folder, programs, failio, fixtures, k, form)
        asked = 'Do you wish to enter a different file name?' in screen
        # A new file's name taken: it exists; an existing file's: another
        # file than the one checked (a folder cannot be opened at all).
        status = 17 if creating else 21 if form == 'folder' else 5019
        if rc != 0 or '(IOSTAT value is %d.)' % status not in screen or not asked:
            faults.append('%s: exit code %d; the open did not fail and ask again' % (form, rc))
        if not still_as_put(os.path.join(folder, r['name']), form, folder):
            faults.append('%s: what was put under %s was removed or changed' % (form, r['name']))
        ends_with = r['files'].get(r['pipe'][1], b'')
        made = os.path.join(folder, r['pipe'][1])
        if not os.path.isfile(made) or len(open(made, 'rb').read()) <= len(ends_with):
            faults.append('%s: %s not made or added to' % (form, r['pipe'][1]))
        if open(os.path.join(folder, 'other.txt'), 'rb').read() != OTHER:
            faults.append('%s: other.txt changed' % form)
        moved = os.path.join(folder, r['name'] + '.moved')  # the file that was there, put aside by the take
        if r['name'] in r['files'] and open(moved, 'rb').read() != r['files'][r['name']]:
            faults.append('%s: the file checked, put aside, changed' % form)
    return faults


def removal_window(calls, k):
    """Whether the k-th call is the deletion right after the check of a
    removal by identity (an lstat, then the unlink while the name stood for
    the run's own file): no system call deletes a name only while it stands
    for a given file, so that window stays, a few instructions wide, and is
    not tried here."""
    return k >= 2 and calls[k - 1].endswith(' unlink') and calls[k - 2].endswith(' lstat')


def check_row(key, r, programs, failio, fixtures, workdir):
    folder = os.path.join(workdir, key)
    if r['pipe']:
        return [(key, f) for f in check_pipe(r, folder, programs, failio, fixtures)]
    untaken = run(r, folder, programs, failio, fixtures, 0, 'file')
    base_rc, _, calls, _ = untaken
    creation = next((i + 1 for i, c in enumerate(calls) if c.endswith(' open creating')), 0)
    if not calls:
        return [(key, 'the run never named %s' % r['name'])]
    faults = [(key, f) for f in judge(r, folder, 'file', untaken, 0)]
    if base_rc != 0:
        faults.append((key, 'exit code %d when nothing is taken' % base_rc))
    for k in range(1, len(calls) + 1):
        if removal_window(calls, k):
            continue
        for form in FORMS:
            got = run(r, folder, programs, failio, fixtures, k, form)
            faults += [('%s k=%d %s (%s)' % (key, k, form, calls[k - 1]), f)
                       for f in judge(r, folder, form, got, base_rc, k <= creation)]
    return faults


def main(argv):
    sweep = sweepcli.parse(argv, ROWS, __doc__)
    if sweep is None:
        return 2
    chosen = sweep.chosen
    results = sweepcli.side_by_side(
        lambda key: check_row(key, ROWS[key], sweep.programs, sweep.failio, sweep.fixtures, sweep.workdir), chosen)
    faults = [f for result in results for f in result]
    for where, what in faults:
        print('%s: %s' % (where, what))
    print('%d rows, %d faults' % (len(chosen), len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
