"""Station lists of the simulated access points.

An access point answers a station-list request (0x0203 for 802.11a, 0x020E
for 802.11b/g) with the entries given for it, split over several replies
(0x0204, or 0x020F for 802.11b/g) of at most --station-chunk entries each; the
fragment mark of every reply but the last is 0x1000 + its number, the last one's
0x3000 + its number. The reply goes out from the address the request was sent
to, so one simulator can play several access points on several addresses.
"""

import struct

MAX_ENTRIES = 30
PAYLOAD_SIZE = 488


def add_arguments(parser):
    parser.add_argument("--station", action="append", default=[],
                        help="kind:mac:attached-mac[@ap-mac]: one entry of an access point's "
                             "station list (of the first device when no access point is named)")
    parser.add_argument("--station-chunk", type=int, default=MAX_ENTRIES,
                        help="entries per station-list reply")
    parser.add_argument("--station-bands", default="a,bg",
                        help="bands whose station-list requests are answered (a, bg)")


class StationLists:
    def __init__(self, args, devices, header):
        self.chunk = max(1, min(args.station_chunk, MAX_ENTRIES))
        self.bands = set(args.station_bands.split(","))
        self.header = header
        self.entries = {}  # access point MAC -> packed entries
        default = devices[0].mac if devices else b"\0" * 6
        for text in args.station:
            text, _, ap = text.partition("@")
            kind, mac, attached = text.split(":")
            entry = struct.pack(">H", ord(kind)) + bytes.fromhex(mac) + bytes.fromhex(attached) + b"\0\0"
            self.entries.setdefault(bytes.fromhex(ap) if ap else default, []).append(entry)

    def replies(self, command, device):
        """The datagrams with which `device` answers a station-list request."""
        band = "a" if command == 0x0203 else "bg"
        if device is None or device.kind not in "1Q" or band not in self.bands:
            return []
        reply = 0x0204 if band == "a" else 0x020F
        entries = self.entries.get(device.mac, [])
        chunks = [entries[i:i + self.chunk] for i in range(0, len(entries), self.chunk)] or [[]]
        datagrams = []
        for number, chunk in enumerate(chunks):
            mark = (0x3000 if number == len(chunks) - 1 else 0x1000) + number
            body = device.mac + struct.pack(">H", len(chunk)) + b"".join(chunk)
            body += b"\0" * (PAYLOAD_SIZE - len(body))
            datagrams.append(self.header(reply, PAYLOAD_SIZE, fragment=mark) + body)
        return datagrams
