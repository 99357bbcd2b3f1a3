# Changes one value of a real array in a spreadsheet file that quibelcon
# wrote ("ss" with the separator ","), keeping every other line as it was
# written.  In the guide's folder, after sets.sti, labelled.sti and sheet.sti:
#   python3 edit_sheet.py labelled.csv labelled-new.csv 74 2 25.5
# writes labelled-new.csv with field 2 of line 74 set to 25.5.  It writes
# the target whole or not at all, so the source may be the target too.
import csv
import os
import re
import shutil
import stat
import sys
from decimal import Decimal

# A real as the editor reads it: an optional sign, digits with at most one
# point, an optional exponent (E or e, an optional sign, digits), blanks
# around it; in size below 2**128 - 2**103 (about 3.4028236E38), where the
# editor's 4-byte reals run out.
REAL = r' *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([Ee][+-]?[0-9]+)? *'
TOO_LARGE = 2**128 - 2**103
# The start of an amount-of-data line: the sizes, each followed by ",",
# and the kind of array; or the number of strings.
AMOUNT = r' *([0-9]+,)+ (real|integer) | *[0-9]+ strings '


def too_large(value):
    # As a double the value may round to the bound itself: then exactly.
    size = abs(float(value))
    return size > TOO_LARGE or size == TOO_LARGE and Decimal(value.strip()).copy_abs() >= TOO_LARGE


def real_value(rows, row, column):
    # Field COLUMN of a line of values (numbers, an empty field after the
    # last) below the amount-of-data line of a real array.
    cells = rows[row] if 0 <= row < len(rows) else []
    if not (0 <= column < len(cells) and all(re.fullmatch(REAL, c) or not c.strip() for c in cells)
            and re.fullmatch(REAL, cells[column])):
        return False
    for above in range(row - 1, -1, -1):
        kind = re.match(AMOUNT, ','.join(rows[above]))
        if kind:
            return kind.group(2) == 'real'
    return False


if len(sys.argv) != 6:
    sys.exit('usage: python3 edit_sheet.py SOURCE TARGET LINE FIELD VALUE')
source, target, line, field, value = sys.argv[1:]
if not re.fullmatch(REAL, value) or too_large(value):
    sys.exit(f'{value!r} is not a real the editor reads, such as 25.5 or -1.5E+3; nothing written')
if not (re.fullmatch('[0-9]{1,18}', line) and re.fullmatch('[0-9]{1,18}', field)):
    sys.exit(f'line {line!r} and field {field!r} must be numbers; nothing written')
try:
    with open(source, newline='') as f:
        rows = list(csv.reader(f, quoting=csv.QUOTE_NONE))
except (OSError, ValueError, csv.Error) as error:
    sys.exit(f'{source} cannot be read ({error}); nothing written')
row, column = int(line) - 1, int(field) - 1
if not real_value(rows, row, column):
    sys.exit(f'{source}: line {line} holds no value of a real array in field {field}; nothing written')
if os.path.exists(target) and not (os.access(target, os.W_OK) and os.stat(target).st_mode & stat.S_IWUSR):
    sys.exit(f'{target} is read-only; nothing written')
rows[row][column] = value
# Written to a file beside the target, which then takes the target's place
# with the target's permissions.
temporary = f'{target}.{os.getpid()}.tmp'
try:
    with open(temporary, 'w', newline='') as f:
        csv.writer(f, quoting=csv.QUOTE_NONE, quotechar=None).writerows(rows)
    if os.path.exists(target):
        shutil.copymode(target, temporary)
    os.replace(temporary, target)
except OSError as error:
    sys.exit(f'{target} cannot be written ({error}); nothing written')
finally:
    if os.path.exists(temporary):
        os.remove(temporary)
