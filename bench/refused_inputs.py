#!/usr/bin/env python3
"""Runs every case of tests/platform/data/refused_inputs.tsv and
budget_inputs.tsv through the runner and measures each run's time (the processor time of the runner, user
and system, which a busy machine does not stretch; the wall time is shown
beside it) and peak memory (the maximum resident set). Fails (exit status 1)
when a case takes more than --seconds (1) or more than --megabytes (200), or
ends with another exit status than the table's. Then measures what a
property of a large instance costs, for types of each kind, and fails when
one costs more than the figure the budget assumes (--help's range), with
its text printed or with --json, whichever takes more. Then runs types of
growing size and fails when the text output's size or time per property
grows with the size (it should stay flat: a long value does not widen
every row). Last, runs inputs that grow (values given one by one, points
of a plug-flow rate model) and fails when their time or memory per unit
grows with their number (it should stay flat: each costs in proportion to
it, not to all the others).

    bench/refused_inputs.py build/platform/hlxrun build/library/libBrindle220_1.so
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = [os.path.join(HERE, "..", "tests", "platform", "data", name)
          for name in ("refused_inputs.tsv", "budget_inputs.tsv")]


def expanded(args):
    # @<letter><count>: count letters (inputs too long to keep in the table).
    return re.sub(r"@(.)(\d+)", lambda m: m.group(1) * int(m.group(2)), args)


def cases():
    for name in TABLES:
        with open(name) as table:
            for line in table:
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                status, word, args = line.split("\t", 2)
                if "%COUNT%" not in args:
                    yield int(status), word, args
                    continue
                # The largest int written three ways, as a count is read alike.
                for written in ("2147483647", "+2147483647", "002147483647"):
                    yield int(status), word, args.replace("%COUNT%", written)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("runner")
    parser.add_argument("library")
    parser.add_argument("--fixture", help="the fixture library (default: tests/ of the runner's build tree)")
    parser.add_argument("--seconds", type=float, default=1.0)
    parser.add_argument("--megabytes", type=float, default=200.0)
    options = parser.parse_args()
    fixture = options.fixture or os.path.join(
        os.path.dirname(os.path.abspath(options.runner)), "..", "tests", "libbrindle_params_fixture.so")
    over = 0
    print(f"{'cpu s':>8} {'wall s':>8} {'MB':>8} {'status':>6}  case")
    for status, word, args in cases():
        # The model library, unless the case names one.
        library = [] if "--library" in args else ["--library", options.library]
        command = [options.runner] + library + shlex.split(expanded(args).replace("%FIXTURE%", fixture))
        start = time.monotonic()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, wait_status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        seconds = usage.ru_utime + usage.ru_stime
        megabytes = usage.ru_maxrss / 1024.0  # kilobytes on Linux
        code = os.waitstatus_to_exitcode(wait_status)
        child.returncode = code
        bad = seconds > options.seconds or megabytes > options.megabytes or code != status
        over += bad
        shown = args if len(args) < 100 else args[:100] + f"... ({len(args)} characters)"
        print(f"{seconds:8.3f} {wall:8.3f} {megabytes:8.1f} {code:6d}  {shown}{'  <-- over' if bad else ''}")
    print(f"{over} case(s) over {options.seconds} s or {options.megabytes} MB, or with another exit status")
    dear = property_costs(options.runner, options.library)
    steep = output_growth(options.runner, options.library)
    steep += input_growth(options.runner, options.library)
    return 1 if over or dear or steep else 0


# Instances of many properties, each of another type's kind of property;
# the first arguments of each make the same type at its smallest.
LARGE = [
    ("LOGICGATE", "--set NINPUTS=99000"),
    ("MATERIALSTREAM --components BENZENE --component-list NC1=NACL --component-list CI1=NACL --set SOLIDSPRESENT=Yes "
     "--set STREAMCLASS=MCINCPSD", "--set NINTERVALSCI=49000"),
    ("TIMEDATA", "--set NPTS=32000"),
]


def peak_memory(command):
    """The run's peak memory in bytes, its output thrown away."""
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss * 1024


def properties_of(command):
    """The properties the run holds (counted in its --json, not parsed: a
    child's peak memory counts this process's own at the fork, which a
    parsed object would swell)."""
    out = subprocess.run(command + ["--json"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return out.count(b'"kind":')


def property_costs(runner, library):
    """Measures what a property costs (the memory a large instance takes
    beyond the same type at its smallest, over the properties it adds),
    with the text printed and with --json, against the figure the budget
    assumes; 1 when a type costs more on either."""
    refusal = subprocess.run([runner, "--library", library, "WORKSTREAM", "--max-properties", "0"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    figure = int(re.search(r"about (\d+) bytes a property", refusal).group(1))
    print(f"\nthe budget assumes {figure} bytes a property")
    print(f"{'text B':>8} {'json B':>8} {'properties':>10} {'text MB':>8} {'json MB':>8}  instance")
    dear = 0
    for small, large in LARGE:
        commands = [[runner, "--library", library] + shlex.split(args) + ["--max-properties", "1000000"]
                    for args in (small, small + " " + large)]
        few, many = (properties_of(c) for c in commands)
        costs, peaks = [], []
        for extra in ([], ["--json"]):
            base, rss = (peak_memory(c + extra) for c in commands)
            costs.append((rss - base) / max(1, many - few))
            peaks.append(rss)
        over = max(costs) > figure
        dear += over
        print(f"{costs[0]:8.0f} {costs[1]:8.0f} {many:10d} {peaks[0] / 2**20:8.1f} {peaks[1] / 2**20:8.1f}  "
              f"{small.split()[0]} {large}{'  <-- over' if over else ''}")
    return dear


# Types in growing sizes, each twice the one before: the text output's
# size and time per property stay within GROWTH of the smallest's.
SERIES = [
    ("TIMEDATA", "--set NPTS={}", (8192, 16384, 32767)),
    ("LOGICGATE", "--set NINPUTS={}", (5000, 10000, 20000)),
    ("MATERIALSTREAM --components BENZENE --component-list NC1=NACL --component-list CI1=NACL --set SOLIDSPRESENT=Yes "
     "--set STREAMCLASS=MCINCPSD", "--set NINTERVALSCI={}", (7500, 15000, 30000)),
]
GROWTH = 2.0


def text_output(command):
    """The processor seconds of the run (user and system) and the bytes of
    its standard output, read as it comes and not kept."""
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    size = 0
    while True:
        chunk = child.stdout.read(1 << 20)
        if not chunk:
            break
        size += len(chunk)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime, size


def output_growth(runner, library):
    """Measures the text output's size and time against the properties;
    1 when either per property grows past GROWTH times the smallest's."""
    print(f"\n{'cpu s':>8} {'MB':>9} {'properties':>10} {'us/prop':>8} {'B/prop':>8}  text output of")
    steep = 0
    for small, grown, sizes in SERIES:
        first = None
        for n in sizes:
            command = [runner, "--library", library] + shlex.split(small + " " + grown.format(n)) + [
                "--max-properties", "1000000"]
            seconds, size = text_output(command)
            properties = properties_of(command)
            per = (seconds / properties, size / properties)
            first = first or per
            over = any(now > GROWTH * then for now, then in zip(per, first))
            steep += over
            print(f"{seconds:8.2f} {size / 1e6:9.2f} {properties:10d} {per[0] * 1e6:8.1f} {per[1]:8.1f}  "
                  f"{small.split()[0]} {grown.format(n)}{'  <-- grows' if over else ''}")
    return steep


# Inputs in growing numbers, each twice the one before: the run's time and
# peak memory per unit (each over the same run at the smallest size less
# one, so that what every run pays once is left out) stay within GROWTH of
# the smallest's. A row: the type's arguments, those that make n units
# (a function of n), the sizes.
INPUTS = [
    ("TIMEDATA", lambda n: [f"--set=NPTS={n}"] + [f"--set=X({36 * i})={i}" for i in range(n)], (4000, 8000, 16000)),
    ("ZOTPLUGRXNRATE --components BENZENE,TOLUENE --max-properties 2000000", lambda n: [f"--set=NPOINTS={n}"],
     (500, 1000, 2000)),
]


def run_cost(command):
    """The processor seconds (user and system) and peak bytes of the run,
    its output thrown away."""
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def input_growth(runner, library):
    """Measures a run's time and memory against the units its input gives;
    1 when either per unit grows past GROWTH times the smallest size's."""
    print(f"\n{'cpu s':>8} {'MB':>8} {'units':>8} {'ms/unit':>8} {'kB/unit':>8}  input of")
    steep = 0
    for args, units, sizes in INPUTS:
        base = [runner, "--library", library] + shlex.split(args)
        floor = run_cost(base + units(1))
        first = None
        for n in sizes:
            seconds, peak = run_cost(base + units(n))
            per = ((seconds - floor[0]) / (n - 1), (peak - floor[1]) / (n - 1))
            first = first or per
            over = any(now > GROWTH * max(then, 1e-9) for now, then in zip(per, first))
            steep += over
            print(f"{seconds:8.2f} {peak / 2**20:8.1f} {n:8d} {per[0] * 1e3:8.3f} {per[1] / 1e3:8.1f}  "
                  f"{args.split()[0]} with {n}{'  <-- grows' if over else ''}")
    return steep


if __name__ == "__main__":
    sys.exit(main())
