#!/usr/bin/env python3
"""Start time and memory of the program's window beside a bare frameless window with one web view.

Runs both under a private Xvfb, several times each, alternating. Start time: from process start until the window
is mapped (found with xdotool). Memory: PSS of the process and all its descendants (the web engine's helper
processes) from /proc/PID/smaps_rollup, once the window has been up for a few seconds. The program's version file
is answered "1.0" by a loopback server that the program reaches as its HTTP proxy.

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


def pss_kib(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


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
    memory = pss_kib(tree)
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
    return shown * 1000.0, memory / 1024.0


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

    # The fastest start is the least disturbed by other load on the machine; the median is shown beside it.
    print(f"{'':10} {'start ms min':>13} {'median':>8} {'PSS MiB median':>15}   runs")
    medians = {}
    for name, runs in results.items():
        fastest = min(r[0] for r in runs)
        start = statistics.median(r[0] for r in runs)
        memory = statistics.median(r[1] for r in runs)
        medians[name] = (fastest, start, memory)
        print(f"{name:10} {fastest:13.1f} {start:8.1f} {memory:15.1f}   " +
              " ".join(f"{r[0]:.0f}ms/{r[1]:.0f}MiB" for r in runs))
    fastest_ratio = medians["program"][0] / medians["bare"][0]
    start_ratio = medians["program"][1] / medians["bare"][1]
    memory_ratio = medians["program"][2] / medians["bare"][2]
    print(f"program / bare: start {fastest_ratio:.2f}x fastest, {start_ratio:.2f}x median (goal <= 1.2x); "
          f"memory {memory_ratio:.2f}x median (goal <= 1.1x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
