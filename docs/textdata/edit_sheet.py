# Changes one value of a spreadsheet file that quibelcon wrote ("ss" with
# the separator ","), keeping every other line as it was written.  In the
# guide's folder, after sets.sti, labelled.sti and sheet.sti:
#   python3 edit_sheet.py labelled.csv labelled-new.csv 74 2 25.5
# writes labelled-new.csv with field 2 of line 74 set to 25.5.
import csv
import sys

if len(sys.argv) != 6:
    sys.exit('usage: python3 edit_sheet.py SOURCE TARGET LINE FIELD VALUE')
source, target, line, field, value = sys.argv[1:]
with open(source, newline='') as f:
    rows = list(csv.reader(f, quoting=csv.QUOTE_NONE))
row, column = int(line) - 1, int(field) - 1
cells = rows[row] if 0 <= row < len(rows) else []
try:
    float(cells[column] if 0 <= column < len(cells) else '')
except ValueError:
    sys.exit(f'{source}: line {line} holds no number in field {field}; nothing written')
rows[row][column] = value
with open(target, 'w', newline='') as f:
    csv.writer(f, quoting=csv.QUOTE_NONE, quotechar=None).writerows(rows)
