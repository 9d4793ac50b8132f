#!/usr/bin/env bash
# Builds the .deb, checks it with lintian, installs it (needs root), validates the desktop entry, the
# AppStream metainfo and the manual page, starts the installed launcher on
# a demo folder and on a chosen emulator folder under Xvfb, screenshots it, and uninstalls the package.
#   check-package.sh [display] [screenshot.png]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
display="${1:-:90}"
shot="${2:-$here/build-package/check-package.png}"
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh: run as root (it installs the package)" >&2; exit 1; }
fail() {
    echo "check-package.sh: FAILED: $*" >&2
    exit 1
}

deb="$(bash "$here/scripts/package.sh" | tail -n 1)"
echo "== built $deb"

echo "== lintian: no error and no warning"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" | tee "$(dirname "$deb")/lintian.txt" || true
! grep -qE '^[EW]: ' "$(dirname "$deb")/lintian.txt" || fail "lintian reports errors or warnings"
work="$(mktemp -d)"
xvfb=""
launched=""
cleanup() {
    [ -n "$launched" ] && kill "$launched" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    if dpkg-query -W -f='${Status}' quorvantix-ui 2>/dev/null | grep -q "install ok installed"; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quorvantix-ui >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== cmake --install lays out the same tree under any prefix"
build="${QVX_PACKAGE_BUILD_DIR:-$here/build-package}"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/quorvantix-ui lib/quorvantix-ui/QuorvantixUI lib/quorvantix-ui/demo/Quorvantix \
    lib/quorvantix-ui/demo/make-demo-folder share/applications/quorvantix-ui.desktop \
    share/icons/hicolor/scalable/apps/quorvantix-ui.svg share/icons/hicolor/48x48/apps/quorvantix-ui.png; do
    [ -e "$work/prefix/$f" ] || fail "cmake --install did not install $f"
done
"$work/prefix/bin/quorvantix-ui" --version | grep -q "^Quorvantix UI " || fail "the wrapper under a custom prefix does not run"

echo "== apt-get install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$(readlink -f "$deb")" >/dev/null
dpkg -s quorvantix-ui | grep -E '^(Version|Depends):'
for f in /usr/bin/quorvantix-ui /usr/lib/quorvantix-ui/QuorvantixUI /usr/share/applications/quorvantix-ui.desktop \
    /usr/share/metainfo/invalid.quorvantix_ui.QuorvantixUI.metainfo.xml /usr/share/doc/quorvantix-ui/changelog.gz \
    /usr/share/icons/hicolor/256x256/apps/quorvantix-ui.png /usr/share/man/man1/quorvantix-ui.1.gz; do
    [ -e "$f" ] || fail "$f is not installed"
done

echo "== desktop-file-validate, appstreamcli validate, manual page"
desktop-file-validate /usr/share/applications/quorvantix-ui.desktop || fail "the desktop entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/invalid.quorvantix_ui.QuorvantixUI.metainfo.xml ||
    fail "the AppStream metainfo does not validate"
for section in SYNOPSIS OPTIONS "EXIT STATUS" FILES; do
    zcat /usr/share/man/man1/quorvantix-ui.1.gz | grep -q "^\.SH \"\?$section\"\?\$" || fail "the manual page has no $section"
done
[ -z "$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/quorvantix-ui.1.gz 2>&1 >/dev/null)" ] ||
    fail "the manual page does not format cleanly"

# A user of his own: the wrapper writes only below this home.
export HOME="$work/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR
# -noreset: a server that resets when its last client leaves refuses the next one for a moment.
Xvfb "$display" -noreset -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
xwininfo -root >/dev/null 2>&1 || fail "Xvfb did not start on $display"

# Waits until a window whose title starts with the given text is shown (mapped), as the desktop would show it.
wait_for_window() {
    local title="$1" id
    for _ in $(seq 150); do
        for id in $(xwininfo -root -tree | grep -F " \"$title" | grep -oE '0x[0-9a-f]+' | head -n 5); do
            xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
        done
        kill -0 "$launched" 2>/dev/null || fail "the launcher ended before its window \"$title\" showed"
        sleep 0.2
    done
    fail "no window \"$title\" appeared"
}

stop_launcher() {
    kill "$launched" 2>/dev/null || true
    wait "$launched" 2>/dev/null || true
    launched=""
}

echo "== quorvantix-ui --demo"
quorvantix-ui --demo >"$work/demo.log" 2>&1 &
launched=$!
wait_for_window "Quorvantix UI"
demo="$HOME/.local/share/quorvantix-ui/demo"
# The wrapper execs the installed launcher on the demo folder; nothing is copied there.
[ "$(readlink -f "/proc/$launched/exe")" = /usr/lib/quorvantix-ui/QuorvantixUI ] ||
    fail "the installed launcher does not run"
[ ! -e "$demo/QuorvantixUI" ] || fail "the wrapper copied the launcher into $demo"
[ -x "$demo/Quorvantix" ] || fail "the demo folder has no stand-in emulator"
compgen -G "$demo/ROMs/*.[zZ][iI][pP]" >/dev/null || fail "the demo folder has no ROM archives"
sleep 1
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
echo "== screenshot: $shot"
stop_launcher

echo "== quorvantix-ui --folder <emulator folder>"
emulator_folder="$HOME/Games/My Emulator"
mkdir -p "$emulator_folder"
# An emulator in another letter case, in a folder name with a blank.
cp "$demo/Quorvantix" "$emulator_folder/QUORVANTIX"
quorvantix-ui --folder "$emulator_folder" >"$work/folder.log" 2>&1 &
launched=$!
wait_for_window "Quorvantix UI"
tr '\0' '\n' <"/proc/$launched/cmdline" | grep -qxF "$emulator_folder" ||
    fail "the launcher does not run on the chosen folder"
[ ! -e "$emulator_folder/QuorvantixUI" ] || fail "the wrapper copied the launcher into the chosen folder"
for d in ROMs Snaps Icons Config; do
    [ -d "$emulator_folder/$d" ] || fail "the launcher did not create $d beside itself"
done
stop_launcher
[ "$(quorvantix-ui --print-folder)" = "$emulator_folder" ] || fail "the chosen folder is not remembered"
quorvantix-ui --reset-folder >/dev/null
[ "$(quorvantix-ui --print-folder)" = "$HOME/.local/share/quorvantix-ui/program" ] || fail "--reset-folder did not reset"

echo "== the launcher answers --help and --version through the wrapper without a display"
env -u DISPLAY quorvantix-ui --folder "$emulator_folder" --version | grep -q "^Quorvantix UI " ||
    fail "the launcher's --version does not pass through the wrapper"
rc=0
quorvantix-ui --folder "$emulator_folder" --no-such-option 2>"$work/unknown.log" || rc=$?
[ "$rc" -eq 2 ] && [ "$(wc -l <"$work/unknown.log")" -eq 1 ] || fail "an unknown option is not refused in one line"

echo "== without an emulator the launcher says so and names the folder"
quorvantix-ui --reset-folder >/dev/null
quorvantix-ui >"$work/missing.log" 2>&1 &
launched=$!
wait_for_window "ERROR!"
stop_launcher
grep -qF "no emulator (Quorvantix or Quorvantix.exe) in $HOME/.local/share/quorvantix-ui/program" "$work/missing.log" ||
    fail "the launcher did not name the folder without an emulator"

echo "== a launcher that an earlier wrapper copied into the folder is removed; the user's own is kept"
cp /usr/lib/quorvantix-ui/QuorvantixUI "$emulator_folder/QuorvantixUI"
sha256sum "$emulator_folder/QuorvantixUI" | cut -d' ' -f1 >"$emulator_folder/.QuorvantixUI.copied"
quorvantix-ui --folder "$emulator_folder" --version >/dev/null
[ ! -e "$emulator_folder/QuorvantixUI" ] && [ ! -e "$emulator_folder/.QuorvantixUI.copied" ] ||
    fail "the old copy of the launcher was not removed"
printf '#!/bin/sh\nexit 0\n' >"$emulator_folder/QuorvantixUI"
quorvantix-ui --folder "$emulator_folder" --version >/dev/null
grep -q "^exit 0" "$emulator_folder/QuorvantixUI" || fail "the user's own launcher was removed"

echo "== apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quorvantix-ui >/dev/null
[ ! -e /usr/bin/quorvantix-ui ] && [ ! -e /usr/lib/quorvantix-ui ] || fail "the package left files behind"
[ -x "$demo/Quorvantix" ] || fail "uninstalling removed the user's program folder"
echo "check-package.sh: all checks passed"
