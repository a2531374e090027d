# Sourced by scripts/with-test-services: a headless Wayland compositor (sway) for the Wayland
# desktop tests. Its socket is exported as QUILLORY_TEST_WAYLAND_DISPLAY (an absolute path), not
# as WAYLAND_DISPLAY: the other desktop tests keep running their programs on the X server.
# sway refuses to run as root; as root, it runs as a system user of its own, made on first use.
# When sway is missing it says so and exports nothing, so that the Wayland tests fail with that.
wayland_start() {
  if ! command -v sway >/dev/null; then
    echo "wayland harness: not started, missing: sway (run scripts/setup)" >&2
    return 0
  fi
  local dir user=()
  dir=$(mktemp -d "${TMPDIR:-/tmp}/quillory-wayland.XXXXXX")
  chmod 0700 "$dir"
  if [ "$(id -u)" = 0 ]; then
    id quillory-compositor >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin quillory-compositor
    chown quillory-compositor "$dir"
    user=(setpriv --reuid=quillory-compositor --regid=quillory-compositor --clear-groups)
  fi
  # The record shortcut of the desktop's own settings, as a user binds it where no portal offers
  # global shortcuts: QUILLORY_TEST_SWAY_COMMAND names what it runs.
  cat >"$dir/config" <<CONFIG
xwayland disable
output HEADLESS-1 resolution 1280x800
bindsym Mod1+F9 exec sh -c 'exec \$QUILLORY_TEST_SWAY_COMMAND'
CONFIG
  env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman "${user[@]}" sway -c "$dir/config" >"$dir/sway.log" 2>&1 &
  local pid=$!
  stops+=("stop_service $pid; rm -rf '$dir'")
  local i socket=
  for ((i = 0; i < 100; i++)); do
    socket=$(find "$dir" -maxdepth 1 -type s -name 'wayland-*' | head -n1)
    [ -n "$socket" ] && break
    sleep 0.05
  done
  if [ -z "$socket" ]; then
    echo "wayland harness: sway did not start: $(grep -v DEBUG "$dir/sway.log" | tail -n5)" >&2
    return 0
  fi
  export QUILLORY_TEST_WAYLAND_DISPLAY="$socket"
  export QUILLORY_TEST_SWAYSOCK_DIR="$dir"
}
wayland_start
unset -f wayland_start
