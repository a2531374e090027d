#!/usr/bin/python3
"""Writes the cardinal tables the finite-state grammars' tests check against: for de, es, fr, it,
ja and zh, the numbers 0 to 1000, every power of ten to 10^12 and 200 seeded random numbers below
10^12, each with its words as Debian's libnumbertext (spellout) or python3-num2words say it.

    tools/make_number_word_tables.py tests/fixtures/textnorm

They are a second opinion written by others; the tables are committed, so the tests need neither
program."""
import random
import subprocess
import sys
from pathlib import Path

SPELLOUT = "/usr/lib/libnumbertext/spellout"
# Which program speaks each language the way the grammars do.
SOURCES = {"de": "spellout", "es": "spellout", "fr": "num2words", "it": "spellout", "ja": "num2words", "zh": "spellout"}


def numbers():
    rng = random.Random(57)
    values = list(range(0, 1001)) + [10**k for k in range(4, 13)]
    values += [rng.randrange(1, 10**12) for _ in range(200)]
    return sorted(set(values))


def spellout(language, values):
    out = subprocess.run([SPELLOUT, "-l", language] + [str(v) for v in values], check=True, capture_output=True, text=True)
    lines = out.stdout.splitlines()
    if len(lines) != len(values):
        raise SystemExit(f"spellout gave {len(lines)} lines for {len(values)} numbers")
    return lines


def num2words_of(language, values):
    from num2words import num2words
    return [num2words(v, lang=language) for v in values]


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/textnorm")
    folder.mkdir(parents=True, exist_ok=True)
    values = numbers()
    for language, source in SOURCES.items():
        words = spellout(language, values) if source == "spellout" else num2words_of(language, values)
        with open(folder / f"cardinals_{language}.tsv", "w", encoding="utf-8") as table:
            for value, said in zip(values, words):
                table.write(f"{value}\t{said}\n")


if __name__ == "__main__":
    main()
