#!/usr/bin/env python3
"""Writes textnorm/itn/zh/NumeralWordList.inc: the words of Debian's python3-jieba dictionary
(MIT licence) that hold a numeral character and are no number, sorted by their UTF-8 bytes.

A word is kept when a numeral in it counts nothing ("一心一意", "七夕节", "统一", "三明治"). A word
that is numerals alone ("十五", "一百万") is a number, and so is a word of one numeral run followed
by a counting character, one that follows ten or more different numeral runs in the dictionary
("三年", "一个", "五公里", "近三年": 年, 个, 公 stand after numbers of every kind), unless jieba tags it
an idiom or fixed expression (i, l: "一面之交"), a name ("百度", "三星") or, when it is longer than
the run and that character, a noun ("三角形", "八路军", "三年级") or an adverb, which counts
nothing ("差一点", "进一步", "一次性"). Words of two numeral runs or more
are idioms ("一心一意", "七上八下", "一点一滴"), but for a spoken decimal, which is a number
("十点五", "一点六亿", "百分之十一点九", "一点四十五分"). "一" with a counter said with 儿 is an
amount or a while, no count ("一点儿", "一块儿", "一阵儿"), and so is a numeral word of 一, a counter, 半
and a character that is no unit of time ("一年半载", "一星半点", "一些半些"; "一个半月" is a month and a half).
Words rarer than three in jieba's counts, and words longer than eight characters, are left out.

  tools/make_zh_numeral_words.py [--dict /usr/lib/python3/dist-packages/jieba/dict.txt] [--out FILE]
"""
import argparse
import collections
import pathlib
import re

from numeral_word_list import may_hold_word_numeral, write_word_list

NUMERALS = set("零〇一二三四五六七八九十百千万亿两壹贰叁肆伍陆柒捌玖拾佰仟萬億兩貳參陸")
COUNTING_RUNS = 10
MIN_COUNT = 3
MAX_CHARS = 8


def leading_run(word):
    i = 0
    while i < len(word) and word[i] in NUMERALS:
        i += 1
    return i


def runs(word):
    return sum(1 for i, c in enumerate(word) if c in NUMERALS and (i == 0 or word[i - 1] not in NUMERALS))


# A decimal (or a clock time) said with 点 and nothing after it but its scale or its minutes.
SPOKEN_DECIMAL = re.compile(f"^(百分之)?[{''.join(sorted(NUMERALS))}]+点[{''.join(sorted(NUMERALS))}]+分?$")

NAMES = ("n", "nz", "nr", "nrt", "nt")
NOUNS = NAMES + ("ns", "j", "b")
# The tags of a word longer than its numeral run and counting character that is no number.
WORDS = NOUNS + ("d",)


# 一, a counter, 半 and one character more: a vague amount unless the last is a unit of time.
VAGUE_AMOUNT = re.compile("^一.半.$")
TIME_UNITS = set("年月天日时钟周分秒")


def is_number(word, tag, counting):
    """Whether the word is a number: a spoken decimal, or a word of one numeral run whose run is followed by a
    counting character, the word being no idiom, no name of that one character ("百度", "二楼") and,
    longer, no noun ("三角形", "八路军", "三年级") nor adverb ("差一点", "进一步")."""
    if SPOKEN_DECIMAL.match(word):
        return True
    if tag == "m" and VAGUE_AMOUNT.match(word) and word[3] not in TIME_UNITS:
        return False
    if word.startswith("一") and word.endswith("儿") and runs(word) == 1:
        return False
    if runs(word) != 1 or tag in ("i", "l"):
        return False
    start = next(i for i, c in enumerate(word) if c in NUMERALS)
    end = start + leading_run(word[start:])
    if end == len(word) or word[end] not in counting:
        return False
    if start == 0 and end + 1 == len(word):
        return tag not in NAMES
    return tag not in WORDS


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default="/usr/lib/python3/dist-packages/jieba/dict.txt")
    parser.add_argument("--out", default=str(here / "textnorm/itn/zh/NumeralWordList.inc"))
    args = parser.parse_args()
    entries = []
    for line in open(args.dict, encoding="utf-8"):
        word, count, tag = line.split()
        entries.append((word, int(count), tag))
    followers = collections.defaultdict(set)
    for word, _, _ in entries:
        n = leading_run(word)
        if 0 < n < len(word):
            followers[word[n]].add(word[:n])
    counting = {c for c, before in followers.items() if len(before) >= COUNTING_RUNS}
    kept = {
        word
        for word, count, tag in entries
        if count >= MIN_COUNT and may_hold_word_numeral(word, NUMERALS, MAX_CHARS) and not is_number(word, tag, counting)
    }
    written = write_word_list(args.out, kept, "tools/make_zh_numeral_words.py from python3-jieba's dictionary")
    print(f"{written} words, {len(counting)} counting characters")


if __name__ == "__main__":
    main()
