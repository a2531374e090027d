#!/usr/bin/env python3
"""Makes "us_lexicon_cache.json", the English test lexicon, from Debian festlex-cmu's CMU dictionary
(cmudict-0.4.out), with its ARPAbet phones turned into the phonemizer's symbols by a fixed table.
Every phone is one token; a stressed syllable gets "ˈ" (primary) or "ˌ" (secondary) before its
vowel. "caseSensitive" holds the letter names, keyed by the upper-case letter.

Usage: tools/make_english_lexicon.py <output folder> [dictionary]
"""

import json
import os
import re
import sys

DICTIONARY = "/usr/share/festival/dicts/cmu/cmudict-0.4.out"

CONSONANTS = {
    "b": "b", "ch": "ʧ", "d": "d", "dh": "ð", "f": "f", "g": "ɡ", "hh": "h", "jh": "ʤ", "k": "k",
    "l": "l", "m": "m", "n": "n", "ng": "ŋ", "p": "p", "r": "ɹ", "s": "s", "sh": "ʃ", "t": "t",
    "th": "θ", "v": "v", "w": "w", "y": "j", "z": "z", "zh": "ʒ",
}
# Vowels: (stressed, unstressed).
VOWELS = {
    "aa": ("ɑ", "ɑ"), "ae": ("æ", "æ"), "ah": ("ʌ", "ə"), "ao": ("ɔ", "ɔ"), "aw": ("W", "W"),
    "ax": ("ə", "ə"), "ay": ("I", "I"), "eh": ("ɛ", "ɛ"), "er": ("ɜɹ", "əɹ"), "ey": ("A", "A"),
    "ih": ("ɪ", "ɪ"), "iy": ("i", "i"), "ow": ("O", "O"), "oy": ("Y", "Y"), "uh": ("ʊ", "ʊ"),
    "uw": ("u", "u"),
}
STRESS = {"1": "ˈ", "2": "ˌ"}
ENTRY = re.compile(r'^\("((?:[^"\\]|\\.)*)" (\S+) \((.*)\)\)$')
SYLLABLE = re.compile(r"\(\(([^()]*)\) (\d)\)")


def tokens(syllables):
    out = []
    for phones, stress in SYLLABLE.findall(syllables):
        for phone in phones.split():
            if phone in VOWELS:
                stressed, unstressed = VOWELS[phone]
                if stress in STRESS:
                    out.append(STRESS[stress])
                for symbol in stressed if stress in STRESS else unstressed:
                    out.append(symbol)
            elif phone in CONSONANTS:
                out.append(CONSONANTS[phone])
            else:
                return None
    return out


def main():
    out = sys.argv[1]
    source = sys.argv[2] if len(sys.argv) > 2 else DICTIONARY
    lower, nouns = {}, {}
    with open(source, encoding="latin-1") as f:
        for line in f:
            match = ENTRY.match(line.strip())
            if not match:
                continue
            word, pos, syllables = match.groups()
            phones = tokens(syllables)
            if not phones or not re.fullmatch(r"[a-z']+", word):
                continue
            lower.setdefault(word, phones)
            if pos == "n":
                nouns.setdefault(word, phones)
    letters = {c.upper(): nouns.get(c, lower.get(c)) for c in "abcdefghijklmnopqrstuvwxyz"}
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "us_lexicon_cache.json"), "w", encoding="utf-8") as f:
        json.dump({"lower": lower, "caseSensitive": {k: v for k, v in letters.items() if v}}, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
