#!/usr/bin/env bash
# Starts the launcher on a demo program folder under a private Xvfb and a private D-Bus session with
# the AT-SPI bus, and lets check_tree.py read and work its accessibility tree, once per language.
#   run.sh <launcher> <stand-in emulator> <demo folder maker>
set -euo pipefail
launcher="$1"
standin="$2"
maker="$3"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3
if ! "$python" -c "import pyatspi" 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
    ! command -v Xvfb >/dev/null || ! command -v dbus-run-session >/dev/null; then
    echo "needs Xvfb, dbus, at-spi2-core and python3-pyatspi: bash scripts/install-deps.sh test" >&2
    exit 1
fi
work="$(mktemp -d)"
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# Xvfb picks a free display itself and names it on fd 3 only once it takes connections, so a slow
# start on a loaded machine is waited for instead of racing the launcher to the server. No reset
# when the last client leaves: a server resetting between the two languages refuses connections.
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start within 60 s" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

status=0
for language in en es; do
    folder="$work/$language"
    mkdir -p "$folder"
    cp "$standin" "$folder/Quorvantix"
    "$maker" "$folder" >/dev/null
    mkdir -p "$folder/Config" "$work/run-$language"
    chmod 700 "$work/run-$language"
    [ "$language" = es ] && printf ';Quorvantix UI\xc2\xae\r\n;QFELanguage=1\r\n' >"$folder/Config/Quorvantix.ini"
    echo "== $language"
    # Its own home and settings, so nothing of the user's is read or written.
    HOME="$work/home-$language" XDG_CONFIG_HOME="$work/home-$language/config" \
        XDG_RUNTIME_DIR="$work/run-$language" LAUNCHER="$launcher" FOLDER="$folder" LANGUAGE_CODE="$language" \
        CHECK="$here/check_tree.py" PYTHON="$python" LOG="$work/launcher-$language.log" \
        timeout 120 dbus-run-session -- bash -c '
            /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
            bus=$!
            QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$LAUNCHER" --folder "$FOLDER" >"$LOG" 2>&1 &
            app=$!
            rc=0
            LAUNCHER_PID=$app "$PYTHON" "$CHECK" "$LANGUAGE_CODE" || rc=$?
            [ "$rc" = 0 ] || { echo "-- what the launcher printed:"; cat "$LOG"; } >&2
            kill "$app" "$bus" 2>/dev/null
            wait "$app" 2>/dev/null
            exit "$rc"' 2> >(grep -v -e "Failed to set fd limit" -e "Activating service" -e "Successfully activated" \
            -e "SpiRegistry daemon" >&2) || status=1
done
exit "$status"
