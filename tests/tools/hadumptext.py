"""What the viewer's checks share: the arrays of a header array file as
zv_hadump prints them, and the comparison of a value as the text forms show
it with the original."""
import math
import re
import subprocess


def dump_arrays(hadump, path):
    """Header -> {'type', 'long name', 'sizes' (all 7 or 2), 'values',
    'strings', 'sets' (the coefficient and dimension lines)}, in file order."""
    text = subprocess.run([hadump, path], capture_output=True, text=True, check=True).stdout
    arrays, cur = {}, None
    for line in text.splitlines():
        m = re.match(r"array \d+ '(.{1,4})' type (\w\w)", line)
        if m:
            cur = {'type': m.group(2), 'values': [], 'strings': [], 'sets': []}
            arrays[m.group(1).ljust(4)] = cur
        elif cur is None:
            continue
        elif line.startswith('  long name '):
            cur['long name'] = line[len('  long name '):]
        elif line.startswith('  sizes '):
            cur['sizes'] = [int(s) for s in line.split()[1:]]
        elif line.startswith('  ('):
            cur['values'].append(float(line.split()[1]))
        elif line.startswith('  coefficient ') or line.startswith('  dimension '):
            cur['sets'].append(line)
        elif line.startswith('  string '):
            cur['strings'].append(line.split(' ', 4)[4])
    return arrays


def same(a, b, kind):
    """a as read back, b the original: integers exactly, reals as the
    15-character field shows them (six significant digits in fixed
    notation, seven in exponent notation)."""
    if kind == '2I':
        return a == b
    if math.isinf(b):
        return math.isinf(a)
    return any(a == r or abs(a - r) <= 2e-7 * abs(r) for r in (float('%.5e' % b), float('%.6e' % b)))
