#!/usr/bin/env bash
# Two builds sharing one grammar cache (RunGrammarProgram.cmake), with stand-in grammar programs:
#  - more programs than the cache keeps, run by two builds at once in opposite orders, so that
#    each build's hits are copied while the other stores and trims: no run fails, and every run
#    leaves exactly its own program's members;
#  - two builds that need one program at once run it once;
#  - a staging folder a killed build left is removed by the next build that stores;
#  - a program whose shared library changed runs again instead of being served the old members;
#  - a filled cache that cannot be written (a read-only mount, another user's) is skipped with one
#    line saying so, and an entry another user stored in this user's cache is still taken.
#   SharedGrammarCacheTest.sh <cmake> <RunGrammarProgram.cmake> <C compiler>
set -euo pipefail
cmake=$1
script=$2
cc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cache=$work/cache

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run <program> <members folder>: one build's step for that program.
run() {
  mkdir -p "$2"
  "$cmake" -DPROGRAM="$1" -DMEMBERS_DIR="$2" "-DOUTPUTS=$2/x_classify.fst.gz;$2/x_verbalize.fst.gz" \
    -DCACHE_DIR="$cache" -P "$script"
}

# stand_in <name> <bytes>: a stand-in grammar program whose members name it, after <bytes> of
# padding.
stand_in() {
  cat >"$work/programs/$1" <<EOF
#!/bin/sh
{ head -c $2 /dev/zero | tr '\\0' c; echo; echo "$1 classify"; } >"\$1/x_classify.fst.gz"
{ head -c $2 /dev/zero | tr '\\0' v; echo; echo "$1 verbalize"; } >"\$1/x_verbalize.fst.gz"
EOF
  chmod +x "$work/programs/$1"
}
mkdir -p "$work/programs"

# build <name> <programs...>: runs each program into the build's own members folder and checks
# that both members are that program's.
build() {
  local name=$1
  shift
  for program in "$@"; do
    local members=$work/$name/$program
    if ! run "$work/programs/$program" "$members" >"$work/$name.log" 2>&1; then
      cat "$work/$name.log" >&2
      fail "$name: the step of $program failed"
    fi
    [ "$(tail -n 1 "$members/x_classify.fst.gz")" = "$program classify" ] || fail "$name: $program's classify member is another's"
    [ "$(tail -n 1 "$members/x_verbalize.fst.gz")" = "$program verbalize" ] || fail "$name: $program's verbalize member is another's"
  done
}

# The entry one build copies is the least recently used one while the other build stores the
# entry that makes the cache trim.
for i in $(seq 1 47); do stand_in "kept$i" 10; done
stand_in large 100000000
for attempt in 1 2 3; do
  rm -rf "$cache" "$work/first" "$work/second"
  build first large
  touch -d '2000-01-01' "$cache"/*/used
  for i in $(seq 1 47); do build first "kept$i"; done
  stand_in "trimming$attempt" 10
  build first large &
  first=$!
  sleep 0.05
  build second "trimming$attempt" &
  second=$!
  wait $first || fail "the build copying the oldest entry failed (attempt $attempt)"
  wait $second || fail "the build that trims failed (attempt $attempt)"
done

# More programs than the cache keeps, run by two builds at once in opposite orders.
names=()
for i in $(seq 1 60); do
  stand_in "p$i" 1000
  names+=("p$i")
done
reversed=()
for ((k = ${#names[@]} - 1; k >= 0; --k)); do reversed+=("${names[k]}"); done
build first "${names[@]}" &
first=$!
build second "${reversed[@]}" &
second=$!
wait $first || fail "the first of two builds failed"
wait $second || fail "the second of two builds failed"
entries=$(find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name '.staging-*' | wc -l)
[ "$entries" -le 48 ] || fail "the cache keeps $entries entries"

# Two builds that need the same program at once run it once: the second takes the first's.
cat >"$work/programs/slow" <<EOF
#!/bin/sh
echo run >>"$work/slow-runs"
sleep 2
echo slow >"\$1/x_classify.fst.gz"
echo slow >"\$1/x_verbalize.fst.gz"
EOF
chmod +x "$work/programs/slow"
run "$work/programs/slow" "$work/slow-first" >/dev/null &
first=$!
run "$work/programs/slow" "$work/slow-second" >/dev/null &
second=$!
wait $first || fail "the first build of one program failed"
wait $second || fail "the second build of one program failed"
[ "$(cat "$work/slow-first/x_verbalize.fst.gz") $(cat "$work/slow-second/x_verbalize.fst.gz")" = "slow slow" ] ||
  fail "a build of one program lacks its members"
[ "$(wc -l <"$work/slow-runs")" -eq 1 ] || fail "two builds ran one program $(wc -l <"$work/slow-runs") times"

# A killed build's staging folder goes with the next store.
mkdir -p "$cache/.staging-killed-000000000000"
touch "$cache/.staging-killed-000000000000/x_classify.fst.gz"
cat >"$work/programs/fresh" <<'EOF'
#!/bin/sh
echo fresh >"$1/x_classify.fst.gz"
echo fresh >"$1/x_verbalize.fst.gz"
EOF
chmod +x "$work/programs/fresh"
run "$work/programs/fresh" "$work/fresh" >/dev/null
[ ! -e "$cache/.staging-killed-000000000000" ] || fail "a killed build's staging folder stays"

# A program over a shared library: the same binary over another library is another program.
mkdir -p "$work/linked"
cat >"$work/linked/word.c" <<'EOF'
const char* word(void) { return WORD; }
EOF
cat >"$work/linked/program.c" <<'EOF'
#include <stdio.h>
const char* word(void);
int main(int argc, char** argv) {
  const char* names[] = {"x_classify.fst.gz", "x_verbalize.fst.gz"};
  for (int k = 0; k < 2; ++k) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", argv[1], names[k]);
    FILE* out = fopen(path, "w");
    if (!out) return 1;
    fprintf(out, "%s\n", word());
    fclose(out);
  }
  return 0;
}
EOF
"$cc" -shared -fPIC -DWORD='"old"' -o "$work/linked/libword.so" "$work/linked/word.c"
"$cc" -o "$work/linked/program" "$work/linked/program.c" -L"$work/linked" -lword -Wl,-rpath,"$work/linked"
run "$work/linked/program" "$work/linked/before" >/dev/null
[ "$(cat "$work/linked/before/x_classify.fst.gz")" = old ] || fail "the linked program did not run"
"$cc" -shared -fPIC -DWORD='"new"' -o "$work/linked/libword.so" "$work/linked/word.c"
run "$work/linked/program" "$work/linked/after" >/dev/null
[ "$(cat "$work/linked/after/x_classify.fst.gz")" = new ] || fail "a changed library was served the old members"

# A cache the build cannot write is skipped with one line, the program run as without a cache:
# on a read-only mount of a filled cache, and made by root for an ordinary user. Both need root
# (a mount, another user).
# unusable <label> <runner...>: one step of the stand-in program "fresh" against $unusable_cache
# through <runner>, into a members folder of its own; it runs the program and says so once.
unusable() {
  local label=$1
  shift
  local members=$work/unusable-$label
  mkdir -p "$members"
  chown "${owner:-0}" "$members"
  local before
  before=$(cd "$filled" && find . -printf '%p %s %T@\n' | sort)
  if ! "$@" "$cmake" -DPROGRAM="$work/programs/fresh" -DMEMBERS_DIR="$members" \
    "-DOUTPUTS=$members/x_classify.fst.gz;$members/x_verbalize.fst.gz" -DCACHE_DIR="$unusable_cache" -P "$work/script.cmake" \
    >"$work/$label.log" 2>&1; then
    cat "$work/$label.log" >&2
    fail "$label: a cache that cannot be written failed the step"
  fi
  [ "$(cat "$members/x_verbalize.fst.gz")" = fresh ] || fail "$label: the program's members are missing"
  [ "$(grep -c 'cannot be used' "$work/$label.log")" -eq 1 ] || { cat "$work/$label.log" >&2; fail "$label: not one line saying the cache is skipped"; }
  [ "$(grep -c . "$work/$label.log")" -eq 1 ] || { cat "$work/$label.log" >&2; fail "$label: more than one line"; }
  [ "$(cd "$filled" && find . -printf '%p %s %T@\n' | sort)" = "$before" ] || fail "$label: the cache changed"
}
cp "$script" "$work/script.cmake"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a read-only mount and another user's cache need root"
else
  # A cache filled with the program's entry by root.
  filled=$work/filled
  mkdir -p "$work/filling"
  "$cmake" -DPROGRAM="$work/programs/fresh" -DMEMBERS_DIR="$work/filling" \
    "-DOUTPUTS=$work/filling/x_classify.fst.gz;$work/filling/x_verbalize.fst.gz" -DCACHE_DIR="$filled" -P "$script" >/dev/null
  [ -n "$(find "$filled" -mindepth 1 -maxdepth 1 -type d)" ] || fail "the cache to mount was not filled"
  readonly_mount=$work/readonly
  mkdir -p "$readonly_mount"
  if unshare --mount true 2>/dev/null; then
    unusable_cache=$readonly_mount
    unusable read-only unshare --mount --propagation private sh -c \
      "mount --bind '$filled' '$readonly_mount' && mount -o remount,ro,bind '$readonly_mount' && exec \"\$@\"" mounted
  else
    echo "skipped: no mount namespace for a read-only mount"
  fi
  # Root's cache used by nobody (uid 65534), who can read but not write it.
  chmod 755 "$work" "$work/programs"
  unusable_cache=$filled
  owner=65534 unusable another-user setpriv --reuid=65534 --regid=65534 --clear-groups
  # Root's entry in nobody's own cache is taken, though nobody cannot mark it as used.
  own=$work/own-cache
  mkdir -p "$own"
  cp -a "$filled"/. "$own"/
  chown 65534 "$own" "$own/.lock"
  mkdir -p "$work/own"
  chown 65534 "$work/own"
  setpriv --reuid=65534 --regid=65534 --clear-groups "$cmake" -DPROGRAM="$work/programs/fresh" -DMEMBERS_DIR="$work/own" \
    "-DOUTPUTS=$work/own/x_classify.fst.gz;$work/own/x_verbalize.fst.gz" -DCACHE_DIR="$own" -P "$work/script.cmake" \
    >"$work/own.log" 2>&1 || { cat "$work/own.log" >&2; fail "another user's entry in the cache failed the step"; }
  grep -q "taken from" "$work/own.log" || { cat "$work/own.log" >&2; fail "another user's entry was not taken"; }
fi
echo "the shared grammar cache held"
