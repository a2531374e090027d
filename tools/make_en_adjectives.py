#!/usr/bin/env python3
"""Writes textnorm/core/EnglishAdjectives.inc: the English adjectives of Debian's wordnet-base, one
word each, that WordNet gives more than twice as many senses as an adjective as it gives as a noun
("heroic", "cheap", "tiny"; not "city", "red", "magic", "manual"), and that are no irregular form of
a verb ("done", "gone"), with the comparatives and superlatives of those of one
syllable and of two ending in "-y" ("brighter", "cheapest", "bigger", "tinier", and the irregular
ones WordNet lists), less the forms that are nouns or verbs themselves ("number", "lighter").

  tools/make_en_adjectives.py [--wordnet /usr/share/wordnet]
"""
import argparse
import pathlib
import re

from numeral_word_list import write_word_list

WORD = re.compile(r"[a-z]+")
VOWELS = re.compile(r"[aeiouy]+")


def senses(folder, kind):
    """Each one-word lemma of an index and its count of senses."""
    counts = {}
    for line in open(folder / f"index.{kind}", encoding="latin-1"):
        if line.startswith(" "):
            continue
        fields = line.split()
        if WORD.fullmatch(fields[0]):
            counts[fields[0]] = int(fields[2])
    return counts


def graded(word):
    """The comparative and superlative made by the spelling rules: "-r"/"-st" after "e", "-ier"/
    "-iest" for a "-y" after a consonant, the last consonant doubled after one short vowel."""
    if word.endswith("e"):
        return {word + "r", word + "st"}
    if word.endswith("y") and len(word) > 2 and word[-2] not in "aeiou":
        return {word[:-1] + "ier", word[:-1] + "iest"}
    if re.fullmatch(r"[^aeiou]*[aeiou][bdgklmnprt]", word):
        return {word + word[-1] + "er", word + word[-1] + "est"}
    return {word + "er", word + "est"}


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--wordnet", default="/usr/share/wordnet")
    parser.add_argument("--out", default=str(here / "textnorm/core/EnglishAdjectives.inc"))
    args = parser.parse_args()
    folder = pathlib.Path(args.wordnet)
    adjectives, nouns, verbs = senses(folder, "adj"), senses(folder, "noun"), senses(folder, "verb")
    verbForms = {line.split()[0] for line in open(folder / "verb.exc", encoding="latin-1")}
    words = {w for w, n in adjectives.items() if n > 2 * nouns.get(w, 0) and w not in verbForms}
    forms = set()
    for word in words:
        syllables = len(VOWELS.findall(word))
        if syllables == 1 or (syllables == 2 and word.endswith("y")):
            forms |= graded(word)
    for line in open(folder / "adj.exc", encoding="latin-1"):
        form, base = line.split()[:2]
        if base in words and WORD.fullmatch(form) and form.endswith(("er", "est")):
            forms.add(form)
    words |= {f for f in forms if f not in nouns and f not in verbs}
    made_by = "tools/make_en_adjectives.py from wordnet-base"
    print(args.out, write_word_list(args.out, words, made_by))


if __name__ == "__main__":
    main()
