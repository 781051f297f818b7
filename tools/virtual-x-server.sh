# Sourced by the scripts that start the window program on a virtual X server of their own
# (tools/measure-window, the real-window, window-fault, screen-saver and package tests).
#
# start_virtual_x_server SIZE FOLDER  starts Xvfb with one screen of SIZE (WIDTHxHEIGHT,
# 24-bit), its log and display number in FOLDER, sets xvfb_pid, exports DISPLAY and drops
# WAYLAND_DISPLAY. Returns 1 with one line on stderr when the server does not come up.
# The caller kills "$xvfb_pid" when done (its EXIT trap).
#   -displayfd: the server takes a free display number and says which once it listens,
#     so servers of parallel tests never collide.
#   -noreset: otherwise the server resets whenever its last client leaves, and a probe
#     that disconnects just as the program connects gets the program refused.
#   -r: no auto-repeat. A typed key is a press and a release sent one after the other;
#     on a loaded machine the two can arrive more than the repeat delay apart, and the
#     repeats the server then makes up would reach the program as keys nobody typed.
#   DBUS_SESSION_BUS_ADDRESS=disabled: is exported too, for what runs on the server.
#     SDL asks the session bus to keep the screen saver away; with no bus and dbus-x11
#     installed, D-Bus would launch one through the X server (dbus-launch --autolaunch),
#     a daemon that outlives the test, and a program under strace -f would wait for it.
#     An address of a kind D-Bus does not know fails at once, and SDL goes on without.
#   MESA_SHADER_CACHE_DISABLE=true likewise: a compositor or program drawing with OpenGL
#     would otherwise keep its compiled shaders in the home folder's cache for good.
# start_virtual_x_server SIZE FOLDER repeat  the same with the keyboard's auto-repeat on,
#   for tests of keys held down (xdotool keydown ... keyup).
#
# program_windows [OPTION ...]  prints the ids of the program's windows on $DISPLAY, one a
#   line (xdotool search OPTION ...): those whose title is "Ugnikalnis" or begins with
#   "Ugnikalnis " (the title tells the question or the clock reading after it). Exits as
#   xdotool does, 1 when there is none.
program_windows() { xdotool search "$@" --name '^Ugnikalnis( |$)' 2>/dev/null; }

# wait_for [--within SECONDS] COMMAND [ARGUMENT...]  runs COMMAND every tenth of a second
#   until it succeeds and returns 0; returns 1 once SECONDS (default $wait_seconds) have
#   passed without. For the state a test needs before it goes on or looks: the program
#   shows things at its own pace, and on one loaded core (or under a sanitizer) that pace
#   may be many times slower, so the deadline is generous and only a failure waits it out.
# holds LOOKS SECONDS COMMAND [ARGUMENT...]  runs COMMAND again and again, at least LOOKS
#   times and for at least SECONDS, and returns 1 at the first run that fails (its number
#   in `look`), else 0. For a state that must last (a key held down, nothing flashing):
#   the test first waits for the state with wait_for, then counts looks, so that a slow
#   machine looks as many times as a fast one and a fast one as long as a slow one.
# end_process_tree PID...  ends each PID and every process below it (a traced program
#   under its tracer, a shell's children), all at once with SIGTERM, and with SIGKILL
#   what is still there 10 s later. Killed alone, strace would let its tracee run on
#   with no parent. For a cleanup: never fails.
wait_seconds=60
wait_for() {
  local within="$wait_seconds"
  [ "$1" = --within ] && { within="$2"; shift 2; }
  local deadline=$((${EPOCHREALTIME/[.,]/} + within * 1000000))
  until "$@"; do
    [ "${EPOCHREALTIME/[.,]/}" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
look=0
holds() {
  local looks="$1" deadline=$((${EPOCHREALTIME/[.,]/} + $2 * 1000000))
  shift 2
  look=0
  while [ "$look" -lt "$looks" ] || [ "${EPOCHREALTIME/[.,]/}" -lt "$deadline" ]; do
    look=$((look + 1))
    "$@" || return 1
    sleep 0.1
  done
}

# Whether the server started with FOLDER has written its display number, or has ended.
x_server_answered() { [ -s "$1/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }

processes_below() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$child"
    processes_below "$child"
  done
}
none_running() {
  local pid
  for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 1; done
  return 0
}
end_process_tree() {
  local all=() pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    all+=("$pid" $(processes_below "$pid"))
  done
  [ ${#all[@]} -gt 0 ] || return 0
  kill "${all[@]}" 2>/dev/null
  wait_for --within 10 none_running "${all[@]}" || kill -KILL "${all[@]}" 2>/dev/null
  return 0
}

xvfb_pid=""
start_virtual_x_server() {
  local size="$1" folder="$2" repeat="-r"
  [ "${3:-}" = repeat ] && repeat="r"
  # A server started earlier with the same folder left its number there; read before the
  # new server has truncated the file, it would name the old display.
  rm -f "$folder/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$repeat" \
    3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for x_server_answered "$folder"
  if [ ! -s "$folder/display" ]; then
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "the virtual X server gave no display number" >&2
    else
      echo "the virtual X server did not start: $(tr '\n' ' ' <"$folder/xvfb.log")" >&2
    fi
    return 1
  fi
  export DISPLAY=":$(head -n1 "$folder/display")"
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  export MESA_SHADER_CACHE_DISABLE=true
  unset WAYLAND_DISPLAY
}
