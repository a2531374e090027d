#!/usr/bin/env bash
# Makes a tiny compiled MeCab dictionary for the Japanese front end's tests with Debian's
# mecab-dict-index (mecab-utils): "sys.dic", "unk.dic", "char.bin", "matrix.bin" and a word list
# "ja_words.txt". Features are part of speech, pronunciation, kana; the character categories
# 3, 6 and 7 are symbols, hiragana and katakana. Costs are chosen so that the tests can state
# which path wins: か + な ties かな, and connections cost nothing except those of もも (context
# 2 on both sides), which costs 1000 next to any word and nothing next to the start or the end:
# もも alone is one word, and beside another word it is も + も.
#
# With --ipadic it compiles Debian's mecab-ipadic sources instead, rewritten into the same
# feature layout (part of speech, pronunciation, reading): real words, costs and connections,
# for the slow tests and the benchmarks. That takes a minute and about 50 MB.
# Usage: tools/make_mecab_fixture.sh [--ipadic] <output folder>
set -euo pipefail
ipadic=false
if [[ ${1:-} == --ipadic ]]; then
  ipadic=true
  shift
fi
out=${1:?output folder}
indexer=${MECAB_DICT_INDEX:-/usr/lib/mecab/mecab-dict-index}
mkdir -p "$out"
src=$(mktemp -d)
trap 'rm -rf "$src"' EXIT

if $ipadic; then
  sources=${IPADIC_SOURCES:-/usr/share/mecab/dic/ipadic}
  printf 'cost-factor = 800\nbos-feature = BOS/EOS,*,*\neval-size = 3\nunk-eval-size = 2\nconfig-charset = UTF-8\n' \
    > "$src/dicrc"
  iconv -f EUC-JP -t UTF-8 "$sources/char.def" > "$src/char.def"
  cp "$sources/matrix.def" "$src/matrix.def"
  # unk.def: category,left,right,cost,part of speech; no readings.
  iconv -f EUC-JP -t UTF-8 "$sources/unk.def" | awk -F, -v OFS=, '{print $1, $2, $3, $4, $5, "*", "*"}' \
    > "$src/unk.def"
  # The words: surface,left,right,cost,part of speech,pronunciation,reading (fields 13 and 12).
  for csv in "$sources"/*.csv; do
    iconv -f EUC-JP -t UTF-8 "$csv" |
      awk -F, -v OFS=, '{pron = NF >= 13 ? $13 : "*"; kana = NF >= 12 ? $12 : "*"; print $1, $2, $3, $4, $5, pron, kana}'
  done > "$src/words.csv"
  "$indexer" -d "$src" -o "$out" -f utf-8 -t utf-8 >/dev/null 2>&1
  # libmecab, which the benchmarks compare with, opens a dictionary folder by its dicrc.
  cp "$src/dicrc" "$out/dicrc"
  printf '%s\n' "東京タワー" "日本語" > "$out/ja_words.txt"
  exit 0
fi

cat > "$src/dicrc" <<'DICRC'
cost-factor = 800
bos-feature = BOS/EOS,*,*
eval-size = 3
unk-eval-size = 2
config-charset = UTF-8
DICRC

# name invoke group length; the order gives the category numbers
cat > "$src/char.def" <<'CHARDEF'
DEFAULT      0 1 0
SPACE        0 1 0
KANJI        0 0 2
SYMBOL       1 1 0
NUMERIC      1 1 0
ALPHA        1 1 0
HIRAGANA     0 1 2
KATAKANA     1 1 2
KANJINUMERIC 1 1 0
GREEK        1 1 0
CYRILLIC     1 1 0
0x0009 SPACE
0x0020 SPACE
0x0021..0x002F SYMBOL
0x0030..0x0039 NUMERIC
0x003A..0x0040 SYMBOL
0x0041..0x005A ALPHA
0x005B..0x0060 SYMBOL
0x0061..0x007A ALPHA
0x007B..0x007E SYMBOL
0x00AB SYMBOL
0x00BB SYMBOL
0x0391..0x03C9 GREEK
0x0410..0x044F CYRILLIC
0x2010..0x206F SYMBOL
0x3000 SPACE
0x3001..0x3004 SYMBOL
0x3005 KANJI
0x3008..0x301F SYMBOL
0x3041..0x309F HIRAGANA
0x30A1..0x30FA KATAKANA
0x30FC KATAKANA HIRAGANA
0x30FB SYMBOL
0x4E00..0x9FFF KANJI
0x4E00 KANJINUMERIC KANJI
0xFF01..0xFF0F SYMBOL
0xFF1A..0xFF20 SYMBOL
0xFF5E SYMBOL
CHARDEF

cat > "$src/unk.def" <<'UNKDEF'
DEFAULT,1,1,4000,記号,*,*
SPACE,1,1,4000,空白,*,*
KANJI,1,1,9000,名詞,*,*
SYMBOL,1,1,3000,記号,*,*
NUMERIC,1,1,3000,名詞,*,*
ALPHA,1,1,3000,名詞,*,*
HIRAGANA,1,1,6000,名詞,*,*
KATAKANA,1,1,3000,名詞,*,*
KANJINUMERIC,1,1,3000,名詞,*,*
GREEK,1,1,3000,名詞,*,*
CYRILLIC,1,1,3000,名詞,*,*
UNKDEF

cat > "$src/matrix.def" <<'MATRIX'
3 3
0 0 0
0 1 0
0 2 0
1 0 0
1 1 0
1 2 1000
2 0 0
2 1 1000
2 2 1000
MATRIX

# surface,left id,right id,cost,part of speech,pronunciation,kana
cat > "$src/words.csv" <<'WORDS'
私,1,1,100,名詞,ワタシ,ワタシ
は,1,1,100,助詞,ワ,ハ
学校,1,1,100,名詞,ガッコー,ガッコウ
に,1,1,100,助詞,ニ,ニ
行き,1,1,100,動詞,イキ,イキ
ます,1,1,100,助動詞,マス,マス
東京,1,1,100,名詞,トーキョー,トウキョウ
タワー,1,1,100,名詞,タワー,タワー
あっ,1,1,100,感動詞,アッ,アッ
た,1,1,100,助動詞,タ,タ
か,1,1,100,助詞,カ,カ
な,1,1,100,助詞,ナ,ナ
かな,1,1,200,助詞,カナ,カナ
の,1,1,100,助詞,ノ,ノ
さん,1,1,100,名詞,サン,サン
ぽ,1,1,100,名詞,ポ,ポ
珈琲,1,1,100,名詞,,コーヒー
星,1,1,100,名詞,,*
。,1,1,100,記号,。,。
、,1,1,100,記号,、,、
も,1,1,100,助詞,モ,モ
もも,2,2,100,名詞,モモ,モモ
WORDS

"$indexer" -d "$src" -o "$out" -f utf-8 -t utf-8 >/dev/null
printf '%s\n' "東京タワー" "  さんぽ	" "" "   " > "$out/ja_words.txt"
