"""What tools/make_zh_numeral_words.py and tools/make_ja_numeral_words.py share: which dictionary
words may hold a numeral that counts nothing at all, and writing the list as a C++ include."""


def may_hold_word_numeral(word, numerals, max_chars):
    """Two to `max_chars` characters, with a numeral and something besides numerals."""
    if len(word) < 2 or len(word) > max_chars:
        return False
    return any(c in numerals for c in word) and not all(c in numerals for c in word)


def write_word_list(path, words, made_by):
    """The words sorted by their UTF-8 bytes, one C++ string literal a line."""
    ordered = sorted(words, key=lambda w: w.encode("utf-8"))
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"// Made by {made_by}; do not edit.\n")
        for word in ordered:
            out.write(f'"{word}",\n')
    return len(ordered)
