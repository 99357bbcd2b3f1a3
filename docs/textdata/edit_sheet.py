# Changes one value of a real array in a spreadsheet file that quibelcon
# wrote ("ss" with the separator ","), keeping every other byte as it was
# written.  In the guide's folder, after sets.sti, labelled.sti and sheet.sti:
#   python3 edit_sheet.py labelled.csv labelled-new.csv 74 2 25.5
# writes labelled-new.csv with field 2 of line 74 set to 25.5.  It writes
# the target whole or not at all, so the source may be the target too.
import sys

try:
    import errno
    import math
    import os
    import re
    import secrets
    import signal
    import stat
    from collections import namedtuple
    from decimal import Decimal
except KeyboardInterrupt:
    sys.exit('stopped; nothing written')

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
# The signals whose default is not to end a process: a child's end, a
# continue, urgent data, a window's new size, and the four that stop it.
NOT_ENDING = {signal.SIGCHLD, signal.SIGCONT, signal.SIGURG, signal.SIGWINCH, signal.SIGSTOP, signal.SIGTSTP,
              signal.SIGTTIN, signal.SIGTTOU}
# How a call on an extended attribute fails where the user may not set it,
# the file system keeps none, or it has gone meanwhile: it is passed over.
PASSED_OVER = {errno.EPERM, errno.EACCES, errno.ENOTSUP, errno.EOPNOTSUPP, errno.ENODATA}
# The file to write: the target as given, its folder (a handle), its name
# there, that folder as the user may find it, and a handle of the file
# (None for a new file).
Place = namedtuple('Place', 'target folder name folder_name held')


class Refused(Exception):
    """Why nothing is written, in one line."""


class Unclear(Refused):
    """What went wrong once the new file may have taken the target's place,
    and where things stand, in one line."""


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


def parts(name, target):
    """The folder and the last part of NAME, refused where the system
    refuses them as a file's: a name that ends in "/", or whose last part is
    "." or ".."."""
    folder, last = os.path.split(name)
    if last in ('', '.', '..'):
        raise Refused(f'{target or "an empty name"} names no file; nothing written')
    return folder or '.', last


def destination(target):
    """The file to write: TARGET, or the file its symbolic links lead to,
    each name taken as the system takes it (its folder found by the system,
    then its last part), held so that no other file takes its number till
    the end; a new file where the name is free."""
    name, folder_name, folder = target, '', None
    try:
        for hop in range(41):  # the system follows 40 links
            where, last = parts(name, target)
            found = os.open(where, os.O_PATH | os.O_DIRECTORY | os.O_CLOEXEC, dir_fd=folder)
            if folder is not None:
                os.close(folder)
            folder, folder_name = found, os.path.join(folder_name, where)
            try:
                status = os.lstat(last, dir_fd=folder)
            except FileNotFoundError:
                if hop:
                    raise Refused(f'{target} is a symbolic link to no file; nothing written')
                return Place(target, folder, last, folder_name, None)
            if not stat.S_ISLNK(status.st_mode):
                return Place(target, folder, last, folder_name, held(folder, last, target))
            name = os.readlink(last, dir_fd=folder)
        raise OSError(errno.ELOOP, os.strerror(errno.ELOOP))
    except BaseException:
        if folder is not None:
            os.close(folder)
        raise


def held(folder, name, target):
    """A handle of NAME in FOLDER, a regular file that the user may write."""
    handle = os.open(name, os.O_PATH | os.O_NOFOLLOW | os.O_CLOEXEC, dir_fd=folder)
    try:
        status = os.fstat(handle)
        if not stat.S_ISREG(status.st_mode):
            raise Refused(f'{target} is not a regular file; nothing written')
        if not writable(status, folder, name):
            raise Refused(f'{target} is read-only; nothing written')
    except BaseException:
        os.close(handle)
        raise
    return handle


def writable(status, folder, name):
    """Whether the file's permissions let the user write it.  The system
    decides for an ordinary user, an ACL counted.  Root, whom they do not
    bind, edits another user's file in place (keeping its owner), but not a
    file of its own that it made read-only, nor one that no one may write."""
    if os.geteuid() != 0:
        return os.access(name, os.W_OK, dir_fd=folder, effective_ids=True)
    if status.st_uid == 0:
        return bool(status.st_mode & stat.S_IWUSR)
    return bool(status.st_mode & (stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def shown(place, name):
    """NAME in the target's folder, as the user may find it."""
    return name if place.folder_name == '.' else os.path.join(place.folder_name, name)


def identity(place, name):
    """The device and number of the file NAME in the target's folder (a
    link not followed), or None where there is none."""
    try:
        status = os.lstat(name, dir_fd=place.folder)
    except FileNotFoundError:
        return None
    return status.st_dev, status.st_ino


def held_identity(handle):
    status = os.fstat(handle)
    return status.st_dev, status.st_ino


def temporary(place):
    """A new file beside the target, made only where no file or link of its
    name is: the first 60 characters of the target's name, a dot, eight
    random hexadecimal digits and ".tmp"; its name and a handle.  For a new
    target it gets what any new file of the user gets there (the umask, or
    the ACL that the folder gives each new file); else it is the user's
    alone until it has the target's attributes."""
    mode = 0o666 if place.held is None else 0o600
    for _ in range(100):
        name = f'{place.name[:60]}.{secrets.token_hex(4)}.tmp'
        try:
            return name, os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC, mode,
                                 dir_fd=place.folder)
        except FileExistsError:
            pass
    raise OSError(errno.EEXIST, 'no free name for a temporary file')


def passed_over(call, *args):
    """CALL(*ARGS), or None where it fails as for an extended attribute that
    the user may not set or the file system does not keep."""
    try:
        return call(*args)
    except OSError as error:
        if error.errno not in PASSED_OVER:
            raise
        return None


def copy_attributes(held, handle):
    """HANDLE given the extended attributes of the file HELD (reached through
    the system's name for its handle), and none other, as far as the user
    may set them."""
    old = f'/proc/self/fd/{held}'
    names = set(passed_over(os.listxattr, old) or ())
    for name in names:
        value = passed_over(os.getxattr, old, name)
        if value is not None:
            passed_over(os.setxattr, handle, name, value)
    for name in set(passed_over(os.listxattr, handle) or ()) - names:
        passed_over(os.removexattr, handle, name)


def keep_attributes(handle, held):
    # A file replaced keeps its owner and group and its extended attributes
    # (an ACL among them) where the user may set them, and its mode.
    status = os.fstat(held)
    for owner in (status.st_uid, -1):
        try:
            os.fchown(handle, owner, status.st_gid)
            break
        except PermissionError:
            pass
    copy_attributes(held, handle)
    os.fchmod(handle, stat.S_IMODE(status.st_mode))


def ending():
    """The signals that would end the script as it stands."""
    return {number for number in signal.valid_signals()
            if number not in NOT_ENDING and signal.getsignal(number) != signal.SIG_IGN}


def write_whole(place, data):
    """DATA as the file PLACE: written to a new file of a name no one can
    guess beside it, which then takes its place; removed on a failure
    before that."""
    # Held back till the run ends: the run stops before the target is
    # replaced (and removes its temporary file) or not at all.
    signal.pthread_sigmask(signal.SIG_BLOCK, signal.valid_signals())
    name, handle = temporary(place)
    ours = held_identity(handle)  # kept open till the end, so that no other file takes its number
    try:
        with open(handle, 'wb', closefd=False) as f:
            f.write(data)
            f.flush()
            if place.held is not None:
                keep_attributes(handle, place.held)
            os.fsync(handle)
        if ending() & signal.sigpending():
            raise Refused('stopped; nothing written')
        if identity(place, name) != ours:
            raise Refused(f'{shown(place, name)} was removed or replaced before it took the place of '
                          f'{place.target}; nothing written')
        if identity(place, place.name) != (None if place.held is None else held_identity(place.held)):
            raise Refused(f'{place.target} was changed while the edit ran; nothing written')
        publish(place, name, ours)
    except Unclear:
        raise
    except BaseException as failure:
        left = f'{said(place.target, failure)}, but its new file {shown(place, name)}'
        try:
            mine = identity(place, name) == ours
        except OSError as error:
            raise Refused(f'{left} may be left ({error})') from None
        if mine:
            try:
                os.unlink(name, dir_fd=place.folder)
            except OSError as error:
                raise Refused(f'{left} is left ({error})') from None
        raise
    finally:
        os.close(handle)


def said(target, failure):
    """The line for FAILURE, which stops the edit before it is done."""
    if isinstance(failure, Refused):
        return str(failure)
    if isinstance(failure, KeyboardInterrupt):
        return 'stopped; nothing written'
    return f'{target} cannot be written ({failure}); nothing written'


def publish(place, name, ours):
    """The temporary file NAME put in the target's place: a new target by a
    hard link, which fails where the name has been taken meanwhile (by a
    rename where the file system has no hard links), one that exists by a
    rename; then checked to be there."""
    if place.held is None:
        try:
            os.link(name, place.name, src_dir_fd=place.folder, dst_dir_fd=place.folder, follow_symlinks=False)
        except FileExistsError:
            raise Refused(f'{place.target} was made by someone else while the edit ran; nothing written') from None
        except OSError as error:
            if error.errno != errno.EPERM:
                raise
        else:
            return linked(place, name, ours)
    os.rename(name, place.name, src_dir_fd=place.folder, dst_dir_fd=place.folder)
    if there(place, 'the rename') != ours:
        raise Unclear(f'{place.target} is not the edited file after the rename: someone else changed the folder '
                      'meanwhile, and the file the name held before is replaced')


def there(place, step):
    """The identity of the file under the target's name after STEP."""
    try:
        return identity(place, place.name)
    except OSError as error:
        raise Unclear(f'{place.target} cannot be checked after {step} ({error}); it may not hold the edit') from None


def linked(place, name, ours):
    """The temporary name NAME removed once the target is the edited file."""
    temporary = shown(place, name)
    if there(place, 'the edit was put in place') != ours:
        try:
            kept = identity(place, name) == ours
            where = f'the edit is in {temporary}' if kept else f'{temporary} no longer holds it either'
        except OSError:
            where = f'the edit may be in {temporary}'
        raise Unclear(f'{place.target} is not the edited file: someone else changed it as it was put in place; '
                      f'{where}')
    try:
        if identity(place, name) == ours:
            os.unlink(name, dir_fd=place.folder)
    except OSError as error:
        raise Unclear(f'{place.target} holds the edit, but its other name {temporary} is left ({error})')


def read_lines(source):
    """The lines of SOURCE, a regular file; any other is refused before it
    is read."""
    try:
        if not stat.S_ISREG(os.stat(source).st_mode):
            raise Refused(f'{source} is not a regular file; nothing written')
        handle = os.open(source, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
        with open(handle, 'rb') as f:
            if not stat.S_ISREG(os.fstat(handle).st_mode):
                raise Refused(f'{source} is not a regular file; nothing written')
            return f.read().splitlines(keepends=True)
    except OSError as error:
        raise Refused(f'{source} cannot be read ({error}); nothing written')


def edit(source, target, line, field, value):
    if not re.fullmatch(REAL, value) or too_large(value):
        raise Refused(f'{value!r} is not a real the editor reads, such as 25.5 or -1.5E+3; nothing written')
    if not (re.fullmatch('[0-9]{1,18}', line) and re.fullmatch('[0-9]{1,18}', field)):
        raise Refused(f'line {line!r} and field {field!r} must be numbers; nothing written')
    try:
        place = destination(target)
    except OSError as error:
        raise Refused(f'{target} cannot be written ({error}); nothing written')
    try:
        lines = edited(read_lines(source), int(line) - 1, int(field) - 1, value)
        if lines is None:
            raise Refused(f'{source}: line {line} holds no value of a real array in field {field}; nothing written')
        write_whole(place, b''.join(lines))
    except OSError as error:
        raise Refused(f'{target} cannot be written ({error}); nothing written')
    finally:
        if place.held is not None:
            os.close(place.held)
        os.close(place.folder)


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
