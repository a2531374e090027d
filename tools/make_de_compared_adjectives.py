#!/usr/bin/env python3
"""Writes textnorm/grammars/language/GermanComparedAdjectives.inc: the bases that German
adjectives of Debian's hunspell-de-de dictionary (igerman98, GPL 2 or later) have before the "-er"
of their comparative, in the form the grammars take an adjective's base ("fies" of "fiesere",
"dunkl" of "dunklere", "teur" of "teurere", "ält" of "ältere").

A comparative in "-ere" looks like a verb's first person ("ändere", "liefere"): only its base tells
the two apart. The bases are those of the adjectives the dictionary compares (its flag C, applied
as its affix file says), and of the comparatives it lists as words of their own, with an umlaut
("älter", "gesünder"), whose base without the umlaut is an adjective's. A base whose "-e" or
"-ere" form is also a verb's first person in the dictionary ("sichere", "kühle", "irre": its flag
I) is left out, as the dictionary cannot tell which is meant; the grammars list the common ones
by hand.

  tools/make_de_compared_adjectives.py [--dict /usr/share/hunspell/de_DE.dic]
"""
import argparse
import pathlib
import re

from numeral_word_list import write_word_list

LOWER = re.compile(r"[a-zäöüß]+")
UMLAUTS = str.maketrans("äöü", "aou")


def affix_rules(aff_path, flag):
    """The suffix rules of `flag`: (stripped, added, condition) each."""
    rules = []
    for line in open(aff_path, encoding="utf-8"):
        fields = line.split()
        if len(fields) >= 5 and fields[0] == "SFX" and fields[1] == flag:
            stripped = "" if fields[2] == "0" else fields[2]
            added = "" if fields[3] == "0" else fields[3].split("/")[0]
            rules.append((stripped, added, re.compile(fields[4] + "$")))
    return rules


def forms(word, rules):
    for stripped, added, condition in rules:
        if condition.search(word) and word.endswith(stripped):
            yield word[: len(word) - len(stripped)] + added


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default="/usr/share/hunspell/de_DE.dic")
    parser.add_argument("--out", default=str(here / "textnorm/grammars/language/GermanComparedAdjectives.inc"))
    args = parser.parse_args()
    aff = str(pathlib.Path(args.dict).with_suffix(".aff"))
    compared, verb_forms = affix_rules(aff, "C"), affix_rules(aff, "I")
    comparable, declined, verbs = set(), set(), set()
    for line in open(args.dict, encoding="utf-8"):
        word, _, flags = line.strip().partition("/")
        if not LOWER.fullmatch(word):
            continue
        if "C" in flags:
            comparable.add(word)
        if "A" in flags:
            declined.add(word)
        if "I" in flags:
            verbs.update(forms(word, verb_forms))
    bases = {form[:-3] for word in comparable for form in forms(word, compared) if form.endswith("ere")}
    # "älter", "gesünder": a declined word in "-er" after an umlaut whose base without it is compared
    # or declined.
    for word in declined:
        base = word[:-2]
        if word.endswith("er") and base != base.translate(UMLAUTS) and base.translate(UMLAUTS) in comparable | declined:
            bases.add(base)
    bases = {b for b in bases if len(b) > 1 and b + "e" not in verbs and b + "ere" not in verbs}
    made_by = "tools/make_de_compared_adjectives.py from hunspell-de-de's dictionary"
    print(write_word_list(args.out, bases, made_by))


if __name__ == "__main__":
    main()
