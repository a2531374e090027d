# Sourced by scripts/with-test-services: starts the desktop the desktop tests need (an X server,
# a D-Bus session bus and the accessibility bus with its registry), exports DISPLAY and
# DBUS_SESSION_BUS_ADDRESS, and registers how to stop them. When something is missing it says so
# and exports nothing, so that the desktop tests fail with that reason instead of hanging.
desktop_start() {
  local missing=()
  command -v Xvfb >/dev/null || missing+=(Xvfb)
  command -v dbus-daemon >/dev/null || missing+=(dbus-daemon)
  [ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi-bus-launcher)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "desktop harness: not started, missing: ${missing[*]} (run scripts/setup)" >&2
    return 0
  fi
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/quillory-desktop.XXXXXX")
  # The X server picks a free display number and writes it to its standard output.
  Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$dir/display" 2>"$dir/xvfb.log" &
  local xpid=$!
  stops+=("kill $xpid")
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$dir/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$dir/display" ]; then
    echo "desktop harness: Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
    return 0
  fi
  local display
  display=":$(head -n1 "$dir/display")"
  # The display and a runtime folder of its own are set before the session bus starts, so that
  # services the bus starts on demand (a second accessibility bus launcher, when a client asks
  # before ours has taken its name) inherit them: without them, such a launcher puts its socket in
  # ~/.cache/at-spi, shared with every other session of this user, which removes it when it stops.
  export DISPLAY="$display"
  mkdir -m 0700 "$dir/run"
  export XDG_RUNTIME_DIR="$dir/run"
  local bus
  bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>"$dir/dbus.log") || {
    echo "desktop harness: the session bus did not start: $(cat "$dir/dbus.log")" >&2
    return 0
  }
  local address pid
  address=$(printf '%s\n' "$bus" | sed -n 1p)
  pid=$(printf '%s\n' "$bus" | sed -n 2p)
  stops+=("kill $pid")
  export DBUS_SESSION_BUS_ADDRESS="$address"
  # The desktop tests run only against this session, never against the user's own desktop.
  export QUILLORY_DESKTOP_HARNESS=1
  # In a process group of its own, so that the bus it launches stops with it.
  setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/atspi.log" 2>&1 &
  stops+=("kill -- -$!")
  stops+=("rm -rf '$dir'")
  # Wait until the accessibility bus answers.
  for ((i = 0; i < 100; i++)); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.05
  done
}
desktop_start
unset -f desktop_start
