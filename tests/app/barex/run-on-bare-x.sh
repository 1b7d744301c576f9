#!/usr/bin/env bash
# Runs a test program on an X server of its own, with no window manager, at a till's 1024x768:
# Xvfb picks a free display and says which; the server goes when the program ends.
set -euo pipefail
program=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "run-on-bare-x: Xvfb is not installed (scripts/install-deps)" >&2
  exit 1
fi
work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
display=$(head -n 1 "$work/display")
if [ -z "$display" ]; then
  echo "run-on-bare-x: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
"$program" "$@"
