#!/usr/bin/env python3
"""Skarvel's simulator: plays WSJT-X and the SOTA and POTA spot services on 127.0.0.1.

Written in Python 3 with the standard library only (Debian's python3): it needs no build,
starts at once, and its pacing loop for floods is a few lines. Everything it sends goes to
127.0.0.1 and everything it listens on is bound to 127.0.0.1; there is no option to change that.

What it does:
  - HTTP on 127.0.0.1 (--http-port, default 8765): the SOTA paths "/api/spots/epoch",
    "/api/spots/10/all/data" and "/api/summits/<code>", the POTA path "/spot/activator",
    and the control paths "/sim/status", "/sim/log", "/sim/flood", "/sim/clear".
  - UDP as WSJT-X 2.6.1 (id "WSJT-X", schema 2) from a socket on 127.0.0.1 to
    127.0.0.1:--app-port (default 2241): Heartbeat every 15 s, Status on every change,
    Decode batches on the period rhythm (FT8 15 s, FT4 7.5 s). It answers Configure, Reply,
    HighlightCallsign and Clear as WSJT-X does, and logs a contact on request
    (QSO Logged and Logged ADIF).
  - Floods of paced Decode datagrams (--flood-rate, --flood-seconds), a compressed hour
    (--fast-hour), and a hostile peer (--hostile).

Every event is one printed line: "HH:MM:SS.mmm <direction> <what>", direction being
"send"/"recv" (UDP), "http", "ctrl" (a request from stdin or /sim/...) or "sim" (the session).

Commands on stdin, one per line: log, status, flood, clear, quit.
"""

import argparse
import json
import math
import random
import signal
import socket
import struct
import sys
import threading
import time
import urllib.parse
from collections import deque
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOOPBACK = "127.0.0.1"
MAGIC = 0xADBCCBDA
NULL = None                  # a string written with the null marker 0xFFFFFFFF
DAY_MS = 86_400_000
UNIX_EPOCH_JULIAN_DAY = 2_440_588
MAX_DATAGRAM = 4096

HEARTBEAT, STATUS, DECODE, CLEAR, REPLY, QSO_LOGGED, CLOSE = 0, 1, 2, 3, 4, 5, 6
LOGGED_ADIF, HIGHLIGHT_CALLSIGN, CONFIGURE = 12, 13, 15
TYPE_NAMES = {0: "Heartbeat", 1: "Status", 2: "Decode", 3: "Clear", 4: "Reply", 5: "QSOLogged",
              6: "Close", 7: "Replay", 8: "HaltTx", 9: "FreeText", 10: "WSPRDecode", 11: "Location",
              12: "LoggedADIF", 13: "HighlightCallsign", 14: "SwitchConfiguration", 15: "Configure",
              16: "AnnotationInfo"}
UNCHANGED = 0xFFFFFFFF       # Configure's "leave this setting alone"

# ==============================================================================
# The WSJT-X datagram layout (Qt data stream, big-endian)


class Writer:
    """Builds one datagram field by field."""

    def __init__(self):
        self.data = bytearray()

    def pack(self, fmt, v):
        self.data += struct.pack(fmt, v)
        return self

    def u8(self, v):
        return self.pack(">B", v)

    def boolean(self, v):
        return self.u8(1 if v else 0)

    def u32(self, v):
        return self.pack(">I", v)

    def i32(self, v):
        return self.pack(">i", v)

    def u64(self, v):
        return self.pack(">Q", v)

    def i64(self, v):
        return self.pack(">q", v)

    def double(self, v):
        return self.pack(">d", v)

    def utf8(self, text):
        if text is None:
            return self.u32(0xFFFFFFFF)
        raw = text.encode("utf-8")
        self.u32(len(raw))
        self.data += raw
        return self

    def date_time(self, unix_ms, time_spec=1, offset_seconds=0):
        day, ms = divmod(unix_ms, DAY_MS)
        self.i64(day + UNIX_EPOCH_JULIAN_DAY).u32(ms).u8(time_spec)
        if time_spec == 2:
            self.i32(offset_seconds)
        return self

    def header(self, msg_type, client_id="WSJT-X", schema=2):
        return self.u32(MAGIC).u32(schema).u32(msg_type).utf8(client_id)

    def bytes(self):
        return bytes(self.data)


class Truncated(Exception):
    pass


class Reader:
    """Reads one datagram field by field; running off the end raises Truncated."""

    def __init__(self, data):
        self.data = data
        self.pos = 0

    def remaining(self):
        return len(self.data) - self.pos

    def take(self, n):
        if self.remaining() < n:
            raise Truncated()
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def unpack(self, fmt, size):
        return struct.unpack(fmt, self.take(size))[0]

    def u8(self):
        return self.take(1)[0]

    def boolean(self):
        return self.u8() != 0

    def u16(self):
        return self.unpack(">H", 2)

    def u32(self):
        return self.unpack(">I", 4)

    def i32(self):
        return self.unpack(">i", 4)

    def u64(self):
        return self.unpack(">Q", 8)

    def i64(self):
        return self.unpack(">q", 8)

    def double(self):
        return self.unpack(">d", 8)

    def utf8(self):
        n = self.u32()
        if n == 0xFFFFFFFF:
            return None
        if n > MAX_DATAGRAM:
            raise Truncated()
        return self.take(n).decode("utf-8", errors="replace")

    def date_time(self):
        day, ms, spec = self.i64(), self.u32(), self.u8()
        if spec == 2:
            self.i32()
        return {"unix_ms": (day - UNIX_EPOCH_JULIAN_DAY) * DAY_MS + ms, "time_spec": spec}

    def colour(self):
        spec = self.u8()
        a, r, g, b, _ = (self.u16() for _ in range(5))
        return None if spec == 0 else "#%02x%02x%02x%02x" % (a >> 8, r >> 8, g >> 8, b >> 8)


def encode_heartbeat(max_schema=3, version="2.6.1", revision="", client_id="WSJT-X", schema=2):
    return Writer().header(HEARTBEAT, client_id, schema).u32(max_schema).utf8(version).utf8(revision).bytes()


def encode_status(dial_frequency, mode, dx_call, report, tx_mode, tx_enabled, transmitting, decoding,
                  rx_df, tx_df, de_call, de_grid, dx_grid, tx_watchdog, sub_mode, fast_mode,
                  special_op_mode, frequency_tolerance, tr_period, configuration_name, tx_message,
                  client_id="WSJT-X", schema=2):
    w = Writer().header(STATUS, client_id, schema)
    w.u64(dial_frequency).utf8(mode).utf8(dx_call).utf8(report).utf8(tx_mode)
    w.boolean(tx_enabled).boolean(transmitting).boolean(decoding).u32(rx_df).u32(tx_df)
    w.utf8(de_call).utf8(de_grid).utf8(dx_grid).boolean(tx_watchdog).utf8(sub_mode).boolean(fast_mode)
    w.u8(special_op_mode).u32(frequency_tolerance).u32(tr_period).utf8(configuration_name).utf8(tx_message)
    return w.bytes()


def encode_decode(new, time_ms, snr, delta_time, delta_frequency, mode, message, low_confidence, off_air,
                  client_id="WSJT-X", schema=2):
    w = Writer().header(DECODE, client_id, schema)
    w.boolean(new).u32(time_ms).i32(snr).double(delta_time).u32(delta_frequency)
    w.utf8(mode).utf8(message).boolean(low_confidence).boolean(off_air)
    return w.bytes()


def encode_clear(client_id="WSJT-X", schema=2):
    """The Clear WSJT-X sends when its Band Activity window is cleared: a header without window byte."""
    return Writer().header(CLEAR, client_id, schema).bytes()


def encode_close(client_id="WSJT-X", schema=2):
    return Writer().header(CLOSE, client_id, schema).bytes()


def encode_qso_logged(date_time_off, dx_call, dx_grid, tx_frequency, mode, report_sent, report_received,
                      tx_power, comments, name, date_time_on, operator_call, my_call, my_grid,
                      exchange_sent, exchange_received, adif_propagation_mode, client_id="WSJT-X", schema=2):
    """date_time_off and date_time_on are milliseconds since 1970 UTC (written with time-spec 1, UTC)."""
    w = Writer().header(QSO_LOGGED, client_id, schema)
    w.date_time(date_time_off).utf8(dx_call).utf8(dx_grid).u64(tx_frequency).utf8(mode)
    w.utf8(report_sent).utf8(report_received).utf8(tx_power).utf8(comments).utf8(name)
    w.date_time(date_time_on).utf8(operator_call).utf8(my_call).utf8(my_grid)
    w.utf8(exchange_sent).utf8(exchange_received).utf8(adif_propagation_mode)
    return w.bytes()


def encode_logged_adif(adif_text, client_id="WSJT-X", schema=2):
    return Writer().header(LOGGED_ADIF, client_id, schema).utf8(adif_text).bytes()


def decode_datagram(data):
    """Decodes a datagram of any type this tool meets, in either direction. Returns a dict with
    "type_name" and the fields, or None when the datagram is not a WSJT-X message. A datagram cut
    short gives the fields read so far and "truncated": True. Never raises."""
    if len(data) < 4:
        return None
    r = Reader(bytes(data))
    out = {}
    try:
        if r.u32() != MAGIC:
            return None
        out["schema"] = r.u32()
        out["type"] = r.u32()
        out["type_name"] = TYPE_NAMES.get(out["type"], "Unknown")
        out["id"] = r.utf8()
        t = out["type"]

        def fields(*pairs):
            for name, read in pairs:
                out[name] = read()

        if t == HEARTBEAT:
            fields(("max_schema", r.u32), ("version", r.utf8), ("revision", r.utf8))
        elif t == STATUS:
            fields(("dial_frequency", r.u64), ("mode", r.utf8), ("dx_call", r.utf8), ("report", r.utf8),
                   ("tx_mode", r.utf8), ("tx_enabled", r.boolean), ("transmitting", r.boolean),
                   ("decoding", r.boolean), ("rx_df", r.u32), ("tx_df", r.u32), ("de_call", r.utf8),
                   ("de_grid", r.utf8), ("dx_grid", r.utf8), ("tx_watchdog", r.boolean), ("sub_mode", r.utf8),
                   ("fast_mode", r.boolean), ("special_op_mode", r.u8), ("frequency_tolerance", r.u32),
                   ("tr_period", r.u32), ("configuration_name", r.utf8))
            out["tx_message"] = r.utf8() if r.remaining() > 0 else None
        elif t == DECODE:
            fields(("new", r.boolean), ("time_ms", r.u32), ("snr", r.i32), ("delta_time", r.double),
                   ("delta_frequency", r.u32), ("mode", r.utf8), ("message", r.utf8),
                   ("low_confidence", r.boolean), ("off_air", r.boolean))
        elif t == CLEAR:
            out["window"] = r.u8() if r.remaining() > 0 else None
        elif t == REPLY:
            fields(("time_ms", r.u32), ("snr", r.i32), ("delta_time", r.double), ("delta_frequency", r.u32),
                   ("mode", r.utf8), ("message", r.utf8), ("low_confidence", r.boolean), ("modifiers", r.u8))
        elif t == QSO_LOGGED:
            fields(("date_time_off", r.date_time), ("dx_call", r.utf8), ("dx_grid", r.utf8),
                   ("tx_frequency", r.u64), ("mode", r.utf8), ("report_sent", r.utf8),
                   ("report_received", r.utf8), ("tx_power", r.utf8), ("comments", r.utf8), ("name", r.utf8),
                   ("date_time_on", r.date_time), ("operator_call", r.utf8), ("my_call", r.utf8),
                   ("my_grid", r.utf8), ("exchange_sent", r.utf8), ("exchange_received", r.utf8),
                   ("adif_propagation_mode", r.utf8))
        elif t == LOGGED_ADIF:
            fields(("adif_text", r.utf8))
        elif t == HIGHLIGHT_CALLSIGN:
            fields(("callsign", r.utf8), ("background", r.colour), ("foreground", r.colour),
                   ("highlight_last", r.boolean))
        elif t == CONFIGURE:
            fields(("mode", r.utf8), ("frequency_tolerance", r.u32), ("sub_mode", r.utf8),
                   ("fast_mode", r.boolean), ("tr_period", r.u32), ("rx_df", r.u32), ("dx_call", r.utf8),
                   ("dx_grid", r.utf8), ("generate_messages", r.boolean))
    except Truncated:
        out["truncated"] = True
    return out


def adif_field(name, value):
    return "<%s:%d>%s " % (name, len(value.encode("utf-8")), value)


def band_of(frequency_hz):
    for low, high, name in BANDS:
        if low <= frequency_hz <= high:
            return name
    return ""


def make_adif(call, grid, mode, rst_sent, rst_rcvd, on_ms, off_ms, frequency_hz, station_call, my_grid,
              tx_power, comment, name):
    """The Logged ADIF text in WSJT-X 2.6.1's layout: a header, then one record on one line."""
    def date(ms):
        return time.strftime("%Y%m%d", time.gmtime(ms / 1000))

    def hms(ms):
        return time.strftime("%H%M%S", time.gmtime(ms / 1000))

    text = "\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n"
    text += adif_field("call", call)
    if grid:
        text += adif_field("gridsquare", grid)
    text += adif_field("mode", mode) + adif_field("rst_sent", rst_sent) + adif_field("rst_rcvd", rst_rcvd)
    text += adif_field("qso_date", date(on_ms)) + adif_field("time_on", hms(on_ms))
    text += adif_field("qso_date_off", date(off_ms)) + adif_field("time_off", hms(off_ms))
    text += adif_field("band", band_of(frequency_hz)) + adif_field("freq", "%.6f" % (frequency_hz / 1e6))
    text += adif_field("station_callsign", station_call) + adif_field("my_gridsquare", my_grid)
    for tag, value in (("tx_pwr", tx_power), ("comment", comment), ("name", name)):
        if value:
            text += adif_field(tag, value)
    return text + "<EOR>"


# ==============================================================================
# The session: who is on the air, what the spot services say about them

BANDS = [(1_800_000, 2_000_000, "160m"), (3_500_000, 4_000_000, "80m"), (5_060_000, 5_450_000, "60m"),
         (7_000_000, 7_300_000, "40m"), (10_100_000, 10_150_000, "30m"), (14_000_000, 14_350_000, "20m"),
         (18_068_000, 18_168_000, "17m"), (21_000_000, 21_450_000, "15m"), (24_890_000, 24_990_000, "12m"),
         (28_000_000, 29_700_000, "10m"), (50_000_000, 54_000_000, "6m"), (144_000_000, 148_000_000, "2m")]

# The dial settings the simulated radio goes through: (dial Hz, mode).
DIALS = [(14_074_000, "FT8"), (7_074_000, "FT8"), (14_080_000, "FT4"), (10_136_000, "FT8"),
         (18_100_000, "FT8"), (144_174_000, "FT8"), (21_074_000, "FT8"), (7_047_500, "FT4")]

PERIODS = {"FT8": 15.0, "FT4": 7.5}
DECODE_MODE_CHARS = {"FT8": "~", "FT4": "+"}

# A dozen activators. Fields: call, program, reference, site name, spot kHz, spotted mode, operating mode on the
# air (None: not heard on any digital dial), grid, latitude, longitude, extra (SOTA points / POTA location),
# first spot this many minutes before the session start.
ACTIVATORS = [
    ("Q1AAA/P", "SOTA", "I/PM-272", "Monte Prova", 14074.6, "FT8", "FT8", "JN35ux", 45.97, 7.96, 6, 4),
    ("Q2BBB", "SOTA", "HB/BE-101", "Testhorn", 7075.1, "DATA", "FT8", "JN36rm", 46.53, 7.43, 10, 7),
    ("Q3CCC/P", "SOTA", "G/LD-001", "Test Pike", 10137.2, "FT8", "FT8", "IO84ek", 54.45, -3.21, 10, 11),
    ("Q4DDD", "SOTA", "W7/WE-100", "Test Peak", 14081.0, "FT4", "FT4", "CN87wp", 47.65, -120.15, 8, 2),
    ("Q5EEE/P", "SOTA", "OE/TI-200", "Probekogel", 7032.0, "CW", None, "JN57ng", 47.27, 11.10, 8, 9),
    ("Q6FFF", "SOTA", "EA2/NV-050", "Pena Prueba", 14285.0, "SSB", None, "IN92mt", 42.80, -1.96, 4, 5),
    ("Q7GGG/P", "SOTA", "F/AB-300", "Mont Essai", 18101.3, "FT8", "FT8", "JN25ka", 45.02, 5.86, 8, 13),
    ("Q2HHH/P", "SOTA", "DM/BW-010", "Probeberg", 144175.2, "FT8", "FT8", "JN48rk", 48.45, 9.40, 6, 3),
    ("Q8JJJ", "POTA", "K-0001", "Test Lake State Park", 14075.8, "FT8", "FT8", "CN87ts", 47.78, -122.36,
     "US-WA", 6),
    ("Q0KKK", "POTA", "CA-0001", "Parc de la Riviere-Test", 7076.4, "FT8", "FT8", "FN35ep", 45.60, -73.70,
     "CA-QC", 8),
    ("Q3LLL", "POTA", "G-0123", "Sample Country Park", 21075.4, "FT8", "FT8", "IO91wm", 51.52, -0.16, "GB-ENG",
     10),
    ("Q4MMM", "POTA", "DL-0456", "Probewald", 14062.0, "CW", None, "JO62qm", 52.52, 13.40, "DE-BE", 3),
    ("Q5NNN", "POTA", "VK-0789", "Example National Park", 10138.1, "DATA", "FT8", "QF56od", -33.86, 151.21,
     "AU-NSW", 12),
]

QRT_CALL = "Q7GGG/P"         # goes QRT during the session
QSY_CALL = "Q8JJJ"           # moves from 20 m FT8 to 20 m FT4 during the session
QSY_TO = (14081.6, "FT4")

SPOTTERS = ["Q9ZZZ", "Q9YYY", "Q9XXX", "Q9WWW", "RBN"]


def wall_text(unix_s, micro=False, zulu=False):
    text = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(unix_s))
    if micro:
        text += ".%06d" % int((unix_s % 1) * 1_000_000)
    return text + ("Z" if zulu else "")


class Activator:
    def __init__(self, call, program, reference, site, khz, spot_mode, air_mode, grid, lat, lon, extra, first_ago_min):
        self.call, self.program, self.reference, self.site = call, program, reference, site
        self.khz, self.spot_mode, self.air_mode, self.grid = khz, spot_mode, air_mode, grid
        self.lat, self.lon, self.extra, self.first_ago_min = lat, lon, extra, first_ago_min

    def base_call(self):
        return self.call.split("/")[0]


def synthetic_pota(n):
    """n extra POTA activators on the digital dials, for the flood and memory checks."""
    rng = random.Random(1500)
    out = []
    digital = [(d, m) for d, m in DIALS]
    for i in range(n):
        dial, mode = digital[i % len(digital)]
        letters = "".join(chr(65 + (i // 26 ** k) % 26) for k in (2, 1, 0))
        call = "Q%d%s" % (i % 10, letters)
        lat, lon = rng.uniform(-50, 65), rng.uniform(-160, 170)
        grid = locator(lat, lon)
        khz = round(dial / 1000 + rng.uniform(0.2, 2.8), 1)
        out.append(Activator(call, "POTA", "K-%04d" % (5000 + i), "Synthetic Park %d" % (i + 1), khz, mode, mode,
                             grid, round(lat, 4), round(lon, 4), "US-XX", rng.randint(1, 25)))
    return out


def locator(lat, lon):
    lon += 180
    lat += 90
    a = chr(65 + int(lon // 20)) + chr(65 + int(lat // 10))
    b = str(int((lon % 20) // 2)) + str(int(lat % 10))
    c = chr(97 + int((lon % 2) * 12)) + chr(97 + int((lat % 1) * 24))
    return a + b + c


class SpotBook:
    """The spots the two services publish, as a function of session time. Session seconds run
    `scale` times faster than the wall clock; session 0 is the moment the simulator started."""

    RESPOT_MINUTES = 10      # each activator is spotted again this often, so none goes stale
    WINDOW_MINUTES = 60      # the services answer with the spots of the last hour

    def __init__(self, clock, scale=1.0, qrt_after=150.0, qsy_after=90.0, synthetic=0):
        self.clock = clock
        self.start = clock()
        self.scale = scale
        self.qrt_after = qrt_after
        self.qsy_after = qsy_after
        self.activators = [Activator(*a) for a in ACTIVATORS] + synthetic_pota(synthetic)

    def session_seconds(self, now=None):
        return ((self.clock() if now is None else now) - self.start) * self.scale

    def wall_of(self, session_s):
        return self.start + session_s / self.scale

    def spots_of(self, act, session_now):
        """The spots of one activator inside the services' window at session_now, oldest first. Each is
        a dict: session time "t", a number "n" unique for the activator, "khz", "mode" and "qrt"."""
        every = self.RESPOT_MINUTES * 60.0
        first = -act.first_ago_min * 60.0
        qsy = self.qsy_after if act.call == QSY_CALL else float("inf")
        qrt = self.qrt_after if act.call == QRT_CALL else float("inf")
        low = session_now - self.WINDOW_MINUTES * 60.0

        def spot(t, n, is_qrt=False):
            khz, mode = QSY_TO if t >= qsy else (act.khz, act.spot_mode)
            return {"t": t, "n": n, "khz": khz, "mode": mode, "qrt": is_qrt}

        out = []
        k = max(0, math.ceil((low - first) / every))
        while len(out) < 100:
            t = first + k * every
            if t > session_now or t >= qrt:
                break
            out.append(spot(t, 4 * k))
            k += 1
        for at, code in ((qsy, 1), (qrt, 2)):
            if low <= at <= session_now:
                out.append(spot(at, 4 * math.floor((at - first) / every) + code, code == 2))
        out.sort(key=lambda s: s["t"])
        return out

    def current(self, act, session_now):
        spots = self.spots_of(act, session_now)
        return spots[-1] if spots else None

    def on_air(self, dial, mode, session_now):
        """The activators heard on this dial and mode now: (activator, audio offset Hz)."""
        out = []
        for act in self.activators:
            if act.air_mode is None:
                continue
            spot = self.current(act, session_now)
            if spot is None or spot["qrt"]:
                continue
            air_mode = spot["mode"] if spot["mode"] in PERIODS else act.air_mode
            offset = int(round(spot["khz"] * 1000)) - dial
            if air_mode == mode and 100 <= offset <= 3000:
                out.append((act, offset))
        return out

    def epoch(self, session_now=None):
        """SOTA's change marker: changes whenever the SOTA list changes."""
        session_now = self.session_seconds() if session_now is None else session_now
        marker = 0
        for i, act in enumerate(self.activators):
            if act.program == "SOTA":
                for s in self.spots_of(act, session_now):
                    marker = (marker * 31 + (i + 1) * 1000 + s["n"]) % 1_000_000_007
        return "sim-%d" % marker

    def sota_spots(self):
        now = self.session_seconds()
        epoch = self.epoch(now)
        out = []
        for i, act in enumerate(self.activators):
            if act.program != "SOTA":
                continue
            for s in self.spots_of(act, now):
                comments = "QRT, tnx all" if s["qrt"] else ("FT8" if s["mode"] == "DATA" else "")
                assoc = act.reference.split("/")[0]
                out.append({
                    "id": 900000 + i * 1000 + s["n"], "userID": 5000 + i,
                    "timeStamp": wall_text(self.wall_of(s["t"]), micro=True, zulu=True),
                    "comments": comments, "callsign": SPOTTERS[(i + s["n"]) % 4],
                    "associationCode": assoc, "summitCode": act.reference,
                    "activatorCallsign": act.call, "activatorName": "Op %s" % act.base_call(),
                    "frequency": round(s["khz"] / 1000, 4), "mode": s["mode"],
                    "summitDetails": "%s, %dm, %d Points" % (act.site, 1000 + 37 * i, act.extra),
                    "highlightColor": None, "summitName": act.site, "altM": 1000 + 37 * i,
                    "altFt": int((1000 + 37 * i) * 3.28084), "points": act.extra,
                    "type": "QRT" if s["qrt"] else "NORMAL", "epoch": epoch})
        out.sort(key=lambda s: s["timeStamp"], reverse=True)
        return out

    def pota_spots(self):
        now = self.session_seconds()
        out = []
        for i, act in enumerate(self.activators):
            if act.program != "POTA":
                continue
            spots = self.spots_of(act, now)
            if not spots:
                continue
            s = spots[-1]            # the POTA service lists one spot per activator: the latest
            out.append({
                "spotId": 40000 + i * 1000 + s["n"], "activator": act.call, "frequency": "%.1f" % s["khz"],
                "mode": s["mode"], "reference": act.reference, "parkName": None,
                "spotTime": wall_text(self.wall_of(s["t"])), "spotter": SPOTTERS[(i + s["n"]) % 5],
                "comments": "QRT" if s["qrt"] else "", "source": "RBN" if s["n"] % 2 else "Web",
                "invalid": None, "name": act.site, "locationDesc": act.extra, "grid4": act.grid[:4],
                "grid6": act.grid, "latitude": act.lat, "longitude": act.lon, "count": s["n"] + 1,
                "expire": 1500})
        return out

    def summit(self, code):
        for i, act in enumerate(self.activators):
            if act.program == "SOTA" and act.reference == code:
                assoc, short = code.split("/", 1)
                return {"summitCode": code, "name": act.site, "shortCode": short, "altM": 1000 + 37 * i,
                        "altFt": int((1000 + 37 * i) * 3.28084), "gridRef1": str(act.lon), "gridRef2": str(act.lat),
                        "longitude": act.lon, "latitude": act.lat, "points": act.extra, "bonusPoints": 3,
                        "validFrom": "2010-01-01T00:00:00Z", "validTo": "2099-12-31T00:00:00Z",
                        "activationCount": 12 + i, "activationDate": "2024-06-01T00:00:00Z",
                        "activationCall": "Q9ABC", "locator": act.grid, "regionCode": short.split("-")[0],
                        "regionName": "Test Region", "associationCode": assoc,
                        "associationName": "Test Association", "valid": True}
        return None


# ==============================================================================
# The simulator


class Simulator:
    def __init__(self, args, out=None, clock=time.time):
        self.args = args
        self.out = out or sys.stdout
        self.clock = clock
        self.rng = random.Random(args.seed)
        self.print_lock = threading.RLock()     # re-entered by a signal handler that prints
        self.state_lock = threading.RLock()
        self.stop_event = threading.Event()
        self.ready = threading.Event()           # set once the sockets are open
        self.count_lock = threading.Lock()
        self.book = SpotBook(clock, scale=args.time_scale, qrt_after=args.qrt_after, qsy_after=args.qsy_after,
                             synthetic=args.pota_activators)
        self.counts = {"heartbeat": 0, "status": 0, "decode": 0, "clear_sent": 0, "qso_logged": 0,
                       "logged_adif": 0, "close": 0, "configure": 0, "reply": 0, "reply_ignored": 0,
                       "highlight": 0, "clearall": 0, "unhighlight": 0, "clear_received": 0, "bad_datagram": 0,
                       "http_requests": 0, "spot_requests": 0, "flood_sent": 0, "hostile_sent": 0}
        dial, mode = DIALS[0]
        self.radio = {"dial_frequency": dial, "mode": mode, "dx_call": "", "report": "-15", "tx_mode": mode,
                      "tx_enabled": False, "transmitting": False, "decoding": False, "rx_df": 1500, "tx_df": 1500,
                      "de_call": args.callsign, "de_grid": args.grid, "dx_grid": "", "tx_watchdog": False,
                      "sub_mode": "", "fast_mode": False, "special_op_mode": 0, "frequency_tolerance": UNCHANGED,
                      "tr_period": UNCHANGED, "configuration_name": "Default", "tx_message": ""}
        self.coloured = set()                      # callsigns coloured now, kept as WSJT-X 2.6.1 keeps them
        self.dial_index = 0
        self.sent_decodes = deque(maxlen=2000)     # (time_ms, message) of recent decodes, for Reply matching
        self.qso = None                            # the contact under way after a Reply
        self.announced = set()
        self.udp = None
        self.http = None
        self.http_port = None
        self.flood_lock = threading.Lock()
        self.hostile_step = 0
        self.batches = 0

    # ---------------------------------------------------------------- output
    def count(self, key, n=1):
        with self.count_lock:
            self.counts[key] += n

    def say(self, direction, what):
        now = time.time()
        stamp = time.strftime("%H:%M:%S", time.gmtime(now)) + ".%03d" % int((now % 1) * 1000)
        with self.print_lock:
            try:
                self.out.write("%s %s %s\n" % (stamp, direction, what))
                self.out.flush()
            except (OSError, ValueError):
                pass

    # ---------------------------------------------------------------- UDP
    def open_udp(self):
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind((LOOPBACK, self.args.udp_bind_port))
        self.udp.settimeout(0.2)

    def send(self, datagram, label=None):
        try:
            self.udp.sendto(datagram, (LOOPBACK, self.args.app_port))
        except OSError as e:
            self.say("send", "failed: %s" % e)
            return False
        if label:
            self.say("send", label)
        return True

    def send_heartbeat(self):
        self.count("heartbeat")
        self.send(encode_heartbeat(), "Heartbeat WSJT-X 2.6.1 max schema 3")

    def status_datagram(self):
        r = dict(self.radio)
        for key in ("dx_call", "dx_grid", "sub_mode", "tx_message"):   # WSJT-X writes empty ones as null
            r[key] = r[key] or None
        if r["tx_message"] is not None:
            r["tx_message"] = r["tx_message"].ljust(37)
        return encode_status(**r)

    def send_status(self, why):
        with self.state_lock:
            r = self.radio
            self.count("status")
            label = "Status %d %s dx=%s grid=%s txEnabled=%d transmitting=%d decoding=%d (%s)" % (
                r["dial_frequency"], r["mode"], r["dx_call"] or "-", r["dx_grid"] or "-", r["tx_enabled"],
                r["transmitting"], r["decoding"], why)
            self.send(self.status_datagram(), label)

    def set_radio(self, why, **changes):
        with self.state_lock:
            if all(self.radio.get(k) == v for k, v in changes.items()):
                return
            self.radio.update(changes)
            self.send_status(why)

    def receive_loop(self):
        while not self.stop_event.is_set():
            try:
                data, sender = self.udp.recvfrom(65536)
            except socket.timeout:
                continue
            except OSError:
                if self.stop_event.is_set():
                    return
                time.sleep(0.05)
                continue
            try:
                self.handle_incoming(data)
            except Exception as e:      # a peer's datagram never ends the simulator
                self.count("bad_datagram")
                self.say("recv", "could not handle a %d-byte datagram: %r" % (len(data), e))

    def handle_incoming(self, data):
        m = decode_datagram(data)
        if m is None or m.get("truncated") or "type" not in m:
            self.count("bad_datagram")
            self.say("recv", "not a WSJT-X message (%d bytes)%s" % (len(data), ", cut short" if m else ""))
            return
        t = m["type"]
        if t == CONFIGURE:
            self.count("configure")
            self.say("recv", "Configure from %s: mode=%r tolerance=%s submode=%r fast=%d period=%s rxDF=%s dx=%r "
                             "grid=%r generate=%d" % (m["id"], m["mode"], self.opt(m["frequency_tolerance"]),
                                                      m["sub_mode"], m["fast_mode"], self.opt(m["tr_period"]),
                                                      self.opt(m["rx_df"]), m["dx_call"], m["dx_grid"],
                                                      m["generate_messages"]))
            self.apply_configure(m)
        elif t == REPLY:
            self.count("reply")
            self.say("recv", "Reply from %s: %s %+d %.1f %d %s %r modifiers=%d" % (
                m["id"], self.time_text(m["time_ms"]), m["snr"], m["delta_time"], m["delta_frequency"],
                m["mode"], m["message"], m["modifiers"]))
            self.apply_reply(m)
        elif t == HIGHLIGHT_CALLSIGN:
            self.count("highlight")
            if m["callsign"] == "CLEARALL!":
                self.count("clearall")
            # WSJT-X 2.6.1 takes a colour away only for a highlight whose colours are both invalid; it keeps
            # anything else, CLEARALL! included, as one more coloured callsign.
            with self.count_lock:
                if m["background"] or m["foreground"]:
                    self.coloured.add(m["callsign"])
                else:
                    self.coloured.discard(m["callsign"])
                    self.counts["unhighlight"] += 1
            self.say("recv", "HighlightCallsign from %s: %s background=%s foreground=%s last-only=%d" % (
                m["id"], m["callsign"], m["background"] or "none", m["foreground"] or "none", m["highlight_last"]))
        elif t == CLEAR:
            self.count("clear_received")
            self.say("recv", "Clear from %s window=%s" % (m["id"], m["window"]))
            # WSJT-X clears its windows and reports that with a Clear of its own.
            self.count("clear_sent")
            self.send(encode_clear(), "Clear (windows cleared)")
        else:
            self.say("recv", "%s from %s (ignored, as WSJT-X does)" % (m["type_name"], m["id"]))

    @staticmethod
    def opt(value):
        return "unchanged" if value == UNCHANGED else str(value)

    @staticmethod
    def time_text(ms):
        return "%02d%02d%02d" % (ms // 3_600_000 % 24, ms // 60_000 % 60, ms // 1000 % 60)

    def apply_configure(self, m):
        """As WSJT-X: empty texts and the all-ones numbers leave a setting as it is; fast mode exists
        only for JT9, so FT8 and FT4 ignore it."""
        changes = {}
        if m.get("mode"):
            changes["mode"] = m["mode"]
            changes["tx_mode"] = m["mode"]
        if m.get("sub_mode"):
            changes["sub_mode"] = m["sub_mode"][:1].upper()
        for key in ("frequency_tolerance", "tr_period", "rx_df"):
            if key in m and m[key] != UNCHANGED:
                changes[key] = m[key]
        if m.get("dx_call"):
            changes["dx_call"] = m["dx_call"]
        if m.get("dx_grid"):
            changes["dx_grid"] = m["dx_grid"]
        with self.state_lock:
            if "fast_mode" in m and (changes.get("mode") or self.radio["mode"]) == "JT9":
                changes["fast_mode"] = m["fast_mode"]
            if changes.get("dx_call", self.radio["dx_call"]) != self.radio["dx_call"]:
                self.qso = None
            self.radio.update(changes)
            # WSJT-X reports its state at once.
            self.send_status("after Configure")

    def apply_reply(self, m):
        with self.state_lock:
            if (m["time_ms"], m["message"]) not in self.sent_decodes:
                self.count("reply_ignored")
                self.say("sim", "Reply names no line this WSJT-X decoded: ignored")
                return
            words = m["message"].split()
            call, grid = parse_sender(words)
            if not call:
                self.count("reply_ignored")
                self.say("sim", "Reply to a line without a sender: ignored")
                return
            self.radio.update(dx_call=call, dx_grid=grid or "", tx_enabled=True,
                              report="%+03d" % max(-30, min(30, m["snr"])),
                              tx_message="%s %s %s" % (call, self.radio["de_call"], self.radio["de_grid"][:4]))
            self.qso = {"call": call, "grid": grid or "", "start_ms": int(self.clock() * 1000), "tx_periods": 0,
                        "answered": False}
            self.send_status("after Reply")

    # ---------------------------------------------------------------- traffic
    def period(self):
        return PERIODS.get(self.radio["mode"], 15.0)

    def decode_batch(self, period_start_s):
        """One period's decodes: the activators on this dial, their QSOs, other stations, a call to us."""
        with self.state_lock:
            dial, mode = self.radio["dial_frequency"], self.radio["mode"]
            op = self.radio["de_call"]
            qso = self.qso
        session_now = self.book.session_seconds()
        rng = self.rng
        lines = []
        self.batches += 1
        for i, (act, offset) in enumerate(self.book.on_air(dial, mode, session_now)):
            # Each activator calls "CQ SOTA"/"CQ POTA" on the first batch heard, then takes turns
            # with a plain CQ and a contact with a chaser.
            form = (self.batches - 1 + i) % 4
            if form < 2:
                cq = "CQ %s %s %s" % (act.program, act.call, act.grid[:4])
            elif form == 2:
                cq = "CQ %s %s" % (act.call, act.grid[:4])
            else:
                chaser = filler_call(rng)
                cq = rng.choice(["%s %s %+03d" % (chaser, act.call, rng.randint(-20, 5)),
                                 "%s %s RR73" % (chaser, act.call)])
            lines.append((cq, offset))
        if qso and qso["tx_periods"] > 0 and not qso["answered"]:
            lines.append(("%s %s %+03d" % (op, qso["call"], rng.randint(-18, 3)), rng.randint(300, 2700)))
            qso["answered"] = True
        for _ in range(rng.randint(6, 12)):
            a, b = filler_call(rng), filler_call(rng)
            lines.append((rng.choice(["CQ %s %s" % (a, filler_grid(rng)), "CQ DX %s %s" % (a, filler_grid(rng)),
                                      "%s %s %s" % (b, a, filler_grid(rng)), "%s %s %+03d" % (b, a, rng.randint(-24, 9)),
                                      "%s %s R%+03d" % (b, a, rng.randint(-24, 9)), "%s %s RR73" % (b, a),
                                      "%s %s 73" % (b, a)]),
                          rng.randint(200, 2900)))
        if rng.random() < 0.25:
            lines.append(("%s %s %s" % (op, filler_call(rng), filler_grid(rng)), rng.randint(200, 2900)))
        time_ms = int(period_start_s * 1000) % DAY_MS
        out = []
        for text, offset in lines:
            snr = rng.randint(-24, 12)
            dt = round(rng.uniform(-0.4, 1.6), 1)
            out.append((time_ms, snr, dt, offset, DECODE_MODE_CHARS.get(mode, "~"), text))
        return out

    def send_batch(self, period_start_s):
        self.set_radio("decoding", decoding=True)
        for time_ms, snr, dt, offset, char, text in self.decode_batch(period_start_s):
            if self.stop_event.is_set():
                break
            with self.state_lock:
                self.sent_decodes.append((time_ms, text))
            self.count("decode")
            self.send(encode_decode(True, time_ms, snr, dt, offset, char, text, False, False),
                      "Decode %s %+3d %4.1f %4d %s %s" % (self.time_text(time_ms), snr, dt, offset, char, text))
        self.set_radio("decoding done", decoding=False)

    def period_boundary(self):
        """At the start of each period: transmit for a contact under way, change dial now and then."""
        with self.state_lock:
            qso = self.qso
            if self.radio["transmitting"]:
                self.set_radio("transmit period over", transmitting=False)
                if qso and qso["tx_periods"] >= 2:
                    self.set_radio("tx disabled after two calls", tx_enabled=False)
            elif qso and self.radio["tx_enabled"] and qso["tx_periods"] < 2:
                qso["tx_periods"] += 1
                self.set_radio("transmitting", transmitting=True)

    def change_dial(self):
        with self.state_lock:
            if self.radio["transmitting"]:
                return
            self.dial_index = (self.dial_index + 1) % len(DIALS)
            dial, mode = DIALS[self.dial_index]
            self.set_radio("dial changed", dial_frequency=dial, mode=mode, tx_mode=mode)

    def announce_session_events(self):
        """One line when the QRT and QSY spots appear in the services' answers."""
        s = self.book.session_seconds()
        for key, at, text in (("qsy", self.args.qsy_after, "%s QSY to %.1f kHz %s (new spot)" %
                               (QSY_CALL, QSY_TO[0], QSY_TO[1])),
                              ("qrt", self.args.qrt_after, "%s QRT (new spot)" % QRT_CALL)):
            if key not in self.announced and s >= at:
                self.announced.add(key)
                self.say("sim", text)

    # ---------------------------------------------------------------- logging a contact
    def log_contact(self):
        with self.state_lock:
            r = dict(self.radio)
            qso = self.qso
            if not r["dx_call"]:
                self.say("ctrl", "log: no DX call set, nothing logged")
                return {"logged": False, "error": "no DX call"}
            now_ms = int(self.clock() * 1000)
            on_ms = qso["start_ms"] if qso and qso["call"] == r["dx_call"] else now_ms - 90_000
            tx_frequency = r["dial_frequency"] + r["tx_df"]
            fields = dict(date_time_off=now_ms, dx_call=r["dx_call"], dx_grid=r["dx_grid"], tx_frequency=tx_frequency,
                          mode=r["mode"], report_sent=r["report"], report_received="-12", tx_power="5", comments="",
                          name="", date_time_on=on_ms, operator_call="", my_call=r["de_call"], my_grid=r["de_grid"],
                          exchange_sent="", exchange_received="", adif_propagation_mode=None)
            adif = make_adif(r["dx_call"], r["dx_grid"], r["mode"], r["report"], "-12", on_ms, now_ms, tx_frequency,
                             r["de_call"], r["de_grid"], "5", "", "")
            self.count("qso_logged")
            self.send(encode_qso_logged(**fields), "QSOLogged %s %s %d %s" % (r["dx_call"], r["dx_grid"] or "-",
                                                                               tx_frequency, r["mode"]))
            self.count("logged_adif")
            self.send(encode_logged_adif(adif), "LoggedADIF %s (%d bytes of ADIF)" % (r["dx_call"], len(adif)))
            self.qso = None
            self.set_radio("contact logged", tx_enabled=False, tx_message="")
            return {"logged": True, "dxCall": r["dx_call"], "frequency": tx_frequency, "mode": r["mode"]}

    # ---------------------------------------------------------------- flood
    def flood(self, rate, seconds):
        """Sends rate × seconds Decode datagrams paced against the clock in bursts of at most one
        millisecond's worth. Gives up at twice the planned time plus a second."""
        rate = max(1, min(int(rate), 1_000_000))
        seconds = max(0.0, min(float(seconds), 600.0))
        total = int(rate * seconds)
        with self.flood_lock:
            senders = [a for a in self.book.activators if a.air_mode] or [Activator(*ACTIVATORS[0])]
            time_ms = int(time.time() // 15 * 15 * 1000) % DAY_MS
            pool = [encode_decode(True, time_ms, -10 + i % 20, 0.1 * (i % 10), 200 + (i * 37) % 2700, "~",
                                  "CQ %s %s" % (senders[i % len(senders)].call, senders[i % len(senders)].grid[:4])
                                  if i % 2 == 0 else "%s %s %+03d" % (filler_call(random.Random(i)),
                                                                       senders[i % len(senders)].call, -10),
                                  False, False)
                    for i in range(max(1, min(total, 4096)))]
            self.say("sim", "flood: %d Decode datagrams at %d per second" % (total, rate))
            burst = max(1, rate // 1000)
            start = time.monotonic()
            deadline = start + 2 * seconds + 1
            sent = failed = 0
            dest = (LOOPBACK, self.args.app_port)
            while sent + failed < total and not self.stop_event.is_set():
                now = time.monotonic()
                if now > deadline:
                    break
                due = min(total, int((now - start) * rate) + 1)
                if due <= sent + failed:
                    time.sleep(max(0.0001, min(0.001, (sent + failed + 1) / rate - (now - start))))
                    continue
                for _ in range(min(burst, due - sent - failed)):
                    try:
                        self.udp.sendto(pool[(sent + failed) % len(pool)], dest)
                        sent += 1
                    except OSError:
                        failed += 1
            elapsed = time.monotonic() - start
            self.count("flood_sent", sent)
            self.count("decode", sent)
            result = {"planned": total, "sent": sent, "failed": failed, "seconds": round(elapsed, 3),
                      "rate": round(sent / elapsed) if elapsed > 0 else sent}
            self.say("sim", "flood done: sent %d of %d in %.3f s (%d per second), %d failed sends" % (
                sent, total, elapsed, result["rate"], failed))
            return result

    # ---------------------------------------------------------------- hostile peer
    def hostile_datagram(self):
        """One bad datagram per call, the kinds taken in turn."""
        kinds = ["truncated", "oversized", "garbage", "wrong magic", "huge string count"]
        kind = kinds[self.hostile_step % len(kinds)]
        self.hostile_step += 1
        good = encode_status(**self.status_fields_for_hostile())
        if kind == "truncated":
            data = good[:self.rng.randint(5, len(good) - 1)]
        elif kind == "oversized":
            data = Writer().header(DECODE).bytes() + bytes(5000)
        elif kind == "garbage":
            data = bytes(self.rng.getrandbits(8) for _ in range(self.rng.randint(1, 300)))
        elif kind == "wrong magic":
            data = b"\x12\x34\x56\x78" + good[4:]
        else:
            data = Writer().header(DECODE).boolean(True).u32(0).i32(0).double(0).u32(0).u32(0x7FFFFFF0).bytes()
        self.count("hostile_sent")
        self.send(data, "hostile %s datagram (%d bytes)" % (kind, len(data)))

    def status_fields_for_hostile(self):
        r = dict(self.radio)
        r["tx_message"] = None
        return r

    # ---------------------------------------------------------------- control
    def status_json(self):
        with self.state_lock:
            with self.count_lock:
                counts = dict(self.counts)
                coloured = sorted(self.coloured)
            return {"counts": counts, "coloured": coloured, "dialFrequency": self.radio["dial_frequency"],
                    "mode": self.radio["mode"], "dxCall": self.radio["dx_call"], "dxGrid": self.radio["dx_grid"],
                    "transmitting": self.radio["transmitting"], "txEnabled": self.radio["tx_enabled"],
                    "httpPort": self.http_port, "udpPort": self.udp.getsockname()[1] if self.udp else None,
                    "appPort": self.args.app_port, "activators": len(self.book.activators),
                    "sessionSeconds": round(self.book.session_seconds(), 1), "epoch": self.book.epoch()}

    def command(self, line):
        words = line.strip().split()
        if not words:
            return None
        cmd = words[0].lower()
        self.say("ctrl", "command %r" % line.strip())
        if cmd == "log":
            return self.log_contact()
        if cmd == "status":
            result = self.status_json()
            self.say("ctrl", json.dumps(result))
            return result
        if cmd == "flood":
            rate = int(words[1]) if len(words) > 1 else self.args.flood_rate or 100_000
            secs = float(words[2]) if len(words) > 2 else self.args.flood_seconds or 2.0
            return self.flood(rate, secs)
        if cmd == "clear":
            self.count("clear_sent")
            self.send(encode_clear(), "Clear (windows cleared)")
            return {"cleared": True}
        if cmd in ("quit", "exit"):
            self.stop("quit command")
            return {"stopping": True}
        self.say("ctrl", "unknown command %r (log, status, flood [rate seconds], clear, quit)" % cmd)
        return None

    def stdin_loop(self):
        try:
            for line in sys.stdin:
                if self.stop_event.is_set():
                    return
                try:
                    self.command(line)
                except (ValueError, OSError) as e:
                    self.say("ctrl", "command failed: %s" % e)
        except (OSError, ValueError):
            pass
        if self.args.exit_on_eof:
            self.stop("end of input")

    # ---------------------------------------------------------------- run
    def start_http(self):
        handler = make_handler(self)
        self.http = ThreadingHTTPServer((LOOPBACK, self.args.http_port), handler)
        self.http.daemon_threads = True
        self.http_port = self.http.server_address[1]
        threading.Thread(target=self.http.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True,
                         name="http").start()

    def stop(self, why):
        if not self.stop_event.is_set():
            self.say("sim", "stopping: %s" % why)
            self.stop_event.set()

    def run(self):
        a = self.args
        self.open_udp()
        if a.http_port >= 0:
            self.start_http()
        self.say("sim", "ready http=%s udp=%s:%d app=%s:%d callsign=%s activators=%d time-scale=%g" % (
            "%s:%d" % (LOOPBACK, self.http_port) if self.http_port else "off", LOOPBACK,
            self.udp.getsockname()[1], LOOPBACK, a.app_port, a.callsign, len(self.book.activators), a.time_scale))
        self.ready.set()
        threading.Thread(target=self.receive_loop, daemon=True, name="udp-receive").start()
        if a.commands:
            threading.Thread(target=self.stdin_loop, daemon=True, name="stdin").start()

        scale = a.time_scale
        start = time.monotonic()
        end = start + a.run_seconds if a.run_seconds > 0 else start + 12 * 3600
        self.send_heartbeat()
        self.send_status("start")
        next_heartbeat = start + 15.0
        next_dial = start + a.dial_change_every / scale if a.dial_change_every > 0 else float("inf")
        next_flood = start + a.flood_after if a.flood_rate > 0 else float("inf")
        next_hostile = start + 0.5 if a.hostile else float("inf")
        period = self.period()
        if a.first_batch_now:
            self.send_batch(time.time() // period * period)
        next_boundary, next_batch, batch_period_start = self.schedule(time.monotonic(), period)

        while not self.stop_event.is_set():
            now = time.monotonic()
            if now >= end:
                self.stop("run time over")
                break
            if now >= next_heartbeat:
                self.send_heartbeat()
                next_heartbeat += 15.0
            if now >= next_boundary:
                self.period_boundary()
                next_boundary += period / scale
            if now >= next_batch:
                self.send_batch(batch_period_start)
                next_boundary, next_batch, batch_period_start = self.schedule(time.monotonic(), self.period())
            if now >= next_dial:
                self.change_dial()
                next_dial += a.dial_change_every / scale
                if self.period() != period:
                    period = self.period()
                    next_boundary, next_batch, batch_period_start = self.schedule(time.monotonic(), period)
            if now >= next_flood:
                next_flood = float("inf")
                self.flood(a.flood_rate, a.flood_seconds)
                if a.exit_after_flood:
                    self.stop("flood finished")
                    break
            if now >= next_hostile:
                self.hostile_datagram()
                next_hostile += a.hostile_every
            self.announce_session_events()
            wait = min(next_heartbeat, next_boundary, next_batch, next_dial, next_flood, next_hostile, end) - now
            self.stop_event.wait(max(0.001, min(wait, 0.2)))

        self.count("close")
        self.send(encode_close(), "Close")
        if self.http:
            self.http.shutdown()
            self.http.server_close()
        self.udp.close()
        self.say("sim", "stopped: %s" % json.dumps(self.counts))

    def schedule(self, now_mono, period):
        """Next period boundary, next decode batch, and the start time (wall) of the period it covers.
        At time scale 1 these follow the wall clock's UTC periods; faster, the batches come period/scale
        apart and carry the current wall-clock period's start."""
        scale = self.args.time_scale
        wall = time.time()
        if scale == 1:
            period_start = wall // period * period
            boundary = now_mono + (period_start + period - wall)
            batch_at = period_start + period * 0.87
            if batch_at <= wall:
                period_start += period
                batch_at += period
            return boundary, now_mono + (batch_at - wall), period_start
        step = period / scale
        return now_mono + step * 0.13, now_mono + step, wall // period * period


def parse_sender(words):
    """The sender and grid of a decoded line, as WSJT-X takes them for a Reply."""
    if not words:
        return None, None
    if words[0] in ("CQ", "QRZ", "DE"):
        rest = words[1:]
        if len(rest) >= 2 and (rest[0] in ("DX", "SOTA", "POTA") or (rest[0].isalpha() and len(rest[0]) <= 4
                                                                  and len(rest) >= 3)):
            rest = rest[1:]
        if not rest:
            return None, None
        grid = rest[1] if len(rest) > 1 and is_grid(rest[1]) else None
        return rest[0], grid
    if len(words) >= 2:
        grid = words[2] if len(words) > 2 and is_grid(words[2]) else None
        return words[1], grid
    return None, None


def is_grid(word):
    return (len(word) == 4 and word[:2].isalpha() and word[:2].isupper() and word[2:].isdigit()
            and word != "RR73")


def filler_call(rng):
    prefix = rng.choice(["Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q0", "QA1", "QB2", "QC3"])
    return prefix + "".join(rng.choice("ABCDEFGHIJKLMNOPRSTUVWXYZ") for _ in range(rng.randint(2, 3)))


def filler_grid(rng):
    return rng.choice("ABCDEFGHIJKLMNOPQR") + rng.choice("ABCDEFGHIJKLMNOPQR") + "%02d" % rng.randint(0, 99)


# ==============================================================================
# HTTP


def make_handler(sim):
    class Handler(BaseHTTPRequestHandler):
        server_version = "SkarvelSim/1"
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def reply(self, code, body, content_type="application/json; charset=utf-8"):
            raw = body if isinstance(body, bytes) else body.encode("utf-8")
            self.send_response(code)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(raw)))
            self.end_headers()
            self.wfile.write(raw)
            sim.say("http", "%s %s %d (%d bytes)" % (self.command, self.path, code, len(raw)))

        def do_GET(self):
            sim.count("http_requests")
            try:
                length = int(self.headers.get("Content-Length") or 0)
            except ValueError:
                length = -1
            try:
                if 0 < length <= 65536:
                    self.rfile.read(length)          # a POST's body is not used
                elif length:
                    self.close_connection = True
                self.route()
            except (BrokenPipeError, ConnectionResetError):
                sim.say("http", "%s %s: client went away" % (self.command, self.path))

        do_POST = do_GET

        def route(self):
            url = urllib.parse.urlsplit(self.path)
            path = urllib.parse.unquote(url.path)
            query = dict(urllib.parse.parse_qsl(url.query))
            if path.startswith("/sim/"):
                return self.control(path, query)
            if sim.args.hostile and self.hostile(path):
                return
            if path == "/api/spots/epoch":
                return self.reply(200, sim.book.epoch(), "text/plain; charset=utf-8")
            if path == "/api/spots/10/all/data":
                return self.reply(200, json.dumps(sim.book.sota_spots()))
            if path == "/spot/activator":
                return self.reply(200, json.dumps(sim.book.pota_spots()))
            if path.startswith("/api/summits/"):
                summit = sim.book.summit(path[len("/api/summits/"):])
                if summit is None:
                    return self.reply(404, json.dumps({"error": "summit not found"}))
                return self.reply(200, json.dumps(summit))
            return self.reply(404, json.dumps({"error": "no such path"}))

        def control(self, path, query):
            if path == "/sim/status":
                return self.reply(200, json.dumps(sim.status_json()))
            if path == "/sim/log":
                sim.say("ctrl", "log requested over HTTP")
                result = sim.log_contact()
                return self.reply(200 if result["logged"] else 409, json.dumps(result))
            if path == "/sim/clear":
                return self.reply(200, json.dumps(sim.command("clear")))
            if path == "/sim/flood":
                try:
                    rate = int(query.get("rate", "100000"))
                    seconds = float(query.get("seconds", "2"))
                except ValueError:
                    return self.reply(400, json.dumps({"error": "rate and seconds must be numbers"}))
                return self.reply(200, json.dumps(sim.flood(rate, seconds)))
            return self.reply(404, json.dumps({"error": "no such control"}))

        def hostile(self, path):
            """Every other answer is a fault, the kinds taken in turn; True when one was served."""
            with sim.count_lock:
                step = sim.counts["spot_requests"]
                sim.counts["spot_requests"] += 1
            if step % 2:
                return False
            kind = ["malformed json", "wrong content type", "slow", "dropped"][(step // 2) % 4]
            sim.say("http", "hostile answer to %s: %s" % (path, kind))
            if kind == "malformed json":
                self.reply(200, '[{"id": 1, "activatorCallsign": "Q1AAA", "frequency": ')
            elif kind == "wrong content type":
                self.reply(200, "<html><body>Service unavailable</body></html>", "text/html")
            elif kind == "slow":
                sim.stop_event.wait(sim.args.hostile_delay)
                self.reply(200, "[]")
            else:
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
            return True

    return Handler


# ==============================================================================
# Command line


def parse_args(argv=None):
    p = argparse.ArgumentParser(description="Plays WSJT-X and the SOTA/POTA spot services on 127.0.0.1.")
    p.add_argument("--http-port", type=int, default=8765, help="HTTP port on 127.0.0.1 (0: any free port, -1: no HTTP)")
    p.add_argument("--app-port", type=int, default=2241, help="UDP port of the app on 127.0.0.1 (default 2241)")
    p.add_argument("--udp-bind-port", type=int, default=0, help="UDP port this WSJT-X sends from (default: any)")
    p.add_argument("--callsign", default="Q9OP", help="the operator's callsign (default Q9OP)")
    p.add_argument("--grid", default="JN47", help="the operator's grid (default JN47)")
    p.add_argument("--seed", type=int, default=15, help="random seed of the traffic")
    p.add_argument("--run-seconds", type=float, default=0, help="stop after this long (default: until stopped, "
                                                                "at most 12 hours)")
    p.add_argument("--dial-change-every", type=float, default=180, help="session seconds between dial changes "
                                                                        "(0: never)")
    p.add_argument("--no-dial-changes", dest="dial_change_every", action="store_const", const=0)
    p.add_argument("--qrt-after", type=float, default=150, help="session seconds until %s goes QRT" % QRT_CALL)
    p.add_argument("--qsy-after", type=float, default=90, help="session seconds until %s moves" % QSY_CALL)
    p.add_argument("--first-batch-now", action="store_true", help="send a batch of decodes at once at start")
    p.add_argument("--pota-activators", type=int, default=0, help="extra synthetic POTA activators (e.g. 500)")
    p.add_argument("--time-scale", type=float, default=1.0, help="session time runs this many times faster")
    p.add_argument("--fast-hour", dest="time_scale", action="store_const", const=20.0,
                   help="an hour of traffic in three minutes (time scale 20)")
    p.add_argument("--flood-rate", type=int, default=0, help="send a flood of Decode datagrams at this rate")
    p.add_argument("--flood-seconds", type=float, default=2.0, help="length of the flood (default 2 s)")
    p.add_argument("--flood-after", type=float, default=5.0, help="seconds from start to the flood (default 5)")
    p.add_argument("--exit-after-flood", action="store_true", help="stop once the flood is sent")
    p.add_argument("--hostile", action="store_true", help="send bad datagrams and serve bad HTTP answers")
    p.add_argument("--hostile-every", type=float, default=2.0, help="seconds between bad datagrams")
    p.add_argument("--hostile-delay", type=float, default=15.0, help="seconds a slow HTTP answer takes")
    p.add_argument("--commands", action="store_true", help="read commands from stdin (log, status, flood, clear, quit)")
    p.add_argument("--exit-on-eof", action="store_true", help="with --commands: stop at the end of stdin")
    args = p.parse_args(argv)
    if args.time_scale <= 0:
        p.error("--time-scale must be positive")
    if not 0 < args.app_port < 65536:
        p.error("--app-port must be a port number")
    return args


def main(argv=None):
    args = parse_args(argv)
    sim = Simulator(args)
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda signum, frame: sim.stop(signal.Signals(signum).name))
    try:
        sim.run()
    except OSError as e:
        sim.say("sim", "cannot run: %s" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
