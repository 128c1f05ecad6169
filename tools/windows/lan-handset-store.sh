#!/usr/bin/env bash
# The LAN handset simulator's files for the Windows LAN checks:
# lan-handset-store.sh <store folder>. The five data files of the handset
# 0123456789AB (the simulator's identifier) and two melodies, with bytes that
# no text conversion leaves alone in the system data file and the melodies.
set -euo pipefail
store=$1
id=0123456789AB
mkdir -p "$store/received"
printf '[Wireless]\r\nversion=own-v\r\nwireless.DatRate=1\r\nwireless.WirelessPort=5000\r\n' \
  >"$store/dat_wireless_$id.ini"
printf '[Mail]\r\nversion=own-v\r\nUserName=own\r\nMailAddr=own@example.jp\r\nPOPPort=110\r\n' \
  >"$store/dat_mail_$id.ini"
printf '[Etc]\r\nRingVol=3\r\n' >"$store/dat_ipcl_$id.ini"
printf '[Tel]\r\nversion=1\r\n' >"$store/dat_tel_$id.ini"
python3 - "$store" "$id" <<'PY'
import sys
store, handset = sys.argv[1], sys.argv[2]
def binary(size, seed):
    return bytes((i * 31 + seed) & 0xFF for i in range(size))
open(f"{store}/dat_sys_{handset}.ini", "wb").write(binary(3000, 1))
open(f"{store}/ring1.mid", "wb").write(binary(30720, 2))
open(f"{store}/ring2.midi", "wb").write(binary(100, 3))
PY
