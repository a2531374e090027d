#!/usr/bin/env bash
# Makes the SentencePiece tokenizer's fixtures with Debian's sentencepiece programs:
#   plain.model, bytes.model   tiny unigram models trained on a generated corpus, identity
#                              normalisation; bytes.model with byte fallback on
#   sentences.txt              200 sentences to encode, a few with characters never trained on
#   plain.ids, bytes.ids       the ids spm_encode gives for them, one line per sentence
# Usage: tools/make_sentencepiece_fixtures.sh <output folder>
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/corpus.txt" "$out/sentences.txt" <<'PY'
import random, sys
words = ("the quick brown fox jumps over lazy dog speech model voice reads text aloud every "
         "morning sound wave pitch tone quiet loud slow fast river mountain city street window "
         "paper pencil orange apple garden summer winter autumn spring music letter number "
         "station train ticket coffee table chair kitchen doctor teacher student market bridge "
         "evening yesterday tomorrow always never perhaps together because through").split()
rng = random.Random(51)
def sentence():
    n = rng.randint(3, 12)
    s = " ".join(rng.choice(words) for _ in range(n))
    if rng.random() < 0.3:
        s = s.capitalize()
    if rng.random() < 0.4:
        s += rng.choice([".", "!", "?", ","])
    if rng.random() < 0.2:
        s += " " + str(rng.randint(0, 999))
    return s
with open(sys.argv[1], "w") as f:
    for _ in range(3000):
        print(sentence(), file=f)
rare = ["café", "naïve", "straße", "東京", "emoji 🙂", "ÆØÅ"]
with open(sys.argv[2], "w") as f:
    for i in range(200):
        s = sentence()
        if i % 20 == 7:
            s += " " + rare[(i // 20) % len(rare)]
        print(s, file=f)
PY

train() {
  spm_train --input="$work/corpus.txt" --model_prefix="$work/$1" --model_type=unigram \
    --vocab_size="$2" --hard_vocab_limit=false --normalization_rule_name=identity \
    --remove_extra_whitespaces=false --character_coverage=1.0 --byte_fallback="$3" \
    --num_threads=1 --minloglevel=2 >/dev/null 2>&1
  cp "$work/$1.model" "$out/$1.model"
  spm_encode --model="$out/$1.model" --output_format=id < "$out/sentences.txt" > "$out/$1.ids"
}
train plain 200 false
train bytes 500 true
