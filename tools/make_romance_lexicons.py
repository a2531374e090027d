#!/usr/bin/env python3
"""Makes "fr_lexicon_cache.json" and "es_lexicon_cache.json", small hand-made exception lexicons
of the French and Spanish front ends for their tests, in the layout of the downloaded caches:
"lower" (word -> phoneme tokens), "caseSensitive" and "hAspire" (French words that begin with an
aspirated h). Every scalar of a pronunciation is one token.

Usage: tools/make_romance_lexicons.py <output folder>
"""

import json
import os
import sys

FRENCH = {
    "a": "a", "ami": "amˈi", "amis": "amˈi", "arbre": "ˈaʁbʁ", "avez": "avˈe", "bon": "bˈɔ̃",
    "chaud": "ʃˈo", "de": "də", "deux": "dˈø", "donne": "dˈɔn", "elle": "ˈɛl", "enfants": "ɑ̃fˈɑ̃",
    "est": "ˈɛ", "grand": "ɡʁˈɑ̃", "hache": "ˈaʃ", "héros": "eʁˈo", "homme": "ˈɔm", "il": "il",
    "ils": "il", "là": "lˈa", "le": "lə", "les": "le", "moi": "mwˈa", "nous": "nu", "oiseaux": "wazˈo",
    "petit": "pətˈi", "pour": "puʁ", "qu'il": "kil", "très": "tʁˈɛ", "un": "œ̃", "vont": "vˈɔ̃",
    "vous": "vu", "yeux": "jˈø",
}
FRENCH_CASE_SENSITIVE = {"Paris": "paʁˈi"}
FRENCH_H_ASPIRE = ["hache", "héros"]

SPANISH = {
    "dedos": "dˈedos", "méxico": "mˈexiko", "de": "de", "agua": "ˈaɣwa", "gato": "ɡˈato",
}


def table(words):
    return {word: list(phonemes) for word, phonemes in sorted(words.items())}


def write(path, content):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(content, f, ensure_ascii=False, sort_keys=True)
    os.replace(path + ".tmp", path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "fr_lexicon_cache.json"),
          {"lower": table(FRENCH), "caseSensitive": table(FRENCH_CASE_SENSITIVE), "hAspire": FRENCH_H_ASPIRE})
    write(os.path.join(out, "es_lexicon_cache.json"), {"lower": table(SPANISH)})


if __name__ == "__main__":
    main()
