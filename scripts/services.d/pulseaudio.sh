# Sourced by scripts/with-test-services: a private PulseAudio server for the sound tests.
# One null sink; its monitor is the default source, so what a test plays is what it records. A
# second null sink, "quillory_speakers", stands for loudspeakers the microphone does not hear: a
# program under test plays its own sounds there (PULSE_SINK), so its cues never reach its takes.
# Exports PULSE_SERVER; stops the server afterwards.
if command -v pulseaudio >/dev/null 2>&1; then
  pulse_dir=$(mktemp -d "${TMPDIR:-/tmp}/quillory-pulse-XXXXXX")
  PULSE_RUNTIME_PATH="$pulse_dir" PULSE_STATE_PATH="$pulse_dir" HOME="$pulse_dir" \
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
      --disallow-module-loading=no --log-target=file:"$pulse_dir/log" \
      --load="module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1" \
      --load="module-null-sink sink_name=quillory_null rate=48000 channels=1" \
      --load="module-always-sink" >/dev/null 2>&1 &
  pulse_pid=$!
  stops+=("stop_service $pulse_pid; rm -rf '$pulse_dir'")
  export PULSE_SERVER="unix:$pulse_dir/native"
  for _ in $(seq 1 50); do
    if pactl info >/dev/null 2>&1; then break; fi
    sleep 0.1
  done
  if pactl info >/dev/null 2>&1; then
    pactl set-default-sink quillory_null
    pactl set-default-source quillory_null.monitor
    pactl load-module module-null-sink sink_name=quillory_speakers rate=48000 channels=1 >/dev/null \
      || echo "services: no loudspeaker sink; a program's cues will be heard in its takes" >&2
    # A second input that is not a monitor, attached like a Bluetooth headset, for device lists.
    pactl load-module module-pipe-source source_name=quillory_headset file="$pulse_dir/headset.fifo" \
      'source_properties="device.description=Headset device.bus=bluetooth"' >/dev/null \
      || echo "services: no headset input for the device tests" >&2
  else
    echo "services: PulseAudio did not start; see $pulse_dir/log" >&2
  fi
fi
