#!/usr/bin/env python3
"""Serial handset simulator for Cordivo's USB link.

Creates a pseudo-terminal, links it as <program directory>/COMn (where Cordivo
and its transfer programs look for COMn) and answers Cordivo's commands the way
a handset does: login with a 12-character identifier, melody list, file fetch
("0311"/"0312"/ZMODEM/"0313"), file store ("0316"/"0317"/ZMODEM/"0318"), health
check and logout. File bodies move with lrzsz's sz/rz on the pty, so every body
crosses between lrzsz and the kit's own ZMODEM in Winlrz/Winsz.

It keeps its own end of the line open, so Cordivo may close and reopen the
port (it does so around every file body).

Knobs, given as --knob "..." at start or as lines on standard input:
  fail CODE ERR     answer CODE (e.g. 0312) with failure and error ERR (decimal)
  silent CODE       never send CODE (e.g. 0306: stop answering health checks)
  badbcc CODE       send a copy of CODE with a broken BCC before the good frame
  garbage on|off    write junk bytes (no STX) before every frame
  nobody CODE       answer "0312"/"0317" with success but never move the body
  logout REASON     log out from the handset side now with that reason code
  clear             forget all knobs
  quit              end the simulator

Events are printed one per line on standard output: READY <path>, GOT <code>,
SENT <code>, STORED <name>, FETCHED <name>, TRANSFER-FAILED <name>.
"""

import argparse
import os
import pty
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import tty

STX = 0x02
ETX = 0x03
# Cordivo closes its port after "0312"/"0317" and starts its transfer program.
# The handset starts its own side once the PC's side has announced itself
# (ZMODEM ZRINIT from a receiver, ZRQINIT from a sender), so no announcement
# is lost to the closing port or to lrzsz's input purges. After the body it
# waits a little, so the confirmation reaches the reopened port and not the
# ending transfer program.
ZRQINIT = b"\x18B00"
ZRINIT = b"\x18B01"
ANNOUNCE_WAIT = 15.0
AFTER_BODY = 0.3


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def xor_all(data):
    value = 0
    for byte in data:
        value ^= byte
    return value


def make_frame(code, payload):
    """A handset frame: header, 4 spaces at 28, payload from 32, ETX, BCC."""
    head = b"\x02   " + b"0000" + b"USB_" + b"0000" + b"0000" + code.encode("ascii")
    head += b"%04d" % len(payload) + b"    "
    body = bytearray(head + payload + bytes([ETX]))
    body[4:8] = b"%04d" % len(body)
    return bytes(body) + bytes([xor_all(body)])


def name_field(name):
    raw = name.encode("cp932", "replace")[:63] + b"\0"
    return raw + b" " * (64 - len(raw))


class Line:
    """Cuts Cordivo's frames from the byte stream: STX, length field, ETX, BCC."""

    def __init__(self):
        self.buffer = bytearray()

    def feed(self, data):
        self.buffer += data
        frames = []
        while True:
            start = self.buffer.find(bytes([STX]))
            if start < 0:
                self.buffer.clear()
                return frames
            del self.buffer[:start]
            if len(self.buffer) < 8:
                return frames
            try:
                length = int(self.buffer[4:8].decode("ascii"))
            except ValueError:
                length = 0
            if length < 33 or length > 639:
                del self.buffer[:1]
                continue
            if len(self.buffer) < length + 1:
                return frames
            candidate = bytes(self.buffer[:length])
            bcc = self.buffer[length]
            if candidate[-1] == ETX and xor_all(candidate) == bcc:
                frames.append(candidate)
                del self.buffer[: length + 1]
            else:
                del self.buffer[:1]


class Handset:
    def __init__(self, args):
        self.identifier = args.identifier
        self.store = os.path.abspath(args.store)
        self.melodies = [m for m in args.melodies.split(",") if m]
        self.fail = {}
        self.silent = set()
        self.badbcc = set()
        self.garbage = False
        self.nobody = set()
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        tty.setraw(self.master)
        self.link = os.path.join(args.dir, "COM%d" % args.com)
        if os.path.lexists(self.link):
            os.unlink(self.link)
        os.symlink(os.ttyname(self.slave), self.link)
        self.line = Line()
        for knob in args.knob:
            self.knob(knob)

    def close(self):
        if os.path.lexists(self.link):
            os.unlink(self.link)

    # --- knobs -------------------------------------------------------------

    def knob(self, text):
        words = text.split()
        if not words:
            return True
        verb = words[0]
        if verb == "fail" and len(words) == 3:
            self.fail[words[1]] = int(words[2])
        elif verb == "silent" and len(words) == 2:
            self.silent.add(words[1])
        elif verb == "badbcc" and len(words) == 2:
            self.badbcc.add(words[1])
        elif verb == "garbage" and len(words) == 2:
            self.garbage = words[1] == "on"
        elif verb == "nobody" and len(words) == 2:
            self.nobody.add(words[1])
        elif verb == "logout" and len(words) == 2:
            self.send("0303", b"%04d" % int(words[1]))
        elif verb == "clear":
            self.fail.clear()
            self.silent.clear()
            self.badbcc.clear()
            self.nobody.clear()
            self.garbage = False
        elif verb == "quit":
            return False
        else:
            say("BAD-KNOB " + text)
        return True

    # --- sending -----------------------------------------------------------

    def write(self, data):
        os.write(self.master, data)

    def send(self, code, payload):
        if code in self.silent:
            return
        frame = make_frame(code, payload)
        if self.garbage:
            self.write(b"noise\x03\x03 ~junk\x7f")
        if code in self.badbcc:
            self.write(frame[:-1] + bytes([frame[-1] ^ 0x55]))
        self.write(frame)
        say("SENT " + code)

    def reply(self, code, payload=b""):
        error = self.fail.get(code)
        if error is not None:
            self.send(code, b"0002" + b"%04d" % error + payload)
            return False
        self.send(code, b"0001" + b"0000" + payload)
        return True

    # --- commands ----------------------------------------------------------

    def handle(self, frame):
        code = frame[20:24].decode("ascii", "replace")
        say("GOT " + code)
        if code == "0301":
            self.reply("0302", self.identifier.encode("cp932")[:12].ljust(12))
        elif code == "0303":
            self.reply("0304")
        elif code == "0305":
            self.reply("0306")
        elif code == "0309":
            names = self.melodies
            self.reply("0310", b"%04d" % len(names) + b"".join(name_field(n) for n in names))
        elif code == "0311":
            self.fetch(self.requested_name(frame))
        elif code == "0316":
            self.store_file(self.requested_name(frame))

    @staticmethod
    def requested_name(frame):
        field = frame[36:100]
        return field.split(b"\0", 1)[0].decode("cp932", "replace")

    def fetch(self, name):
        path = os.path.join(self.store, os.path.basename(name))
        if not os.path.isfile(path):
            self.send("0312", b"0002" + b"0002")
            return
        if not self.reply("0312") or "0312" in self.nobody:
            return
        ok = self.await_peer(ZRINIT) and self.zmodem(["sz", "--binary", "--escape", "--quiet", path], None)
        time.sleep(AFTER_BODY)
        say(("FETCHED " if ok else "TRANSFER-FAILED ") + name)
        if ok:
            self.reply("0313")
        else:
            self.send("0313", b"0002" + b"0009")

    def store_file(self, name):
        if not self.reply("0317") or "0317" in self.nobody:
            return
        work = tempfile.mkdtemp(prefix="handset-rz-")
        try:
            ok = self.await_peer(ZRQINIT) and self.zmodem(["rz", "--binary", "--quiet", "--restricted"], work)
            received = [f for f in os.listdir(work) if os.path.isfile(os.path.join(work, f))]
            ok = ok and len(received) == 1
            if ok:
                target = os.path.join(self.store, "received")
                os.makedirs(target, exist_ok=True)
                shutil.move(os.path.join(work, received[0]), os.path.join(target, received[0]))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        time.sleep(AFTER_BODY)
        say(("STORED " if ok else "TRANSFER-FAILED ") + name)
        if ok:
            self.reply("0318")
        else:
            self.send("0318", b"0002" + b"0009")

    def await_peer(self, header):
        seen = b""
        deadline = time.monotonic() + ANNOUNCE_WAIT
        while header not in seen:
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            readable, _, _ = select.select([self.master], [], [], left)
            if readable:
                seen = seen[-8:] + os.read(self.master, 4096)
        return True

    def zmodem(self, argv, cwd):
        """Runs sz/rz on a socket pair and moves its bytes to and from the
        line, so lrzsz's purges at its end never touch the line itself."""
        mine, theirs = socket.socketpair()
        try:
            process = subprocess.Popen(argv, stdin=theirs, stdout=theirs,
                                       stderr=subprocess.DEVNULL, cwd=cwd)
        except OSError:
            mine.close()
            theirs.close()
            return False
        theirs.close()
        deadline = time.monotonic() + 60
        try:
            while time.monotonic() < deadline:
                readable, _, _ = select.select([mine, self.master], [], [], 1.0)
                if mine in readable:
                    data = mine.recv(4096)
                    if not data:
                        break
                    self.write(data)
                if self.master in readable:
                    mine.sendall(os.read(self.master, 4096))
        except OSError:
            pass
        finally:
            mine.close()
        try:
            return process.wait(timeout=5) == 0
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return False

    # --- main loop ---------------------------------------------------------

    def run(self):
        say("READY " + self.link)
        control = sys.stdin.fileno()
        pending = b""
        while True:
            watched = [self.master] + ([control] if control is not None else [])
            readable, _, _ = select.select(watched, [], [])
            if control in readable:
                chunk = os.read(control, 4096)
                if not chunk:
                    control = None
                pending += chunk
                while b"\n" in pending:
                    text, pending = pending.split(b"\n", 1)
                    if not self.knob(text.decode("utf-8", "replace").strip()):
                        return
            if self.master in readable:
                try:
                    data = os.read(self.master, 4096)
                except OSError:
                    time.sleep(0.05)
                    continue
                for frame in self.line.feed(data):
                    self.handle(frame)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, help="program directory that gets COMn")
    parser.add_argument("--com", type=int, default=1, help="n of COMn (1..9)")
    parser.add_argument("--store", required=True, help="the handset's files")
    parser.add_argument("--identifier", default="0123456789AB")
    parser.add_argument("--melodies", default="", help="comma-separated melody file names")
    parser.add_argument("--knob", action="append", default=[])
    args = parser.parse_args()
    handset = Handset(args)
    try:
        handset.run()
    finally:
        handset.close()


if __name__ == "__main__":
    main()
