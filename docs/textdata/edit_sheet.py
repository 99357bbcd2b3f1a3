# Changes one value of a spreadsheet file that quibelcon wrote ("ss" with
# the separator ","), keeping every other line as it was written.  In the
# guide's folder, after sets.sti, labelled.sti and sheet.sti:
#   python3 edit_sheet.py labelled.csv labelled-new.csv 74 2 25.5
# writes labelled-new.csv with field 2 of line 74 set to 25.5.  It writes
# the target whole or not at all, so the source may be the target too.
import csv
import os
import re
import sys

# A real as the editor reads it: an optional sign, digits with at most one
# point, an optional exponent (E or e, an optional sign, digits), blanks
# around it; in size below 2**128 - 2**103 (about 3.4028236E38), where the
# editor's 4-byte reals run out.
REAL = r' *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([Ee][+-]?[0-9]+)? *'
TOO_LARGE = 2.0**128 - 2.0**103

if len(sys.argv) != 6:
    sys.exit('usage: python3 edit_sheet.py SOURCE TARGET LINE FIELD VALUE')
source, target, line, field, value = sys.argv[1:]
if not re.fullmatch(REAL, value) or abs(float(value)) >= TOO_LARGE:
    sys.exit(f'{value!r} is not a real the editor reads, such as 25.5 or -1.5E+3; nothing written')
if not (line.isdecimal() and field.isdecimal()):
    sys.exit(f'line {line!r} and field {field!r} must be numbers; nothing written')
try:
    with open(source, newline='') as f:
        rows = list(csv.reader(f, quoting=csv.QUOTE_NONE))
except (OSError, ValueError, csv.Error) as error:
    sys.exit(f'{source} cannot be read ({error}); nothing written')
row, column = int(line) - 1, int(field) - 1
cells = rows[row] if 0 <= row < len(rows) else []
try:
    float(cells[column] if 0 <= column < len(cells) else '')
except ValueError:
    sys.exit(f'{source}: line {line} holds no number in field {field}; nothing written')
rows[row][column] = value
# Written to a file beside the target, which then takes the target's place.
temporary = f'{target}.{os.getpid()}.tmp'
try:
    with open(temporary, 'w', newline='') as f:
        csv.writer(f, quoting=csv.QUOTE_NONE, quotechar=None).writerows(rows)
    os.replace(temporary, target)
except OSError as error:
    sys.exit(f'{target} cannot be written ({error}); nothing written')
finally:
    if os.path.exists(temporary):
        os.remove(temporary)
