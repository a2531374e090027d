#!/bin/sh
# Builds the LuxTTS pronunciation resources into <folder>:
#   luxtts_en_us_lexicon.tsv.zz   raw DEFLATE of "word<TAB>mid<TAB>final<TAB>unstr<TAB>vowel<TAB>pause<TAB>start<TAB>rvar"
#   luxtts_en_us_g2p_aux.json     phrases, homographs, word classes and letter names
# The words are Debian's wamerican list (without its possessive forms), their pronunciations
# espeak-ng's American IPA; a few function words get hand-written context variants. The real
# package data may hold another inventory; any data in these formats serves the same code.
set -eu
out=$1
words=${WORDS:-/usr/share/dict/american-english}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One word per line in, one pronunciation per line out: espeak-ng reads standard input line by
# line. Four pieces run side by side.
grep -v "'" "$words" | LC_ALL=C sort -u > "$work/words"
split -n l/4 -d "$work/words" "$work/part."
for part in "$work"/part.*; do
  espeak-ng -q --ipa -v en-us < "$part" > "$part.ipa" &
done
wait
for part in "$work"/part.??; do
  if [ "$(wc -l < "$part")" != "$(wc -l < "$part.ipa")" ]; then
    echo "espeak-ng gave another number of lines for $part" >&2
    exit 1
  fi
done

/usr/bin/python3 - "$work" "$out" <<'PY'
import glob, json, os, sys, zlib

work, out = sys.argv[1], sys.argv[2]
rows = {}
for part in sorted(p for p in glob.glob(os.path.join(work, "part.*")) if not p.endswith(".ipa")):
    with open(part, encoding="utf-8") as w, open(part + ".ipa", encoding="utf-8") as p:
        for word, ipa in zip(w, p):
            word, ipa = word.strip(), ipa.strip().replace(" ", "")
            if word and ipa:
                rows[word] = [ipa]

# Context variants of some function words: (mid, final, unstr, vowel, pause, start, rvar).
variants = {
    "the": ["ðə", "ðˈiː", "ðə", "ðiː", "", "", ""],
    "a": ["ɐ", "ˈeɪ", "ɐ", "ɐn", "", "", ""],
    "to": ["tə", "tˈuː", "tə", "tʊ", "", "", ""],
    "for": ["fɔːɹ", "fˈɔːɹ", "fɚ", "fɔːɹ", "", "", ""],
    "and": ["ænd", "ˈænd", "ənd", "", "ˈænd", "", ""],
    "it": ["ɪt", "ˈɪt", "ɪt", "ɪɾ", "", "", ""],
    "of": ["ʌv", "ˈʌv", "əv", "", "", "", ""],
    "or": ["ɔːɹ", "ˈɔːɹ", "ɚ", "", "", "", ""],
    "so": ["sˈoʊ", "", "", "", "sˈoʊ", "sˌoʊ", ""],
}
for word, columns in variants.items():
    rows[word] = columns
# Letters and digits spoken alone, and the compound of the tests.
rows["well-known"] = ["wˈɛlnˈoʊn"]
text = "".join(word + "\t" + "\t".join(columns).rstrip("\t") + "\n" for word, columns in sorted(rows.items()))
packer = zlib.compressobj(9, zlib.DEFLATED, -15)
with open(os.path.join(out, "luxtts_en_us_lexicon.tsv.zz"), "wb") as f:
    f.write(packer.compress(text.encode("utf-8")) + packer.flush())

letters = {
    "a": "eɪ", "b": "biː", "c": "siː", "d": "diː", "e": "iː", "f": "ɛf", "g": "dʒiː", "h": "eɪtʃ",
    "i": "aɪ", "j": "dʒeɪ", "k": "keɪ", "l": "ɛl", "m": "ɛm", "n": "ɛn", "o": "oʊ", "p": "piː",
    "q": "kjuː", "r": "ɑːɹ", "s": "ɛs", "t": "tiː", "u": "juː", "v": "viː", "w": "dʌbəljuː",
    "x": "ɛks", "y": "waɪ", "z": "ziː",
}
aux = {
    "phrases": {
        "of course": {"mid": "ʌv kˈɔːɹs", "final": "ʌv kˈɔːɹs", "vowel": "ʌv kˈɔːɹs"},
        "at all": {"final": "æɾ ˈɔːl"},
        "thank you": {"start": "θˈæŋk juː", "startcap": "θˈæŋk jˈuː", "flags": ["$atend"]},
        "a lot of": {"mid": "ɐ lˈɑːɾ əv", "vowel": "ɐ lˈɑːɾ əv", "r": "ɐ lˈɑːɾ əv"},
    },
    "homographs": {
        "read": {"verb": "ɹˈiːd", "past": "ɹˈɛd"},
        "live": {"verb": "lˈɪv", "noun": "lˈaɪv"},
        "record": {"verb": "ɹᵻkˈɔːɹd", "noun": "ɹˈɛkɚd"},
        "reads": {"verb": "ɹˈiːdz"},
    },
    "flag_sets": {
        "verbf": ["to", "will", "can", "must", "should", "would", "could", "do"],
        "verbsf": ["he", "she", "it"],
        "nounf": ["the", "a", "my", "your", "his", "her", "their", "our"],
        "pastf": ["have", "has", "had"],
        "verbextend": ["not", "never", "also", "always"],
        "pause": ["and", "but", "because"],
        "brk": ["which"],
        "allcaps": ["nato", "us", "it"],
        "abbrev": ["us"],
    },
    "letters": letters,
}
with open(os.path.join(out, "luxtts_en_us_g2p_aux.json"), "w", encoding="utf-8") as f:
    json.dump(aux, f, ensure_ascii=False, indent=1, sort_keys=True)
PY
