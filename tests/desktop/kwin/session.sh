#!/bin/sh
# A headless KDE Plasma session for one desktop test: KWin (it also holds the global shortcuts),
# the desktop portal with its KDE backend and an accessibility bus, on a session bus of its own,
# with a HOME and a runtime folder of its own in FOLDER.
#   sh session.sh FOLDER
# Writes FOLDER/bus (the bus address) once everything answers, or FOLDER/problem (why not), and
# then waits for its children: the caller stops the whole process group.
# Debian's kwin_wayland carries a file capability that an unprivileged container refuses to
# execute: a copy of the binary (which drops it) runs.
dir=$1
kde_backend() {
  local kde=/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde
  [ -x "$kde" ] || kde=$(find /usr/lib -name xdg-desktop-portal-kde -type f -perm -u+x 2>/dev/null | head -n1)
  echo "$kde"
}
if [ "$2" != on-its-bus ]; then
  missing=
  for program in dbus-run-session dbus-send kwin_wayland; do
    command -v $program >/dev/null || missing="$missing $program"
  done
  [ -x /usr/libexec/xdg-desktop-portal ] || missing="$missing xdg-desktop-portal"
  [ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi-bus-launcher"
  [ -n "$(kde_backend)" ] || missing="$missing xdg-desktop-portal-kde"
  if [ -n "$missing" ]; then
    echo "missing:$missing (run scripts/setup)" >"$dir/problem"
    exit 1
  fi
  mkdir -m 0700 -p "$dir/run" "$dir/home"
  cp "$(command -v kwin_wayland)" "$dir/kwin_wayland"
  # Set before the bus starts: what it starts on demand (the document portal and its FUSE mount,
  # the permission store, a keyring) keeps to this session's folders, never to the runtime folder
  # and HOME of the tests' own desktop, where a second document portal would disturb the first.
  export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland
  unset DISPLAY WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
  exec dbus-run-session -- sh "$0" "$dir" on-its-bus
fi
kde=$(kde_backend)
QT_QPA_PLATFORM=offscreen "$dir/kwin_wayland" --virtual --no-lockscreen --socket wayland-kwin \
  --width 1280 --height 800 >"$dir/kwin.log" 2>&1 &
for i in $(seq 300); do [ -S "$dir/run/wayland-kwin" ] && break; sleep 0.05; done
if [ ! -S "$dir/run/wayland-kwin" ]; then
  echo "KWin did not start here: $(grep -a -v -i xkb "$dir/kwin.log" | tail -n5)" >"$dir/problem"
  exit 1
fi
export WAYLAND_DISPLAY=wayland-kwin
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/atspi.log" 2>&1 &
owned() {
  for i in $(seq 300); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:"$1" 2>/dev/null | grep -q 'boolean true' && return 0
    sleep 0.05
  done
  echo "$1 did not show up on the session's bus" >"$dir/problem"
  return 1
}
# The portal asks its backend for the interfaces once, at start: the backend comes first.
QT_QPA_PLATFORM=wayland "$kde" >"$dir/portal-kde.log" 2>&1 &
owned org.freedesktop.impl.portal.desktop.kde || exit 1
/usr/libexec/xdg-desktop-portal >"$dir/portal.log" 2>&1 &
owned org.freedesktop.portal.Desktop && owned org.kde.kglobalaccel && owned org.a11y.Bus || exit 1
echo "$DBUS_SESSION_BUS_ADDRESS" >"$dir/bus.part" && mv "$dir/bus.part" "$dir/bus"
wait
