#!/usr/bin/env bash
# Builds the kit's libraries for 64-bit Windows with mingw-w64, from Debian's
# own source packages: Qt 6.4.2's qtbase (Core, Gui, Widgets, Network, Test;
# the windows, offscreen and minimal platforms; the Windows styles; PDF
# output) and libcurl (FTP only, no TLS); qtserialport and qtsvg as well when
# the Debian mirror serves their sources (the kit does not need them yet).
#
#   bash tools/windows/build-deps.sh          build what is missing
#   bash tools/windows/build-deps.sh --check  exit 0 when what the kit needs
#                                             is built, else say what is not
#
# Everything goes into a cache folder outside the checkout,
# $KIT_WINDOWS_DEPS or ${XDG_CACHE_HOME:-$HOME/.cache}/kit-windows-deps:
#   prefix/         the installed libraries (what the windows preset uses)
#   src/, build/    sources and build folders (removed once a part is done)
#   stamps/<part>   a part that is done; a run builds only the missing parts
#   times.txt       how long each part took
# The sources come through apt-get with a source list and state folder of
# this script's own, so the machine's apt set-up stays as it is.
#
# Qt is built at the host's Qt version so that Debian's host tools (moc, rcc,
# uic of qt6-base-dev-tools) serve as the host Qt. The mingw runtime is linked
# into every DLL, as into the kit's programs, so no runtime DLL ships (the
# toolchain's -static; Qt's own static_runtime feature is for static Qt only).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache="${KIT_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kit-windows-deps}"
prefix="$cache/prefix"

if [ "${1:-}" = "--check" ]; then
  for part in qtbase curl; do
    if [ ! -f "$cache/stamps/$part" ]; then
      echo "the Windows build of $part is not in $cache (bash tools/windows/build-deps.sh builds it)"
      exit 1
    fi
  done
  exit 0
fi

qt_version=6.4.2
toolchain="$cache/mingw-w64-x86_64-compiler.cmake"
jobs="${KIT_BUILD_JOBS:-$(nproc)}"

mkdir -p "$cache/stamps" "$cache/src" "$cache/build" "$prefix"
# Qt keeps the path of its toolchain file; a copy in the cache outlives the checkout.
cp "$root/cmake/toolchains/mingw-w64-x86_64-compiler.cmake" "$toolchain"
exec 9>"$cache/.lock"
if ! flock -n 9; then
  echo "build-deps.sh: another build of the Windows libraries is running; waiting for it"
  flock 9
fi

done_part() { [ -f "$cache/stamps/$1" ]; }

# run_part <part> <function> [<part it needs>]: runs a part unless it is done
# (or a part it needs failed) and records how long it took. A failed part is
# noted and the others go on.
failed=()
run_part() {
  local part=$1 step=$2 needs=${3:-}
  if done_part "$part"; then
    echo "== $part: done earlier"
    return 0
  fi
  if [ -n "$needs" ] && ! done_part "$needs"; then
    echo "== $part: not built, it needs $needs"
    failed+=("$part")
    return 0
  fi
  echo "== $part: building ($(date '+%H:%M:%S'))"
  local start=$SECONDS status
  set +e
  (
    set -e
    "$step"
  )
  status=$?
  set -e
  local minutes=$(((SECONDS - start + 30) / 60))
  if [ "$status" -ne 0 ]; then
    echo "== $part: FAILED after ${minutes} min"
    failed+=("$part")
    return 0
  fi
  echo "$part: ${minutes} min ($(date '+%Y-%m-%d'), $(nproc) cores)" >>"$cache/times.txt"
  touch "$cache/stamps/$part"
  echo "== $part: done in ${minutes} min"
}

# The Debian mirror the machine uses, for a deb-src list of the same suites.
debian_mirror() {
  local mirror
  mirror=$(sed -n 's/^URIs:[[:space:]]*\(http[^[:space:]]*\/debian\)[[:space:]]*$/\1/p' \
    /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\(http[^[:space:]]*\/debian\)[[:space:]].*/\2/p' \
      /etc/apt/sources.list | head -n 1)
  fi
  echo "${mirror:-http://deb.debian.org/debian}"
}

apt_dir="$cache/apt"
apt_private() {
  apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State::Lists="$apt_dir/lists" \
    -o Dir::Cache="$apt_dir/cache" \
    -o APT::Sandbox::User=root "$@"
}

step_sources_list() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  local mirror keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  mirror=$(debian_mirror)
  {
    echo "deb-src [signed-by=$keyring] $mirror bookworm main"
    echo "deb-src [signed-by=$keyring] $mirror bookworm-updates main"
    echo "deb-src [signed-by=$keyring] ${mirror%/debian}/debian-security bookworm-security main"
  } >"$apt_dir/sources.list"
  apt_private update
}

# fetch <source package> <orig tarball glob>: downloads a source package and
# unpacks its upstream tarball into src/<source package>, unless an earlier,
# interrupted run did; prints that folder.
fetch() {
  local package=$1 glob=$2
  local folder="$cache/src/$package"
  if [ ! -f "$folder/.unpacked" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    if ! (cd "$folder" && apt_private source --download-only "$package") >&2; then
      echo "build-deps.sh: the Debian mirror did not give the source package $package" >&2
      return 1
    fi
    (cd "$folder" && tar xf $glob && rm -f ./*.tar.* ./*.dsc) >&2
    touch "$folder/.unpacked"
  fi
  # The one folder the tarball unpacked into.
  find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

qt_configure_common=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
)

step_qtbase() {
  local src
  src=$(fetch qt6-base 'qt6-base_*.orig.tar.xz')
  [ -n "$src" ]
  # An interrupted build goes on where it stopped.
  local build="$cache/build/qtbase"
  # OpenGL stays on (dynamic OpenGL): Qt 6.4.2's windows platform plugin does
  # not compile without it. Debian's source leaves out the tablet header
  # wintab.h, so tablet events are off. PDF output (QPdfWriter) stays on. The
  # offscreen platform needs FreeType. The kit's images are PNG only; it uses
  # neither the Direct2D platform nor TUIO touch input. Qt 6.4.2 builds its
  # DirectWrite font database only with Direct2D, so that stays off too (the
  # windows platform then uses the GDI font database, its default).
  cmake -S "$src" -B "$build" "${qt_configure_common[@]}" \
    -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DINPUT_openssl=no -DFEATURE_schannel=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_freetype=ON -DFEATURE_direct2d=OFF -DFEATURE_direct2d1_1=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_tuiotouch=OFF \
    -DFEATURE_pdf=ON -DFEATURE_style_windows=ON -DFEATURE_style_windowsvista=ON
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
  rm -rf "$build" "$cache/src/qt6-base"
}

# qt_module <source package> <build folder>: a Qt module configured against the
# qtbase in the prefix.
qt_module() {
  local package=$1 name=$2 src
  src=$(fetch "$package" "${package}_*.orig.tar.xz")
  [ -n "$src" ]
  local build="$cache/build/$name"
  "$prefix/bin/qt-cmake" -S "$src" -B "$build" "${qt_configure_common[@]}"
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
  rm -rf "$build" "$cache/src/$package"
}

step_qtserialport() { qt_module qt6-serialport qtserialport; }
step_qtsvg() { qt_module qt6-svg qtsvg; }

# libcurl as a DLL that speaks FTP alone, without TLS, compression or IDN.
step_curl() {
  local src
  src=$(fetch curl 'curl_*.orig.tar.gz')
  [ -n "$src" ]
  local build="$cache/build/curl"
  local off=()
  for protocol in DICT FILE GOPHER HTTP IMAP LDAP LDAPS MQTT POP3 RTSP SMB SMTP TELNET TFTP; do
    off+=("-DCURL_DISABLE_$protocol=ON")
  done
  # What only HTTP uses; curl 7.88 does not switch these off with HTTP itself.
  for feature in ALTSVC HSTS DOH COOKIES MIME HTTP_AUTH; do
    off+=("-DCURL_DISABLE_$feature=ON")
  done
  cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    "${off[@]}" \
    -DCURL_ENABLE_SSL=OFF -DCURL_USE_OPENSSL=OFF -DCURL_USE_SCHANNEL=OFF \
    -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
    -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF \
    -DCURL_USE_GSSAPI=OFF -DENABLE_IPV6=ON -DENABLE_MANUAL=OFF
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
  rm -rf "$build" "$cache/src/curl"
}

total_start=$SECONDS
run_part sources-list step_sources_list
run_part qtbase step_qtbase sources-list
run_part curl step_curl sources-list
required_failed=("${failed[@]}")
# Not needed by the kit's programs today: the kit has a serial port of its own
# on Windows, and nothing draws SVG yet. Built when the mirror serves their
# sources (Debian's mirror here does not give them).
run_part qtserialport step_qtserialport qtbase
run_part qtsvg step_qtsvg qtbase
# What a failed part left stays for the next run to go on with.
if [ ${#required_failed[@]} -eq 0 ]; then
  rm -rf "$cache/src" "$cache/build"
fi
echo "Windows libraries in $prefix: $(du -sh "$prefix" | cut -f1)," \
  "$(((SECONDS - total_start + 30) / 60)) min this run"
if [ ${#failed[@]} -gt ${#required_failed[@]} ]; then
  echo "build-deps.sh: not built (the kit does not need them yet): ${failed[*]:${#required_failed[@]}}" >&2
fi
if [ ${#required_failed[@]} -gt 0 ]; then
  echo "build-deps.sh: not built: ${required_failed[*]}" >&2
  exit 1
fi
