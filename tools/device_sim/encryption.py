"""Encryption settings of each radio behind a simulated console.

Takes the commands of Skyvane's encryption-type page on top of the console's
other settings: "set cipher", "set authentication", "set keysource", the key
line "set key 1 BITS KEY" (the key must have BITS / 4 lower-case hex digits)
and the passphrase dialogue, each for the radio "config wlan N" chose (a
station has radio 0 only). With a state file, every change rewrites the
device's entry there (JSON by IP, with the time of the change), so a test can
read what each device ended up with. Written from the console's description
alone: it shares nothing with the product.
"""

import json
import os
import threading
import time

from console_settings import ConsoleSettings

CIPHERS = ("wep", "aes", "aes-ccm", "tkip")
AUTHENTICATIONS = {"open": "open-system", "sha": "sha", "wpa-psk": "WPA-PSK"}
KEY_BITS = ("40", "104", "128")
HEX = set("0123456789abcdef")

_state_lock = threading.Lock()


class EncryptionSettings(ConsoleSettings):
    def __init__(self, user, password, overrides=(), ip="", state_file=None):
        super().__init__(user, password, overrides)
        self.ip = ip
        self.state_file = state_file
        for radio in self.radios:
            radio.update(cipher=self.values["cipher"], authentication=self.values["authentication"],
                         keysource=self.values["keysource"], passphrase=self.values["passphrase"])

    def answer(self, command, dialogue):
        radio = self.radios[self.wlan]
        words = command.split()
        if command in ("get passphrase", "set passphrase"):
            # The passphrase dialogue runs on the current radio's passphrase.
            self.values["passphrase"] = radio["passphrase"]
            text = super().answer(command, dialogue)
            changed = radio["passphrase"] != self.values["passphrase"]
            radio["passphrase"] = self.values["passphrase"]
            if changed:
                self.save_state()
            return text
        if words[:2] == ["set", "cipher"] and len(words) == 3 and words[2] in CIPHERS:
            radio["cipher"] = self.values["cipher"] = words[2]
        elif words[:2] == ["set", "authentication"] and len(words) == 3 and words[2] in AUTHENTICATIONS:
            radio["authentication"] = words[2]
            self.values["authentication"] = AUTHENTICATIONS[words[2]]
        elif words == ["set", "keysource", "flash"]:
            radio["keysource"] = self.values["keysource"] = "flash"
        elif words[:3] == ["set", "key", "1"] and len(words) == 5:
            bits, key = words[3], words[4]
            if bits not in KEY_BITS or len(key) * 4 != int(bits) or not set(key) <= HEX:
                return f"Invalid key for {bits} bits\r\n"
            radio["key"] = (bits, key)
        else:
            text = super().answer(command, dialogue)
            if words[:2] in (["set", "wep"], ["set", "key"]):
                self.save_state()
            return text
        self.save_state()
        return ""

    def save_state(self):
        if not self.state_file:
            return
        with _state_lock:
            state = {}
            if os.path.exists(self.state_file):
                with open(self.state_file, encoding="utf-8") as source:
                    state = json.load(source)
            state[self.ip] = {
                "changed": time.time(),
                "radios": [{name: radio[name] for name in
                            ("wep", "key", "default", "cipher", "authentication", "keysource",
                             "passphrase")} for radio in self.radios],
            }
            with open(self.state_file + ".new", "w", encoding="utf-8") as out:
                json.dump(state, out)
            os.replace(self.state_file + ".new", self.state_file)
