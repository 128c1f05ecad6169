"""Automatic registration on the simulated access points.

"autorequest" on an access point's console is answered with
"autorequest  excute !!" and the console closes: the access point is in
registration mode. After --register-seconds the device --register-mac
registers itself: the access point sends the registration report (0x0209,
that device as MAC A, itself as MAC B) to the PC that asked, and restarts
(silent for --reboot-seconds). Without --register-mac nothing registers.
A stop-registration (0x0207) naming a known device ends its registration mode
and is answered with 0x0208.
"""

import threading
import time

REPORT_SIZE = 20


def add_arguments(parser):
    parser.add_argument("--register-mac", help="the device that registers itself in registration mode")
    parser.add_argument("--register-seconds", type=float, default=1.0,
                        help="time in registration mode until the device registers")


class Registration:
    def __init__(self, args, simulator, header):
        self.args = args
        self.simulator = simulator
        self.header = header
        self.pending = {}  # access point MAC -> timer of its report
        self.lock = threading.Lock()

    def autorequest(self, device, peer_ip):
        """Enters registration mode; the answer to print before the console closes."""
        self.simulator.log(event="autorequest", mac=device.mac.hex())
        if self.args.register_mac:
            timer = threading.Timer(self.args.register_seconds, self.report, (device, peer_ip))
            timer.daemon = True
            with self.lock:
                self.pending[device.mac] = timer
            timer.start()
        return "autorequest  excute !!\r\n"

    def report(self, device, peer_ip):
        with self.lock:
            if self.pending.pop(device.mac, None) is None:
                return  # registration mode was ended
        body = b"\0" * 6 + bytes.fromhex(self.args.register_mac) + device.mac + b"\0\0"
        assert len(body) == REPORT_SIZE
        self.simulator.log(event="report", mac=device.mac.hex())
        self.simulator.send(self.header(0x0209, REPORT_SIZE) + body, (peer_ip, self.args.port))
        device.silent_until = time.monotonic() + self.args.reboot_seconds

    def stop(self, payload, address):
        device = self.simulator.by_mac(payload[:6])
        if device is None or device.silent():
            return
        with self.lock:
            timer = self.pending.pop(device.mac, None)
        if timer is not None:
            timer.cancel()
        self.simulator.log(event="stopregistration", mac=device.mac.hex())
        self.simulator.send(self.header(0x0208, 0), address)
