"""The soak run: the real program under Xvfb cycles through the soak page
(engine switch, open, play, pause, stop; picture in picture on every tenth
cycle) and this script reports crashes, lost notifications and resident
memory at cycle 1, every 50 cycles and at the end.

usage: soak.py PROGRAM MEDIA_DIR [CYCLES]"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from program_run import ProgramRun  # noqa: E402


def children(pid):
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                found += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return found


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def memory(pid):
    """Resident memory in MB of the program alone and with its browser processes."""
    own = resident_kb(pid)
    total = own
    pending = children(pid)
    while pending:
        child = pending.pop()
        try:
            total += resident_kb(child)
            pending += children(child)
        except OSError:
            pass
    return own / 1024, total / 1024


def main():
    program, media = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    cycles = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    here = os.path.dirname(os.path.abspath(__file__))
    run = ProgramRun(program, {"index.html": "soak_page.html"}, media=media, pages_folder=here,
                     config={"cycles": cycles})
    try:
        run.start()
        progress = os.path.join(run.results, "progress.json")
        samples = {}
        last, started = 0, time.monotonic()
        while True:
            code = run.process.poll()
            if code is not None:
                break
            try:
                with open(progress) as f:
                    last = json.load(f)["cycle"]
            except (OSError, ValueError):
                pass
            for mark in sorted({1, *range(50, cycles, 50), cycles}):
                if last >= mark and mark not in samples:
                    samples[mark] = memory(run.process.pid)
                    print(f"cycle {last}: program {samples[mark][0]:.0f} MB, with browser {samples[mark][1]:.0f} MB",
                          flush=True)
            if cycles in samples:
                with open(os.path.join(run.results, "quit.txt"), "w") as f:
                    f.write("quit")
            if time.monotonic() - started > cycles * 30:
                print("the soak stopped making progress", flush=True)
                break
            time.sleep(0.2)
        code = run.process.wait(60)
        done = run.result("done", timeout=1) if code == 0 else None
    finally:
        output = run.stop()
    lost = done["lost"] if done else None
    print()
    print("| figure | value |")
    print("|---|---|")
    print(f"| cycles completed | {done['cycles'] if done else last} of {cycles} |")
    print(f"| crashes | {0 if code == 0 else 1} (exit code {code}) |")
    print(f"| lost notifications | {len(lost) if lost is not None else 'unknown'} |")
    for mark in sorted(samples):
        print(f"| resident memory at cycle {mark} (program / with browser) | "
              f"{samples[mark][0]:.0f} MB / {samples[mark][1]:.0f} MB |")
    if 50 in samples and cycles in samples:
        growth = samples[cycles][0] - samples[50][0], samples[cycles][1] - samples[50][1]
        print(f"| growth from cycle 50 to {cycles} (program / with browser) | "
              f"{growth[0]:+.0f} MB / {growth[1]:+.0f} MB |")
    if lost:
        print("lost:", lost)
    if code != 0:
        print(output[-4000:])
    return 0 if code == 0 and lost == [] else 1


if __name__ == "__main__":
    sys.exit(main())
