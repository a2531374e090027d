#!/usr/bin/env python3
"""Writes textnorm/grammars/language/FrenchFeminineNouns.inc and FrenchMasculineNouns.inc: the
French nouns of Debian's hunspell-fr-comprehensive dictionary (MPL 2.0) that it gives one gender
alone, each in the singular and, where the dictionary's flag tells it, the plural ("perdrix",
"maison", "maisons"). A word the dictionary also gives the other gender, or both ("espace",
"page"), is left out, and so are words with capitals, hyphens or apostrophes. The grammar program
keeps of them the nouns whose ending tells the other gender.

  tools/make_fr_noun_genders.py [--dict /usr/share/hunspell/fr.dic]
"""
import argparse
import collections
import pathlib
import re

from numeral_word_list import write_word_list

LOWER = re.compile(r"[a-zàâçéèêëîïôûùüÿœæ]+")


def plurals(word, flag, fields):
    """The word and its plural: "S." adds an s, "X." an x; a word the dictionary marks invariable
    is its own plural."""
    if "is:inv" in fields:
        return {word}
    if flag.startswith("S.") and not word.endswith(("s", "x", "z")):
        return {word, word + "s"}
    if flag.startswith("X."):
        return {word, word + "x"}
    return {word}


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default="/usr/share/hunspell/fr.dic")
    parser.add_argument("--out", default=str(here / "textnorm/grammars/language"))
    args = parser.parse_args()
    genders = collections.defaultdict(set)
    forms = collections.defaultdict(set)
    for line in open(args.dict, encoding="utf-8"):
        fields = line.split()
        if len(fields) < 2 or "po:nom" not in fields:
            continue
        word, _, flag = fields[0].partition("/")
        if not LOWER.fullmatch(word):
            continue
        genders[word].add("is:fem" if "is:fem" in fields else "is:mas" if "is:mas" in fields else "other")
        forms[word] |= plurals(word, flag, fields)
    made_by = "tools/make_fr_noun_genders.py from hunspell-fr-comprehensive's dictionary"
    for gender, name in (("is:fem", "FrenchFeminineNouns.inc"), ("is:mas", "FrenchMasculineNouns.inc")):
        words = set()
        for word, given in genders.items():
            if given == {gender}:
                words |= forms[word]
        print(name, write_word_list(str(pathlib.Path(args.out) / name), words, made_by))


if __name__ == "__main__":
    main()
