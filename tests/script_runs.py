"""Python scripts run one after the other in this one process, each as
`python3 -B <script> <argument>...` would run it, for the tests that run the
examples' scripts hundreds of times (tests/lumo_runs.py, run_script()):
starting the interpreter costs far more than most of their runs (a quarter
of a processor second; the run itself, a few milliseconds).

    python3 -B tests/script_runs.py

Standard input: one job a line, a JSON list [<id>, <folder>, <output file>,
<error file>, <script>, <argument>...]. The script runs as __main__ in
<folder>, with <script> and its arguments as sys.argv, its own folder first
on sys.path, standard input from /dev/null and standard output and error
into the two files (made anew), at the level of the descriptors too; its
exit code is that of its SystemExit, 0 when it returns, 1 after an
exception, whose trace goes to its standard error as the interpreter
writes it. Whatever it changed of the process is put back before the next
job: the folder, sys.argv, sys.path, the environment, and the modules it
imported, which the next script imports afresh.

Standard output: one line a finished job, "<id> <exit code>". One job at a
time: a test that runs scripts side by side starts one such process for
each. The process ends when its standard input is closed."""

import io
import json
import locale
import os
import runpy
import sys
import traceback

# What the examples' scripts import, here once rather than again after
# every script that imported it.
import csv  # noqa: F401
import re  # noqa: F401
import shutil  # noqa: F401
import tempfile  # noqa: F401
import xml.etree.ElementTree  # noqa: F401


def run(folder, output, error, script, arguments):
    """Runs one job; gives its exit code."""
    home = os.getcwd()
    saved = {"argv": sys.argv, "path": list(sys.path), "environ": dict(os.environ), "modules": set(sys.modules),
             "streams": (sys.stdin, sys.stdout, sys.stderr), "bytecode": sys.dont_write_bytecode}
    descriptors = [os.dup(fd) for fd in (0, 1, 2)]
    encoding = locale.getpreferredencoding(False)
    code = 1
    try:
        os.chdir(folder)
        null = os.open(os.devnull, os.O_RDONLY)
        out = os.open(output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        err = os.open(error, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        for fd, target in ((null, 0), (out, 1), (err, 2)):
            os.dup2(fd, target)
            os.close(fd)
        # As the interpreter makes them when its streams are files.
        sys.stdin = io.TextIOWrapper(io.FileIO(0, "r", closefd=False), encoding=encoding)
        sys.stdout = io.TextIOWrapper(io.FileIO(1, "w", closefd=False), encoding=encoding)
        sys.stderr = io.TextIOWrapper(io.FileIO(2, "w", closefd=False), encoding=encoding,
                                      errors="backslashreplace", line_buffering=True)
        sys.argv = [script, *arguments]
        sys.path[0] = os.path.dirname(os.path.abspath(script))
        sys.dont_write_bytecode = True
        try:
            runpy.run_path(script, run_name="__main__")
            code = 0
        except SystemExit as end:
            if end.code is None:
                code = 0
            elif isinstance(end.code, int):
                code = end.code & 0xFF
            else:
                print(end.code, file=sys.stderr)
                code = 1
        except BaseException as failure:  # noqa: B902 - reported as the interpreter reports it
            # From the script's own frames on, as the interpreter shows it.
            trace = failure.__traceback__
            while trace is not None and (trace.tb_frame.f_code.co_filename == __file__ or
                                         trace.tb_frame.f_code.co_filename.startswith("<frozen runpy")):
                trace = trace.tb_next
            traceback.print_exception(type(failure), failure, trace)
            code = 1
        for stream in (sys.stdout, sys.stderr):
            try:
                stream.flush()
            except (OSError, ValueError):
                pass
    finally:
        for fd, saved_fd in zip((0, 1, 2), descriptors):
            os.dup2(saved_fd, fd)
            os.close(saved_fd)
        sys.stdin, sys.stdout, sys.stderr = saved["streams"]
        sys.argv, sys.path[:] = saved["argv"], saved["path"]
        sys.dont_write_bytecode = saved["bytecode"]
        os.environ.clear()
        os.environ.update(saved["environ"])
        for name in set(sys.modules) - saved["modules"]:
            del sys.modules[name]
        os.chdir(home)
    return code


def main():
    sys.dont_write_bytecode = True
    # The replies go to the standard output this process started with, which
    # a script never reaches: its own goes to its file.
    replies = os.fdopen(os.dup(1), "w", buffering=1)
    requests = os.fdopen(os.dup(0), "r")
    for line in requests:
        if not line.strip():
            continue
        job_id, folder, output, error, script, *arguments = json.loads(line)
        code = run(folder, output, error, script, arguments)
        replies.write(f"{job_id} {code}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
