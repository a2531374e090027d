/*
 * Turns Japanese text into a phoneme string. phonemize normalizes and tokenizes the text, picks a
 * reading for each token and hands the words to phonemeTokens, which joins neighbours by the word
 * list and decides where spaces go. The result is reduced to single spaces before
 * attachGlottalStops, which looks at just one character on either side of a space.
 */
#include "speech/tts/frontend/japanese/JapaneseCutlet.h"

#include <algorithm>

#include "platform/text/Unicode.h"

namespace sonwick::JapaneseCutlet {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Searching on behind the inserted text keeps it from being replaced again. `from` must not be
  // empty, or it would match at each position without end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Corner brackets and guillemets are told by their surface, because the kana table turns them into
// curly quotes; round and square brackets by their phonemes, which covers （, 《 and 【 too.
bool isOpeningMark(const Word& word, std::string_view phonemes) {
  return word.surface == "「" || word.surface == "『" || word.surface == "«" || phonemes == "(" || phonemes == "[";
}

bool isClosingMark(const Word& word, std::string_view phonemes) {
  static const std::unordered_set<std::string_view> closing = {"]", ")", ".", ",", "?", "!", ":"};
  return word.surface == "」" || word.surface == "』" || word.surface == "»" || closing.contains(phonemes);
}

}  // namespace

std::vector<std::string_view> characters(std::string_view text) {
  // Neighbouring boundaries enclose one character. The views point into `text`, which must outlive
  // them.
  const std::vector<std::size_t> bounds = quillory::text::graphemeBoundaries(text);
  std::vector<std::string_view> chars;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) chars.push_back(text.substr(bounds[k], bounds[k + 1] - bounds[k]));
  return chars;
}

Word mergeWords(const std::vector<Word>& words) {
  Word merged;
  for (const Word& word : words) {
    merged.surface += word.surface;
    merged.hira += word.hira;
  }
  if (!words.empty()) merged.charType = words.front().charType;
  return merged;
}

std::vector<Token> phonemeTokens(const std::vector<Word>& words, const WordSet& dictionaryWords) {
  std::vector<Word> merged;
  // The end of the current run of one category is found once per run, not once per word in it.
  std::size_t runEnd = 0;
  for (std::size_t i = 0; i < words.size();) {
    if (runEnd <= i || words[runEnd - 1].charType != words[i].charType) {
      runEnd = i + 1;
      while (runEnd < words.size() && words[runEnd].charType == words[i].charType) ++runEnd;
    }
    std::size_t groupEnd = i + 1;
    if (!dictionaryWords.empty()) {
      // Longest span first; without a match groupEnd stays at i + 1, so the outer loop still moves
      // on.
      for (std::size_t end = runEnd; end > i; --end) {
        std::string surface;
        for (std::size_t k = i; k < end; ++k) surface += words[k].surface;
        if (dictionaryWords.contains(surface)) {
          groupEnd = end;
          break;
        }
      }
    }
    merged.push_back(mergeWords({words.begin() + i, words.begin() + groupEnd}));
    i = groupEnd;
  }

  std::vector<Token> tokens;
  for (const Word& word : merged) {
    Token token{wordPhonemes(word), false};
    if (isOpeningMark(word, token.surface)) {
      if (!tokens.empty()) tokens.back().space = true;
      token.space = false;
    } else if (isClosingMark(word, token.surface)) {
      if (!tokens.empty()) tokens.back().space = false;
      token.space = true;
    } else {
      token.space = token.surface != " ";
    }
    tokens.push_back(std::move(token));
  }
  // An emptied token stays in the list with its space flag; phonemize drops the surplus space.
  for (Token& token : tokens) replaceAll(token.surface, "っ", "");
  return tokens;
}

std::string attachGlottalStops(std::string_view text) {
  static const std::unordered_set<std::string_view> punctuation = {"!", ",", ".", ":", ";", "?", "»",
                                                                   "—", "…", "”", "\""};
  const std::vector<std::string_view> chars = characters(text);
  std::string out;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] != " ") {
      out += chars[i];
      continue;
    }
    const bool first = i == 0;
    const bool nextIsGlottal = i + 1 < chars.size() && chars[i + 1] == "ʔ";
    bool keep;
    if (nextIsGlottal) {
      // `ka ʔta` becomes `kaʔta`, while `ka. ʔta` keeps its space.
      keep = first || punctuation.contains(chars[i - 1]);
    } else if (first || chars[i - 1] != "ʔ") {
      keep = true;
    } else {
      // After a glottal stop the space survives before an opening or straight quote; at the end of
      // the text it goes.
      keep = i + 1 < chars.size() && (chars[i + 1] == "«" || chars[i + 1] == "“" || chars[i + 1] == "\"");
    }
    if (keep) out += ' ';
  }
  return out;
}

std::string phonemize(std::string_view text, const JapaneseTokenizer& tokenizer, const WordSet& dictionaryWords) {
  if (text.empty()) return "";
  std::vector<Word> words;
  for (const JapaneseTokenizer::Word& token : tokenizer.tokenize(normalize(text))) {
    const std::string& reading = !token.pron.empty() ? token.pron : !token.kana.empty() ? token.kana : token.surface;
    std::int64_t charType = kHiraganaCategory;
    // wordPhonemes reads `hira` for the hiragana category alone, so known words get it whatever
    // their script, as does unknown katakana, whose reading is converted here.
    if (token.isUnknown) charType = token.charType == kKatakanaCategory ? kHiraganaCategory : token.charType;
    words.push_back({token.surface, katakanaToHiragana(reading), charType});
  }
  std::string joined;
  for (const Token& token : phonemeTokens(words, dictionaryWords)) {
    joined += token.surface;
    if (token.space) joined += ' ';
  }
  std::string spaced;
  std::size_t at = 0;
  while (at < joined.size()) {
    const std::size_t end = std::min(joined.find(' ', at), joined.size());
    // Skipping empty pieces removes leading, trailing and doubled spaces.
    if (end > at) {
      if (!spaced.empty()) spaced += ' ';
      spaced.append(joined, at, end - at);
    }
    at = end + 1;
  }
  // Must follow phonemeTokens, which recognises "(" and ")", and precede attachGlottalStops, which
  // keeps the space in `» ʔ` but not in `) ʔ`.
  replaceAll(spaced, "(", "«");
  replaceAll(spaced, ")", "»");
  return attachGlottalStops(spaced);
}

}  // namespace sonwick::JapaneseCutlet
