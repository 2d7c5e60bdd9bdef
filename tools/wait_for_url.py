#!/usr/bin/env python3
"""Waits until a local URL answers (any HTTP status), or fails after a time-out.

    wait_for_url.py URL [SECONDS]

Used by the demo scripts to start the program only once the simulator's services are up. Only
loopback addresses are accepted."""

import sys
import time
import urllib.error
import urllib.parse
import urllib.request


def main():
    url = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0

    if urllib.parse.urlparse(url).hostname not in ("127.0.0.1", "localhost"):
        sys.exit("wait_for_url.py: only 127.0.0.1 is asked")

    end = time.monotonic() + seconds

    while time.monotonic() < end:
        try:
            urllib.request.urlopen(url, timeout=1).close()
            return
        except urllib.error.HTTPError:
            return
        except OSError:
            time.sleep(0.1)

    sys.exit(f"wait_for_url.py: {url} did not answer within {seconds:g} s")


if __name__ == "__main__":
    main()
