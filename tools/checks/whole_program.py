#!/usr/bin/env python3
"""Whole-program checks of the demo program (SkarvelDemo) against the simulator (tools/skarvel_sim.py).

Runs inside a private network namespace with lo up, under a private X display and a private HOME;
scripts/checks sets all three up and is the way to run these. Every figure is printed as it is taken.

    whole_program.py APP startup [--runs N]       launch to window mapped, and to the first card shown
    whole_program.py APP startstop [--cycles N]   start, traffic, spot fetches in flight, quit; N times
    whole_program.py APP memory                   resident memory after 10,000 decodes and 500 spots
    whole_program.py APP fasthour                 resident memory over an hour of traffic in 3 minutes
    whole_program.py APP hostile                  bad datagrams and bad HTTP answers; what the log says

Exit code 0 when every target is met.
"""
import argparse
import ctypes
import json
import os
import random
import signal
import statistics
import subprocess
import sys
import threading
import time
import urllib.request
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SIM = os.path.join(HERE, "..", "skarvel_sim.py")
CONTROL = "http://127.0.0.1:8765"
DEMO_FOLDER = os.path.join(os.path.expanduser("~"), ".config", "Skarvel Demo")
SETTINGS = os.path.join(DEMO_FOLDER, "Skarvel Settings.xml")
LOG = os.path.join(DEMO_FOLDER, "Skarvel.log")
WINDOW_NAME = "^Skarvel Demo$"
FIRST_CARD = "236x50+15+150"     # where the first card sits in the main window (x 10..266, from y 145)


def say(text):
    print(text, flush=True)


def get(path, timeout=5.0):
    with urllib.request.urlopen(CONTROL + path, timeout=timeout) as answer:
        return json.loads(answer.read().decode())


def sim_counts():
    return get("/sim/status")["counts"]


class Simulator:
    def __init__(self, *args, log_name="sim.log"):
        self.log = open(os.path.join(os.path.expanduser("~"), log_name), "w")
        self.proc = subprocess.Popen([sys.executable, SIM, "--http-port", "8765", "--app-port", "2241",
                                      "--seed", "7", *args], stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            try:
                get("/sim/status", timeout=1)
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the simulator did not answer")

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def find_window(pid=None):
    """The main window of the program with this process id (of any when None), once it is mapped. The
    process id matters: the window of a program that has just ended may not be gone yet."""
    args = ["xdotool", "search", "--onlyvisible"] + (["--pid", str(pid)] if pid else []) + ["--name", WINDOW_NAME]
    out = subprocess.run(args, capture_output=True, text=True).stdout.split()
    return int(out[0]) if out else None


def wait_window(proc, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and proc.poll() is None:
        w = find_window(proc.pid)
        if w:
            return w
        time.sleep(0.005)
    return None


def card_shown(window, save_as=None):
    """True when the first card's area holds more than a handful of colours (text on a card). With
    save_as, the window is saved there as a PNG when it does."""
    out = subprocess.run(["import", "-window", str(window), "-crop", FIRST_CARD, "-format", "%k", "info:"],
                         capture_output=True, text=True).stdout.strip()
    shown = out.isdigit() and int(out) > 8
    if shown and save_as:
        subprocess.run(["import", "-window", str(window), save_as])
    return shown


# The window's close button: a WM_DELETE_WINDOW client message, as a window manager sends it.
class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_x_error = X_ERROR_HANDLER(lambda display, error: 0)


def x11_library():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
    x11.XSetErrorHandler(ignore_x_error)   # a window that went meanwhile must not end the check
    return x11


def intern_window_manager_atoms():
    """Creates the atoms WM_PROTOCOLS, WM_DELETE_WINDOW and _NET_WM_PID on the display, as a window manager's start
    does (the server must keep them: Xvfb -noreset). The framework looks them up only if they exist when the program starts: on a bare Xvfb it
    would otherwise neither announce nor understand the close request."""
    x11 = x11_library()
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("no X display")
    x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    x11.XInternAtom(display, b"_NET_WM_PID", False)   # lets find_window tell the program's windows apart
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def require_display():
    """Stops the check when the X server is gone (a program without a display proves nothing)."""
    x11 = x11_library()
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("the X server %s went away: check stopped" % os.environ.get("DISPLAY"))
    x11.XCloseDisplay(display)


def close_window(window):
    x11 = x11_library()
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("no X display")
    event = XEvent()
    event.xclient.type = 33   # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.xclient.data[1] = 0   # CurrentTime
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def tail(path, n=5):
    try:
        with open(path, errors="replace") as f:
            return " | ".join(l.rstrip() for l in f.readlines()[-n:])
    except OSError:
        return "(none)"


def launch(app):
    return subprocess.Popen([app], stdout=subprocess.DEVNULL, stderr=open(os.path.expanduser("~/app.err"), "a"))


def quit_app(proc, how, window, timeout=15.0):
    """Quits the program one way; returns (exit code or None when it hung, seconds taken)."""
    start = time.monotonic()
    if how == "close":
        close_window(window)
    else:
        proc.send_signal(signal.SIGTERM if how == "SIGTERM" else signal.SIGINT)
    try:
        code = proc.wait(timeout)
    except subprocess.TimeoutExpired:
        out = os.environ.get("SKARVEL_CHECKS_OUT")
        if out:   # where it hangs, for whoever looks into it
            with open(os.path.join(out, "hang-%d.txt" % proc.pid), "w") as f:
                subprocess.run(["gdb", "-p", str(proc.pid), "-batch", "-ex", "thread apply all bt 15"],
                               stdout=f, stderr=subprocess.STDOUT, timeout=60)
        proc.kill()
        proc.wait()
        return None, time.monotonic() - start
    return code, time.monotonic() - start


def udp_port_bound(port=2241):
    """True when a socket of this namespace is bound to the UDP port (the program listens for WSJT-X)."""
    with open("/proc/net/udp") as f:
        return any(line.split()[1].endswith(":%04X" % port) for line in list(f)[1:])


def settings_intact():
    try:
        root = ET.parse(SETTINGS).getroot()
    except (OSError, ET.ParseError) as e:
        return "unreadable: %s" % e
    if root.tag != "SKARVEL_SETTINGS" or root.get("udpAddress") != "127.0.0.1" or root.get("userCallsign") != "Q9OP":
        return "changed: %s %s" % (root.tag, dict(root.attrib))
    return None


def vm(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


# ------------------------------------------------------------------------------------------- checks
def check_startup(app, runs):
    sim = Simulator("--first-batch-now")
    mapped, carded = [], []
    try:
        for run in range(runs):
            require_display()
            start = time.monotonic()
            proc = launch(app)
            window = wait_window(proc)
            t_map = time.monotonic() - start
            if window is None:
                say("run %d: no window" % (run + 1))
                return 1
            t_card = None
            out = os.environ.get("SKARVEL_CHECKS_OUT")
            save_as = os.path.join(out, "startup-first-card-%d.png" % (run + 1)) if out else None
            while time.monotonic() - start < 60 and proc.poll() is None:
                if card_shown(window, save_as):
                    t_card = time.monotonic() - start
                    break
            quit_app(proc, "SIGTERM", window)
            mapped.append(t_map)
            carded.append(t_card if t_card is not None else float("nan"))
            say("run %d%s: window mapped after %.3f s, first card shown after %s s" % (
                run + 1, " (fresh settings)" if run == 0 else "", t_map,
                "%.2f" % t_card if t_card is not None else "never (60"))
            time.sleep(0.5)
    finally:
        sim.stop()
    say("window mapped: median %.3f s, worst %.3f s (target under 0.5 s); first card: median %.2f s, worst %.2f s"
        % (statistics.median(mapped), max(mapped), statistics.median(carded), max(carded)))
    say("(the first card is seen by sampling the card's area with ImageMagick's import: about 0.1 s each)")
    return 0 if max(mapped) < 0.5 and all(c == c for c in carded) else 1


def check_startstop(app, cycles):
    sim = Simulator("--pota-activators", "50")
    rng = random.Random(15)
    ways = ["SIGTERM", "SIGINT", "close"]
    faults = []
    times = {w: [] for w in ways}
    try:
        for cycle in range(cycles):
            how = ways[cycle % len(ways)]
            require_display()
            proc = launch(app)
            window = wait_window(proc)
            if window is None:
                proc.kill()
                proc.wait()
                faults.append("cycle %d: no window (exit %s)" % (cycle + 1, proc.returncode))
                say(faults[-1] + "; the program's errors: " + tail(os.path.expanduser("~/app.err")))
                continue
            deadline = time.monotonic() + 10
            while not udp_port_bound() and time.monotonic() < deadline:
                time.sleep(0.005)
            # Traffic: a Clear from WSJT-X (which also tells the program where WSJT-X is) and a short
            # flood of Decodes; the spot fetches of the start are still in flight for the early quits.
            get("/sim/clear")
            flood = threading.Thread(target=lambda: get("/sim/flood?rate=5000&seconds=1", timeout=10), daemon=True)
            flood.start()
            time.sleep(rng.uniform(0.05, 1.5))
            code, took = quit_app(proc, how, window)
            flood.join(10)
            time.sleep(0.2)   # the last un-highlights reach the simulator
            left = get("/sim/status")["coloured"]
            settings = settings_intact()
            problems = []
            if code is None:
                problems.append("hung (killed after 15 s)")
            elif code != 0:
                problems.append("exit code %d" % code)
            if left:
                problems.append("colours left in WSJT-X: " + ", ".join(left))
            if settings:
                problems.append("settings " + settings)
            times[how].append(took)
            line = "cycle %3d %-7s exit %s in %.2f s, colours left %d, settings %s" % (
                cycle + 1, how, code, took, len(left), "intact" if not settings else settings)
            say(line + ("  <-- " + "; ".join(problems) if problems else ""))
            if problems:
                faults.append(line)
    finally:
        sim.stop()
    for how in ways:
        if times[how]:
            say("%s: %d quits, median %.2f s, longest %.2f s" % (how, len(times[how]), statistics.median(times[how]),
                                                                 max(times[how])))
    say("%d cycles, %d with a fault" % (cycles, len(faults)))
    return 0 if not faults else 1


def check_memory(app):
    sim = Simulator("--pota-activators", "500", "--first-batch-now")
    proc = launch(app)
    try:
        window = wait_window(proc)
        if window is None:
            say("no window")
            return 1
        time.sleep(8)   # the spots are in
        say("after start-up and 500 spots: VmRSS %.1f MB" % vm(proc.pid, "VmRSS"))
        sent = 0
        for _ in range(5):
            sent += get("/sim/flood?rate=2000&seconds=1", timeout=20)["sent"]
        time.sleep(5)
        rss, hwm = vm(proc.pid, "VmRSS"), vm(proc.pid, "VmHWM")
        say("after %d more decodes: VmRSS %.1f MB, peak VmHWM %.1f MB (target under 80 MB)" % (sent, rss, hwm))
        code, _ = quit_app(proc, "SIGTERM", window)
        say("quit: exit %s" % code)
        return 0 if rss < 80 and code == 0 else 1
    finally:
        if proc.poll() is None:
            proc.kill()
        sim.stop()


def check_fasthour(app, seconds):
    sim = Simulator("--pota-activators", "500", "--first-batch-now", "--fast-hour")
    proc = launch(app)
    samples = []
    try:
        window = wait_window(proc)
        if window is None:
            say("no window")
            return 1
        start = time.monotonic()
        while time.monotonic() - start < seconds and proc.poll() is None:
            time.sleep(10)
            status = get("/sim/status")
            samples.append((time.monotonic() - start, vm(proc.pid, "VmRSS")))
            say("%5.0f s (session %5.0f s, %6d decodes sent): VmRSS %.1f MB" % (
                samples[-1][0], status["sessionSeconds"], status["counts"]["decode"], samples[-1][1]))
        alive = proc.poll() is None
        code, _ = quit_app(proc, "SIGTERM", window) if alive else (proc.returncode, 0)
        half = [r for t, r in samples if t >= seconds / 2]
        growth = (max(half) - min(half)) if half else float("nan")
        say("VmRSS: first %.1f MB, last %.1f MB, highest %.1f MB; change over the second half %.1f MB; exit %s" % (
            samples[0][1], samples[-1][1], max(r for _, r in samples), growth, code))
        return 0 if alive and code == 0 and max(r for _, r in samples) < 80 else 1
    finally:
        if proc.poll() is None:
            proc.kill()
        sim.stop()


def check_hostile(app, runs, seconds):
    sim = Simulator("--hostile", "--hostile-every", "0.05", "--first-batch-now")
    failures = 0
    try:
        for run in range(runs):
            proc = launch(app)
            window = wait_window(proc)
            time.sleep(seconds)
            alive = proc.poll() is None
            code, _ = quit_app(proc, "SIGTERM", window) if alive else (proc.returncode, 0)
            say("run %d: running after %d s: %s; exit %s" % (run + 1, seconds, "yes" if alive else "NO", code))
            failures += 0 if alive and code == 0 else 1
        counts = sim_counts()
    finally:
        sim.stop()
    with open(LOG, errors="replace") as f:
        lines = [l.rstrip("\n") for l in f]
    say("the simulator sent %d bad datagrams and %d spot answers (every other one bad)" % (
        counts["hostile_sent"], counts["spot_requests"]))
    kinds = {}
    for line in lines:
        text = line.split(" ", 2)[-1] if line[:1].isdigit() else line
        for key in ("WSJT-X link: ignored", "Could not access", "could not be parsed", "API unreachable",
                    "API answered", "answering again", "Response from"):
            if key in text:
                kinds.setdefault(text, 0)
                kinds[text] += 1
    say("log lines about faults (count, text):")
    for text, n in sorted(kinds.items()):
        say("  %4d  %s" % (n, text))
    say("log: %d lines in all" % len(lines))
    return 0 if failures == 0 else 1


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("app")
    p.add_argument("check", choices=["startup", "startstop", "memory", "fasthour", "hostile"])
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--cycles", type=int, default=100)
    p.add_argument("--seconds", type=int, default=200)
    a = p.parse_args()
    intern_window_manager_atoms()
    if a.check == "startup":
        return check_startup(a.app, a.runs)
    if a.check == "startstop":
        return check_startstop(a.app, a.cycles)
    if a.check == "memory":
        return check_memory(a.app)
    if a.check == "fasthour":
        return check_fasthour(a.app, a.seconds)
    return check_hostile(a.app, a.runs if a.runs != 5 else 3, 15)


if __name__ == "__main__":
    sys.exit(main())
