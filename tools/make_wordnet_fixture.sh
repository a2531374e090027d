#!/usr/bin/env bash
# Cuts the two WordNet index files the lexical tagger's tests read ("index.noun", "index.verb")
# from Debian's wordnet-base: the licence lines at the top and the lines of a few words, still
# sorted as WordNet sorts them.
# Usage: tools/make_wordnet_fixture.sh <output folder>
set -euo pipefail
out=${1:?output folder}
source=${WORDNET_DIR:-/usr/share/wordnet}
words='period|dash|colon|pipe|slash|dot|plus|hash|percent|cook|run|paper|sea_dog'
mkdir -p "$out"
for class in noun verb; do
  grep -E "^  |^($words) " "$source/index.$class" > "$out/index.$class"
done
