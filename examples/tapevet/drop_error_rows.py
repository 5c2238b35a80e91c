#!/usr/bin/env python3
"""Writes a tape without the rows that have an Error finding in Tapevet's
result document of that tape:

    drop_error_rows.py <result.xml> <tape.csv> <kept tape.csv>

The rows are the lines of the tape, counted from 1 as Tapevet counts them
(docs/tapevet.md, "The result document"): give the tape Tapevet checked,
not its normalised tape. The kept lines are written byte for byte, in
order; the rowNumber column keeps each loan's own number. Run Tapevet
again on the kept tape: a row with several faults may show a further one
once the first is gone.

It refuses, writing nothing, when the result document does not cover the
whole tape (another tape, or a SampleSize below 1), when it lists only some
of the rows of an error finding (MaxDetailErrors cut the list), or when the
kept tape would replace the tape or the result document."""

import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
import findings  # noqa: E402  (beside this script)

# MaxDetailErrors when the configuration gives none.
DEFAULT_DETAIL_LIMIT = 50000


def tape_lines(data):
    """The lines of a tape as Tapevet reads them: each ends at a line feed,
    a last line without one counts, an empty line counts as a row."""
    lines = data.split(b"\n")
    if lines[-1] == b"":
        lines.pop()
        return [line + b"\n" for line in lines]
    return [line + b"\n" for line in lines[:-1]] + [lines[-1]]


def same_file(a, b):
    """True when the two paths name one file (or would, once written)."""
    try:
        return os.path.samefile(a, b)
    except OSError:
        return os.path.abspath(a) == os.path.abspath(b)


def detail_limit(root):
    """MaxDetailErrors as Tapevet reads it (the number the text starts with)."""
    general = root.find("General")
    text = findings.text(general.find("MaxDetailErrors")) if general is not None else ""
    match = re.match(r"[-+]?\d+", text)
    return int(match.group()) if match else DEFAULT_DETAIL_LIMIT


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: drop_error_rows.py <result.xml> <tape.csv> <kept tape.csv>")
    result, tape, kept = sys.argv[1:]
    for other in (tape, result):
        if same_file(kept, other):
            sys.exit(f"drop_error_rows.py: the kept tape {kept} would replace {other}; name another file")

    try:
        root = ET.parse(result).getroot()
        with open(tape, "rb") as f:
            lines = tape_lines(f.read())
    except (OSError, ET.ParseError) as problem:
        sys.exit(f"drop_error_rows.py: {problem}")
    general = root.find("General")
    read = findings.text(general.find("CountLoans")) if general is not None else ""
    if read != str(len(lines)):
        sys.exit(f"drop_error_rows.py: {result} counts {read or 'no'} rows read, {tape} has {len(lines)} lines: "
                 f"it is not the result of this tape, or its SampleSize left rows unchecked")

    found = collect_errors(root, result)
    rows = set(findings.error_rows(found))
    outside = sorted(r for r in rows if not 1 <= r <= len(lines))
    if outside:
        sys.exit(f"drop_error_rows.py: {result} names rows {' '.join(map(str, outside))}, "
                 f"beyond the {len(lines)} lines of {tape}")

    # Written beside its final name and renamed when whole: a failed write
    # leaves no kept tape that lacks rows without a finding.
    folder = os.path.dirname(os.path.abspath(kept))
    try:
        with tempfile.NamedTemporaryFile("wb", dir=folder, prefix=os.path.basename(kept) + ".partial-",
                                         delete=False) as out:
            try:
                out.writelines(line for number, line in enumerate(lines, 1) if number not in rows)
                shutil.copymode(tape, out.name)
            except BaseException:
                out.close()
                os.unlink(out.name)
                raise
        os.replace(out.name, kept)
    except OSError as problem:
        sys.exit(f"drop_error_rows.py: {problem}")
    left = " ".join(map(str, sorted(rows)))
    print(f"{kept}: {len(lines) - len(rows):,} of the {len(lines):,} rows of {tape}; "
          + (f"left out the {len(rows)} with Error findings: {left}" if rows else "no row has an Error finding"))


def collect_errors(root, result):
    """The error findings; refuses when one lists only some of its rows."""
    found = [f for f in findings.collect(root) if f.severity == "error"]
    limit = detail_limit(root)
    for f in found:
        if f.cut:
            sys.exit(f"drop_error_rows.py: {result} does not list every row finding ({f.what}); "
                     f"raise MaxDetailErrors in the Tapevet configuration and run it again")
        # The list of the rows without text has no count; it shows at most
        # one row more than MaxDetailErrors.
        if f.what == "INCORRECT NUMBER OF FIELDS":
            cut = len(f.rows) >= max(limit + 1, 1)
        else:
            cut = not f.listed_all_rows()
        if cut:
            sys.exit(f"drop_error_rows.py: {result} lists {len(f.rows)} of the rows of the error {f.what} "
                     f"of {f.code}; raise MaxDetailErrors in the Tapevet configuration and run it again")
    return found


if __name__ == "__main__":
    main()
