"""The settings an access point or station keeps behind its console.

Display commands ("get ...") print listing lines, "set ..." commands change
the state, "set password", "set radiussecret" and "set passphrase" run their
change dialogues, and an unknown command or a bad value is answered with an
error word. Written from the console's description alone: it shares nothing
with the product's key table.
"""

ON_OFF = {"enable": "Enabled", "disable": "Disabled"}

# name: (listing label, initial value). Plain values print as label + value
# and are set with "set NAME VALUE".
TEXT = {
    "login": ("Login Username: ", None),  # the console user
    "cipher": ("cipher selection: ", "AES"),
    "rate": ("Data Rate: ", "best"),
    "rate_debug": ("Data Rate Debug: ", "0"),
    "ipkt_addr": ("IPKT Address: ", "10.77.0.100"),
    "ipkt_port": ("IPKT port: ", "5060"),
    "send_ipMulti": ("Send MultiCast Address: ", "239.0.0.1"),
    "send_portMulti": ("Send Multicast port: ", "5004"),
    "keysource": ("Key Source: ", "local"),
    "radiusname": ("RADIUS address: ", "10.77.0.200"),
    "radiusport": ("RADIUS port: ", "1812"),
    "wirtelessmode": ("Wireless Lan Mode: ", "11g"),
    "power": ("TransmitPower: ", "100"),
    "channel": ("Channel: ", "6"),
    "avupdnsprimary": ("AVUP DNS Primary: ", "10.77.0.53"),
    "avupdnssecondary": ("AVUP DNS Secondary: ", "10.77.0.54"),
    "avuptime": ("AVUP TIME: ", "0300"),
    "avupurl": ("AVUP URL: ", "http://10.77.0.80/fw"),
    "avupftpserver": ("AVUP FTP Server: ", "10.77.0.21"),
    "avupftpport": ("AVUP FTP Port: ", "21"),
    "avupftpimagepass": ("AVUP FTP Imagepass: ", "/image"),
    "avupftpusername": ("AVUP FTP Username: ", "ftpuser"),
    "avupftppassword": ("AVUP FTP Password: ", "ftppass"),
    "avupftpfilename": ("AVUP FTP Filename: ", "ap.bin"),
    "avupftpupdatefile": ("AVUP FTP UpdateFile: ", "update.txt"),
    "maxregistipcl": ("MAX REGISTER IPCL: ", "32"),
    "maxtalkipcl": ("MAX TALK IPCL: ", "8"),
    "wandefaultgw": ("WAN Default GW: ", "10.77.0.1"),
    "rtpinterval": ("RTP Interval: ", "20"),
    "gateway": ("DUMMY_IP Address ", "10.77.0.254"),
    "ipmask": ("DUMMY_IP Subnet Mask ", "255.255.255.0"),
    "frequency": ("Radio Frequency: ", "2437"),  # printed with "MHz"
}
SWITCHES = {
    "dhcp": ("DHCP Mode: ", "disable"),
    "autochannelselect": ("Auto Channel Select: ", "disable"),
    "acl": ("Access Check: ", "enable"),
    "electric_show": ("Electric Field Show: ", "enable"),
    "exclusiveMode": ("EXCLUSIVE Mode: ", "disable"),
    "edcf": ("EDCF Mode: ", "enable"),
    "superg": ("Superg Feautures ", "disable"),
    "11gonly": ("11g Only Allowed: ", "disable"),
    "avupcompflag": ("AVUP Compulsion: ", "disable"),
    "avupdisplayflag": ("AVUP Display: ", "enable"),
    "busydisc": ("BUSY DISC: ", "disable"),
    "busynotice": ("BUSY NOTICE: ", "enable"),
}
# Settings of each radio ("config wlan N" picks the current one).
RADIO_TEXT = {"ssid": "SSID: "}
RADIO_SWITCHES = {"ssidsuppress": ("SSID Suppress: ", "disable"), "wep": ("Encryption: ", "disable"),
                  "wlanstate": (None, "enable")}
AUTH = {"open-system": "Open System", "WPA-PSK": "WPA-PSK", "WPA": "WPA", "sha": "Shared Key"}
CHOICES = {
    "avupsystem": ("AVUP System: ", {"http": "HTTP", "ftp": "FTP", "none": "None"}, "ftp"),
    "mainsystem": ("MAIN System: ", {"r4400": "R4400", "mvt": "MVT", "olun": "OLUN"}, "mvt"),
}

# The display commands and what each lists.
DISPLAY = {
    "get login": ["login"],
    "get dhcp": ["dhcp"],
    "get ssid": ["ssid", "ssidsuppress"],
    "get wep": ["wep"],
    "get key": ["key"],
    "get cipher": ["cipher"],
    "get authentication": ["authentication"],
    "get frequency": ["frequency", "autochannelselect", "channel"],
    "get rate": ["rate", "rate_debug"],
    "get acl": ["acl", "acl list"],
    "get spec": ["spec list"],
    "get ipkt": ["ipkt_addr", "ipkt_port"],
    "get electric_show": ["electric_show"],
    "get multicast": ["send_ipMulti", "send_portMulti"],
    "get exclusive": ["exclusiveMode", "exclusiveStr"],
    "get edcf": ["edcf", "edcf ports"],
    "get wlanstate": ["wlanstate"],
    "get radius": ["keysource", "radiusname", "radiusport", "radiussecret"],
    "get wireless": ["wirtelessmode", "power", "superg", "11gonly"],
    "get wpa": ["passphrase"],
    "get avup": ["avupcompflag", "avupdisplayflag", "avupsystem", "avupdnsprimary",
                 "avupdnssecondary", "avuptime", "avupurl", "avupftpserver", "avupftpport",
                 "avupftpimagepass", "avupftpusername", "avupftppassword", "avupftpfilename",
                 "avupftpupdatefile"],
    "get main": ["mainsystem", "maxregistipcl", "maxtalkipcl", "wandefaultgw", "busydisc",
                 "busynotice", "rtpinterval", "gateway", "ipmask"],
    "show sta": ["stations"],
}


class ConsoleSettings:
    def __init__(self, user, password, overrides=()):
        self.user = user
        self.password = password
        self.values = {name: value for name, (_, value) in TEXT.items()}
        self.values["login"] = user
        self.values.update({name: value for name, (_, value) in SWITCHES.items()})
        self.values.update({name: initial for name, (_, _, initial) in CHOICES.items()})
        self.values["authentication"] = "open-system"
        self.values["exclusiveStr"] = ""
        self.values["radiussecret"] = "secret0"
        self.values["passphrase"] = "phrase0"
        self.radios = [{"ssid": "ssid-a", "ssidsuppress": "disable", "wep": "disable",
                        "wlanstate": "enable", "key": None, "default": None} for _ in range(2)]
        self.radios[1]["ssid"] = "ssid-bg"
        self.radios[0]["key"] = ("40", "01234abcde")
        self.wlan = 0
        self.acls = [("0080451200b2", "IPCL-01")]
        self.specs = [("10", "20", "30")]
        self.edcf_ports = {1: ("3", "7")}
        for item in overrides:
            name, value = item.split("=", 1)
            if name in RADIO_TEXT or name in RADIO_SWITCHES:
                self.radios[0][name] = value
            else:
                self.values[name] = value

    # ---- listing ----
    def listing(self, item):
        radio = self.radios[self.wlan]
        if item in TEXT:
            label = TEXT[item][0]
            suffix = "MHz" if item == "frequency" else ""
            return [label + self.values[item] + suffix]
        if item in SWITCHES:
            return [SWITCHES[item][0] + ON_OFF[self.values[item]]]
        if item in CHOICES:
            label, names, _ = CHOICES[item]
            return [label + names[self.values[item]]]
        if item == "ssid":
            return ["SSID: " + radio["ssid"]]
        if item in ("ssidsuppress", "wep"):
            return [RADIO_SWITCHES[item][0] + ON_OFF[radio[item]]]
        if item == "wlanstate":
            return [f"Wlan{n}: " + ON_OFF[r["wlanstate"]] for n, r in enumerate(self.radios)]
        if item == "key":
            if radio["key"] is None:
                return ["No key"]
            size, key = radio["key"]
            return [f"Shared Key  1, size {size:>3}, {key}"]
        if item == "authentication":
            return ["Authentication Type: " + AUTH[self.values["authentication"]]]
        if item == "acl list":
            return [f"acl {n}: {mac} - {name}" for n, (mac, name) in enumerate(self.acls, 1)]
        if item == "spec list":
            return [f"spec {n}: {a} - {b} - {c}" for n, (a, b, c) in enumerate(self.specs, 1)]
        if item == "exclusiveStr":
            return ["EXCLUSIVE Str: " + self.values["exclusiveStr"]]
        if item == "edcf ports":
            return [f"EDCF Port {n}: MIN={lo} MAX={hi}" for n, (lo, hi) in sorted(self.edcf_ports.items())]
        if item == "radiussecret":
            return ["RADIUS Secret: " + self.values["radiussecret"]]
        if item == "passphrase":
            return ["Passphrase  " + self.values["passphrase"]]
        if item == "stations":
            return ["Aged STA(Deauth): 3", "STA 0080451200b2 associated"]
        return []

    # ---- commands ----
    def answer(self, command, dialogue):
        """The answer to one command line (without the echo and the prompt);
        `dialogue(prompt)` asks the PC for one line of a change dialogue."""
        if not command:
            return ""
        if command in DISPLAY:
            return "".join(line + "\r\n" for item in DISPLAY[command] for line in self.listing(item))
        words = command.split()
        if words[:2] == ["config", "wlan"] and len(words) == 3 and words[2] in ("0", "1"):
            self.wlan = int(words[2])
            return f"Current wlan: {self.wlan}\r\n"
        if command == "get radiussecret":
            return "RADIUS Secret: " + self.values["radiussecret"] + "\r\n"
        if command == "get passphrase":
            return "Passphrase: " + self.values["passphrase"] + "\r\n"
        if command == "set password":
            return self.change(dialogue, "password", "Old Password: ", "\r\nNew Password: ",
                               "\r\nType password again to confirm: ", "\r\nPassword confirmed\r\n")
        if command == "set radiussecret":
            return self.change(dialogue, "radiussecret", "Old RADIUS shared secret:",
                               "\r\nNew RADIUS shared secret:",
                               "\r\nType RADIUS secret again to confirm:", "\r\n")
        if command == "set passphrase":
            return self.change(dialogue, "passphrase", "Old Passphrase:", "\r\nNew Passphrase:",
                               "\r\nType passphrase again to confirm:", "\r\n")
        if command == "del spec all":
            self.specs = []
            return ""
        if command == "del acl all":
            self.acls = []
            return ""
        if command == "del exclusiveStr":
            self.values["exclusiveStr"] = ""
            return ""
        if len(words) >= 2 and words[0] == "set":
            return self.set(words[1], command.split(None, 2)[2] if len(words) > 2 else "", words[2:])
        return f"Invalid command: {command}\r\n"

    def change(self, dialogue, name, old_prompt, new_prompt, confirm_prompt, done):
        current = self.password if name == "password" else self.values[name]
        old = dialogue(old_prompt)
        if old != current:
            return "\r\nInvalid old value\r\n"
        new = dialogue(new_prompt)
        again = dialogue(confirm_prompt)
        if new != again:
            return "\r\nNot confirmed\r\n"
        if name == "password":
            self.password = new
        else:
            self.values[name] = new
        return done

    def set(self, name, rest, args):
        rest = rest.strip(" ")
        radio = self.radios[self.wlan]
        bad = f"Invalid value for {name}\r\n"
        if name == "acl" and args[:1] == ["allow"]:
            if len(args) not in (2, 3):  # an address, and the name a save file gives it
                return bad
            self.acls.append((args[1], args[2] if len(args) == 3 else ""))
            return ""
        if name in SWITCHES or name in RADIO_SWITCHES:
            if rest not in ON_OFF:
                return bad
            if name in SWITCHES:
                self.values[name] = rest
            else:
                radio[name] = rest
            return ""
        if name in TEXT:
            self.values[name] = rest
            if name == "login":
                self.user = rest
            return ""
        if name == "ssid":
            radio["ssid"] = rest
            return ""
        if name in CHOICES:
            if rest not in CHOICES[name][1]:
                return bad
            self.values[name] = rest
            return ""
        if name == "authentication":
            if rest not in AUTH:
                return bad
            self.values[name] = rest
            return ""
        if name == "key":
            if args == ["1", "default"]:
                radio["default"] = 1
                return ""
            if len(args) != 3 or args[1] not in ("40", "104"):
                return bad
            radio["key"] = (args[1], args[2])
            return ""
        if name == "spec" and len(args) == 3:
            self.specs.append(tuple(args))
            return ""
        if name == "edcf_port" and len(args) == 3 and args[0].isdigit():
            self.edcf_ports[int(args[0])] = (args[1], args[2])
            return ""
        if name == "exclusiveStr":
            self.values["exclusiveStr"] = rest
            return ""
        return bad
