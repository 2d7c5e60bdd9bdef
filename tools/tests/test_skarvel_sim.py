"""Tests of the simulator (tools/skarvel_sim.py): its datagrams against real WSJT-X 2.6.1 captures, its
answers to what the app sends, its HTTP answers, its floods and its way of stopping. Everything runs on
127.0.0.1 with ports chosen by the system.

Run: python3 -m unittest discover -s tools/tests
"""

import http.client
import io
import json
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
ROOT = os.path.dirname(TOOLS)
CAPTURES = os.path.join(ROOT, "tests", "data", "fixtures", "wsjtx-2.6.1")
sys.path.insert(0, TOOLS)

import skarvel_sim as sim  # noqa: E402


def capture_lines():
    with open(os.path.join(CAPTURES, "decoded.jsonl"), encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def capture_bytes(name):
    with open(os.path.join(CAPTURES, name), encoding="utf-8") as f:
        return bytes.fromhex(f.read().strip())


def time_of_day_ms(text):
    h, m, s = text.split(":")
    return (int(h) * 3600 + int(m) * 60) * 1000 + round(float(s) * 1000)


def date_time_ms(d):
    return (d["julian_day"] - 2440588) * 86400000 + time_of_day_ms(d["time"])


# The captured fields of each message type, as the encoder takes them (jsonl key -> encoder argument).
def encoder_call(c):
    header = {"schema": c["schema"], "client_id": c["id"]}
    t = c["type_name"]
    if t == "Heartbeat":
        return sim.encode_heartbeat(c["max_schema"], c["version"], c["revision"], **header)
    if t == "Status":
        keys = ["dial_frequency", "mode", "dx_call", "report", "tx_mode", "tx_enabled", "transmitting", "decoding",
                "rx_df", "tx_df", "de_call", "de_grid", "dx_grid", "tx_watchdog", "sub_mode", "fast_mode",
                "special_op_mode", "frequency_tolerance", "tr_period", "configuration_name", "tx_message"]
        return sim.encode_status(**{k: c[k] for k in keys}, **header)
    if t == "Decode":
        return sim.encode_decode(c["new"], time_of_day_ms(c["time"]), c["snr"], c["delta_time"],
                                 c["delta_frequency"], c["mode"], c["message"], c["low_confidence"], c["off_air"],
                                 **header)
    if t == "Clear":
        return sim.encode_clear(**header)
    if t == "Close":
        return sim.encode_close(**header)
    if t == "QSOLogged":
        keys = ["dx_call", "dx_grid", "tx_frequency", "mode", "report_sent", "report_received", "tx_power",
                "comments", "name", "operator_call", "my_call", "my_grid", "exchange_sent", "exchange_received",
                "adif_propagation_mode"]
        return sim.encode_qso_logged(date_time_off=date_time_ms(c["datetime_off"]),
                                     date_time_on=date_time_ms(c["datetime_on"]), **{k: c[k] for k in keys}, **header)
    if t == "LoggedADIF":
        return sim.encode_logged_adif(c["adif_text"], **header)
    return None                                     # WSPRDecode: WSJT-X's simulator does not send it


class CaptureEncodingTests(unittest.TestCase):
    def test_every_message_the_simulator_sends_matches_the_captures_byte_for_byte(self):
        encoded = 0
        for c in capture_lines():
            with self.subTest(capture=c["file"]):
                built = encoder_call(c)
                if built is None:
                    continue
                self.assertEqual(built.hex(), capture_bytes(c["file"]).hex())
                encoded += 1
        self.assertGreaterEqual(encoded, 13)

    def test_the_decoder_reads_the_captures_field_by_field(self):
        renamed = {"new": "new", "datetime_off": "date_time_off", "datetime_on": "date_time_on"}
        for c in capture_lines():
            with self.subTest(capture=c["file"]):
                d = sim.decode_datagram(capture_bytes(c["file"]))
                self.assertNotIn("truncated", d)
                self.assertEqual((d["type"], d["schema"], d["id"]), (c["type"], c["schema"], c["id"]))
                for key, value in c.items():
                    if key in ("magic", "type_name", "_short", "file", "bytes") or c["type_name"] == "WSPRDecode":
                        continue
                    ours = d[renamed.get(key, key)] if key != "time" else d["time_ms"]
                    if key == "time":
                        value = time_of_day_ms(value)
                    elif key.startswith("datetime"):
                        value = {"unix_ms": date_time_ms(value), "time_spec": value["timespec"]}
                    self.assertEqual(ours, value, key)

    def test_logged_adif_text_has_wsjtx_layout(self):
        lines = {c["file"]: c for c in capture_lines()}
        qso = lines["05_QSOLogged.hex"]
        adif = sim.make_adif(qso["dx_call"], qso["dx_grid"], qso["mode"], qso["report_sent"], qso["report_received"],
                             date_time_ms(qso["datetime_on"]), date_time_ms(qso["datetime_off"]), 14_074_800,
                             qso["my_call"], qso["my_grid"], qso["tx_power"], qso["comments"], qso["name"])
        self.assertEqual(adif, lines["12_LoggedADIF.hex"]["adif_text"])

    def test_cut_and_foreign_datagrams_never_raise(self):
        whole = capture_bytes("01_Status_after_Configure_K1ABC_FN42.hex")
        for n in range(len(whole)):
            d = sim.decode_datagram(whole[:n])
            if n < 4:
                self.assertIsNone(d)
            elif n < len(whole) - 4:
                self.assertTrue(d.get("truncated"), n)
        self.assertIsNone(sim.decode_datagram(b"\x12\x34\x56\x78" + whole[4:]))
        self.assertTrue(sim.decode_datagram(struct.pack(">IIII", sim.MAGIC, 2, 2, 0x7FFFFFFF)).get("truncated"))


# ==============================================================================
# Datagrams as the app builds them, written here by hand so the test does not lean on the simulator's encoder.

def qstr(text):
    raw = text.encode()
    return struct.pack(">I", len(raw)) + raw


def header(msg_type):
    return struct.pack(">III", sim.MAGIC, 2, msg_type) + qstr("Skarvel")


def configure(dx_call, dx_grid, mode="", rx_df=0xFFFFFFFF):
    return (header(15) + qstr(mode) + struct.pack(">I", 0xFFFFFFFF) + qstr("") + b"\x00"
            + struct.pack(">II", 0xFFFFFFFF, rx_df) + qstr(dx_call) + qstr(dx_grid) + b"\x01")


def reply(decode):
    return (header(4) + struct.pack(">Iid", decode["time_ms"], decode["snr"], decode["delta_time"])
            + struct.pack(">I", decode["delta_frequency"]) + qstr(decode["mode"]) + qstr(decode["message"])
            + b"\x00\x00")


def highlight(call, colours=True):
    colour = b"\x01" + b"\xff\xff" * 4 + b"\x00\x00"
    invalid = b"\x00" + b"\x00\x00" * 5
    return header(13) + qstr(call) + (colour + colour if colours else invalid + invalid) + b"\x00"


class LineBuffer(io.TextIOBase):
    """Collects the simulator's printed lines from any thread."""

    def __init__(self):
        self.lock = threading.Lock()
        self.parts = []

    def write(self, text):
        with self.lock:
            self.parts.append(text)
        return len(text)

    def text(self):
        with self.lock:
            return "".join(self.parts)


class AppSocket:
    """The app's end: a UDP socket on 127.0.0.1 that reads the simulator's datagrams and answers them."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.port = self.sock.getsockname()[1]
        self.sender = None

    def next(self, type_name, timeout=5.0, where=lambda m: True):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.sock.settimeout(max(0.01, end - time.monotonic()))
            try:
                data, self.sender = self.sock.recvfrom(65536)
            except socket.timeout:
                break
            m = sim.decode_datagram(data)
            if m and m["type_name"] == type_name and where(m):
                return m
        return None

    def send(self, datagram):
        self.sock.sendto(datagram, self.sender)

    def close(self):
        self.sock.close()


class RunningSimulator(unittest.TestCase):
    """A simulator running in this process against an AppSocket."""

    extra_args = []

    def setUp(self):
        self.app = AppSocket()
        self.out = LineBuffer()
        args = sim.parse_args(["--app-port", str(self.app.port), "--http-port", "0", "--run-seconds", "60",
                               "--no-dial-changes", "--first-batch-now"] + self.extra_args)
        self.sim = sim.Simulator(args, out=self.out)
        self.thread = threading.Thread(target=self.sim.run, daemon=True)
        self.thread.start()
        self.assertTrue(self.sim.ready.wait(5))

    def tearDown(self):
        self.sim.stop("test over")
        self.thread.join(5)
        self.assertFalse(self.thread.is_alive())
        self.app.close()

    def get(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.sim.http_port, timeout=5)
        try:
            conn.request("GET", path)
            response = conn.getresponse()
            return response.status, response.getheader("Content-Type"), response.read()
        finally:
            conn.close()


class WsjtxBehaviourTests(RunningSimulator):
    def test_starts_with_heartbeat_status_and_decodes_then_answers_configure(self):
        hb = self.app.next("Heartbeat")
        self.assertEqual((hb["id"], hb["schema"], hb["version"]), ("WSJT-X", 2, "2.6.1"))
        st = self.app.next("Status")
        self.assertEqual((st["dial_frequency"], st["mode"], st["de_call"], st["dx_call"]), (14_074_000, "FT8", "Q9OP", None))
        cq = self.app.next("Decode", where=lambda m: m["message"].startswith("CQ SOTA Q1AAA/P JN35"))
        self.assertIsNotNone(cq)
        self.assertEqual(cq["delta_frequency"], 600)        # the spot's 14.0746 MHz on the 14.074 MHz dial

        # A Configure from the app: the next Status carries the DX call and grid, nothing else changes.
        self.app.send(configure("Q1AAA/P", "JN35"))
        st = self.app.next("Status", where=lambda m: m["dx_call"] is not None)
        self.assertEqual((st["dx_call"], st["dx_grid"], st["mode"], st["rx_df"]), ("Q1AAA/P", "JN35", "FT8", 1500))

        # Mode and Rx DF given: applied as well.
        self.app.send(configure("Q8JJJ", "CN87", mode="FT4", rx_df=900))
        st = self.app.next("Status", where=lambda m: m["dx_call"] == "Q8JJJ")
        self.assertEqual((st["mode"], st["rx_df"], st["dx_grid"]), ("FT4", 900, "CN87"))

        # Garbage from the app is reported and changes nothing; the simulator goes on answering.
        self.app.send(b"\xad\xbc\xcb\xda\x00")
        self.app.send(b"hello")
        self.app.send(configure("", ""))              # empty texts leave the DX call and grid alone
        # The simulator reads in order: once it has taken the Configure, it has judged the garbage.
        # (A periodic Status may come first, so the counts are waited for, not the next Status.)
        deadline = time.monotonic() + 5
        while self.sim.counts["configure"] < 3 and time.monotonic() < deadline:
            time.sleep(0.01)
        st = self.app.next("Status")
        self.assertEqual((st["dx_call"], st["dx_grid"], st["mode"]), ("Q8JJJ", "CN87", "FT4"))
        self.assertEqual(self.sim.counts["bad_datagram"], 2)
        self.assertEqual(self.sim.counts["configure"], 3)

    def test_reply_to_a_decoded_line_selects_its_sender_and_other_replies_are_ignored(self):
        cq = self.app.next("Decode", where=lambda m: m["message"].startswith("CQ POTA Q8JJJ"))
        self.assertIsNotNone(cq)
        forged = dict(cq, message="CQ Q5ZZZ JN11")
        self.app.send(reply(forged))
        self.assertIsNone(self.app.next("Status", timeout=0.5, where=lambda m: m["dx_call"] is not None))
        self.app.send(reply(cq))
        st = self.app.next("Status", where=lambda m: m["dx_call"] is not None)
        self.assertEqual((st["dx_call"], st["dx_grid"], st["tx_enabled"]), ("Q8JJJ", "CN87", True))
        self.assertEqual(self.sim.counts["reply_ignored"], 1)

    def test_clear_is_answered_highlights_are_counted_and_a_contact_is_logged(self):
        self.app.next("Heartbeat")
        self.app.send(highlight("Q1AAA/P"))
        self.app.send(highlight("CLEARALL!"))
        self.app.send(header(3) + b"\x02")
        self.assertIsNotNone(self.app.next("Clear"))

        # No DX call yet: nothing is logged. With one, QSO Logged and Logged ADIF follow.
        status, _, body = self.get("/sim/log")
        self.assertEqual((status, json.loads(body)["logged"]), (409, False))
        self.app.send(configure("Q2BBB", "JN36"))
        self.assertIsNotNone(self.app.next("Status", where=lambda m: m["dx_call"] == "Q2BBB"))
        status, _, body = self.get("/sim/log")
        self.assertEqual(status, 200)
        logged = self.app.next("QSOLogged")
        self.assertEqual((logged["dx_call"], logged["dx_grid"], logged["tx_frequency"], logged["mode"]),
                         ("Q2BBB", "JN36", 14_075_500, "FT8"))
        self.assertLess(abs(logged["date_time_off"]["unix_ms"] - time.time() * 1000), 5000)
        adif = self.app.next("LoggedADIF")["adif_text"]
        self.assertIn("<call:5>Q2BBB <gridsquare:4>JN36 <mode:3>FT8 ", adif)
        self.assertIn("<band:3>20m <freq:9>14.075500 <station_callsign:4>Q9OP ", adif)

        counts = json.loads(self.get("/sim/status")[2])["counts"]
        self.assertEqual((counts["highlight"], counts["clearall"], counts["clear_received"], counts["qso_logged"]),
                         (2, 1, 1, 1))
        self.assertIn("recv HighlightCallsign from Skarvel: CLEARALL!", self.out.text())

        # As in WSJT-X 2.6.1, CLEARALL! is one more coloured callsign; a colour goes only with an un-highlight.
        self.assertEqual(json.loads(self.get("/sim/status")[2])["coloured"], ["CLEARALL!", "Q1AAA/P"])
        self.app.send(highlight("Q1AAA/P", colours=False))
        deadline = time.monotonic() + 5
        while json.loads(self.get("/sim/status")[2])["coloured"] != ["CLEARALL!"] and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertEqual(json.loads(self.get("/sim/status")[2])["coloured"], ["CLEARALL!"])
        self.assertEqual(json.loads(self.get("/sim/status")[2])["counts"]["unhighlight"], 1)


class SpotServiceTests(RunningSimulator):
    def test_answers_carry_the_fields_the_spot_sources_read_with_current_times(self):
        now = time.time()
        status, ctype, epoch = self.get("/api/spots/epoch")
        self.assertEqual(status, 200)
        self.assertTrue(epoch)
        self.assertEqual(self.get("/api/spots/epoch")[2], epoch)

        status, ctype, body = self.get("/api/spots/10/all/data")
        self.assertEqual((status, ctype), (200, "application/json; charset=utf-8"))
        sota = json.loads(body)
        status, _, body = self.get("/spot/activator")
        pota = json.loads(body)

        def age_minutes(text):
            t = time.mktime(time.strptime(text.rstrip("Z").split(".")[0], "%Y-%m-%dT%H:%M:%S")) - time.timezone
            return (now - t) / 60

        for spot in sota:
            for key in ("id", "timeStamp", "activatorCallsign", "callsign", "frequency", "mode", "comments",
                        "summitCode", "summitName", "points", "type"):
                self.assertIn(key, spot)
            self.assertTrue(-0.1 < age_minutes(spot["timeStamp"]) < 60, spot["timeStamp"])
            self.assertIsInstance(spot["frequency"], float)
        for spot in pota:
            for key in ("spotId", "spotTime", "activator", "spotter", "frequency", "mode", "comments", "reference",
                        "name", "locationDesc", "latitude", "longitude", "grid6"):
                self.assertIn(key, spot)
            self.assertTrue(-0.1 < age_minutes(spot["spotTime"]) < 60, spot["spotTime"])
            float(spot["frequency"])

        calls = {s["activatorCallsign"] for s in sota} | {s["activator"] for s in pota}
        khz = [s["frequency"] * 1000 for s in sota] + [float(s["frequency"]) for s in pota]
        self.assertGreaterEqual(len(calls), 12)
        self.assertGreaterEqual(len({sim.band_of(int(k * 1000)) for k in khz}), 6)
        self.assertEqual({s["mode"] for s in sota + pota} >= {"FT8", "FT4", "CW", "SSB", "DATA"}, True)

        # Every SOTA summit is answered, its code containing a slash; an unknown one is not found.
        for code in {s["summitCode"] for s in sota}:
            status, _, body = self.get("/api/summits/" + code)
            summit = json.loads(body)
            self.assertEqual((status, summit["summitCode"]), (200, code))
            for key in ("name", "latitude", "longitude", "locator", "points"):
                self.assertIn(key, summit)
        self.assertEqual(self.get("/api/summits/XX/YY-999")[0], 404)
        self.assertEqual(self.get("/api/nothing")[0], 404)


class SessionTests(unittest.TestCase):
    def test_one_activator_goes_qrt_one_qsys_and_the_epoch_follows_the_list(self):
        clock = [1_700_000_000.0]
        book = sim.SpotBook(lambda: clock[0], qrt_after=150, qsy_after=90)

        def latest(program, call):
            spots = book.sota_spots() if program == "SOTA" else book.pota_spots()
            key = "activatorCallsign" if program == "SOTA" else "activator"
            return max((s for s in spots if s[key] == call), key=lambda s: s.get("timeStamp", s.get("spotTime")))

        start = clock[0]
        before = book.epoch()
        qsy_khz = float(latest("POTA", sim.QSY_CALL)["frequency"])
        self.assertEqual(latest("SOTA", sim.QRT_CALL)["type"], "NORMAL")
        clock[0] = start + 30
        self.assertEqual(book.epoch(), before)          # no SOTA spot in between: the same marker

        clock[0] = start + 100           # past the QSY
        moved = latest("POTA", sim.QSY_CALL)
        self.assertGreater(abs(float(moved["frequency"]) - qsy_khz), 3.0)
        self.assertEqual(moved["mode"], "FT4")
        self.assertTrue(any(a.call == sim.QSY_CALL for a, _ in book.on_air(14_080_000, "FT4", 100)))
        self.assertFalse(any(a.call == sim.QSY_CALL for a, _ in book.on_air(14_074_000, "FT8", 100)))

        clock[0] = start + 149
        before_qrt = book.epoch()
        clock[0] = start + 151           # past the QRT
        self.assertEqual(latest("SOTA", sim.QRT_CALL)["type"], "QRT")
        self.assertNotEqual(book.epoch(), before_qrt)
        self.assertFalse(any(a.call == sim.QRT_CALL for a, _ in book.on_air(18_100_000, "FT8", 151)))

        # An hour later every activator has been spotted again; the QRT one not since its QRT.
        clock[0] += 3600
        sota = book.sota_spots()
        ages = {s["activatorCallsign"] for s in sota}
        self.assertIn("Q1AAA/P", ages)
        self.assertNotIn(sim.QRT_CALL, ages)

    def test_synthetic_activators_for_the_flood_check(self):
        book = sim.SpotBook(time.time, synthetic=500)
        pota = book.pota_spots()
        self.assertEqual(len(pota), 505)
        self.assertEqual(len({s["activator"] for s in pota}), 505)


class FloodTests(RunningSimulator):
    def test_flood_is_paced_against_the_clock_and_counted(self):
        self.app.next("Heartbeat")
        received = []

        def drain():
            self.app.sock.settimeout(0.3)
            while True:
                try:
                    received.append(self.app.sock.recvfrom(65536)[0])
                except (socket.timeout, OSError):
                    return

        reader = threading.Thread(target=drain)
        reader.start()
        status, _, body = self.get("/sim/flood?rate=4000&seconds=0.5")
        reader.join(5)
        result = json.loads(body)
        self.assertEqual((status, result["planned"], result["sent"], result["failed"]), (200, 2000, 2000, 0))
        self.assertGreaterEqual(result["seconds"], 0.45)          # paced, not a blast
        self.assertLess(result["seconds"], 2.0)
        self.assertTrue(any(sim.decode_datagram(d)["type_name"] == "Decode" for d in received))
        self.assertIn("flood done: sent 2000 of 2000", self.out.text())


class ProcessTests(unittest.TestCase):
    @staticmethod
    def end(proc):
        if proc.poll() is None:
            proc.kill()
        proc.communicate()

    def start(self, *extra):
        app = AppSocket()
        proc = subprocess.Popen([sys.executable, os.path.join(TOOLS, "skarvel_sim.py"), "--app-port", str(app.port),
                                 "--http-port", "0", "--run-seconds", "30", *extra],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(app.close)
        self.addCleanup(self.end, proc)
        first = proc.stdout.readline()
        self.assertRegex(first, r"^\d\d:\d\d:\d\d\.\d{3} sim ready http=127\.0\.0\.1:\d+ udp=127\.0\.0\.1:\d+ ")
        self.assertIsNotNone(app.next("Heartbeat"))
        self.http_port = int(first.split("http=127.0.0.1:")[1].split()[0])
        return proc, app

    def test_stops_cleanly_on_signals_and_at_end_of_input(self):
        for how in ("SIGINT", "SIGTERM", "EOF"):
            with self.subTest(how=how):
                proc, app = self.start("--commands", "--exit-on-eof")
                if how != "EOF":
                    proc.send_signal(getattr(signal, how))
                out, err = proc.communicate(input="log\nstatus\n" if how == "EOF" else None, timeout=5)
                self.assertEqual((proc.returncode, err), (0, ""))
                self.assertIsNotNone(app.next("Close"))
                self.assertIn("sim stopped:", out)
                if how == "EOF":
                    self.assertIn("ctrl log: no DX call set, nothing logged", out)
                    self.assertIn("stopping: end of input", out)
                for line in out.splitlines():
                    self.assertRegex(line, r"^\d\d:\d\d:\d\d\.\d{3} (sim|send|recv|http|ctrl) ")

    def test_flood_from_the_command_line_reaches_the_app(self):
        app = AppSocket()
        self.addCleanup(app.close)
        app.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8 << 20)
        proc = subprocess.Popen([sys.executable, os.path.join(TOOLS, "skarvel_sim.py"), "--app-port", str(app.port),
                                 "--http-port", "-1", "--run-seconds", "30", "--flood-rate", "4000",
                                 "--flood-seconds", "0.5", "--flood-after", "0", "--exit-after-flood"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.end, proc)
        decodes = 0
        app.sock.settimeout(1.0)
        try:
            while True:
                m = sim.decode_datagram(app.sock.recvfrom(65536)[0])
                decodes += m["type_name"] == "Decode"
                if m["type_name"] == "Close":
                    break
        except socket.timeout:
            pass
        out, err = proc.communicate(timeout=5)
        self.assertEqual((proc.returncode, err), (0, ""))
        seconds = float(re.search(r"flood done: sent 2000 of 2000 in ([0-9.]+) s", out).group(1))
        self.assertGreaterEqual(seconds, 0.45)    # paced, not a blast
        self.assertGreater(decodes, 200)         # loopback drops what a busy reader leaves behind

    def test_hostile_mode_sends_bad_datagrams_and_bad_answers(self):
        proc, app = self.start("--hostile", "--hostile-every", "0.05", "--hostile-delay", "0.2")
        kinds = set()
        end = time.monotonic() + 10
        app.sock.settimeout(3)
        while kinds != {"foreign", "truncated", "oversized"} and time.monotonic() < end:
            data = app.sock.recvfrom(65536)[0]
            m = sim.decode_datagram(data)
            if m is None:
                kinds.add("foreign")
            elif m.get("truncated"):
                kinds.add("truncated")
            elif len(data) > 4096:
                kinds.add("oversized")
        self.assertEqual(kinds, {"foreign", "truncated", "oversized"})

        # Every other spot answer is a fault: malformed JSON, a web page, a slow answer, a dropped connection.
        answers = []
        for _ in range(8):
            conn = http.client.HTTPConnection("127.0.0.1", self.http_port, timeout=5)
            try:
                conn.request("GET", "/spot/activator")
                response = conn.getresponse()
                body = response.read()
                try:
                    json.loads(body)
                    answers.append("json")
                except ValueError:
                    answers.append(response.getheader("Content-Type").split(";")[0])
            except (http.client.RemoteDisconnected, ConnectionResetError):
                answers.append("dropped")
            finally:
                conn.close()
        self.assertEqual(answers, ["application/json", "json", "text/html", "json", "json", "json", "dropped", "json"])
        proc.send_signal(signal.SIGTERM)
        out, _ = proc.communicate(timeout=5)
        self.assertIn("hostile garbage datagram", out)
        self.assertIn("hostile answer to /spot/activator: slow", out)


if __name__ == "__main__":
    unittest.main()
