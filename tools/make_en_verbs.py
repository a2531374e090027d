#!/usr/bin/env python3
"""Writes textnorm/core/EnglishVerbs.inc: the English verbs of Debian's wordnet-base, one word
each, that WordNet gives more senses as a verb than as a noun and an adjective together ("send",
"buy", "check", "please"; not "book", "report", "order"), less the words Debian's hunspell-en-us
dictionary also holds as a name ("rob", "sue", "chase", "grant"); and
textnorm/core/EnglishVerbsAlsoNouns.inc: WordNet's other one-word verbs ("book", "report",
"order", "reserve", "help"), less the given and place names of Debian's wamerican word list ("mark",
"bill", "jack", "will"), which leaves out the surnames that are everyday words ("Book", "Help").

  tools/make_en_verbs.py [--wordnet /usr/share/wordnet] [--dict /usr/share/hunspell/en_US.dic]
                         [--words /usr/share/dict/american-english]
"""
import argparse
import pathlib
import re

from make_en_adjectives import senses
from numeral_word_list import write_word_list


def names(dictionary):
    """The words of a dictionary (hunspell's, or a word list of one word a line) written with a
    capital and lower-case letters after it."""
    found = set()
    for line in open(dictionary, encoding="utf-8", errors="replace"):
        word = line.split("/")[0].strip()
        if re.fullmatch(r"[A-Z][a-z]+", word):
            found.add(word.lower())
    return found


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--wordnet", default="/usr/share/wordnet")
    parser.add_argument("--dict", default="/usr/share/hunspell/en_US.dic")
    parser.add_argument("--words", default="/usr/share/dict/american-english")
    parser.add_argument("--out", default=str(here / "textnorm/core/EnglishVerbs.inc"))
    parser.add_argument("--also-nouns-out", default=str(here / "textnorm/core/EnglishVerbsAlsoNouns.inc"))
    args = parser.parse_args()
    folder = pathlib.Path(args.wordnet)
    verbs, nouns, adjectives = senses(folder, "verb"), senses(folder, "noun"), senses(folder, "adj")
    named = names(args.dict)
    chiefly = {w for w, n in verbs.items() if n > nouns.get(w, 0) + adjectives.get(w, 0)}
    words = {w for w in chiefly if w not in named}
    made_by = "tools/make_en_verbs.py from wordnet-base and hunspell-en-us"
    print(args.out, write_word_list(args.out, words, made_by))
    given = names(args.words)
    alsoNouns = {w for w in verbs if w not in words and w not in given}
    made_by = "tools/make_en_verbs.py from wordnet-base and wamerican"
    print(args.also_nouns_out, write_word_list(args.also_nouns_out, alsoNouns, made_by))


if __name__ == "__main__":
    main()
