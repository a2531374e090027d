#!/usr/bin/env bash
# Makes the small audio files the speech front end's tests read (needs the ffmpeg program):
#   truncated-end.flac    1 s of a 440 Hz tone at 16 kHz, the last 1,500 bytes cut off
#   truncated-start.flac  the same file cut inside its first audio frame
# Usage: tools/make_audio_fixtures.sh [output folder]   (default tests/fixtures/audio)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here/../tests/fixtures/audio}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=16000:duration=1" -ac 1 -c:a flac \
  -fflags +bitexact -flags:a +bitexact "$work/tone.flac"
size=$(stat -c %s "$work/tone.flac")
head -c $((size - 1500)) "$work/tone.flac" > "$out/truncated-end.flac"
head -c 8300 "$work/tone.flac" > "$out/truncated-start.flac"
