"""Measuring for the benchmarks under bench/, run by tools/bench.

measure() runs one command under /usr/bin/time -v and returns its wall time
and peak memory; report() prints the comparison with a peer (cp, olefile,
LibreOffice ...) as "metric<TAB>ours<TAB>peer<TAB>ratio" lines: one for the
time in seconds, one for the peak resident memory in KB.
"""
import os
import re
import subprocess
import sys
import tempfile
import time


def measure(argv, stdout_path=None, repeat=1):
    """Runs argv (best of `repeat` runs); returns (seconds, peak_kb). Fails loudly when argv fails."""
    seconds, peak, _ = measure_with_cpu(argv, stdout_path, repeat)
    return seconds, peak


def measure_with_cpu(argv, stdout_path=None, repeat=1):
    """As measure(), with the processor time (user + system seconds) of the best run as a third figure:
    on a shared machine other processes stretch the wall-clock time, not the processor time."""
    best = None
    for _ in range(max(1, repeat)):
        with tempfile.NamedTemporaryFile(prefix="zvbench-time-", suffix=".txt", delete=False) as t:
            timing = t.name
        out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
        try:
            start = time.monotonic()
            proc = subprocess.run(["/usr/bin/time", "-v", "-o", timing] + list(argv), stdout=out,
                                  stderr=subprocess.PIPE)
            seconds = time.monotonic() - start
        finally:
            if stdout_path:
                out.close()
        with open(timing) as f:
            text = f.read()
        os.unlink(timing)
        if proc.returncode != 0:
            sys.exit("benchmark command failed (%d): %s\n%s" % (proc.returncode, " ".join(argv),
                                                                 proc.stderr.decode(errors="replace")))
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
        cpu = sum(float(re.search(r"%s time \(seconds\): ([0-9.]+)" % kind, text).group(1))
                  for kind in ("User", "System"))
        if best is None or seconds < best[0]:
            best = (seconds, peak, cpu)
    return best


def report_cpu(metric, ours, peer):
    """Prints the processor-time line of a comparison; ours and peer come from measure_with_cpu()."""
    ratio = ours[2] / peer[2] if peer[2] else float("inf")
    print("%s\t%.3f\t%.3f\t%.2f" % (metric + " cpu-seconds", ours[2], peer[2], ratio))
    sys.stdout.flush()


def report(metric, ours, peer):
    """Prints the time and the peak-memory lines of one comparison; ours and peer come from measure()."""
    def ratio(a, b):
        return a / b if b else float("inf")
    print("%s\t%.3f\t%.3f\t%.2f" % (metric + " seconds", ours[0], peer[0], ratio(ours[0], peer[0])))
    print("%s\t%d\t%d\t%.2f" % (metric + " peak-KB", ours[1], peer[1], ratio(ours[1], peer[1])))
    sys.stdout.flush()
