#!/usr/bin/env python3
"""How closely a real comes back from the viewer's text outputs.

    check_precision.py HABUILD HADUMP QUIBELCON TALVEKCON WORKDIR

A sweep of 4-byte reals (every decade of the float range, values just
below and at the rounding boundaries, both signs, zero, the float extremes
and a seeded sample of bit patterns) goes into one header array file
(zv_habuild).  quibelcon writes it as a row-order, a column-order and an
"ss" spreadsheet file, and talvekcon reads each back with "at".  For every
value, its field and the value read back must be as the user guide says:

- without an exponent exactly when the value, rounded to six significant
  digits, is zero or at least 0.1 and below a million in size; then with
  six significant digits, else with seven;
- read back within 5.1e-6 of the value's size without an exponent, within
  6e-7 with one; zero as zero;
- the guide's own examples written as it shows them.
Exit code 0 when every value agrees, else 1 with the faults.
"""
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys

from hadumptext import dump_arrays

HEADER = 'SWEP'
BOUND_FIXED = 5.1e-6
BOUND_EXPONENT = 6e-7
# The guide's examples: value -> its field.
EXAMPLES = {1.234567: '1.23457', 1.999999: '2.00000', 0.09999999: '0.100000',
            1234567.0: '1.234567E+06', 999999.6: '9.999996E+05'}
FORMS = [('row', 'sweep.row'), ('col', 'sweep.col'), ('ss\n', 'sweep.csv')]


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def sweep():
    values = [0.0, -0.0, f32(3.4028234663852886e38), f32(1.1754943508222875e-38),
              f32(1.401298464324817e-45), f32(1.1754942106924411e-38)]
    values += [f32(x) for x in EXAMPLES]
    for x in (0.09999999, 0.09999995, 0.0999995, 0.1, 0.9999996, 0.9999994, 0.99999949, 999999.4,
              999999.5, 999999.6, 1e6, 99999.95, 9.999995, 1.9999995, 5.0000005, 1.0000005e-38):
        values.append(f32(x))
        # The floats on either side of each boundary value.
        bits = struct.unpack('<I', struct.pack('<f', f32(x)))[0]
        values += [struct.unpack('<f', struct.pack('<I', b))[0] for b in (bits - 1, bits + 1)]
    for e in range(-45, 39):
        for m in (1.0, 1.234567, 1.5, 2.5, 5.0000005, 9.999995, 9.9999996, 9.99999949):
            v = f32(m * 10.0 ** e) if m * 10.0 ** e < 3.4e38 else 0.0
            if v != 0.0 and math.isfinite(v):
                values.append(v)
    rng = random.Random(1998)
    while len(values) < 2500:
        v = struct.unpack('<f', struct.pack('<I', rng.getrandbits(31)))[0]
        if math.isfinite(v):
            values.append(v)
    values += [-v for v in values if v != 0.0][:1200]
    return values


def fields(path):
    """The value fields of the array, in order, as the file writes them."""
    out, state = [], 'before'
    with open(path, newline='') as f:
        for line in f.read().split('\r\n'):
            text = line.split('!')[0]
            if state == 'before':
                state = 'amount' if f'header "{HEADER}"' in text else state
            if state == 'amount':
                state = 'values' if ';' in text else state
            elif state == 'values':
                out += [w for w in re.split(r'[ ,]+', text) if w]
    return out


def significant(field):
    digits = re.sub(r'[^0-9]', '', field.split('E')[0]).lstrip('0')
    return len(digits)


def check(values, texts, back, label):
    faults = []
    if len(texts) != len(values) or len(back) != len(values):
        return [f'{label}: {len(texts)} fields and {len(back)} values read back for {len(values)}']
    for v, t, b in zip(values, texts, back):
        rounded = abs(float('%.5e' % v))
        fixed = rounded == 0.0 or 0.1 <= rounded < 1e6
        exponent = 'E' in t
        if exponent == fixed:
            faults.append(f'{label}: {v!r} written as {t}')
        elif v != 0.0 and significant(t) != (7 if exponent else 6):
            faults.append(f'{label}: {v!r} written as {t}: not {7 if exponent else 6} significant digits')
        bound = BOUND_EXPONENT if exponent else BOUND_FIXED
        if (b != 0.0) if v == 0.0 else abs(b - v) > bound * abs(v):
            faults.append(f'{label}: {v!r} written as {t} comes back as {b!r}')
    for x, want in EXAMPLES.items():
        got = texts[values.index(f32(x))]
        if got != want:
            faults.append(f'{label}: {x} written as {got}, the guide says {want}')
    return faults


def main():
    habuild, hadump, quibel, talvek, work = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    values = sweep()
    with open(os.path.join(work, 'sweep.dump'), 'w') as f:
        f.write(f"array 1 '{HEADER}' type 2R\n  long name 'a sweep of reals'\n  sizes {len(values)} 1\n")
        f.writelines(f'  ({i},1) {v:.9g}\n' for i, v in enumerate(values, 1))
    subprocess.run([habuild, 'sweep.dump', 'sweep.har'], cwd=work, check=True, capture_output=True)
    faults = []
    for form, name in FORMS:
        with open(os.path.join(work, f'{name}.sti'), 'w') as f:
            f.write(f'{form}\n\nsweep.har\n{name}\nr\n')
        with open(os.path.join(work, f'{name}.at.sti'), 'w') as f:
            f.write(f'\nn\n{name}.har\nat\n{name}\na\nex\n0\n')
        runs = [subprocess.run([program, '-sti', sti], cwd=work, capture_output=True, text=True)
                for program, sti in ((quibel, f'{name}.sti'), (talvek, f'{name}.at.sti'))]
        failed = [r for r in runs if r.returncode != 0]
        if failed:
            faults.append(f'{name}: a run ended with {failed[0].returncode}\n{failed[0].stdout[-2000:]}')
            continue
        back = dump_arrays(hadump, os.path.join(work, f'{name}.har'))[HEADER]['values']
        faults += check(values, fields(os.path.join(work, name)), back, name)
    print('\n'.join(faults[:50]) or f'{len(values)} values written and read back as the guide says')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
