#!/usr/bin/env bash
# Installs ONNX Runtime once per machine into $ORT_PREFIX (default /opt/onnxruntime-1.30):
#   lib/libonnxruntime.so.1      the official 1.30 build, taken from the npm package onnxruntime-node
#                                (npm pack only: no install scripts run)
#   include/onnxruntime/*.h      the C/C++ headers from Debian 13's libonnxruntime-dev, fetched with
#                                apt-get download through a private apt configuration and unpacked
#                                with dpkg-deb -x; nothing from Debian 13 is installed
# The archive address is read from this machine's own apt sources. The headers carry an older API
# version than the library, which the library serves.
# Skips everything when a system ONNX Runtime exists or the prefix is already complete.
set -euo pipefail

version=${ORT_VERSION:-1.30.0}
prefix=${ORT_PREFIX:-/opt/onnxruntime-1.30}
debian_suite=${ORT_HEADER_SUITE:-trixie}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ -e /usr/include/onnxruntime/onnxruntime_cxx_api.h ] && ldconfig -p | grep -q 'libonnxruntime\.so'; then
  exit 0
fi
if [ -e "$prefix/lib/libonnxruntime.so.1" ] && [ -e "$prefix/include/onnxruntime/onnxruntime_cxx_api.h" ] \
  && [ -e "$prefix/.complete" ]; then
  exit 0
fi

echo "setup: installing ONNX Runtime $version into $prefix"
if ! command -v npm >/dev/null; then
  as_root apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends npm
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- the shared library, from the npm package --------------------------------------------------
(cd "$work" && npm pack --silent --ignore-scripts "onnxruntime-node@$version" >/dev/null)
tarball=$(ls "$work"/onnxruntime-node-*.tgz)
tar -xzf "$tarball" -C "$work" package/bin/napi-v6/linux/x64/libonnxruntime.so.1
library="$work/package/bin/napi-v6/linux/x64/libonnxruntime.so.1"
[ -s "$library" ] || { echo "setup: libonnxruntime.so.1 missing from the npm package" >&2; exit 1; }

# --- the headers, from Debian 13 through a private apt configuration ----------------------------
archive=""
if [ -e /etc/apt/sources.list.d/debian.sources ]; then
  archive=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }' \
    /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$archive" ]; then
  archive=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
    | awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { if ($i !~ /security/) { print $i; exit } break } }')
fi
[ -n "$archive" ] || { echo "setup: no Debian archive address in this machine's apt sources" >&2; exit 1; }

apt_root="$work/apt"
mkdir -p "$apt_root/etc/apt.conf.d" "$apt_root/etc/preferences.d" "$apt_root/etc/sources.list.d" \
  "$apt_root/state/lists/partial" "$apt_root/cache/archives/partial" "$work/deb"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb [signed-by=$keyring] $archive $debian_suite main" > "$apt_root/etc/sources.list"
: > "$apt_root/state/status"
apt_opts=(
  -o "Dir::Etc=$apt_root/etc"
  -o "Dir::Etc::SourceList=$apt_root/etc/sources.list"
  -o "Dir::Etc::SourceParts=$apt_root/etc/sources.list.d"
  -o "Dir::Etc::Parts=$apt_root/etc/apt.conf.d"
  -o "Dir::Etc::PreferencesParts=$apt_root/etc/preferences.d"
  -o "Dir::State=$apt_root/state"
  -o "Dir::State::status=$apt_root/state/status"
  -o "Dir::Cache=$apt_root/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root"
  -o "APT::Architecture=amd64"
)
apt-get "${apt_opts[@]}" -qq update
(cd "$work/deb" && apt-get "${apt_opts[@]}" -qq download libonnxruntime-dev)
deb=$(ls "$work"/deb/libonnxruntime-dev_*.deb)
dpkg-deb -x "$deb" "$work/headers"
header_dir=$(dirname "$(find "$work/headers" -name onnxruntime_cxx_api.h | head -n 1)")
[ -e "$header_dir/onnxruntime_cxx_api.h" ] || { echo "setup: no C++ headers in $deb" >&2; exit 1; }

# --- install ---------------------------------------------------------------------------------
as_root mkdir -p "$prefix/lib" "$prefix/include/onnxruntime"
as_root install -m 0644 "$library" "$prefix/lib/libonnxruntime.so.1"
as_root ln -sfn libonnxruntime.so.1 "$prefix/lib/libonnxruntime.so"
as_root cp "$header_dir"/*.h "$prefix/include/onnxruntime/"
as_root chmod 0644 "$prefix"/include/onnxruntime/*.h
echo "onnxruntime-node $version; headers $(basename "$deb")" | as_root tee "$prefix/.complete" >/dev/null
echo "setup: ONNX Runtime installed in $prefix"
