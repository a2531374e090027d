/*
 * Carries text through normalising, tokenising and pronunciation, and joins the results in the
 * order of the input. phonemize makes one piece per token: digit runs become text at once, other
 * runs become jobs that the piece refers to by index. resolveJobs answers what it can from the
 * lexicon and passes the rest to neuralPhonemes, which encodes them as ids for predictBatch to run
 * and decode. englishWord skips the pieces and jobs list and goes from its own table straight to
 * the model. Results are matched to words by position alone, so every step must return one entry
 * per input, in order.
 */
#include "speech/tts/paradee/ParadeeG2P.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/Unicode.h"
#include "speech/tts/paradee/ParadeeError.h"
#include "speech/tts/paradee/ParadeeNumbers.h"
#include "speech/tts/shared/BpeMerges.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace text = quillory::text;

// Longer words are cut, not refused. With the five ids that frame a word, a sequence has at most
// 65 ids, which bounds the width of a batch.
constexpr std::size_t maxWordScalars = 60;
// Rows per model call: 130 unknown words make calls of 64, 64 and 2.
constexpr std::size_t batchSize = 64;

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

bool isInvisible(char32_t c) { return c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF; }

// The controls U+001C to U+001F are tested by themselves, so they cut tokens whatever isWhiteSpace
// says of them.
bool isSeparator(char32_t c) { return text::isWhiteSpace(c) || (c >= 0x1C && c <= 0x1F); }

// Decimal digits of any script count, which is why numberText asks ICU for their values. Fractions
// and superscripts are not digits here.
bool isDigit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

// Letters and anything with a Unicode numeric type pass, so the fraction U+00BD is a word scalar
// although isDigit rejects it.
bool isWordScalar(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER: return true;
    default: return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
  }
}

// Combining marks are not in the list, so a Hindi vowel sign at the end of a word stays in its
// core.
bool isEdgePunctuation(char32_t c) {
  if (isInvisible(c)) return true;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR: return true;
    default: return false;
  }
}

bool hasWordScalar(std::u32string_view s) { return std::any_of(s.begin(), s.end(), isWordScalar); }

// Only the ends are cut: with a hyphen in the set, "-a-b-" becomes "a-b". The result is empty when
// every scalar is in the set.
std::u32string trimming(std::u32string_view s, std::u32string_view set) {
  std::size_t a = 0, b = s.size();
  while (a < b && set.find(s[a]) != std::u32string_view::npos) ++a;
  while (b > a && set.find(s[b - 1]) != std::u32string_view::npos) --b;
  return std::u32string(s.substr(a, b - a));
}

std::string lowered(std::u32string_view scalars) { return text::toLower(utf8(scalars)); }

// The empty default means that for other languages normalizedScalars puts just a space in place of
// the sign.
std::string percentWord(ParadeeLanguage language) {
  switch (language) {
    case ParadeeLanguage::hindi: return "\u092A\u094D\u0930\u0924\u093F\u0936\u0924";
    case ParadeeLanguage::french: return "pour cent";
    case ParadeeLanguage::spanish: return "por ciento";
    default: return "";
  }
}

// Separators in a row make no empty token, so phonemize, which joins with one space, does not keep
// the input's spacing.
std::vector<std::u32string> splitTokens(const std::u32string& scalars) {
  std::vector<std::u32string> tokens;
  std::u32string current;
  for (const char32_t c : scalars) {
    if (isSeparator(c)) {
      if (!current.empty()) tokens.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is cleared before it is filled again.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

// Neighbouring runs always differ in their flag: "ab12c" gives "ab", "12" and "c", with true for
// the middle one. The runs joined together give back the core.
std::vector<std::pair<std::u32string, bool>> digitRuns(const std::u32string& core) {
  std::vector<std::pair<std::u32string, bool>> runs;
  for (const char32_t c : core) {
    const bool digit = isDigit(c);
    if (runs.empty() || runs.back().second != digit) runs.push_back({{}, digit});
    runs.back().first.push_back(c);
  }
  return runs;
}

std::string lastScalar(const std::string& word) {
  const auto scalars = text::scalars(word);
  return scalars.empty() ? std::string() : utf8(std::u32string_view(scalars).substr(scalars.size() - 1));
}

// firstAfter is the character before the number and matters for Spanish only. A language without a
// case here gets no words, so its digits add nothing to the output.
std::vector<std::string> numberWords(std::uint64_t value, ParadeeLanguage language,
                                     const ParadeeNumbers::NumberTable& numbers, const std::string& firstAfter) {
  switch (language) {
    case ParadeeLanguage::hindi: return ParadeeNumbers::hindiNumberWords(value, numbers);
    case ParadeeLanguage::french: return ParadeeNumbers::frenchNumberWords(value, numbers, true);
    case ParadeeLanguage::spanish: {
      auto words = ParadeeNumbers::spanishNumberWords(value, numbers);
      std::string after = firstAfter;
      // Goes from left to right, because each word is adapted to the last character of the word
      // before it as already adapted.
      for (auto& w : words) {
        w = ParadeeNumbers::spanishLenited(w, after);
        after = lastScalar(w);
      }
      return words;
    }
    default: return {};
  }
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) out += (i ? " " : "") + words[i];
  return out;
}

// Up to nine digits are read as one number, so the value never exceeds 999999999 and leading zeros
// are lost: "007" is read as 7. Ten digits or more are read one by one, which keeps their zeros
// and cannot overflow the value.
std::string numberText(const std::u32string& digits, ParadeeLanguage language,
                       const ParadeeNumbers::NumberTable& numbers, const std::string& left) {
  const auto value = [](std::u32string_view run) {
    std::uint64_t v = 0;
    for (const char32_t c : run) v = v * 10 + static_cast<std::uint64_t>(u_charDigitValue(static_cast<UChar32>(c)));
    return v;
  };
  if (digits.size() <= 9) return joined(numberWords(value(digits), language, numbers, left));
  std::vector<std::string> each;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Each digit is spoken by itself, with "#" for no neighbour, so left is not used for long
    // runs.
    each.push_back(joined(numberWords(value(std::u32string_view(digits).substr(i, 1)), language, numbers, "#")));
  }
  return joined(each);
}

std::int32_t symbolId(const std::map<std::string, std::int32_t>& specials, const std::string& symbol,
                      std::int32_t unknown) {
  const auto found = specials.find(symbol);
  return found == specials.end() ? unknown : found->second;
}

}  // namespace

// The order matters. Composing comes first so that later steps see single scalars, and invisible
// characters go before the steps that look at neighbours, since one between a digit and a percent
// sign would hide the pair.
std::u32string ParadeeG2P::normalizedScalars(const std::string& input, ParadeeLanguage language) {
  const std::u32string composed = text::scalars(text::nfc(input));
  std::u32string s;
  for (const char32_t c : composed) {
    // Devanagari digits become ASCII by their distance from U+0966: U+096B lies 5 above it and
    // gives '5'.
    if (c >= 0x0966 && c <= 0x096F) {
      s.push_back(U'0' + (c - 0x0966));
    } else if (c == 0x00BB) {
      s.push_back(0x201D);
    } else if (c == 0x00AB) {
      s.push_back(0x201C);
    } else if (!isInvisible(c)) {
      s.push_back(c);
    }
  }
  std::u32string spaced;
  for (std::size_t i = 0; i < s.size(); ++i) {
    spaced.push_back(s[i]);
    // A danda directly followed by text gets a space, or the two sentences would form one token.
    // None is added at the end or before a separator.
    if ((s[i] == 0x0964 || s[i] == 0x0965) && i + 1 < s.size() && !isSeparator(s[i + 1])) spaced.push_back(U' ');
  }
  s = std::move(spaced);
  if (language == ParadeeLanguage::french) {
    std::u32string grouped;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const char32_t c = s[i];
      const bool space = c == U' ' || c == 0x00A0 || c == 0x202F;
      // Drops a space between a digit and a group of exactly three digits, so "1 234 567" becomes
      // "1234567". In "12 3456" the fourth digit is a word scalar, so that space stays.
      if (space && i > 0 && isDigit(s[i - 1]) && i + 3 < s.size() &&
          isDigit(s[i + 1]) && isDigit(s[i + 2]) && isDigit(s[i + 3]) &&
          (i + 4 >= s.size() || (s[i + 4] != U'_' && !isWordScalar(s[i + 4])))) {
        continue;
      }
      grouped.push_back(c);
    }
    s = std::move(grouped);
  }
  const std::u32string percent = text::scalars(percentWord(language));
  std::u32string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (!isDigit(s[i])) continue;
    std::size_t sign = i + 1;
    // One separator may stand between the digit and the sign: "10 %" and "10%" both become "10
    // pour cent" in French. A percent sign without a digit before it is left alone.
    if (sign < s.size() && s[sign] != U'%' && isSeparator(s[sign])) ++sign;
    if (sign < s.size() && s[sign] == U'%') {
      out.push_back(U' ');
      out += percent;
      // Continues after the sign, so neither it nor the separator before it is copied.
      i = sign;
    }
  }
  return out;
}

// For "(l'eau)," the core is "l'eau", start is 1, and lead and trail are both true. Punctuation
// inside the core is kept.
std::optional<ParadeeG2P::Word> ParadeeG2P::makeWord(const std::u32string& token) {
  std::size_t a = 0, b = token.size();
  while (a < b && isEdgePunctuation(token[a])) ++a;
  // Nothing but punctuation; phonemize copies such a token unchanged.
  if (a == b) return std::nullopt;
  while (b > a && isEdgePunctuation(token[b - 1])) --b;
  const std::u32string core = token.substr(a, b - a);
  // What is left can still lack a letter or number, for example a lone combining mark.
  if (!hasWordScalar(core)) return std::nullopt;
  return Word{core, a, a > 0, b < token.size()};
}

std::string ParadeeG2P::phonemize(const std::string& input, ParadeeLanguage language) const {
  const auto tokens = splitTokens(normalizedScalars(input, language));
  std::vector<std::optional<Word>> words;
  words.reserve(tokens.size());
  // All words are cut before any piece is built, because a word also needs the one to its right as
  // context.
  for (const auto& token : tokens) words.push_back(makeWord(token));

  const std::string tag(Paradee::rawValue(language));
  // Stands in for a language without a number table. It is static because numbers refers to it.
  static const ParadeeNumbers::NumberTable none;
  const auto table = data_.numbers.find(tag);
  const auto& numbers = table == data_.numbers.end() ? none : table->second;

  struct Part {
    // Set for a run that still needs a pronunciation, as an index into jobs; otherwise text
    // already holds the result.
    std::optional<std::size_t> job;
    std::string text;
  };
  struct Piece {
    std::string prefix;
    std::vector<Part> parts;
    // False for a token without a word core, whose whole text is in prefix.
    bool hasParts = false;
    std::string suffix;
  };
  std::vector<Piece> pieces;
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!words[i]) {
      pieces.push_back({utf8(tokens[i]), {}, false, {}});
      continue;
    }
    const Word& w = *words[i];
    std::string left = "#", right = "#";
    // A neighbour counts as context only when no punctuation lies between the two words. In "les
    // amis" the word "amis" gets "s" on its left; in "les, amis" it gets "#".
    if (!w.lead && i > 0 && words[i - 1] && !words[i - 1]->trail && !words[i - 1]->core.empty()) {
      left = lowered(std::u32string_view(words[i - 1]->core).substr(words[i - 1]->core.size() - 1));
    }
    if (!w.trail && i + 1 < tokens.size() && words[i + 1] && !words[i + 1]->lead && !words[i + 1]->core.empty()) {
      right = lowered(std::u32string_view(words[i + 1]->core).substr(0, 1));
    }
    std::vector<std::pair<std::u32string, bool>> kept;
    for (auto& [run, digits] : digitRuns(w.core)) {
      if (digits) {
        // Joining marks next to digits are silent: "covid-19" keeps "covid" and "19", and in "3,5"
        // the comma run is trimmed to nothing, leaving two separate numbers.
        kept.emplace_back(run, true);
      } else if (auto rest = trimming(run, U"-.,/:"); !rest.empty() && hasWordScalar(rest)) {
        kept.emplace_back(std::move(rest), false);
      }
    }
    // Prefix and suffix are cut from the token around the core, so punctuation reaches the output
    // as normalised.
    Piece piece{utf8(std::u32string_view(tokens[i]).substr(0, w.start)), {}, true,
                utf8(std::u32string_view(tokens[i]).substr(w.start + w.core.size()))};
    for (const auto& [run, digits] : kept) {
      const std::string partLeft = run == kept.front().first ? left : "#";
      const std::string partRight = run == kept.back().first ? right : "#";
      if (digits) {
        piece.parts.push_back({std::nullopt, numberText(run, language, numbers, partLeft)});
      } else {
        // The size is read before the push, so it is the index of the job added on the next line.
        piece.parts.push_back({jobs.size(), {}});
        jobs.push_back({language, partLeft, utf8(run), partRight});
      }
    }
    pieces.push_back(std::move(piece));
  }

  // Resolving waits until all jobs are known, so that unknown words from the whole text share
  // batches.
  const auto resolved = resolveJobs(jobs, language);
  std::string out;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const Piece& piece = pieces[p];
    std::string textOf = piece.prefix;
    if (piece.hasParts) {
      for (std::size_t k = 0; k < piece.parts.size(); ++k) {
        if (k) textOf += ' ';
        textOf += piece.parts[k].job ? resolved[*piece.parts[k].job] : piece.parts[k].text;
      }
      textOf += piece.suffix;
    }
    out += (p ? " " : "") + textOf;
  }
  // Runs over the joined text, so it also takes hyphens out of prefixes and copied tokens. A
  // hyphen standing alone goes but its spaces stay: "a - b" leaves two spaces.
  std::erase(out, '-');
  return out;
}

// Returns one string per job in job order. The jobs share the one language, so its lexicon is
// looked up once.
std::vector<std::string> ParadeeG2P::resolveJobs(const std::vector<Job>& jobs, ParadeeLanguage language) const {
  std::vector<std::optional<std::string>> found(jobs.size());
  const auto lexicon = data_.lexicon.find(std::string(Paradee::rawValue(language)));
  std::vector<Job> open;
  std::vector<std::size_t> openAt;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    if (lexicon != data_.lexicon.end()) {
      const auto& lex = lexicon->second;
      // The key is word, left and right joined by tabs, in the same canonical form that the loader
      // gives its keys.
      const auto context = lex.inContext.find(canonicalKey(jobs[j].word + "\t" + jobs[j].left + "\t" + jobs[j].right));
      // An empty entry for the context does not count as a hit and falls through to the plain
      // word; an empty plain entry is accepted.
      if (context != lex.inContext.end() && !context->second.empty()) {
        found[j] = context->second;
      } else if (const auto plain = lex.words.find(canonicalKey(jobs[j].word)); plain != lex.words.end()) {
        found[j] = plain->second;
      }
    }
    if (!found[j]) {
      open.push_back(jobs[j]);
      // Remembers where each miss came from, since open is shorter than jobs once the lexicon has
      // answered something.
      openAt.push_back(j);
    }
  }
  const auto predicted = neuralPhonemes(open);
  for (std::size_t k = 0; k < openAt.size() && k < predicted.size(); ++k) found[openAt[k]] = predicted[k];
  std::vector<std::string> out;
  out.reserve(jobs.size());
  for (auto& f : found) out.push_back(f.value_or(""));
  return out;
}

std::vector<std::string> ParadeeG2P::neuralPhonemes(const std::vector<Job>& jobs) const {
  const std::int32_t unknown = symbolId(data_.specials, "<unk>", 0);
  const auto contextId = [&](const std::string& context) {
    const auto scalars = text::scalars(context);
    // A context must be exactly one scalar; an empty one, or one that lowercasing turned into
    // several, becomes the unknown symbol.
    if (scalars.size() != 1) return unknown;
    const auto found = data_.inputs.find(scalars[0]);
    return found == data_.inputs.end() ? unknown : found->second;
  };
  std::vector<std::vector<std::int32_t>> sequences;
  for (const auto& job : jobs) {
    std::vector<std::int32_t> ids;
    // The layout is language, left context, <s1>, the word, <s2>, right context. A five-letter
    // word thus makes ten ids.
    ids.push_back(symbolId(data_.specials, "<" + std::string(Paradee::rawValue(job.language)) + ">", unknown));
    ids.push_back(contextId(job.left));
    ids.push_back(symbolId(data_.specials, "<s1>", unknown));
    auto word = text::scalars(text::toLower(job.word));
    // Cut after lowercasing, which can change the number of scalars.
    if (word.size() > maxWordScalars) word.resize(maxWordScalars);
    for (const char32_t c : word) {
      const auto found = data_.inputs.find(c);
      ids.push_back(found == data_.inputs.end() ? unknown : found->second);
    }
    ids.push_back(symbolId(data_.specials, "<s2>", unknown));
    ids.push_back(contextId(job.right));
    sequences.push_back(std::move(ids));
  }
  std::vector<std::string> out;
  // Batches are taken in order and their results appended, so entry k belongs to job k. Without
  // jobs the model is not called.
  for (std::size_t at = 0; at < sequences.size(); at += batchSize) {
    const auto end = std::min(sequences.size(), at + batchSize);
    const std::vector<std::vector<std::int32_t>> batch(sequences.begin() + static_cast<std::ptrdiff_t>(at),
                                                       sequences.begin() + static_cast<std::ptrdiff_t>(end));
    for (auto& t : predictBatch(batch)) out.push_back(std::move(t));
  }
  return out;
}

// Pads the rows to the longest one, runs the model once and decodes each row to text. Model
// failures and an output of an unexpected form leave as predictionFailed.
std::vector<std::string> ParadeeG2P::predictBatch(const std::vector<std::vector<std::int32_t>>& batch) const {
  const auto rows = static_cast<std::int64_t>(batch.size());
  std::int64_t width = 0;
  for (const auto& s : batch) width = std::max(width, static_cast<std::int64_t>(s.size()));
  ml::MultiArray best;
  try {
    ml::MultiArray chars({rows, width}, ml::ElementType::int32);
    ml::MultiArray pad({rows, width}, ml::ElementType::int32);
    for (std::int64_t i = 0; i < rows; ++i) {
      const auto& s = batch[static_cast<std::size_t>(i)];
      for (std::int64_t j = 0; j < width; ++j) {
        const bool inside = j < static_cast<std::int64_t>(s.size());
        chars.dataAs<std::int32_t>()[i * width + j] = inside ? s[static_cast<std::size_t>(j)] : 0;
        // 1 marks filler and 0 a real id. The filler in chars is 0 as well, so only this mask
        // tells it from a real id 0.
        pad.dataAs<std::int32_t>()[i * width + j] = inside ? 0 : 1;
      }
    }
    const auto out = model_->predict(ml::DictionaryFeatureProvider({{"chars", chars}, {"pad", pad}}));
    const auto value = out.featureValue("best");
    if (!value || !value->valid()) throw ParadeeError::predictionFailed("G2P output 'best' missing");
    best = *value;
  } catch (const ParadeeError&) {
    // Rethrown as it is, so that the handler below does not wrap the message a second time.
    throw;
  } catch (const std::exception& e) {
    throw ParadeeError::predictionFailed(std::string("G2P: ") + e.what());
  }
  const auto type = best.elementType();
  if (type != ml::ElementType::float32 && type != ml::ElementType::int32) {
    throw ParadeeError::predictionFailed("G2P output 'best' has data type " + std::to_string(static_cast<int>(type)));
  }
  // Rows must be there and hold three positions per input id.
  if (best.rank() < 2 || best.shape()[0] < rows) {
    throw ParadeeError::predictionFailed("G2P output 'best' does not hold a row per word");
  }
  const auto& strides = best.strides();
  std::vector<std::string> texts;
  for (std::int64_t i = 0; i < rows; ++i) {
    const auto positions = 3 * static_cast<std::int64_t>(batch[static_cast<std::size_t>(i)].size());
    // A longer row is accepted, because a short word shares the batch width of its longest
    // neighbour; only its own positions are read.
    if (best.shape()[1] < positions) {
      throw ParadeeError::predictionFailed("G2P output 'best' row of " + std::to_string(best.shape()[1]) +
                                           " positions, expected " + std::to_string(positions));
    }
    std::string textOf;
    std::int64_t previous = 0;
    for (std::int64_t t = 0; t < positions; ++t) {
      // Uses the strides the array reports, since the output rows may not lie directly one after
      // another.
      const std::int64_t offset = i * strides[0] + t * strides[1];
      std::int64_t id = -1;
      if (type == ml::ElementType::int32) {
        id = best.dataAs<const std::int32_t>()[offset];
      } else {
        const float v = best.dataAs<const float>()[offset];
        // A value no id can be adds nothing.
        if (std::isfinite(v) && std::abs(v) < 2147483647.0F) id = static_cast<std::int64_t>(v);
      }
      // A repeated id counts once and id 0 adds no text but separates repeats: 0 5 5 0 5 7 gives
      // the symbols 5, 5 and 7. Ids outside the output table are skipped.
      if (id != previous && id > 0 && id < static_cast<std::int64_t>(data_.outputs.size())) {
        textOf += data_.outputs[static_cast<std::size_t>(id)];
      }
      // Set for skipped ids too; that is how a 0 lets the same symbol follow again.
      previous = id;
    }
    texts.push_back(std::move(textOf));
  }
  return texts;
}

// Tries the lowercased lexicon of the chosen accent, then the model. An entry found in the table
// is returned even if it is empty.
std::optional<std::string> ParadeeG2P::englishWord(const std::string& input, bool british) const {
  const auto scalars = text::scalars(text::nfc(input));
  if (std::any_of(scalars.begin(), scalars.end(), isDigit)) return std::nullopt;
  // Unlike in phonemize, apostrophes are trimmed too, so a word in single quotes is found; one
  // inside the word stays.
  const auto rest = trimming(scalars, U"-.,/:'");
  if (rest.empty() || !hasWordScalar(rest)) return std::nullopt;
  const std::string tag = british ? "en-gb" : "en-us";
  if (const auto table = data_.englishLowercased.find(tag); table != data_.englishLowercased.end()) {
    if (const auto hit = table->second.find(canonicalKey(lowered(rest))); hit != table->second.end()) return hit->second;
  }
  const auto language = british ? ParadeeLanguage::britishEnglish : ParadeeLanguage::americanEnglish;
  // The word is looked at alone, so both contexts are "#".
  const auto predicted = neuralPhonemes({{language, "#", utf8(rest), "#"}});
  if (predicted.empty()) return std::nullopt;
  return predicted.front();
}

}  // namespace sonwick
