#!/bin/sh
# What the windows' module takes from the program that opens it.
#
#   module-symbols.sh extern MODULE SCRIPT
#     writes a linker script that makes the program's link keep every symbol the module uses and
#     none of the libraries it needs defines (kept unchanged when the list is the same)
#   module-symbols.sh check MODULE PROGRAM
#     fails, naming them, when a symbol the module uses is defined neither by the program nor by a
#     library the module needs
set -eu
mode=$1 module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Names without their version: "name@Qt_6" and "name@@Qt_6" are both "name".
undefined() { nm -D --undefined-only --format=posix "$1" | awk '$2 == "U" { sub(/@.*/, "", $1); print $1 }' | sort -u; }
defined() { nm -D --defined-only --format=posix "$1" | awk '{ sub(/@.*/, "", $1); print $1 }'; }

undefined "$module" > "$work/used"
for library in $(ldd "$module" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }'); do defined "$library"; done \
  | sort -u > "$work/libraries"

case "$mode" in
  extern)
    script=$3
    comm -23 "$work/used" "$work/libraries" | awk '{ print "EXTERN(" $1 ")" }' > "$work/script"
    if ! cmp -s "$work/script" "$script" 2>/dev/null; then cp "$work/script" "$script"; fi
    ;;
  check)
    program=$3
    { cat "$work/libraries"; defined "$program"; } | sort -u > "$work/available"
    comm -23 "$work/used" "$work/available" > "$work/missing"
    if [ -s "$work/missing" ]; then
      echo "the windows' module uses symbols that neither the program nor its libraries define:" >&2
      c++filt < "$work/missing" >&2
      exit 1
    fi
    ;;
  *) echo "usage: module-symbols.sh extern MODULE SCRIPT | check MODULE PROGRAM" >&2; exit 2 ;;
esac
