"""CPU of mpv's OpenGL path into the Wayland video surface, next to the program's shared-memory path and
to mpv's own `--vo=gpu --gpu-context=wayland`, each on a headless Weston of its own, 720p and 1080p.
Figures only: the CPU of the process tree, the compositor's apart; the subjects take turns, round after
round. Mesa's renderer here is llvmpipe: the GL figures are a software renderer's, not a GPU's.

    python3 bench/gpu_video.py BUILD_OUT CLIP_720 CLIP_1080 [--seconds 20] [--rounds 2]"""
import argparse
import json
import os
import shutil
import sys
import tempfile

from driver import (FULL_HD, FULL_HD_SCREEN, HERE, SCREEN, VIDEO_SIZE, Subject, combine_rounds, copy_program,
                    measure, wait_for_file)
from x_session import wait_until


def run_program(build_out, work, clip, size, output, seconds):
    subject = Subject(work, f"gpu-program-{output}-{size[1]}", True, SCREEN if size == VIDEO_SIZE else FULL_HD_SCREEN)
    try:
        program = copy_program(build_out, subject)
        shutil.copy(os.path.join(HERE, "pages", "playback.html"), os.path.join(subject.app, "web", "index.html"))
        subject.config({"clip": clip, "engine": 1, "results": subject.results})
        subject.settings(f"0 0 {size[0]} {size[1]} MPV")
        subject.start([program], {"ZELVO_VIDEO_OUTPUT": output})
        wait_for_file(os.path.join(subject.results, "playing.json"), "the program playing", 90, subject)
        return measure(subject, 3, seconds)
    finally:
        subject.stop()


def run_mpv_gpu(work, clip, size, seconds):
    subject = Subject(work, f"gpu-mpv-{size[1]}", True, SCREEN if size == VIDEO_SIZE else FULL_HD_SCREEN)
    try:
        log = os.path.join(subject.root, "mpv.log")
        subject.start(["mpv", "--no-config", "--hwdec=no", "--vo=gpu", "--gpu-context=wayland",
                       f"--geometry={size[0]}x{size[1]}+0+0", "--no-terminal", "--no-osc", f"--log-file={log}", clip])

        def showing():
            if not subject.alive():
                raise RuntimeError(f"mpv ended early; see {log}")
            with open(log, errors="replace") as f:
                return "VO: [gpu]" in f.read()
        wait_until(lambda: os.path.exists(log) and showing(), "mpv's video output", timeout=60)
        return measure(subject, 3, seconds)
    finally:
        subject.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_out")
    parser.add_argument("clip_720")
    parser.add_argument("clip_1080")
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--rounds", type=int, default=2)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="zelvo-bench-gpu-")
    results = {}
    try:
        for label, clip, size in (("720p", args.clip_720, VIDEO_SIZE), ("1080p", args.clip_1080, FULL_HD)):
            clip = os.path.abspath(clip)
            subjects = {
                "program_gl": lambda: run_program(args.build_out, work, clip, size, "gl", args.seconds),
                "mpv_vo_gpu": lambda: run_mpv_gpu(work, clip, size, args.seconds),
                "program_shm": lambda: run_program(args.build_out, work, clip, size, "software", args.seconds)}
            rounds = [{key: run() for key, run in subjects.items()} for _ in range(args.rounds)]
            results[label] = {key: combine_rounds([r[key] for r in rounds]) for key in subjects}
            row = results[label]
            cpu = {key: round(100 * row[key]["cpu_s"] / row[key]["seconds"], 1) for key in subjects}
            weston = {key: round(100 * row[key]["x_server_cpu_s"] / row[key]["seconds"], 1) for key in subjects}
            print(f"| {label} | CPU % (Weston %): GL path {cpu['program_gl']} ({weston['program_gl']}); "
                  f"mpv --vo=gpu {cpu['mpv_vo_gpu']} ({weston['mpv_vo_gpu']}); shared memory "
                  f"{cpu['program_shm']} ({weston['program_shm']}) | GL / mpv "
                  f"{cpu['program_gl'] / cpu['mpv_vo_gpu']:.2f}; GL / shared memory "
                  f"{cpu['program_gl'] / cpu['program_shm']:.2f} |", flush=True)
    finally:
        print(json.dumps(results, indent=1), file=sys.stderr)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
