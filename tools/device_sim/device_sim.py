#!/usr/bin/env python3
"""Device simulator for Skyvane's tests and demo LANs.

Plays wireless access points (kinds '1' and 'Q'), wireless stations ('2') and
IP cordless handsets ('A') on the discovery datagram protocol, and an access
point's line console on TCP. Written on its own from the protocol description;
it shares no code with the product.

Run it only inside a private network namespace (tools/testlan/testlan.sh):
it answers broadcasts and binds the discovery port on every address.

  device_sim.py --device kind=1,mac=0080451200a1,ip=10.77.0.11,name=AP-1 \
                [--device ...] [--generate N] [--console] [--log FILE]
                [--station kind:mac:attached[@ap] ...] [--register-mac MAC]

With --console each access point and station answers on port 23 of its own
address (give the simulator's namespace those addresses), or the first of
them on any other address.
"""

import argparse
import ipaddress
import json
import socket
import struct
import subprocess
import sys
import threading
import time

from encryption import EncryptionSettings
import registration
import station_lists

MAGIC = b"WLAN"
IP_PKTINFO = 8  # Linux: the address a datagram was sent to, and the one a reply goes out from


def header(command, length, fragment=0):
    return MAGIC + struct.pack(">HHHHHH", 4, 0x0100, 0, fragment, command, length)


def scramble(text, size):
    raw = text.encode("cp932")[:size]
    return bytes(b ^ 0x16 for b in raw) + b"\0" * (size - len(raw))


def plain(text, size):
    raw = text.encode("cp932")[:size]
    return raw + b"\0" * (size - len(raw))


def ipv4(text):
    return socket.inet_aton(text) if text else b"\0\0\0\0"


class Device:
    BAND_BITS = {"a": 0x01, "b": 0x02, "g": 0x04}

    def __init__(self, description):
        fields = dict(item.split("=", 1) for item in description.split(",") if item)
        self.kind = fields.get("kind", "1")
        self.bands = fields.get("bands", "a")
        self.mac = bytes.fromhex(fields["mac"])
        self.mac2 = bytes.fromhex(fields.get("mac2", fields["mac"]))  # the second MAC field
        self.dhcp = int(fields.get("dhcp", "0"))
        self.ip = fields.get("ip", "")
        self.mask = fields.get("mask", "255.255.255.0")
        self.gateway = fields.get("gw", "")
        self.name = fields.get("name", "")
        self.ssid = fields.get("ssid", "")
        self.ssid_bg = fields.get("ssidbg", "")
        self.main_unit = fields.get("main", "")
        self.user = fields.get("user", "")
        self.password = fields.get("password", "")
        self.signal = int(fields.get("signal", "0"))  # level 0..3, -1 out of range, none
        self.signal_word = int(fields["signalword"], 16) if "signalword" in fields else None
        self.version = fields.get("version", "")
        self.silent_until = 0.0
        self.settings = None  # the console's settings, made at the first login

    def silent(self):
        return time.monotonic() < self.silent_until

    def search_reply(self):
        flags = sum(self.BAND_BITS[c] for c in self.bands if c in self.BAND_BITS)
        if self.signal_word is not None:
            signal = self.signal_word
        else:
            signal = 0x1616 ^ (self.signal + 1 if self.signal >= 0 else 9)
        body = bytearray()
        body += bytes([flags, ord(self.kind)])  # type word: band flags high, kind low
        body += self.mac2
        body += self.mac
        body += b"\0" * 6
        body += struct.pack(">H", self.dhcp)
        body += ipv4(self.ip) + ipv4(self.mask) + ipv4(self.gateway)
        body += plain(self.name, 32)
        body += scramble(self.ssid, 32)
        body += scramble(self.main_unit, 8)
        body += scramble(self.password, 32)
        body += scramble(self.user, 32)
        body += struct.pack(">H", signal)
        body += scramble(self.version, 8)
        body += scramble(self.ssid_bg, 32)
        assert len(body) == 212
        return header(0x0202, 212) + bytes(body)


class Simulator:
    def __init__(self, args):
        self.args = args
        self.devices = [Device(text) for text in args.device]
        for n in range(args.generate):
            kind = "1Q2A"[n % 4]
            self.devices.append(Device(
                f"kind={kind},bands=abg,mac=02{n:010x},ip=10.99.{n // 250}.{n % 250 + 1},"
                f"name=SIM-{n},ssid=s{n},ssidbg=g{n},main=M{n},user=u{n},password=p{n},"
                f"signal={n % 4},version=1.{n}"))
        self.answers = {}
        if args.console_answers:
            with open(args.console_answers, encoding="utf-8") as source:
                self.answers = json.load(source)
        self.log_lock = threading.Lock()
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        self.sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
        self.sock.bind(("0.0.0.0", args.port))
        self.stations = station_lists.StationLists(args, self.devices, header)
        self.registration = registration.Registration(args, self, header)

    def log(self, **event):
        if not self.args.log:
            return
        with self.log_lock, open(self.args.log, "a", encoding="utf-8") as out:
            out.write(json.dumps(event, ensure_ascii=False) + "\n")

    def send(self, data, address):
        self.sock.sendto(data, address)

    def later(self, seconds, action):
        timer = threading.Timer(seconds, action)
        timer.daemon = True
        timer.start()

    def send_from(self, data, address, source):
        """Sends from `source`, one of this host's addresses."""
        info = struct.pack("=I4s4s", 0, socket.inet_aton(source), b"\0" * 4)
        self.sock.sendmsg([data], [(socket.IPPROTO_IP, IP_PKTINFO, info)], 0, address)

    def by_mac(self, mac):
        return next((d for d in self.devices if d.mac == mac), None)

    def device_at(self, ip):
        """The device that owns `ip`; the first one when none does."""
        return next((d for d in self.devices if d.ip == ip), self.devices[0] if self.devices else None)

    # ---- discovery ----
    def serve_datagrams(self):
        while True:
            data, ancillary, _, address = self.sock.recvmsg(2048, socket.CMSG_SPACE(12))
            destination = next((socket.inet_ntoa(info[8:12]) for level, kind, info in ancillary
                                if level == socket.IPPROTO_IP and kind == IP_PKTINFO), None)
            if len(data) < 16 or data[:4] != MAGIC:
                continue
            word_a, word_b, _, _, command, _ = struct.unpack(">HHHHHH", data[4:16])
            if word_a != 4 or word_b != 0x0100:
                continue
            payload = data[16:]
            handler = {
                0x0201: self.on_search,
                0x0205: self.on_ip_change,
                0x0207: self.on_stop_registration,
                0x020A: self.on_firmware,
                0x0203: self.on_station_list,
                0x020E: self.on_station_list,
            }.get(command)
            if handler in (self.on_station_list, self.on_firmware):
                handler(command, payload, address, destination)
            elif handler:
                handler(command, payload, address)

    def on_search(self, _command, _payload, address):
        self.log(event="search", sender=address[0])
        for device in self.devices:
            if not device.silent():
                self.send(device.search_reply(), address)

    def on_ip_change(self, _command, payload, address):
        if len(payload) < 20:
            return
        mac = payload[:6]
        dhcp, ip, mask, gateway = struct.unpack(">HIII", payload[6:20])
        device = self.by_mac(mac)
        if device is None or device.silent():
            return
        result = self.args.ip_change_result
        self.log(event="ipchange", mac=mac.hex(), dhcp=dhcp, ip=socket.inet_ntoa(payload[8:12]),
                 mask=socket.inet_ntoa(payload[12:16]), gateway=socket.inet_ntoa(payload[16:20]))
        self.send(header(0x0206, 4) + struct.pack(">HH", result, 0), address)
        if result == 1:
            device.dhcp = dhcp
            if dhcp == 2:
                device.ip = socket.inet_ntoa(payload[8:12])
                device.mask = socket.inet_ntoa(payload[12:16])
                device.gateway = socket.inet_ntoa(payload[16:20])
                if self.args.take_new_address:
                    self.take_address(device.ip, device.mask)
            device.silent_until = time.monotonic() + self.args.reboot_seconds

    def take_address(self, ip, mask):
        """Holds `ip` on this namespace's eth0 too, so the device's console answers there."""
        try:
            prefix = ipaddress.IPv4Network(f"0.0.0.0/{mask}").prefixlen
        except ValueError:
            prefix = 24  # a mask with holes: the device takes it, the namespace cannot
        result = subprocess.run(["ip", "addr", "add", f"{ip}/{prefix}", "dev", "eth0"],
                                capture_output=True, text=True, check=False)
        self.log(event="address", ip=ip, ok=result.returncode == 0)

    def on_stop_registration(self, _command, payload, address):
        self.registration.stop(payload, address)

    def on_station_list(self, command, _payload, address, destination):
        device = self.device_at(destination)
        if device is None or device.silent():
            return
        self.log(event="stationlist", command=command, ip=device.ip)
        for datagram in self.stations.replies(command, device):
            if destination == device.ip:
                self.send_from(datagram, address, destination)
            else:
                self.send(datagram, address)

    def on_firmware(self, _command, payload, address, destination):
        if len(payload) < 160:
            return
        texts = [payload[i * 32:(i + 1) * 32].split(b"\0")[0].decode("cp932", "replace")
                 for i in range(5)]
        self.log(event="firmware", server=texts[0], user=texts[1], password=texts[2],
                 imagePath=texts[3], fileName=texts[4])
        scenario = self.args.firmware
        # The trigger goes to the device's own address: that device restarts.
        device = self.device_at(destination)

        def status(phase, ok, detail=0):
            data = header(0x020B, 6) + struct.pack(">HHH", phase, 1 if ok else 0, detail)
            if device is not None and destination == device.ip:
                self.send_from(data, address, destination)  # from the address it was sent to
            else:
                self.send(data, address)

        if scenario == "silent":
            return
        if scenario == "busy":
            status(1, False, 0x0102)
            return
        status(1, True)

        def finish():
            if scenario == "ftp-fail":
                status(2, False, 0x0201)
            elif scenario == "bad-file":
                status(2, False, 0x0202)
            else:
                status(2, True)
                if device is not None:
                    device.silent_until = time.monotonic() + self.args.reboot_seconds
        self.later(self.args.download_seconds, finish)

    # ---- console ----
    def serve_console(self):
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("0.0.0.0", self.args.console_port))
        server.listen(4)
        while True:
            connection, _ = server.accept()
            threading.Thread(target=self.console_session, args=(connection,), daemon=True).start()

    def console_session(self, connection):
        mode = self.args.console_mode
        # The device at the address the PC connected to; else the first AP/ST.
        local = connection.getsockname()[0]
        consoles = [d for d in self.devices if d.kind in "1Q2"]
        device = next((d for d in consoles if d.ip == local), consoles[0] if consoles else None)
        if device is not None and device.settings is None:
            device.settings = EncryptionSettings(device.user, device.password, self.args.setting,
                                                 device.ip, self.args.encryption_state)
        settings = device.settings if device else None
        reader = connection.makefile("rb")
        peer_ip = connection.getpeername()[0]

        def say(text):
            connection.sendall(text.encode("cp932"))

        def line():
            raw = reader.readline()
            if not raw:
                raise EOFError
            return raw.replace(b"\0", b"").rstrip(b"\r\n").decode("cp932", "replace")

        try:
            if mode == "close-early":
                say("\r\nlogin: ")
                line()
                return
            if mode == "silent":
                line()
                return
            if mode == "flood":
                while True:
                    say("x" * 4096 + "\r\n")
            if device is not None and device.silent():
                return  # still restarting
            while True:
                say("\r\nlogin: ")
                given_user = line()
                say("Password: ")
                given_password = line()
                if settings and given_user == settings.user and given_password == settings.password:
                    break
                say("\r\nLogin incorrect\r\n")
            self.log(event="login", user=given_user)
            say("\r\n-> ")
            while True:
                command = line()
                self.log(event="command", text=command)
                if command == "autorequest" and device is not None:
                    say(command + "\r\n" + self.registration.autorequest(device, peer_ip))
                    return  # registration mode: the console closes
                if command in ("quit", "reboot"):
                    if command == "reboot" and device is not None:
                        device.silent_until = time.monotonic() + self.args.reboot_seconds
                    return
                echo = [command + "\r\n"]

                def dialogue(prompt):
                    # The echo goes out with the first prompt of a dialogue.
                    say(echo.pop() + prompt if echo else prompt)
                    return line()

                if command in self.answers:
                    answer = self.answers[command].replace("\n", "\r\n")
                elif any(word in command for word in self.args.console_reject):
                    answer = f"Invalid parameter: {command}\r\n"
                else:
                    answer = settings.answer(command, dialogue)
                    device.password = settings.password
                    device.user = settings.user
                say((echo.pop() if echo else "") + answer + "-> ")
        except (EOFError, OSError):
            pass
        finally:
            connection.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=60060, help="discovery port")
    parser.add_argument("--device", action="append", default=[], help="key=value,... of one device")
    parser.add_argument("--generate", type=int, default=0, help="add N generated devices")
    parser.add_argument("--console", action="store_true", help="serve the first AP/ST console")
    parser.add_argument("--console-port", type=int, default=23)
    parser.add_argument("--console-mode", default="normal",
                        choices=["normal", "silent", "flood", "close-early"])
    parser.add_argument("--console-answers", help="JSON file: command -> answer text (LF line ends)")
    parser.add_argument("--setting", action="append", default=[],
                        help="NAME=VALUE: initial console setting (ssid, channel, ...)")
    parser.add_argument("--console-reject", action="append", default=[],
                        help="answer commands containing this text with an error word")
    parser.add_argument("--reboot-seconds", type=float, default=25.0)
    parser.add_argument("--download-seconds", type=float, default=1.0)
    parser.add_argument("--ip-change-result", type=int, default=1)
    parser.add_argument("--take-new-address", action="store_true",
                        help="after an IP change, hold the device's new address on eth0 (root, "
                             "only inside the simulator's own namespace)")
    parser.add_argument("--firmware", default="ok", choices=["ok", "busy", "ftp-fail", "bad-file", "silent"])
    station_lists.add_arguments(parser)
    registration.add_arguments(parser)
    parser.add_argument("--log", help="append one JSON line per request received")
    parser.add_argument("--encryption-state", help="JSON file: each device's encryption per radio")
    args = parser.parse_args()

    simulator = Simulator(args)
    if args.console:
        threading.Thread(target=simulator.serve_console, daemon=True).start()
    print("device_sim: ready", flush=True)
    simulator.serve_datagrams()


if __name__ == "__main__":
    sys.exit(main())
