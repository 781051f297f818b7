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
# start_virtual_x_server SIZE FOLDER repeat  the same with the keyboard's auto-repeat on,
#   for tests of keys held down (xdotool keydown ... keyup).
#
# program_windows [OPTION ...]  prints the ids of the program's windows on $DISPLAY, one a
#   line (xdotool search OPTION ...): those whose title is "Ugnikalnis" or begins with
#   "Ugnikalnis " (the title tells the question or the clock reading after it). Exits as
#   xdotool does, 1 when there is none.
program_windows() { xdotool search "$@" --name '^Ugnikalnis( |$)' 2>/dev/null; }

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
  local _
  for _ in $(seq 200); do
    [ -s "$folder/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "the virtual X server did not start: $(tr '\n' ' ' <"$folder/xvfb.log")" >&2
      return 1
    fi
    sleep 0.05
  done
  [ -s "$folder/display" ] || { echo "the virtual X server gave no display number" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$folder/display")"
  unset WAYLAND_DISPLAY
}
