#!/usr/bin/env python3
"""The run's output at every descriptor limit: nothing but the run's own
output removed, and each deletion said once, when it was removed.

    check_descriptor_limits.py TALVEKCON QUIBELCON FAILIO FIXTURES WORKDIR [ROW...]

Each row is a dialogue of one program from a stored-input file, with a log
and a report, that ends one way: the editor's q, its error end and exit; the
viewer's quit, error exit and exit.  It runs under every descriptor limit
(ulimit -n) from 3 to 20, side by side, with the preload zv_failio failing
the report's close late (the run fails at its end) and, at the report's
first write (at the end of the run, after q or the error end removed the
output), putting another's file under the output's name, with the run's own
output, when it is still there, moved aside to <name>.moved (or, in the
rows *_output_removed, at the report's close, after the exit closed and kept
the output, removed by that other).  The file made is given the
inode number of the run's own output that is gone, when the file system
gives it out again (ZVFAIL_SWAP).  Each run must
hold:
- the inputs are as they were;
- another's file put under the output's name stays as it was put;
- the run's own output that opened is removed by the run exactly when no
  file of it is left (neither under its name nor moved aside, nor removed
  by another), and then one line says so, before the line that says how
  the run ended; otherwise no line says it;
- a run that ends with exit code 1 leaves no output of its own under its
  name.
The lowest limit at which each program starts (its banner shown) is
printed; every row must start at 20.  Rows may be named to run only those.
Exit code 0 when all holds, else 1 with the faults.
"""
import os
import shutil
import subprocess
import sys

import sweepcli

LIMITS = range(3, 21)
EDITOR = ['rpt', 'run.rpt', '', 'n', 'new.har']
VIEWER = ['rpt', 'run.rpt', 'row', '', 'v.har', 'v.txt', 'o', 'ints']
# The lines that say the output was deleted, by program.
SAID = {
    'talvekcon': ("(Deleted new Header Array file 'new.har'.)",
                  'New Header Array file deleted because of the above errors.'),
    'quibelcon': ('QUIBEL Print file has been deleted due to program error.', "(QUIBEL Print file 'v.txt'.)"),
}
OUTPUT = {'talvekcon': 'new.har', 'quibelcon': 'v.txt'}
# A row: program, answers, and whether someone else removes the output
# (closed and kept by the exit), at the report's close, before making the
# file under its name, instead of moving it aside at the report's first
# write.
ROWS = {
    'talvekcon_quit': ('talvekcon', EDITOR + ['q'], False),
    'talvekcon_error_end': ('talvekcon', EDITOR + ['zzz'], False),
    'talvekcon_exit': ('talvekcon', EDITOR + ['ex', '0'], False),
    'talvekcon_exit_output_removed': ('talvekcon', EDITOR + ['ex', '0'], True),
    'quibelcon_quit': ('quibelcon', VIEWER + ['q'], False),
    'quibelcon_error_exit': ('quibelcon', VIEWER + ['zzz'], False),
    'quibelcon_exit': ('quibelcon', VIEWER + ['e'], False),
    'quibelcon_exit_output_removed': ('quibelcon', VIEWER + ['e'], True),
}
ENDED = ' (The program terminated with an error.)'


def run(key, limit, programs, failio, fixtures, workdir):
    prog, answers, removed_by_other = ROWS[key]
    output = OUTPUT[prog]
    folder = os.path.join(workdir, '%s_%d' % (key, limit))
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    inputs = {'run.sti': ('\n'.join(answers) + '\n').encode()}
    if prog == 'quibelcon':
        inputs['v.har'] = open(os.path.join(fixtures, 'v.har'), 'rb').read()
    for name, content in inputs.items():
        open(os.path.join(folder, name), 'wb').write(content)
    env = dict(os.environ, LD_PRELOAD=failio, ZVFAIL_FILE='run.rpt', ZVFAIL_CLOSE='5', ZVFAIL_SWAP=output,
               ZVFAIL_CALLS='calls.out', ZVFAIL_SWAP_BY='remove' if removed_by_other else 'rename',
               ZVFAIL_SWAP_AT='close' if removed_by_other else 'write',
               ASAN_OPTIONS=os.environ.get('ASAN_OPTIONS', '') + ':verify_asan_link_order=0')
    command = ['sh', '-c', 'ulimit -n %d && exec "$0" "$@"' % limit, programs[prog],
               '-sti', 'run.sti', '-log', 'run.log']
    p = subprocess.run(command, cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=120)
    screen = p.stdout.decode('latin-1')
    started = 'This program accesses some of the routines' in screen
    return judge(prog, folder, inputs, p.returncode, screen, removed_by_other), started


def judge(prog, folder, inputs, rc, screen, removed_by_other):
    output = OUTPUT[prog]
    faults = []
    for name, content in inputs.items():
        if open(os.path.join(folder, name), 'rb').read() != content:
            faults.append('%s changed' % name)
    path = os.path.join(folder, output)
    another = ("another's %s\n" % output).encode()
    calls_path = os.path.join(folder, 'calls.out')
    made = os.path.exists(calls_path) and 'made %s' % output in open(calls_path).read().split('\n')
    here = open(path, 'rb').read() if os.path.isfile(path) else None
    if made and here != another:
        faults.append("another's file under %s was removed or changed" % output)
    own_here = here is not None and here != another
    opened = "(Opened new file '%s'.)" % output in screen
    removed = opened and not own_here and not os.path.exists(path + '.moved') and not removed_by_other
    lines = screen.split('\n')
    said = [i for i, line in enumerate(lines) if any(line.strip() == s for s in SAID[prog])]
    if len(said) != (1 if removed else 0):
        faults.append('the deletion said %d times; the output %s' % (len(said), 'went' if removed else 'stayed'))
    elif said and ENDED in lines and said[0] > lines.index(ENDED):
        faults.append('the deletion said after the end')
    if rc == 1 and own_here:
        faults.append('exit code 1 and the output left')
    return faults


def main(argv):
    sweep = sweepcli.parse(argv, ROWS, __doc__)
    if sweep is None:
        return 2
    chosen = sweep.chosen
    jobs = [(key, limit) for key in chosen for limit in LIMITS]
    results = sweepcli.side_by_side(
        lambda j: run(j[0], j[1], sweep.programs, sweep.failio, sweep.fixtures, sweep.workdir), jobs)
    faults = []
    for key in chosen:
        started = [limit for (k, limit), (_, up) in zip(jobs, results) if k == key and up]
        print('%s: starts from a limit of %s' % (key, started[0] if started else 'none'))
        if 20 not in started:
            faults.append('%s: does not start at a limit of 20' % key)
    for (key, limit), (found, _) in zip(jobs, results):
        faults += ['%s at %d: %s' % (key, limit, f) for f in found]
    for f in faults:
        print(f)
    print('%d runs, %d faults' % (len(jobs), len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
