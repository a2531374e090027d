#!/usr/bin/env python3
"""Writes textnorm/itn/ja/NumeralWordList.inc: the words of Debian's mecab-ipadic dictionary
(its CSV sources, EUC-JP) that hold a kanji numeral and are no number, sorted by their UTF-8 bytes.

A word is kept when a numeral in it counts nothing ("三日坊主", "一石二鳥", "十人十色", "三日月",
"一郎", "統一"). Left out are words of numerals alone ("十五"), ipadic's numbers (名詞,数), and the
words whose one numeral run counts: the run with nothing before it or one of ipadic's number
prefixes (接頭詞,数接続: "第", "約"), and after it nothing or one of ipadic's counters (名詞,接尾,助数詞:
"人", "日", "時間", "人前"), alone or followed by one particle ("一時に", "二度と"): "三日", "一人",
"第一", "一人前". A counter followed by anything else makes a word ("三日坊主", "三日月").
A proper noun whose run stands right before a counter is left out too: beside addresses
("東二十八条南", "西野町六丁目北") it holds many small places named like a date and what follows it
("三月田", "五月台"), which would keep the numerals of a date as written.
A word is kept when one of its entries is (三日月 the noun, not the place). Words longer than eight
characters are left out.

  tools/make_ja_numeral_words.py [--dict /usr/share/mecab/dic/ipadic] [--out FILE]
"""
import argparse
import pathlib

from numeral_word_list import may_hold_word_numeral, write_word_list

NUMERALS = set("〇零一二三四五六七八九十百千万億兆")
MAX_CHARS = 8


def runs(word):
    """The [start, end) of each numeral run of the word."""
    found = []
    i = 0
    while i < len(word):
        if word[i] in NUMERALS:
            start = i
            while i < len(word) and word[i] in NUMERALS:
                i += 1
            found.append((start, i))
        else:
            i += 1
    return found


def read_entries(folder):
    entries = []
    for path in sorted(pathlib.Path(folder).glob("*.csv")):
        for line in open(path, encoding="euc_jp"):
            fields = line.rstrip("\n").split(",")
            entries.append((fields[0], fields[4:7]))
    return entries


def counts(after, counters, particles):
    """Whether `after` is a counter, alone or followed by one particle."""
    if after in counters:
        return True
    return any(after[:k] in counters and after[k:] in particles for k in range(1, len(after)))


def is_number(word, pos, words):
    found = runs(word)
    if len(found) != 1:
        return False
    start, end = found[0]
    before, after = word[:start], word[end:]
    counted = not after or counts(after, words["counters"], words["particles"])
    if pos[1] == "固有名詞" and any(after[:k] in words["counters"] for k in range(1, len(after) + 1)):
        return True
    return (not before or before in words["prefixes"]) and counted


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default="/usr/share/mecab/dic/ipadic")
    parser.add_argument("--out", default=str(here / "textnorm/itn/ja/NumeralWordList.inc"))
    args = parser.parse_args()
    entries = read_entries(args.dict)
    words = {
        "counters": {w for w, pos in entries if pos[:3] == ["名詞", "接尾", "助数詞"]},
        "particles": {w for w, pos in entries if pos[0] == "助詞"},
        "prefixes": {w for w, pos in entries if pos[:2] == ["接頭詞", "数接続"]},
    }
    numbers = {w for w, pos in entries if pos[:2] == ["名詞", "数"]}
    kept = {
        word
        for word, pos in entries
        if may_hold_word_numeral(word, NUMERALS, MAX_CHARS) and word not in numbers and not is_number(word, pos, words)
    }
    count = write_word_list(args.out, kept, "tools/make_ja_numeral_words.py from mecab-ipadic's dictionary")
    print(f"{count} words")


if __name__ == "__main__":
    main()
