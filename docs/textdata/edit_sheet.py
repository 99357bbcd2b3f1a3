# Changes one field of a spreadsheet file that quibelcon wrote ("ss" with
# the separator ","), keeping every other line as it was written:
#   python3 edit_sheet.py model.csv model-new.csv 45 2 25.5
# writes model-new.csv with field 2 of line 45 set to 25.5.
import csv
import sys

source, target, line, field, value = sys.argv[1:6]
with open(source, newline='') as f:
    rows = list(csv.reader(f, quoting=csv.QUOTE_NONE))
rows[int(line) - 1][int(field) - 1] = value
with open(target, 'w', newline='') as f:
    csv.writer(f, quoting=csv.QUOTE_NONE, quotechar=None).writerows(rows)
