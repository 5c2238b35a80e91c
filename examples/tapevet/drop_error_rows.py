#!/usr/bin/env python3
"""Writes a tape without the rows that have an Error finding in Tapevet's
result document of that tape, and the tape's override files in line with it:

    drop_error_rows.py <result.xml> <tape.csv> <kept tape.csv> [<override.csv> <kept override.csv>]...

The rows are the lines of the tape, counted from 1 as Tapevet counts them
(docs/tapevet.md, "The result document"): give the tape Tapevet checked,
not its normalised tape. The kept lines are written byte for byte, in
order; the rowNumber column keeps each loan's own number. Run Tapevet
again on the kept tape: a row with several faults may show a further one
once the first is gone.

lumorun reads line n of an override file (FileNameInputOverride,
FileNameCalculatedOverride) with line n of its tape, so a tape without some
of its lines needs override files without the same lines: name each of the
tape's override files with the name of its kept file, and the same lines
are left out of it. A file shorter than the tape (it overrides the first
loans) loses the rows left out that it has.

It refuses, writing nothing, when the result document does not cover the
whole tape (another tape, or a SampleSize below 1), when it lists only some
of the rows of an error finding (MaxDetailErrors cut the list), when a kept
file would replace an input or another kept file, or when an override file
is not in line with the tape: more lines than the tape (blank lines at the
end of either not counted), or lines ended by carriage returns alone, which
lumorun does not read as line ends."""

import os
import re
import shutil
import sys
import tempfile
import xml.sax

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


def text_lines(lines):
    """The number of lines up to the last that holds more than line ends, as
    lumorun counts an override file against its tape."""
    last = 0
    for number, line in enumerate(lines, 1):
        if line.removeprefix(b"\xef\xbb\xbf").strip(b"\r\n"):
            last = number
    return last


def without_line_end(line):
    """The line without its line feed and a carriage return before it."""
    return line[:-2] if line.endswith(b"\r\n") else line[:-1] if line.endswith(b"\n") else line


def override_problem(name, lines, tape, tape_lines_count):
    """Why the override file's lines cannot be kept in line with the tape's
    by leaving out the same lines; None when they can."""
    if any(b"\r" in without_line_end(line) for line in lines):
        return (f"{name} has lines ended by carriage returns alone, which lumorun does not read as line ends; "
                f"save it with LF or CR LF line ends")
    if text_lines(lines) > tape_lines_count:
        return (f"{name} has {text_lines(lines)} lines, {tape} {tape_lines_count}: lumorun reads line n of an "
                f"override file with line n of its tape, and these are not in line; write the override file "
                f"for the tape first")
    return None


def same_file(a, b):
    """True when the two paths name one file (or would, once written)."""
    try:
        return os.path.samefile(a, b)
    except OSError:
        return os.path.abspath(a) == os.path.abspath(b)


def detail_limit(root):
    """MaxDetailErrors as Tapevet reads it: the last one of General (read
    whole when it is written twice), the number its text starts with."""
    given = root.findall("General/MaxDetailErrors")
    text = findings.value(given[-1]) if given else ""
    match = re.match(r"[-+]?\d+", text)
    return int(match.group()) if match else DEFAULT_DETAIL_LIMIT


USAGE = "usage: drop_error_rows.py <result.xml> <tape.csv> <kept tape.csv> [<override.csv> <kept override.csv>]..."


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        sys.exit(USAGE)
    result, tape, kept = sys.argv[1:4]
    overrides = list(zip(sys.argv[4::2], sys.argv[5::2]))
    inputs = [result, tape] + [override for override, _ in overrides]
    outputs = [("kept tape", kept)] + [("kept override file", kept_override) for _, kept_override in overrides]
    for k, (what, output) in enumerate(outputs):
        for other in inputs + [named for _, named in outputs[:k]]:
            if same_file(output, other):
                sys.exit(f"drop_error_rows.py: the {what} {output} would replace {other}; name another file")

    try:
        root = findings.parse(result)
        with open(tape, "rb") as f:
            lines = tape_lines(f.read())
        override_lines = []
        for override, _ in overrides:
            with open(override, "rb") as f:
                override_lines.append(tape_lines(f.read()))
    except (OSError, xml.sax.SAXException) as problem:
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
    for (override, _), its_lines in zip(overrides, override_lines):
        problem = override_problem(override, its_lines, tape, text_lines(lines))
        if problem:
            sys.exit(f"drop_error_rows.py: {problem}")

    # Each written beside its final name, and all renamed once all are
    # whole: a failed write leaves no kept tape that lacks rows without a
    # finding, nor one without its override files.
    files = [(kept, tape, lines)] + [(named, override, its_lines)
                                     for (override, named), its_lines in zip(overrides, override_lines)]
    written = []

    def remove_written(names):
        for name in names:
            try:
                os.unlink(name)
            except OSError:
                pass

    try:
        for output, source, its_lines in files:
            folder = os.path.dirname(os.path.abspath(output))
            with tempfile.NamedTemporaryFile("wb", dir=folder, prefix=os.path.basename(output) + ".partial-",
                                             delete=False) as out:
                written.append(out.name)
                out.writelines(line for number, line in enumerate(its_lines, 1) if number not in rows)
            shutil.copymode(source, out.name)
    except BaseException as problem:
        remove_written(written)
        if isinstance(problem, OSError):
            sys.exit(f"drop_error_rows.py: {problem}")
        raise
    for k, (name, (output, _, _)) in enumerate(zip(written, files)):
        try:
            os.replace(name, output)
        except OSError as problem:
            remove_written(written[k:])
            done = ", ".join(output for output, _, _ in files[:k])
            sys.exit(f"drop_error_rows.py: {problem}" + (f" (written already: {done})" if done else ""))
    left = " ".join(map(str, sorted(rows)))
    print(f"{kept}: {len(lines) - len(rows):,} of the {len(lines):,} rows of {tape}; "
          + (f"left out the {len(rows)} with Error findings: {left}" if rows else "no row has an Error finding"))
    for (override, named), its_lines in zip(overrides, override_lines):
        gone = sum(1 for r in rows if r <= len(its_lines))
        print(f"{named}: {len(its_lines) - gone:,} of the {len(its_lines):,} lines of {override}, "
              f"in line with {kept}")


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
