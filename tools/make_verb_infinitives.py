#!/usr/bin/env python3
"""Writes textnorm/core/GermanInfinitives.inc, SpanishInfinitives.inc and FrenchInfinitives.inc:
the infinitives of Debian's hunspell dictionaries of those languages, one word each, less the
words the dictionary also holds as a given name ("marier" beside "Marie" is left out, so that
"marie" is read as the name). A verb said to someone at the start of a clause is one of their
forms ("kauf", "reserva", "réserve"), which the sentence rules find by its infinitive.

  German (hunspell-de-de): a word in lower case ending in "n" with the flag of the present forms
  ("I": "kaufen/BDIVXYW").
  Spanish (hunspell-es): a word in lower case ending in "ar", "er" or "ir" with the flag of the
  conjugation ("R": "comprar/REDÀÁ...").
  French (hunspell-fr-comprehensive): a word the dictionary tags as a verb ("po:v1", "po:v2",
  "po:v3": "réserver/a0p+() po:v1__t_q_zz").

  tools/make_verb_infinitives.py [--de /usr/share/hunspell/de_DE.dic]
                                 [--es /usr/share/hunspell/es_ES.dic] [--fr /usr/share/hunspell/fr.dic]
"""
import argparse
import pathlib
import re

from numeral_word_list import write_word_list


def entries(dictionary):
    """Each entry of a hunspell dictionary as its word, its flags and its tags, the count line
    left out."""
    lines = open(dictionary, encoding="utf-8", errors="replace").read().splitlines()[1:]
    for line in lines:
        head, _, tags = line.strip().partition(" ")
        word, _, flags = head.partition("/")
        yield word, flags, tags


def german(dictionary):
    return {w for w, flags, _ in entries(dictionary) if re.fullmatch(r"[a-zäöüß]+n", w) and "I" in flags}


def spanish(dictionary):
    found, names = set(), set()
    for word, flags, _ in entries(dictionary):
        if re.fullmatch(r"[A-ZÁÉÍÓÚÑ][a-záéíóúüñ]+", word):
            names.add(word.lower())
        elif re.fullmatch(r"[a-záéíóúüñ]+(ar|er|ir)", word) and "R" in flags:
            found.add(word)
    # The form said to someone is the stem and "a" or "e" ("reserva", "escribe"): one that is a
    # given name is left out.
    return {w for w in found if w[:-2] + ("a" if w.endswith("ar") else "e") not in names}


def french(dictionary):
    found, names = set(), set()
    for word, _, tags in entries(dictionary):
        if "po:prn" in tags:
            names.add(word.lower())
        elif re.fullmatch(r"[a-zàâçéèêëîïôûùüÿœæ]+", word) and re.search(r"po:v[123]", tags):
            found.add(word)
    # A first-group verb says its present and imperative as its stem and "e" ("marie" of
    # "marier"): one whose such form is a given name is left out.
    return {w for w in found if not (w.endswith("er") and w[:-1] in names)}


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--de", default="/usr/share/hunspell/de_DE.dic")
    parser.add_argument("--es", default="/usr/share/hunspell/es_ES.dic")
    parser.add_argument("--fr", default="/usr/share/hunspell/fr.dic")
    args = parser.parse_args()
    core = here / "textnorm/core"
    for name, words, package in (("German", german(args.de), "hunspell-de-de"),
                                 ("Spanish", spanish(args.es), "hunspell-es"),
                                 ("French", french(args.fr), "hunspell-fr-comprehensive")):
        out = core / f"{name}Infinitives.inc"
        print(out, write_word_list(out, words, f"tools/make_verb_infinitives.py from {package}"))


if __name__ == "__main__":
    main()
