"""What the script-driven tests share to run lumorun many times at little
cost: the bundled examples' folders with their tapes generated once for the
whole suite, and lumorun's runs started from one process.

The example tapes. The test `example_tapes` (tests/example_tapes.py, a
CTest fixture that the tests needing them require) copies every bundled
example with a generate_tape.py into $LUMO_EXAMPLE_TAPES/<example>-<loans>
and generates its tape there; example_folder() copies such a folder
instead of generating the tape again, once it has checked that every file
of the example is as the copy holds it. Without the variable, or for
another example or number of loans, it generates the tape itself.

The runs. Starting lumorun costs more than a small run of it: the loader
binds Xerces-C and the libraries it brings, then the models register
themselves. With $LUMORUN_FORKS naming the program tests/lumorun_forks.cpp
builds (lumorun's own entry, forked from one process for each run), runs go
through one such process per test; without it each run starts lumorun.
Either way a run works in its folder, with standard output and standard
error in a file there, and gives lumorun's exit code (a signal as its
negative number, as subprocess does).

The examples' Python scripts (findings.py, drop_error_rows.py, ...), which
some tests run hundreds of times: run_script() gives what subprocess.run
gives of `python3 -B <script> ...` with capture_output, the script run in a
Python process started once that runs one script after the other
(tests/script_runs.py), without the interpreter's start each time.

The slip tests' run of an example folder (run_with_files: its log, streams
and written files) and the helpers they edit files with."""

import atexit
import concurrent.futures
import itertools
import json
import locale
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading

# The runs go side by side and their outputs do not depend on the number of
# threads: one thread each spares the cores the waiting of idle ones.
ONE_THREAD = {**os.environ, "OMP_NUM_THREADS": "1"}
TIMEOUT = 600


def parallel_runs():
    """How many runs a test starts at once: $LUMO_TEST_RUNS, else half the
    processors (CTest runs other tests beside it), at least 2."""
    given = os.environ.get("LUMO_TEST_RUNS", "")
    if given.isdigit() and int(given) > 0:
        return int(given)
    return max(2, (os.cpu_count() or 2) // 2)


class _Forks:
    """One lumorun_forks process and the runs it has been given."""

    def __init__(self, program, parallel):
        self._process = subprocess.Popen([program, str(parallel)], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True, env=ONE_THREAD)
        self._lock = threading.Lock()
        self._ids = itertools.count(1)
        self._waiting = {}
        self._failure = None
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self._process.stdout:
            job, _, status = line.rstrip("\n").partition("\t")
            code = -int(status.split()[1]) if status.startswith("signal") else int(status)
            with self._lock:
                future = self._waiting.pop(job, None)
            if future:
                future.set_result(code)
        # The process ended: every run not reported fails.
        with self._lock:
            self._failure = f"lumorun_forks ended with exit code {self._process.wait()}"
            waiting, self._waiting = self._waiting, {}
        for future in waiting.values():
            future.set_exception(RuntimeError(self._failure))

    def submit(self, folder, arguments, output):
        fields = [os.path.abspath(folder), output, *arguments]
        if any("\t" in field or "\n" in field for field in fields):
            raise ValueError(f"a tab or line end in {fields}")
        future = concurrent.futures.Future()
        with self._lock:
            if self._failure:
                raise RuntimeError(self._failure)
            job = str(next(self._ids))
            self._waiting[job] = future
            self._process.stdin.write("\t".join([job, *fields]) + "\n")
            self._process.stdin.flush()
        return future

    def close(self):
        try:
            self._process.stdin.close()
        except OSError:
            pass
        self._process.wait()
        self._reader.join()


_forks = None
_forks_lock = threading.Lock()


def _shared_forks():
    global _forks
    program = os.environ.get("LUMORUN_FORKS")
    if not program:
        return None
    with _forks_lock:
        if _forks is None:
            _forks = _Forks(program, parallel_runs())
            atexit.register(_forks.close)
        return _forks


def start(lumorun, folder, arguments, output="stdout.txt"):
    """Starts lumorun with `arguments` in `folder`, its standard output and
    error to `output` there; returns a future of its exit code."""
    forks = _shared_forks()
    if forks:
        return forks.submit(folder, list(arguments), output)
    future = concurrent.futures.Future()

    def run_alone():
        try:
            with open(os.path.join(folder, output), "w") as out:
                done = subprocess.run([lumorun, *arguments], cwd=folder, stdout=out, stderr=subprocess.STDOUT,
                                      stdin=subprocess.DEVNULL, timeout=TIMEOUT, check=False, env=ONE_THREAD)
            future.set_result(done.returncode)
        except BaseException as error:  # noqa: B902 - handed to the waiting caller
            future.set_exception(error)

    threading.Thread(target=run_alone, daemon=True).start()
    return future


def run(lumorun, folder, arguments, output="stdout.txt"):
    """Runs lumorun as start() does and waits for its exit code."""
    return start(lumorun, folder, arguments, output).result(timeout=TIMEOUT)


class _ScriptRuns:
    """One tests/script_runs.py process: runs one script at a time."""

    def __init__(self):
        self._process = subprocess.Popen(
            [sys.executable, "-B", os.path.join(os.path.dirname(os.path.abspath(__file__)), "script_runs.py")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self._scratch = tempfile.mkdtemp(prefix="lumo-scripts-")
        self._ids = itertools.count(1)

    def run(self, folder, script, arguments):
        """The exit code and the bytes of standard output and error."""
        job = str(next(self._ids))
        output, error = (os.path.join(self._scratch, f"{job}.{end}") for end in ("out", "err"))
        self._process.stdin.write(json.dumps([job, os.path.abspath(folder), output, error, script,
                                              *arguments]) + "\n")
        self._process.stdin.flush()
        reply = self._process.stdout.readline().split()
        if len(reply) != 2 or reply[0] != job:
            raise RuntimeError(f"tests/script_runs.py ended with exit code {self._process.wait()}")
        with open(output, "rb") as out, open(error, "rb") as err:
            streams = out.read(), err.read()
        os.remove(output)
        os.remove(error)
        return int(reply[1]), *streams

    def close(self):
        try:
            self._process.stdin.close()
        except OSError:
            pass
        self._process.wait()
        shutil.rmtree(self._scratch, ignore_errors=True)


_idle_scripts = queue.SimpleQueue()
_all_scripts = []
_scripts_lock = threading.Lock()


def _close_scripts():
    for runner in _all_scripts:
        runner.close()


def run_script(script, arguments, cwd, text=False):
    """Runs `python3 -B <script> <arguments>` in `cwd` as subprocess.run does
    with capture_output (and `text`), its standard input /dev/null, in a
    Python process started once that runs one script after the other
    (tests/script_runs.py); one such process for each script that runs at
    the same time."""
    try:
        runner = _idle_scripts.get_nowait()
    except queue.Empty:
        runner = _ScriptRuns()
        with _scripts_lock:
            if not _all_scripts:
                atexit.register(_close_scripts)
            _all_scripts.append(runner)
    arguments = [str(argument) for argument in arguments]
    code, out, err = runner.run(cwd, script, arguments)
    _idle_scripts.put(runner)
    if text:
        # As subprocess reads a text stream: the locale's encoding, every
        # line end a line feed.
        encoding = locale.getpreferredencoding(False)
        out, err = (data.decode(encoding).replace("\r\n", "\n").replace("\r", "\n") for data in (out, err))
    return subprocess.CompletedProcess([sys.executable, "-B", script, *arguments], code, out, err)


def warnings(log_lines):
    """The texts of the Warnings among log lines run_with_files gives."""
    return [line.split(",", 3)[3] for line in log_lines if line.startswith("Warning,")]


def lines_of(text):
    """The lines of a file's text, without their line ends."""
    return text.split("\n")[:-1] if text.endswith("\n") else text.split("\n")


def joined(lines):
    """A file's text of `lines`, each ended by a line feed."""
    return "".join(line + "\n" for line in lines)


def chain(*edits):
    """An edit of a file's text that makes each of `edits` in turn."""
    def edit(text):
        for one in edits:
            text = one(text)
        return text
    return edit


def _same_files(source, copy):
    """Whether every file of `source` is in `copy` with the same bytes."""
    for root, folders, files in os.walk(source):
        folders[:] = [folder for folder in folders if folder != "__pycache__"]
        for name in files:
            path = os.path.join(root, name)
            twin = os.path.join(copy, os.path.relpath(path, source))
            if not os.path.isfile(twin) or os.path.getsize(twin) != os.path.getsize(path):
                return False
            with open(path, "rb") as one, open(twin, "rb") as other:
                if one.read() != other.read():
                    return False
    return True


def prepared_name(example, loans):
    return f"{os.path.basename(os.path.normpath(example))}-{loans}"


def example_folder(example, loans, target, generate=None):
    """`target`: a copy of the example folder with the tape of `loans` loans
    that its generate_tape.py writes, from the suite's prepared copy where
    there is one that matches the example, else generated here: by
    generate(target, loans) where given (a test that runs the script in its
    own process), else by the script started on its own."""
    prepared = os.environ.get("LUMO_EXAMPLE_TAPES")
    if prepared:
        ready = os.path.join(prepared, prepared_name(example, loans))
        if os.path.isfile(os.path.join(ready, ".complete")) and _same_files(example, ready):
            # Copied, not linked: a test may change a file of its copy in place.
            shutil.copytree(ready, target, ignore=shutil.ignore_patterns(".complete", "__pycache__"))
            return target
    shutil.copytree(example, target, ignore=shutil.ignore_patterns("__pycache__"))
    if generate:
        generate(target, str(loans))
        return target
    subprocess.run([sys.executable, "generate_tape.py", str(loans)], cwd=target, check=True,
                   stdout=subprocess.DEVNULL)
    return target


def run_with_files(lumorun, folder, debug):
    """Runs `lumorun config.xml log.csv` (with `-dlog true` where `debug`)
    in `folder`: its exit code, its combined standard output and error, its
    log lines without their time stamps, and the files it wrote, by name:
    those it made and those it wrote again."""
    before = {name: os.path.getmtime(os.path.join(folder, name)) for name in os.listdir(folder)}
    arguments = ["config.xml", "log.csv"] + (["-dlog", "true"] if debug else [])
    code = run(lumorun, folder, arguments, output="streams.txt")
    written = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name in ("streams.txt", "log.csv") or not os.path.isfile(path):
            continue
        if name in before and os.path.getmtime(path) == before[name]:
            continue
        with open(path, "rb") as handle:
            written[name] = handle.read()
    with open(os.path.join(folder, "log.csv"), encoding="utf-8", errors="replace") as log:
        log_lines = [line.split(",", 1)[1] if "," in line else line for line in log.read().splitlines()]
    with open(os.path.join(folder, "streams.txt"), encoding="utf-8", errors="replace") as streams:
        return code, streams.read(), log_lines, written


def check_cases(cases, check):
    """Runs check(case) for each case side by side and prints each problem
    it gives as "examples/<example>: <what>: <problem>", then the count of
    the cases without one; gives the exit code of a test."""
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(parallel_runs()) as pool:
        results = [pool.submit(check, case) for case in cases]
        for case, result in zip(cases, results):
            problems = result.result()
            if problems:
                failures += 1
                for problem in problems:
                    print(f"examples/{case.example}: {case.what}: {problem}")
    print(f"{len(cases) - failures} of {len(cases)} cases as they should be")
    return 1 if failures else 0


def check_example_cases(source, lumorun, cases, prepare, check):
    """The exit code of a test of cases on the bundled examples of the clone
    at `source`: prepare(source, scratch) makes what the cases share in a
    scratch folder, check(lumorun, prepared, case) gives a case's problems
    (an AssertionError: the case cannot be made), all as check_cases()
    runs and prints them."""
    with tempfile.TemporaryDirectory() as scratch:
        prepared = prepare(source, scratch)

        def checked(case):
            try:
                return check(lumorun, prepared, case)
            except AssertionError as error:
                return [f"cannot be made: {error}"]
        code = check_cases(cases, checked)
        shutil.rmtree(scratch, ignore_errors=True)
    return code
