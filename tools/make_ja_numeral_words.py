#!/usr/bin/env python3
"""Writes textnorm/itn/ja/NumeralWordList.inc: the words of Debian's mecab-ipadic dictionary
(its CSV sources, EUC-JP) that hold a kanji numeral and are no number, sorted by their UTF-8 bytes.

A word is kept when a numeral in it counts nothing ("三日坊主", "一石二鳥", "十人十色", "三日月",
"一郎", "統一"). Left out are words of numerals alone ("十五"), ipadic's numbers (名詞,数), and the
words whose one numeral run counts: the run with nothing before it or one of ipadic's number
prefixes (接頭詞,数接続: "第", "約"), and after it nothing or one of ipadic's counters (名詞,接尾,助数詞:
"人", "日", "時間", "人前"), alone or followed by one particle ("一時に", "三度も"): "三日", "一人",
"第一", "一人前", but for an adverb of a count and と ("二度と", never again). A counter followed by anything else makes a word ("三日坊主", "三日月").
A proper noun whose run stands right before a counter is left out too: beside addresses
("東二十八条南", "西野町六丁目北") it holds many small places named like a date and what follows it
("三月田", "五月台"), which would keep the numerals of a date as written.
A proper noun that goes on past its counter names a place, not a count ("千葉県", "六本木",
"九州大学"), and a place named by a numeral and a counter alone ("千葉", "八戸") is kept before each
word for a kind of place ("千葉県", "八戸駅"); alone it reads as the count it spells, unless ipadic
weighs it a common word (a word cost below 4500: "千葉", "九州", "三重", "八戸", "八尾") and its
counter counts no record of wins or losses ("十勝" stays 10勝).
A place named by a numeral run, its counter and more that the segmenter itself (mecab over ipadic, through
libmecab2) reads with no number in it is kept too ("四日市", "二条城", "十日町"), but for the runs and
counters of a year or a month ("五月台").
A name of one counter and a numeral after it ("日三", "円一") is left out: it would keep the numeral
of a count after a word that ends in that counter ("毎日三回", "百円一個").
A common word of a numeral run and a counter that ipadic also reads as a whole, its reading saying no
number ("十八番" おはこ, "百合" ゆり, "十六夜" いざよい, "一寸" ちょっと), is kept, unless it counts time or
age ("二十歳" はたち, "二百二十日").
A common noun (名詞,一般) of a numeral run and a counter that ipadic weighs far cheaper than the counter
alone (its word cost lower by WHOLE_WORD_MARGIN or more: "四季", "五輪", "一連", "三塁") is read by mecab as
one word, never as the numeral and the counter, and is kept.
A word is kept when one of its entries is (三日月 the noun, not the place). Words longer than eight
characters are left out.
Beside the list, ContinuativeList.inc holds ipadic's continuative forms (連用形) of independent verbs
written with one kanji and kana ("惚れ", "休み", "儲け"), but for the honorific imperatives of the
五段・ラ行特殊 verbs ("下さい", "なさい") and the forms ipadic also lists as a suffix (名詞,接尾) with the same kanji
and reading ("当たり" as "当り", which follows counts: "一口当たり"): after a lone 一 and a counter they make a noun of one act
("一目惚れ", "一人勝ち"), no count.

  tools/make_ja_numeral_words.py [--dict /usr/share/mecab/dic/ipadic] [--mecab-dic /var/lib/mecab/dic/ipadic]
                                 [--out FILE]
"""
import argparse
import ctypes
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
    """Each entry's word, its first three parts of speech, its word cost and its reading."""
    entries = []
    for path in sorted(pathlib.Path(folder).glob("*.csv")):
        for line in open(path, encoding="euc_jp"):
            fields = line.rstrip("\n").split(",")
            entries.append((fields[0], fields[4:7], int(fields[3]), fields[11] if len(fields) > 11 else ""))
    return entries


def counts(after, counters, particles):
    """Whether `after` is a counter, alone or followed by one particle."""
    if after in counters:
        return True
    return any(after[:k] in counters and after[k:] in particles for k in range(1, len(after)))


# The counters of dates, clock times and addresses.
DATE_AND_ADDRESS_COUNTERS = {"月", "日", "年", "時", "分", "秒", "条", "丁", "丁目", "番", "番地", "番町", "番丁", "号", "線", "区"}


def names_like_a_count(after, counters):
    """Whether a proper noun whose numeral run is followed by `after` is named like a count: the run
    and a counter alone ("千葉", "二名"), or a date, time or address and what follows it ("三月田",
    "東二十八条南"). A name that goes on past another counter names a place, not a count ("千葉県",
    "六本木", "九州大学")."""
    found = [after[:k] for k in range(1, len(after) + 1) if after[:k] in counters]
    return any(counter == after or counter in DATE_AND_ADDRESS_COUNTERS for counter in found)


# The words for a kind of place that follow a place's name.
PLACE_KINDS = ("県", "府", "市", "区", "町", "村", "郡", "駅", "港", "空港", "大学", "城", "湾", "地方")


def places_named_like_a_count(entries, counters):
    """The places named by a numeral run and a counter alone that is no date, time or address ("千葉",
    "三重", "八戸"): alone they are read as counts, but before the kind of place they name ("千葉県",
    "八戸駅") they are the place."""
    places = set()
    for word, pos, _, _ in entries:
        found = runs(word)
        if pos[1:3] != ["固有名詞", "地域"] or len(found) != 1 or found[0][0] != 0:
            continue
        after = word[found[0][1]:]
        if after in counters and after not in DATE_AND_ADDRESS_COUNTERS:
            places.add(word)
    return places


# A place named like a count is the place alone where ipadic weighs it as common as this (its word
# cost lower), as it weighs the names of prefectures and of the main islands.
COMMON_PLACE_COST = 4500
# Counters of a record, whose counts are as common as any place named by one ("十勝", ten wins).
RECORD_COUNTERS = {"勝", "敗"}


def common_places_named_like_a_count(entries, places):
    """The places of `places` that stand alone as the place: a word cost below COMMON_PLACE_COST as a
    place, and a counter that counts no record."""
    common = set()
    for word, pos, cost, _ in entries:
        if word in places and pos[1:3] == ["固有名詞", "地域"] and cost < COMMON_PLACE_COST:
            if word[runs(word)[0][1]:] not in RECORD_COUNTERS:
                common.add(word)
    return common


# The counters that most often end a word with another count right after it.
COMMON_COUNTERS = {"日", "年", "月", "時", "分", "秒", "円", "本", "名", "回", "人", "台", "枚", "個"}


class Segmenter:
    """mecab over ipadic (Debian's libmecab2 and the compiled mecab-ipadic), through its C interface."""

    def __init__(self, dic):
        lib = ctypes.CDLL("libmecab.so.2")
        lib.mecab_new2.restype = ctypes.c_void_p
        lib.mecab_new2.argtypes = [ctypes.c_char_p]
        lib.mecab_sparse_tostr.restype = ctypes.c_char_p
        lib.mecab_sparse_tostr.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        self.lib = lib
        self.tagger = lib.mecab_new2(f"-d {dic}".encode())
        if not self.tagger:
            raise SystemExit(f"mecab cannot open {dic}")

    def words(self, text):
        """Each word of the text and its first two parts of speech."""
        out = self.lib.mecab_sparse_tostr(self.tagger, text.encode("euc_jp")).decode("euc_jp")
        found = []
        for line in out.splitlines():
            if "\t" in line:
                surface, features = line.split("\t", 1)
                found.append((surface, features.split(",")[:2]))
        return found


def read_as_no_number(word, segmenter):
    """Whether mecab, given the word before に, reads none of its characters as a number (名詞,数) and
    ends a word where it ends: "四日市" and "二条城" are one place, "十日町" the place 十日 and 町; "五日市場" is
    five days and a market."""
    length = 0
    for surface, pos in segmenter.words(word + "に"):
        if length == len(word):
            return True
        if pos == ["名詞", "数"]:
            return False
        length += len(surface)
    return False


YEAR_AND_MONTH = {"年", "月"}


def places_past_a_counter(entries, counters, segmenter):
    """The places named by a numeral run, its counter and more ("四日市", "二条城", "十日町", "四条河原町")
    that mecab reads with no number in them: their numerals name, as the places past another counter do.
    A place of the run and a counter alone ("五条", "十勝") is left out, since a count of that counter reads
    the same ("第五条"), and so is a place named by a year or a month ("五月台", "十年明"): a date begins
    with them far more often than the place ("五月台風")."""
    places = set()
    for word, pos, _, _ in entries:
        found = runs(word)
        if pos[1:3] != ["固有名詞", "地域"] or len(found) != 1 or found[0][0] != 0 or len(word) > MAX_CHARS:
            continue
        after = word[found[0][1]:]
        if after in counters or after[:1] in YEAR_AND_MONTH or not any(after[:k] in counters for k in range(1, len(after))):
            continue
        if read_as_no_number(word, segmenter):
            places.add(word)
    return places


def counter_before_numeral(word, pos):
    """Whether the word is a name of one common counter and a numeral run after it ("日三", "円一"):
    a text holds those characters where a count ends a word and another count follows ("毎日三回",
    "百円一個"), far more often than the name."""
    found = runs(word)
    return pos[1] == "固有名詞" and len(found) == 1 and found[0] == (1, len(word)) and word[0] in COMMON_COUNTERS


# How each numeral is said at the start of a reading, with the sound changes before a counter
# ("イッ", "ハッ", "ビャク") and the native readings that counters take ("ヒト", "フタ", "ミッ").
NUMERAL_READINGS = {
    "〇": ["レイ", "ゼロ", "マル"], "零": ["レイ", "ゼロ"], "一": ["イチ", "イッ", "イツ", "ヒト", "ヒ"],
    "二": ["ニ", "ジ", "フタ", "フ"], "三": ["サン", "ザン", "ミ", "ミッ"], "四": ["シ", "ヨン", "ヨ", "ヨッ"],
    "五": ["ゴ", "イツ"], "六": ["ロク", "ロッ", "ム", "ムッ", "ムイ"], "七": ["シチ", "ナナ", "ナ"],
    "八": ["ハチ", "ハッ", "ヤ", "ヤッ", "ヨウ"], "九": ["キュウ", "キュー", "ク", "ココノ"],
    "十": ["ジュウ", "ジュー", "ジュッ", "ジッ", "トオ", "ト", "ソ"], "百": ["ヒャク", "ビャク", "ピャク", "ヒャッ", "モモ"],
    "千": ["セン", "ゼン", "チ"], "万": ["マン", "バン", "ヨロズ"], "億": ["オク"], "兆": ["チョウ"],
}


def says_numerals(run, reading):
    """Whether the reading starts with a way of saying the numeral run."""
    if not run:
        return True
    return any(reading.startswith(said) and says_numerals(run[1:], reading[len(said):]) for said in NUMERAL_READINGS[run[0]])


# Counters of time and age, whose counts have readings of their own ("二十歳" はたち, "二十日" はつか).
TIME_AND_AGE_COUNTERS = {"年", "月", "日", "時", "分", "秒", "歳", "才"}


def read_as_a_whole(word, pos, reading):
    """Whether a common word of a numeral run and a counter is read as a word of its own, its reading
    saying no number ("十八番" おはこ, "百足" むかで), and counts no time or age."""
    found = runs(word)
    if pos[1] == "固有名詞" or len(found) != 1 or found[0][0] != 0 or word[found[0][1]:] in TIME_AND_AGE_COUNTERS:
        return False
    return bool(reading) and not says_numerals(word[:found[0][1]], reading)


# How much cheaper than its counter a common noun of a numeral and that counter must be for mecab to read
# it as one word whatever stands around it (a connection costs a few thousand at most).
WHOLE_WORD_MARGIN = 9000


def whole_common_noun(word, pos, cost, counter_costs):
    """Whether a common noun of a numeral run and a counter is far cheaper than the counter alone."""
    found = runs(word)
    if pos[:2] != ["名詞", "一般"] or len(found) != 1 or found[0][0] != 0:
        return False
    counter = word[found[0][1]:]
    return counter in counter_costs and counter_costs[counter] - cost >= WHOLE_WORD_MARGIN


def continuative_forms(folder, entries):
    """The continuative forms of ipadic's independent verbs of one kanji and kana, but for 五段・ラ行特殊
    and those a suffix of the same first kanji and reading spells."""
    suffixes = {(w[0], reading) for w, pos, _, reading in entries if pos[:2] == ["名詞", "接尾"]}
    forms = set()
    for line in open(pathlib.Path(folder) / "Verb.csv", encoding="euc_jp"):
        fields = line.rstrip("\n").split(",")
        word = fields[0]
        one_kanji = len(word) >= 2 and "\u4e00" <= word[0] <= "\u9fff" and all("\u3041" <= c <= "\u309f" for c in word[1:])
        if (one_kanji and word[0] not in NUMERALS and fields[5] == "自立" and fields[8] != "五段・ラ行特殊"
                and fields[9] == "連用形" and (word[0], fields[11]) not in suffixes):
            forms.add(word)
    return forms


def is_number(word, pos, words):
    found = runs(word)
    if len(found) != 1:
        return False
    start, end = found[0]
    before, after = word[:start], word[end:]
    # An adverb of a count and と counts nothing: "二度と" is never again, "一段と" all the more.
    adverb = pos[0] == "副詞" and after.endswith("と")
    counted = not adverb and (not after or counts(after, words["counters"], words["particles"]))
    if pos[1] == "固有名詞" and names_like_a_count(after, words["counters"]):
        return True
    return (not before or before in words["prefixes"]) and counted


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default="/usr/share/mecab/dic/ipadic")
    parser.add_argument("--mecab-dic", default="/var/lib/mecab/dic/ipadic")
    parser.add_argument("--out", default=str(here / "textnorm/itn/ja/NumeralWordList.inc"))
    args = parser.parse_args()
    entries = read_entries(args.dict)
    words = {
        "counters": {w for w, pos, _, _ in entries if pos[:3] == ["名詞", "接尾", "助数詞"]},
        "particles": {w for w, pos, _, _ in entries if pos[0] == "助詞"},
        "prefixes": {w for w, pos, _, _ in entries if pos[:2] == ["接頭詞", "数接続"]},
    }
    numbers = {w for w, pos, _, _ in entries if pos[:2] == ["名詞", "数"]}
    counter_costs = {}
    for w, pos, cost, _ in entries:
        if pos[:3] == ["名詞", "接尾", "助数詞"]:
            counter_costs[w] = min(cost, counter_costs.get(w, cost))
    kept = {
        word
        for word, pos, cost, reading in entries
        if may_hold_word_numeral(word, NUMERALS, MAX_CHARS)
        and word not in numbers
        and (not is_number(word, pos, words) or read_as_a_whole(word, pos, reading)
             or whole_common_noun(word, pos, cost, counter_costs))
        and not counter_before_numeral(word, pos)
    }
    places = places_named_like_a_count(entries, words["counters"])
    kept |= {place + kind for place in places for kind in PLACE_KINDS if len(place + kind) <= MAX_CHARS}
    kept |= common_places_named_like_a_count(entries, places)
    kept |= places_past_a_counter(entries, words["counters"], Segmenter(args.mecab_dic))
    made_by = "tools/make_ja_numeral_words.py from mecab-ipadic's dictionary"
    count = write_word_list(args.out, kept, made_by)
    forms = write_word_list(pathlib.Path(args.out).parent / "ContinuativeList.inc", continuative_forms(args.dict, entries), made_by)
    print(f"{count} words, {forms} continuative forms")


if __name__ == "__main__":
    main()
