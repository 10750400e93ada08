#!/usr/bin/env python3
"""Start time and memory of the program's window beside a bare frameless window with one web view.

Runs both under a private Xvfb, several times each, alternating. Start time: from process start until the window
is mapped (found with xdotool). Memory: PSS, and private memory (USS), of the process and all its descendants (the
web engine's helper processes) from /proc/PID/smaps_rollup, once the window has been up for a few seconds. The
program's version file is answered "1.0" by a loopback server that the program reaches as its HTTP proxy.

Usage: window_start_bench.py BIN_DIR [--runs N] [--settle SECONDS]
  BIN_DIR holds tarnix, libbrowserbox.so and bare_web_window (the build's bin/ folder).
"""
import argparse
import http.server
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from version_answer_server import VersionAnswer  # noqa: E402


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rfind(")") + 2:].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(children.get(p, []))
    return tree


def memory_kib(pids):
    """PSS and private memory (USS) of the processes, in KiB. PSS shares library pages with every other process
    that maps them, so it moves with what else runs on the machine; USS does not."""
    pss = uss = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        pss += int(line.split()[1])
                    elif line.startswith(("Private_Clean:", "Private_Dirty:")):
                        uss += int(line.split()[1])
        except OSError:
            pass
    return pss, uss


def window_mapped(env, title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def measure(command, title, env, settle):
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while time.perf_counter() - start < 60:
        if window_mapped(env, title):
            shown = time.perf_counter() - start
            break
        if proc.poll() is not None:
            break
        time.sleep(0.002)
    time.sleep(settle)
    tree = descendants(proc.pid)
    pss, uss = memory_kib(tree)
    for p in reversed(tree):
        try:
            os.kill(p, signal.SIGTERM)
        except OSError:
            pass
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    time.sleep(0.3)
    if shown is None:
        raise RuntimeError(f"{command[0]}: no window appeared")
    return shown * 1000.0, pss / 1024.0, uss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=5.0)
    args = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), VersionAnswer)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.update({"DISPLAY": display, "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
                    "http_proxy": f"http://127.0.0.1:{server.server_address[1]}", "no_proxy": ""})
        subjects = {
            "program": ([os.path.join(args.bin_dir, "tarnix")], "VelquistV1.2"),
            "bare": ([os.path.join(args.bin_dir, "bare_web_window")], "bare web window"),
        }
        results = {name: [] for name in subjects}
        measure(*subjects["bare"], env, 0.5)  # warm the file cache once
        for _ in range(args.runs):
            for name, (command, title) in subjects.items():
                results[name].append(measure(command, title, env, args.settle))
    finally:
        xvfb.terminate()
        xvfb.wait()
        server.shutdown()

    # The fastest start is the least disturbed by other load on the machine. The web engine's memory after start
    # falls in two modes some 80 MiB apart (in both programs alike), so the smallest figures are compared too.
    print(f"{'':8} {'start ms min':>12} {'median':>7} {'PSS MiB min':>12} {'median':>7} {'USS MiB min':>12} "
          f"{'median':>7}   runs (start/PSS/USS)")
    figures = {}
    for name, runs in results.items():
        columns = [f(r[i] for r in runs) for i in range(3) for f in (min, statistics.median)]
        figures[name] = columns
        print(f"{name:8} {columns[0]:12.1f} {columns[1]:7.1f} {columns[2]:12.1f} {columns[3]:7.1f} "
              f"{columns[4]:12.1f} {columns[5]:7.1f}   " + " ".join(f"{r[0]:.0f}/{r[1]:.0f}/{r[2]:.0f}" for r in runs))
    ratio = [p / b for p, b in zip(figures["program"], figures["bare"])]
    print(f"program / bare: start {ratio[0]:.2f}x min, {ratio[1]:.2f}x median (goal <= 1.2x); "
          f"PSS {ratio[2]:.2f}x min, {ratio[3]:.2f}x median; USS {ratio[4]:.2f}x min, {ratio[5]:.2f}x median "
          f"(goal <= 1.1x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
