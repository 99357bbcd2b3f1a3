"""The command line and the side-by-side runs that the sweeps of both
programs share (check_names_taken.py, check_descriptor_limits.py):

    SCRIPT TALVEKCON QUIBELCON FAILIO FIXTURES WORKDIR [ROW...]
"""
import concurrent.futures
import os


class Sweep:
    def __init__(self, argv, rows):
        self.programs = {'talvekcon': argv[1], 'quibelcon': argv[2]}
        self.failio, self.fixtures, self.workdir = argv[3], argv[4], argv[5]
        self.chosen = argv[6:] or sorted(rows)


def parse(argv, rows, usage):
    """The sweep's arguments, or None after saying what is wrong with them."""
    if len(argv) < 6:
        print(usage)
        return None
    sweep = Sweep(argv, rows)
    unknown = [c for c in sweep.chosen if c not in rows]
    if unknown:
        print('unknown rows: ' + ' '.join(unknown))
        return None
    os.makedirs(sweep.workdir, exist_ok=True)
    return sweep


def side_by_side(work, jobs):
    """work(job) for every job, four at a time: each run is a process of its
    own, in a folder of its own."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        return list(pool.map(work, jobs))
