#!/usr/bin/env python3
"""Writes textnorm/itn/zh/UpDownWordList.inc: the two-character words of Debian's python3-jieba
dictionary that end in 上 or 下 ("放下", "写上", "桌上", "楼下"), sorted by their UTF-8 bytes.

Before "一" and a counter, 上 and 下 either end such a word, and the 一 counts ("放下一个包"), or
open a word of their own, the previous or the next one ("上一次", "下一个"). Words rarer than 20 in
jieba's counts are left out: a rare one ("看下") would take the 上 or 下 of a common phrase.

  tools/make_zh_up_down_words.py [--dict /usr/lib/python3/dist-packages/jieba/dict.txt] [--out FILE]
"""
import argparse
import pathlib

from numeral_word_list import write_word_list

MIN_COUNT = 20


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default="/usr/lib/python3/dist-packages/jieba/dict.txt")
    parser.add_argument("--out", default=str(here / "textnorm/itn/zh/UpDownWordList.inc"))
    args = parser.parse_args()
    kept = set()
    for line in open(args.dict, encoding="utf-8"):
        word, count, _ = line.split()
        if len(word) == 2 and word[1] in "上下" and int(count) >= MIN_COUNT:
            kept.add(word)
    written = write_word_list(args.out, kept, "tools/make_zh_up_down_words.py from python3-jieba's dictionary")
    print(f"{written} words")


if __name__ == "__main__":
    main()
