#!/usr/bin/env python3
"""Turns a demo site description (tools/demo/site.json) into what runs it.

  site.py lan-args SITE            the options of tools/testlan/testlan.sh that
                                   build the site's LAN (NUL-separated)
  site.py store SITE HANDSET DIR   a handset's files (data files and melodies)
                                   into DIR; HANDSET is its identifier or "serial"
  site.py ftp SITE DIR             the FTP server's root with the images
  site.py ini SITE KIT_DIR         the kit's Skyvane.ini for the site
  site.py serial-args SITE         the serial handset simulator's options
                                   (NUL-separated)
  site.py macs SITE                every MAC the site answers a search with

One device simulator plays every access point, station and handset on the
discovery protocol and every console, on the devices' own addresses in one
namespace; each LAN handset answers its link in a namespace of its own, and
the FTP server has one too.
"""

import json
import os
import shlex
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEVICE_SIM = os.path.join(HERE, "..", "device_sim", "device_sim.py")
LAN_HANDSET = os.path.join(HERE, "..", "handset_sim", "lan_handset.py")
SITE_PY = os.path.abspath(__file__)
PROFILES = 20


def load(path):
    with open(path, encoding="utf-8") as source:
        return json.load(source)


def device_option(fields):
    return "--device " + shlex.quote(",".join(f"{key}={value}" for key, value in fields.items()))


def lan_args(site, site_path):
    devices = site["devices"]
    login = {"user": devices["console_user"], "password": devices["console_password"]}
    sim = ["--console", "--take-new-address", "--reboot-seconds", str(devices["reboot_seconds"]),
           "--register-seconds", str(devices["register_seconds"]),
           "--register-mac", devices["registering_handset"]]
    for ap in site["access_points"]:
        fields = {"kind": ap["kind"], "bands": "abg" if ap["kind"] == "Q" else "a", "mac": ap["mac"],
                  "ip": ap["ip"], "name": ap["name"], "main": ap["main"], "ssid": ap.get("ssid", ""),
                  "ssidbg": ap.get("ssid_bg", ""), "signal": 3, **login}
        sim.append(device_option(fields))
    for station in site.get("stations", []):
        fields = {"kind": "2", "bands": "g", "mac": station["mac"], "ip": station["ip"],
                  "name": station["name"], "signal": 2, **login}
        sim.append(device_option(fields))
    for handset in site.get("handsets", []):
        fields = {"kind": "A", "bands": "g", "mac": handset["mac"], "ip": handset["ip"],
                  "name": handset["name"], "signal": 2}
        sim.append(device_option(fields))
    # What each access point's station lists name: stations, the terminals
    # behind them, handsets and other wireless cards.
    for station in site.get("stations", []):
        ap = station["access_point"]
        sim += ["--station", f"2:{station['mac']}:{ap}@{ap}"]
        sim += [x for t in station["terminals"] for x in ("--station", f"3:{t}:{station['mac']}@{ap}")]
    for handset in site.get("handsets", []):
        ap = handset["access_point"]
        sim += ["--station", f"A:{handset['mac']}:{ap}@{ap}"]
    for card in site.get("wireless_cards", []):
        ap = card["access_point"]
        sim += ["--station", f"3:{card['mac']}:{ap}@{ap}"]

    consoles = site["access_points"] + site.get("stations", [])
    first = consoles[0]["ip"]
    ftp = site["ftp"]
    # Debian's python3 has pyftpdlib (python3-pyftpdlib).
    python = shlex.quote("/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable)
    site_path = shlex.quote(os.path.abspath(site_path))
    args = ["--subnet", site["lan"]["subnet"], "--pc-ip", site["lan"]["pc"],
            "--sim", f"site={first}", " ".join(sim)]
    if len(consoles) > 1:
        args += ["--exec", "site", "; ".join(f"ip addr add {d['ip']}/24 dev eth0" for d in consoles[1:])]
    args += ["--host", f"ftp={ftp['ip']}",
            "--exec", "ftp",
            f"{python} {shlex.quote(SITE_PY)} ftp {site_path} \"$TESTLAN_DIR/ftp\" && exec {python} -m pyftpdlib"
            f" -i {ftp['ip']} -p 21 -w -d \"$TESTLAN_DIR/ftp\" -u {shlex.quote(ftp['user'])}"
            f" -P {shlex.quote(ftp['password'])}"]
    for n, handset in enumerate(site.get("handsets", []), 1):
        name = f"ipcl{n}"
        store = f"\"$TESTLAN_DIR/{name}\""
        melodies = "".join(f" --melody {shlex.quote(m)}" for m in handset["melodies"])
        args += ["--host", f"{name}={handset['ip']}", "--exec", name,
                 f"{python} {shlex.quote(SITE_PY)} store {site_path} {handset['identifier']} {store}"
                 f" && exec {python} -u {shlex.quote(LAN_HANDSET)} --ip {handset['ip']} --store {store}"
                 f" --identifier {handset['identifier']}{melodies}"]
    return args


def handset_by(site, which):
    if which == "serial":
        return site["serial_handset"]
    return next(h for h in site.get("handsets", []) if h["identifier"] == which)


def ini_file(sections):
    text = ""
    for section, values in sections:
        text += f"[{section}]\r\n" + "".join(f"{key}={value}\r\n" for key, value in values)
    return text.encode("cp932")


def melody(seed):
    """A short standard MIDI file: one track of a few notes."""
    notes = b""
    for n in range(8):
        pitch = 60 + (seed * 3 + n * 5) % 24
        notes += bytes([0x00, 0x90, pitch, 0x60, 0x60, 0x80, pitch, 0x00])
    track = notes + b"\x00\xff\x2f\x00"
    return (b"MThd" + (6).to_bytes(4, "big") + b"\x00\x00\x00\x01\x01\xe0" +
            b"MTrk" + len(track).to_bytes(4, "big") + track)


def store(site, which, folder):
    handset = handset_by(site, which)
    identifier = handset["identifier"]
    os.makedirs(os.path.join(folder, "received"), exist_ok=True)

    def write(name, data):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)

    profiles = []
    for n in range(PROFILES):
        given = handset["profiles"][n] if n < len(handset["profiles"]) else {}
        p = f"wireless[{n}]."
        profiles += [(p + "ssid", given.get("ssid", "")),
                     (p + "security_mode", given.get("security_mode", 0)),
                     (p + "passkey", given.get("passkey", "")), (p + "dhcp", 1)]
        for field in ("IPAddress", "SubNetMask", "DefaultGW", "PrimaryDNS"):
            profiles += [(f"{p}{field}[{i}]", 0) for i in range(4)]
    channels = [(f"wireless.ScanChannel[{i}]", i + 1 if i < 13 else 0) for i in range(14)]
    write(f"dat_wireless_{identifier}.ini", ini_file(
        [("Wireless", [("version", "2.10")] + channels +
          [("wireless.DatRate", 3), ("wireless.WirelessPort", 5060)] + profiles)]))

    book = [("version", "5.1")]
    for n, (name, furigana, number, mail) in enumerate(handset["phone_book"]):
        p = f"LocalBook[{n}]."
        book += [(p + "Flag", 2), (p + "No", n), (p + "Name", name), (p + "Furigana", furigana),
                 (p + "Mail", mail), (p + "Outside_Line_Number1", number)]
    write(f"dat_tel_{identifier}.ini", ini_file([("Tel", book)]))

    mail = handset["mail"]
    write(f"dat_mail_{identifier}.ini", ini_file([("Mail", [
        ("version", "1.02"), ("UserName", mail["user"]), ("MailAddr", mail["address"]), ("Reply", ""),
        ("POPServer", mail["pop"]), ("SMTPServer", mail["smtp"]), ("POPbeforeSMTP", 1),
        ("POPAccount", mail["account"]), ("POPPassword", mail["password"]), ("POPPort", 110),
        ("SMTPPort", 25), ("StoreCopy", 0), ("SignatureIns", 0), ("Signature", ""), ("Quote", 1),
        ("CheckInterval", 15), ("CheckInterval_fg", 1)])]))

    operation = {"version": "3.0", "MannerRingVol": 1, "MannerMailVol": 1, "MannerVibrator": 1,
                 "MannerMode": 0, "LockNo": "0000", "LockMode": 0, "RingSound": 1, "MailSound": 1,
                 "RingSoundFile": "", "MailSoundFile": "", "RingVibrator": 0, "MailVibrator": 0,
                 "PowerSaveMode": 1, "Contrast": 5, "QuickMode": 0, "KeyTouch": 1, "RingVol": 3,
                 "RecvVol": 3, "SpeakerVol": 3}
    operation.update(handset["operation"])
    write(f"dat_ipcl_{identifier}.ini", ini_file([("Etc", list(operation.items()))]))
    write(f"dat_sys_{identifier}.ini", ini_file([("System", [("Model", "IPCL-DEMO"),
                                                             ("Identifier", identifier)])]))
    for n, name in enumerate(handset["melodies"]):
        write(name, melody(n + len(identifier)))


def ftp(site, root):
    folder = os.path.join(root, site["ftp"]["folder"])
    os.makedirs(folder, exist_ok=True)
    for name, size in site["ftp"]["images"].items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(bytes((n * 7 + len(name)) & 0xFF for n in range(size)))


def scramble(text):
    """The settings file's password substitution (its own inverse)."""
    out = ""
    for c in text:
        b = ord(c)
        out += chr(b + 0x2E) if 0x23 <= b <= 0x50 else chr(b - 0x2E) if 0x51 <= b <= 0x7E else c
    return out


def ini(site, kit_dir):
    ftp_site = site["ftp"]
    with open(os.path.join(kit_dir, "Skyvane.ini"), "wb") as out:
        out.write(ini_file([
            ("SOCK", [("PORTNO", 60060), ("PORT2NO", 60061)]),
            ("FTP", [("SRVNAME", ftp_site["ip"]), ("USRNAME", ftp_site["user"]),
                     ("PWD", scramble(ftp_site["password"])), ("IMGPATH", ftp_site["folder"])]),
            ("USB", [("PORTNO", site.get("serial_handset", {}).get("com", 1))])]))


def serial_args(site):
    """Nothing when the site has no handset on the serial line."""
    handset = site.get("serial_handset")
    if handset is None:
        return []
    return ["--com", str(handset["com"]), "--identifier", handset["identifier"],
            "--melodies", ",".join(handset["melodies"])]


def macs(site):
    return [d["mac"] for group in ("access_points", "stations", "handsets") for d in site[group]]


def main():
    command, path = sys.argv[1], sys.argv[2]
    site = load(path)
    if command == "lan-args":
        sys.stdout.write("".join(a + "\0" for a in lan_args(site, path)))
    elif command == "store":
        store(site, sys.argv[3], sys.argv[4])
    elif command == "ftp":
        ftp(site, sys.argv[3])
    elif command == "ini":
        ini(site, sys.argv[3])
    elif command == "serial-args":
        sys.stdout.write("".join(a + "\0" for a in serial_args(site)))
    elif command == "macs":
        print("\n".join(macs(site)))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
