#!/usr/bin/env python3
"""The far end of a serial line for the serial port tests: a pseudo-terminal
whose terminal side is the port under test. Prints the terminal's device
path, then sends back every byte it receives. On "BYE" it closes its side,
as an unplugged device would, and waits for standard input to close (the
test's end)."""

import os
import pty
import select
import sys
import tty

master, terminal = pty.openpty()
tty.setraw(terminal)
print(os.ttyname(terminal), flush=True)

received = b""
while True:
    ready, _, _ = select.select([master, sys.stdin], [], [])
    if sys.stdin in ready and not os.read(sys.stdin.fileno(), 4096):
        break
    if master in ready:
        data = os.read(master, 4096)
        received = (received + data)[-3:]
        if received == b"BYE":
            os.close(master)
            sys.stdin.read()
            break
        os.write(master, data)
