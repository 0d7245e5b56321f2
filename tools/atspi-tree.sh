#!/usr/bin/env bash
# atspi-tree.sh PROGRAM [ARGS...]
# Prints the accessibility tree of a program as a screen reader sees it over
# AT-SPI: in a private session bus with its own accessibility bus and a
# private Xvfb, it starts the program, waits, and walks the tree with gdbus
# (role and name of every node), then ends everything it started.
# Needs: dbus-run-session, at-spi2-core, Xvfb, gdbus (libglib2.0-bin).
set -u
if [ -z "${ATSPI_TREE_INSIDE:-}" ]; then
  exec env ATSPI_TREE_INSIDE=1 dbus-run-session -- "$0" "$@"
fi
program="" xvfb=""
/usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $program $xvfb $bus 2>/dev/null; wait 2>/dev/null' EXIT
sleep 1
DISPLAY="$display" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" >/dev/null 2>&1 & program=$!
sleep "${ATSPI_TREE_WAIT:-4}"
address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)$/\1/")
python3 - "$address" <<'PY'
import re, subprocess, sys
address = sys.argv[1]
REF = re.compile(r"\('([^']+)', (?:objectpath )?'([^']+)'\)")

def call(dest, path, method, *args):
    out = subprocess.run(["gdbus", "call", "--address", address, "--dest", dest, "--object-path", path,
                          "--method", method, *args], capture_output=True, text=True, timeout=10)
    return out.stdout.strip()

def text(answer):
    found = re.search(r"'(.*)'", answer)
    return found.group(1) if found else ""

def walk(dest, path, depth):
    role = text(call(dest, path, "org.a11y.atspi.Accessible.GetRoleName"))
    name = text(call(dest, path, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", "Name"))
    print("  " * depth + role + (' "' + name + '"' if name else ""))
    # Qt's item views list every item; their structure is Qt's own.
    if depth > 8 or role in ("list", "tree", "table", "tree table", "combo box"):
        return
    for child in REF.findall(call(dest, path, "org.a11y.atspi.Accessible.GetChildren")):
        walk(*child, depth + 1)

root = call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible.GetChildren")
for app in REF.findall(root):
    walk(*app, 0)
PY
