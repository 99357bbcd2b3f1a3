# Changes one value of a real array in a spreadsheet file that quibelcon
# wrote ("ss" with the separator ","), keeping every other byte as it was
# written.  In the guide's folder, after sets.sti, labelled.sti and sheet.sti:
#   python3 edit_sheet.py labelled.csv labelled-new.csv 74 2 25.5
# writes labelled-new.csv with field 2 of line 74 set to 25.5.  It writes
# the target whole or not at all, so the source may be the target too.
import math
import os
import re
import signal
import stat
import sys
import tempfile
from decimal import Decimal

# A real as the editor reads it: an optional sign, digits with at most one
# point, an optional exponent (E or e, an optional sign, digits), blanks
# around it; in size below 2**128 - 2**103 (about 3.4028236E38), where the
# editor's 4-byte reals run out.
REAL = r' *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([Ee][+-]?[0-9]+)? *'
TOO_LARGE = 2**128 - 2**103
# The words of an amount-of-data line: a value between double quotes, an
# argument list between brackets, ";", and the words between blanks, tabs
# and commas.
WORD = re.compile(rb'"[^"]*"?|\([^)]*\)?|;|[^ \t,;"(]+')
# The signals that stop a run at the terminal; held back while the target is
# written, so that the run stops either before the target is replaced (and
# removes its temporary file) or not at all.
STOPS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}


class Refused(Exception):
    """Why nothing is written, in one line."""


def too_large(value):
    # As a double the value may round to the bound itself: then exactly.
    size = abs(float(value))
    return size > TOO_LARGE or size == TOO_LARGE and Decimal(value.strip()).copy_abs() >= TOO_LARGE


def without_comment(text):
    # A "!" starts a comment, and "!!" stands for one "!".
    kept, at = b'', 0
    while (mark := text.find(b'!', at)) != -1:
        if text[mark + 1:mark + 2] != b'!':
            return kept + text[at:mark]
        kept, at = kept + text[at:mark + 1], mark + 2
    return kept + text[at:]


def body(line):
    return line.rstrip(b'\r\n')


def amount_line(lines, at):
    """The kind ('r', 'i', 'c'; None at the file's end) and the sizes of the
    amount-of-data line from line AT on, and the line after its ";"."""
    words = []
    while at < len(lines):
        found = WORD.findall(without_comment(body(lines[at])))
        at += 1
        if b';' in found:
            words = [w.lower() for w in words + found[:found.index(b';')] if w[:1] not in b'"(']
            sizes = [int(w) for w in words if w.isdigit()]
            kind = 'c' if b'strings' in words or b'string' in words else 'i' if b'integer' in words else 'r'
            return kind, sizes, at
        words += found
    return None, [], at


def reads(sizes):
    """The editor's reads of a spreadsheet array's values: how many, each
    of how many values, each from a new line on."""
    if not sizes or 0 in sizes:
        return 0, 0
    if len(sizes) == 1:
        return 1, sizes[0]
    return sizes[0] * math.prod(sizes[2:]), sizes[1]


def values(line):
    # The values of a line of numbers, with their repeat factors (3*1.5).
    count = 0
    for word in re.split(rb'[ \t,]+', without_comment(body(line))):
        factor, star, _ = word.partition(b'*')
        count += int(factor) if star and factor.isdigit() else 1 if word else 0
    return count


def real_values(lines, target):
    """How many values of line TARGET the editor reads as values of a real
    array, found by the file's structure from its first line on: 0 for a
    comment, an amount-of-data line, a string or a value of an integer array."""
    at = 0
    while at <= target:
        kind, sizes, at = amount_line(lines, at)
        if kind is None or at > target:
            return 0
        if kind == 'c':  # one line for each string, whatever it holds
            at += sizes[0] if sizes else 0
            continue
        runs, each = reads(sizes)
        need = each
        while runs and at < len(lines):
            count = values(lines[at])
            if at == target:
                return min(count, need) if kind == 'r' else 0
            at += 1
            need -= min(count, need)  # the rest of the line that ends a read is not read
            if need == 0:
                runs, need = runs - 1, each
    return 0


def edited(lines, row, column, value):
    """LINES with field COLUMN of line ROW set to VALUE, or None when that
    field holds no value of a real array."""
    if not 0 <= row < len(lines):
        return None
    line = lines[row]
    cells = body(line).split(b',')
    number = re.compile(REAL.encode())
    if not (0 <= column < len(cells) and all(number.fullmatch(c) or not c.strip(b' ') for c in cells)
            and number.fullmatch(cells[column])):
        return None
    if sum(1 for c in cells[:column] if c.strip(b' ')) >= real_values(lines, row):
        return None
    cells[column] = value.encode()
    return lines[:row] + [b','.join(cells) + line[len(body(line)):]] + lines[row + 1:]


def destination(target):
    """The file to write (TARGET, or the file a symbolic link TARGET names),
    and a handle that keeps it from being replaced by another under the
    same number till the end; None for a new file."""
    final = os.path.realpath(target)
    try:
        held = os.open(final, os.O_PATH | os.O_NOFOLLOW)
    except FileNotFoundError:
        if os.path.lexists(target):
            raise Refused(f'{target} is a symbolic link to no file; nothing written')
        return final, None
    status = os.fstat(held)
    if not stat.S_ISREG(status.st_mode):
        os.close(held)
        raise Refused(f'{target} is not a regular file; nothing written')
    if not (os.access(final, os.W_OK) and status.st_mode & stat.S_IWUSR):
        os.close(held)
        raise Refused(f'{target} is read-only; nothing written')
    return final, held


def identity(path):
    try:
        status = os.fstat(path) if isinstance(path, int) else os.lstat(path)
    except OSError:
        return None
    return status.st_dev, status.st_ino


def keep_owner_and_mode(handle, held):
    # A new file gets the mode a new file of the user gets; a file replaced
    # keeps its mode, and its owner and group where the user may set them.
    if held is None:
        mask = os.umask(0o22)
        os.umask(mask)
        os.fchmod(handle, 0o666 & ~mask)
        return
    status = os.fstat(held)
    for owner in (status.st_uid, -1):
        try:
            os.fchown(handle, owner, status.st_gid)
            break
        except PermissionError:
            pass
    os.fchmod(handle, stat.S_IMODE(status.st_mode))


def write_whole(target, final, held, data):
    """DATA as the file FINAL (TARGET as given): written to a new file of a name no one can
    guess beside it, which then takes FINAL's place; removed on a failure."""
    # Held back till the run ends: once the target is replaced, the run
    # ends with the edit done.
    signal.pthread_sigmask(signal.SIG_BLOCK, STOPS)
    folder, name = os.path.split(final)
    handle, temporary = tempfile.mkstemp(prefix=name[:60] + '.', suffix='.tmp', dir=folder or '.')
    made = os.fstat(handle)
    ours = made.st_dev, made.st_ino
    try:
        with open(handle, 'wb') as f:
            f.write(data)
            f.flush()
            keep_owner_and_mode(f.fileno(), held)
            os.fsync(f.fileno())
        if STOPS & signal.sigpending():
            raise Refused('stopped; nothing written')
        if identity(final) != (None if held is None else identity(held)):
            raise Refused(f'{target} was changed while the edit ran; nothing written')
        os.replace(temporary, final)
    except BaseException:
        if identity(temporary) == ours:
            os.remove(temporary)
        raise


def read_lines(source):
    try:
        with open(source, 'rb') as f:
            return f.read().splitlines(keepends=True)
    except OSError as error:
        raise Refused(f'{source} cannot be read ({error}); nothing written')


def edit(source, target, line, field, value):
    if not re.fullmatch(REAL, value) or too_large(value):
        raise Refused(f'{value!r} is not a real the editor reads, such as 25.5 or -1.5E+3; nothing written')
    if not (re.fullmatch('[0-9]{1,18}', line) and re.fullmatch('[0-9]{1,18}', field)):
        raise Refused(f'line {line!r} and field {field!r} must be numbers; nothing written')
    try:
        final, held = destination(target)
    except OSError as error:
        raise Refused(f'{target} cannot be written ({error}); nothing written')
    try:
        lines = edited(read_lines(source), int(line) - 1, int(field) - 1, value)
        if lines is None:
            raise Refused(f'{source}: line {line} holds no value of a real array in field {field}; nothing written')
        write_whole(target, final, held, b''.join(lines))
    except OSError as error:
        raise Refused(f'{target} cannot be written ({error}); nothing written')
    finally:
        if held is not None:
            os.close(held)


def main(args):
    if len(args) != 5:
        return 'usage: python3 edit_sheet.py SOURCE TARGET LINE FIELD VALUE'
    try:
        edit(*args)
    except Refused as reason:
        return ' '.join(str(reason).splitlines())
    except KeyboardInterrupt:
        return 'stopped; nothing written'
    except Exception as error:
        return ' '.join(f'the edit failed ({error!r}); nothing written'.splitlines())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
