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
A counter is also a character that jieba tags a numeral (m) after three numeral runs other than 一
("两双", "三双", "两顿", "三顿": 双 and 顿 follow too few runs in the dictionary to count by the first
test); a numeral word of a run other than 一 and such a counter, and a fixed phrase (l) of a run and
any counting character, are counts ("三双", "七亿人", "二十四小" cut from 二十四小时), unless the run is
the numeral the counter takes most ("四季": four seasons), as a place (ns) of a run other than 一 and
a counting character is a name where its run is ("三国", the Three Kingdoms, before any word: "三国时期"). A word of 一 and a noun of two characters or
more that starts with a counter is the noun's set phrase where the noun follows 一 in nine in ten of
the numeral words before it ("一方面"; "一部分", "一时间"). A bare 千, 百 or 万 and a character that jieba tags a
unit (q), not a numeral (m), is a word ("千里", "千米", "千克"): a count of a thousand says 一千.
Words rarer than three in jieba's counts, and words longer than eight characters, are left out.
The counting characters are written to CounterList.inc too: a numeral before one counts it, unless a
word takes in the counter as well.
What tells a lone 一 and a counter that say how an action is done ("一块走", "一眼就认出来", "一时想不起来")
from a count is written beside the list: jieba's adverbs (d) of one or two characters with no numeral
("就", "已经") to AdverbList.inc, its verbs (v) of one character ("走", "想") to VerbList.inc, and its
nouns of two characters that start with such a verb or an adverb of one character ("花儿", "直线") to
VerbNounList.inc, where the verb or adverb character begins the noun counted ("一朵花儿", "一条直线"), and
its verbs of two characters that start with a counting character ("回头", "出门", "开门") to
CounterVerbList.inc, which after a lone 一 are an action too ("一回头就走了"), and its other words of two
characters (but numbers, counters and times) that start with a counting character that is also a verb
of one character, or with 张, which jieba files a counter alone and which opens the mouth, to
VerbObjectList.inc: a verb and its object that jieba files as a noun or a name ("开口", "回家", "张嘴"), an
action after the one who acts and a lone 一 ("他一开口就走了"; "一包烟" is no word and counts); and the
characters that make a noun with 元 after it ("元素", "元组") to YuanNounList.inc, where a numeral and 元 are
no money ("五元素").

  tools/make_zh_numeral_words.py [--dict /usr/lib/python3/dist-packages/jieba/dict.txt] [--out FILE]
                                 [--counters FILE]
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


# Numeral words of this many runs other than 一 before a character make it a counter.
TAGGED_COUNTING_RUNS = 3
# The share of a counter's numeral words that its most common run must hold to be the word's own.
OWN_RUN_SHARE = 0.5
# The share of a noun's numeral words that 一 must hold before it for 一, a counter and the noun to be
# a set phrase.
SET_PHRASE_SHARE = 0.9


class Dictionary:
    """The entries of jieba's dictionary and what the rules ask of them: each word's count and tag, and
    for each text after a leading numeral run, the runs before it and their counts."""

    def __init__(self, entries):
        self.entries = {word: (count, tag) for word, count, tag in entries}
        self.runs_before = collections.defaultdict(dict)
        followers = collections.defaultdict(set)
        tagged = collections.defaultdict(set)
        for word, count, tag in entries:
            n = leading_run(word)
            if 0 < n < len(word):
                self.runs_before[word[n:]][word[:n]] = count
                followers[word[n]].add(word[:n])
                if tag == "m" and n + 1 == len(word) and word[:n] != "一":
                    tagged[word[n]].add(word[:n])
        self.counting = {c for c, before in followers.items() if len(before) >= COUNTING_RUNS}
        self.tagged_counting = {c for c, before in tagged.items() if len(before) >= TAGGED_COUNTING_RUNS} - self.counting

    def share(self, run, rest):
        """The share of the numeral words before `rest` that `run` holds, by their counts."""
        before = self.runs_before[rest]
        total = sum(before.values())
        return before.get(run, 0) / total if total else 0.0


def counts_with_tagged_counter(word, tag, dictionary):
    """A numeral word of a run other than 一 and a counter that jieba tags so ("三双", "两顿"), or a fixed
    phrase of a run and a counting character ("七亿人", "二十四小"), whose run is not the counter's own."""
    n = leading_run(word)
    if n == 0 or n + 1 != len(word) or dictionary.share(word[:n], word[n:]) >= OWN_RUN_SHARE:
        return False
    if tag == "m":
        return word[:n] != "一" and word[n] in dictionary.tagged_counting
    return tag == "l" and word[n] in dictionary.counting | dictionary.tagged_counting


def is_own_place(word, tag, dictionary):
    """A place of a numeral run other than 一 and a counting character whose run is the numeral the
    counter takes most ("三国": the Three Kingdoms, "四平"; "七国", "两国" count countries, and 一 is the
    numeral most counters take most: "一厘")."""
    n = leading_run(word)
    return (tag == "ns" and 0 < n and n + 1 == len(word) and word[:n] != "一"
            and dictionary.share(word[:n], word[n:]) >= OWN_RUN_SHARE)


def is_set_phrase(word, tag, dictionary):
    """一 and a noun that starts with a counter and follows 一 in nine in ten of its numeral words
    ("一方面"), or a bare 千, 百 or 万 and a character that jieba tags a unit ("千里", "千米")."""
    noun = word[1:]
    if word[0] == "一" and len(noun) >= 2 and noun[0] in dictionary.counting | dictionary.tagged_counting:
        return dictionary.entries.get(noun, (0, ""))[1] == "n" and dictionary.share("一", noun) >= SET_PHRASE_SHARE
    return len(word) == 2 and word[0] in "千百万" and tag == "q"


# Words that name something with a numeral and 元 are kept from this count on, as rare as they are in
# jieba's counts ("三元催化", the catalytic converter).
YUAN_MIN_COUNT = 2


def names_with_yuan(word, tag):
    """元 counts money and starts words of its own ("元素", "元组"): a word of one numeral run and 元 that goes on
    past it and that jieba tags neither a numeral nor a fixed phrase names something ("三元里", "一元化")."""
    end = leading_run(word)
    return 0 < end and end + 1 < len(word) and word[end] == "元" and runs(word) == 1 and tag not in ("m", "l")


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
    if names_with_yuan(word, tag):
        return False
    if start == 0 and end + 1 == len(word):
        return tag not in NAMES
    return tag not in WORDS


def write_counters(path, counters):
    """The characters as one UTF-32 string literal, in code point order."""
    with open(path, "w", encoding="utf-8") as out:
        out.write("// Made by tools/make_zh_numeral_words.py from python3-jieba's dictionary; do not edit.\n")
        out.write(f'U"{"".join(sorted(counters))}"\n')


# Words rarer than this in jieba's counts are left out of the action words.
ACTION_MIN_COUNT = 20


# The tags of a word of two characters that is no verb and its object: a number, a counter, a time.
NO_OBJECT_TAGS = ("m", "mq", "q", "t")


def action_words(entries, counters):
    """jieba's adverbs of one or two characters with no numeral, its verbs of one character, its
    nouns (any n tag) of two characters that start with one of those verbs or adverbs, its verbs
    of two characters with no numeral that start with a counting character, and its other words of two
    characters with no numeral, no number, counter or time, that start with a counting character that is
    also a verb of one character, or with 张."""
    adverbs = {w for w, c, t in entries if t == "d" and len(w) <= 2 and c >= ACTION_MIN_COUNT and not set(w) & NUMERALS}
    verbs = {w for w, c, t in entries if t == "v" and len(w) == 1 and c >= ACTION_MIN_COUNT and w not in NUMERALS}
    nouns = {w for w, c, t in entries if t.startswith("n") and len(w) == 2 and w[0] in verbs | adverbs and c >= MIN_COUNT}
    counter_verbs = {w for w, c, t in entries if t == "v" and len(w) == 2 and w[0] in counters and c >= ACTION_MIN_COUNT
                     and not set(w) & NUMERALS}
    acting_counters = {c for c in counters if c in verbs} | {"张"}
    verb_objects = {w for w, c, t in entries if len(w) == 2 and w[0] in acting_counters and c >= MIN_COUNT
                    and t not in NO_OBJECT_TAGS and not set(w) & NUMERALS} - counter_verbs
    return adverbs, verbs, nouns, counter_verbs, verb_objects


def yuan_nouns(entries):
    """The characters after 元 in jieba's nouns (n) of two characters that start with it ("元素", "元组",
    "元色"): after a numeral such a noun is what is named, no amount of money ("五元素", "三元组")."""
    return {w[1] for w, c, t in entries if len(w) == 2 and w[0] == "元" and t == "n" and c >= MIN_COUNT}


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default="/usr/lib/python3/dist-packages/jieba/dict.txt")
    parser.add_argument("--out", default=str(here / "textnorm/itn/zh/NumeralWordList.inc"))
    parser.add_argument("--counters", default=str(here / "textnorm/itn/zh/CounterList.inc"))
    args = parser.parse_args()
    entries = []
    for line in open(args.dict, encoding="utf-8"):
        word, count, tag = line.split()
        entries.append((word, int(count), tag))
    dictionary = Dictionary(entries)
    counting = dictionary.counting
    kept = {
        word
        for word, count, tag in entries
        if (count >= MIN_COUNT or (count >= YUAN_MIN_COUNT and names_with_yuan(word, tag)))
        and may_hold_word_numeral(word, NUMERALS, MAX_CHARS)
        and (not is_number(word, tag, counting) or is_set_phrase(word, tag, dictionary) or is_own_place(word, tag, dictionary))
        and not counts_with_tagged_counter(word, tag, dictionary)
    }
    written = write_word_list(args.out, kept, "tools/make_zh_numeral_words.py from python3-jieba's dictionary")
    counters = counting | dictionary.tagged_counting
    write_counters(args.counters, counters)
    adverbs, verbs, nouns, counter_verbs, verb_objects = action_words(entries, counters)
    folder = pathlib.Path(args.out).parent
    made_by = "tools/make_zh_numeral_words.py from python3-jieba's dictionary"
    write_word_list(folder / "AdverbList.inc", adverbs, made_by)
    write_counters(folder / "VerbList.inc", verbs)
    write_word_list(folder / "VerbNounList.inc", nouns, made_by)
    write_word_list(folder / "CounterVerbList.inc", counter_verbs, made_by)
    write_word_list(folder / "VerbObjectList.inc", verb_objects, made_by)
    write_counters(folder / "YuanNounList.inc", yuan_nouns(entries))
    print(f"{written} words, {len(counters)} counting characters, {len(adverbs)} adverbs, {len(verbs)} verbs, "
          f"{len(nouns)} nouns after a verb or adverb character, {len(counter_verbs)} verbs from a counting character, "
          f"{len(verb_objects)} verbs and objects from a counter that is a verb")


if __name__ == "__main__":
    main()
