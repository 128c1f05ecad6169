#!/usr/bin/env python3
"""A simulated IP cordless handset on the LAN, for end-to-end tests.

It answers the handset command datagrams ("WLAN" header, big-endian) and moves
file bodies through a real FTP server as a handset does: it puts a requested
file on the server before it confirms the fetch ("0313"), and gets an
announced file from the server before it confirms the send ("0318"). The FTP
server, user, password and folder are the ones the PC hands over at login
("0301").

Written on its own, from the wire format, so that an encoding fault of the
program cannot hide on both sides.

  lan_handset.py --ip 10.77.0.30 --store DIR [--port 60060]
                 [--identifier 0123456789AB] [--melody NAME]...

DIR holds the files the handset has (served on "0311"); files it receives
land in DIR/received/. Names that steer the tests:
  fetch of "fail-body*":  "0312" success, then "0313" failure 0x0042
  send of "reject*":      the body is fetched, then "0318" failure 0x0042
A wrong announced size also ends in "0318" failure (0x0043).
Prints "ready" once it listens.
"""

import argparse
import ftplib
import os
import socket
import struct
import sys

HEADER = struct.Struct(">4sHHHHHH")


def datagram(command, payload):
    return HEADER.pack(b"WLAN", 4, 0x0100, 0, 0, command, len(payload)) + payload


def result(command, ok, error=0):
    return datagram(command, struct.pack(">HH", 1 if ok else 0, error))


def text(field):
    return field.split(b"\0", 1)[0].decode("latin-1")


class Handset:
    def __init__(self, args):
        self.args = args
        self.ftp = None  # (server, user, password, folder) from the login
        os.makedirs(os.path.join(args.store, "received"), exist_ok=True)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((args.ip, args.port))

    def log(self, line):
        print(line, flush=True)

    def connect_ftp(self):
        server, user, password, folder = self.ftp
        session = ftplib.FTP(server, timeout=20)
        session.login(user, password)
        if folder:
            session.cwd(folder)
        return session

    def put(self, name):
        with self.connect_ftp() as session, open(os.path.join(self.args.store, name), "rb") as f:
            session.storbinary("STOR " + name, f)

    def get(self, name):
        target = os.path.join(self.args.store, "received", os.path.basename(name))
        with self.connect_ftp() as session, open(target, "wb") as f:
            session.retrbinary("RETR " + name, f.write)
        return target

    def handle(self, data, peer):
        if len(data) < 16:
            return
        magic, _, word_b, _, _, command, _ = HEADER.unpack_from(data)
        if magic != b"WLAN" or word_b != 0x0100:
            return
        payload = data[16:].ljust(496, b"\0")
        send = lambda reply: self.sock.sendto(reply, peer)
        if command == 0x0301:
            marker, = struct.unpack_from(">I", payload, 0)
            server = ".".join(str(b) for b in payload[4:8])
            self.ftp = (server, text(payload[8:48]), text(payload[48:88]), text(payload[88:216]))
            self.log("login marker=%d server=%s user=%s folder=%s" %
                     (marker, server, self.ftp[1], self.ftp[3]))  # never the password
            send(result(0x0302, True) + self.args.identifier.encode("ascii")[:12].ljust(12, b"\0"))
        elif command == 0x0303:
            self.log("logout")
            send(result(0x0304, True))
        elif command == 0x0305:
            send(datagram(0x0306, b"\0\0\0\0"))
        elif command == 0x0309:
            names = self.args.melody[:5]
            body = struct.pack(">HH", 1, 0) + struct.pack("<H", len(names)) + b"\0\0"
            body += b"".join(n.encode("latin-1")[:64].ljust(64, b"\0") for n in names)
            send(datagram(0x0310, body))
        elif command == 0x0311:
            if payload[0:4] != b"\x01\x00\x00\x00":
                self.log("fetch with a bad first word")
            name = text(payload[4:68])
            self.log("fetch " + name)
            if name.startswith("fail-body"):
                send(result(0x0312, True))
                send(result(0x0313, False, 0x0042))
                return
            if not os.path.isfile(os.path.join(self.args.store, name)):
                send(result(0x0312, False, 0x0404))
                return
            send(result(0x0312, True))
            try:
                self.put(name)
                send(result(0x0313, True))
            except (OSError, ftplib.Error) as error:
                self.log("put failed: %s" % error)
                send(result(0x0313, False, 0x0050))
        elif command == 0x0316:
            name = text(payload[4:68])
            size = int(payload[68:80].decode("ascii") or "0")
            self.log("announce %s %d" % (name, size))
            send(result(0x0317, True))
            try:
                target = self.get(name)
            except (OSError, ftplib.Error) as error:
                self.log("get failed: %s" % error)
                send(result(0x0318, False, 0x0051))
                return
            if os.path.getsize(target) != size:
                send(result(0x0318, False, 0x0043))
            elif name.startswith("reject"):
                send(result(0x0318, False, 0x0042))
            else:
                send(result(0x0318, True))

    def run(self):
        self.log("ready")
        while True:
            data, peer = self.sock.recvfrom(2048)
            self.handle(data, peer)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ip", required=True)
    parser.add_argument("--port", type=int, default=60060)
    parser.add_argument("--store", required=True)
    parser.add_argument("--identifier", default="0123456789AB")
    parser.add_argument("--melody", action="append", default=[])
    Handset(parser.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
