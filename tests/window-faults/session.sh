# Sourced by the window fault tests: a virtual X server of the test's own, on a display
# number it picks itself, and the window program on it. Needs Xvfb, xdotool, xwininfo,
# ImageMagick's import and strace (tools/install-dependencies window-faults).
set -euo pipefail

for tool in Xvfb xdotool xwininfo import strace; do
  command -v "$tool" >/dev/null \
    || { echo "FAIL: $tool is missing: run tools/install-dependencies window-faults" >&2; exit 1; }
done

# The program runs as a user starts it: none of its own variables set.
while read -r name; do unset "$name"; done < <(compgen -e | grep '^UGNIKALNIS' || true)

work="$(mktemp -d)"
mkdir -p "$work/home" "$work/cwd"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/virtual-x-server.sh"
program_pid=""
cleanup() {
  # The program may run under strace, which would leave it running if killed alone.
  end_process_tree "$program_pid" "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/program.err" ] && { echo "program's stderr:" >&2; cat "$work/program.err" >&2; }
  exit 1
}

start_xvfb() {
  start_virtual_x_server 1024x768 "$work" || fail "no virtual X server"
}

# start_program COMMAND...: in an empty working folder with an empty home.
start_program() {
  (cd "$work/cwd" && HOME="$work/home" exec "$@") </dev/null >"$work/program.out" 2>"$work/program.err" &
  program_pid=$!
}

running() { kill -0 "$program_pid" 2>/dev/null; }

# Sets `window` once the program's window is visible.
wait_window() {
  window=""
  for _ in $(seq 300); do
    window="$(program_windows --onlyvisible | head -1 || true)"
    [ -n "$window" ] && return 0
    running || fail "the program ended before its window appeared"
    sleep 0.1
  done
  fail "no window of the program appeared within 30 s"
}

seconds_since_midnight() { date +%H:%M:%S.%N | awk -F: '{ printf "%.2f\n", ($1 * 60 + $2) * 60 + $3 }'; }

# Answers both questions with t; sets `answered` to the local time just before.
answer_questions() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.3
  answered="$(seconds_since_midnight)"
  xdotool key --delay 150 t t
}

# ends_within SECONDS: waits for the program to end; sets `status`.
ends_within() {
  local tenths=$(($1 * 10))
  for _ in $(seq "$tenths"); do
    running || break
    sleep 0.1
  done
  running && fail "the program did not end within $1 s"
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
}

# Esc ends the eruption at its next key read; repeated in case the first is lost.
end_with_escape() {
  # The eruption reads a key every 50 frames, and a traced program on a loaded core draws
  # them slowly: Esc is pressed again until the program has gone, for up to a minute.
  for _ in $(seq 120); do
    running || break
    xdotool key Escape 2>/dev/null || true
    sleep 0.5
  done
  ends_within 30
}

# Sets window_x, window_y, window_width, window_height.
window_geometry() {
  local info
  info="$(xwininfo -id "$window")"
  window_x="$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")"
  window_y="$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")"
  window_width="$(awk '/Width:/ { print $2 }' <<<"$info")"
  window_height="$(awk '/Height:/ { print $2 }' <<<"$info")"
}
