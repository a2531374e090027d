/*
 * Sends text through the C entries held in library_, either as it stands or with some words hidden
 * first. Both text paths split at NULs in piecewise, copy and release the answer in taken, and
 * fall back to the untouched piece when the answer is NULL. The normalizeSentence overloads go
 * through shieldedCall, which has protectSpokenWords swap words for placeholders before the
 * library runs and swaps them back in its answer. The other text calls use plainCall and hide
 * nothing. Rule, count and version calls go straight to the library.
 */
#include "speech/text/TextNormalizer.h"

#include "platform/text/Unicode.h"
#include "platform/text/WordNetTagger.h"
#include "textnorm/api/Nemo.h"

namespace sonwick {
namespace {

using quillory::text::LexicalClass;

// The search starts just above the surrogate range, so each value from here to kLastScalar can be
// encoded as UTF-8.
constexpr char32_t kFirstPlaceholder = 0xE000;
constexpr char32_t kLastScalar = 0x10FFFF;

// The library's answer copied and released; none for NULL.
std::optional<std::string> taken(const NormalizerLibrary& library, char* returned) {
  if (!returned) return std::nullopt;
  std::string copy(returned);
  library.freeString(returned);
  return copy;
}

// The pieces of a text between its NUL characters, each through `each`, joined by NULs again.
std::string piecewise(std::string_view text, const std::function<std::string(std::string_view)>& each) {
  // Calls `each` once more than there are NULs, with an empty piece where two NULs meet or one
  // ends the text. An empty text still makes one call.
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t nul = text.find('\0', start);
    out += each(text.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (nul == std::string_view::npos) return out;
    out += '\0';
    start = nul + 1;
  }
}

std::string plainCall(const NormalizerLibrary& library, std::string_view text, const std::function<char*(const char*)>& call) {
  return piecewise(text, [&](std::string_view piece) {
    // A string_view need not end in a NUL, so the piece is copied before its c_str goes to the
    // library. The same copy is the fallback answer.
    const std::string argument(piece);
    return taken(library, call(argument.c_str())).value_or(argument);
  });
}

// Runs of spaces and spaces at the ends leave no empty pieces: " a  b" gives "a" and "b". Tabs and
// line breaks are not separators. The views point into `text`, which must outlive them.
std::vector<std::string_view> spacePieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// The classes `other` and `none` do not count, so a word the tagger cannot place stays visible to
// the grammar.
bool isOrdinaryWord(LexicalClass tag) {
  return tag == LexicalClass::noun || tag == LexicalClass::verb || tag == LexicalClass::adjective || tag == LexicalClass::adverb;
}

std::string utf8(char32_t c) {
  std::string out;
  quillory::text::appendUtf8(out, c);
  return out;
}

}  // namespace

NormalizerLibrary NormalizerLibrary::linked() {
  // The entries are matched to the struct's fields by position. Several share one signature, so
  // swapping two of them would still compile and call the wrong function.
  return {nemo_normalize,       nemo_normalize_sentence,    nemo_normalize_sentence_with_options,
          nemo_normalize_sentence_lang_with_options,        nemo_tn_normalize,
          nemo_tn_normalize_sentence,                       nemo_add_rule,
          nemo_remove_rule,     nemo_clear_rules,           nemo_rule_count,
          nemo_version,         nemo_free_string};
}

TextNormalizer::TextNormalizer()
    : TextNormalizer(NormalizerLibrary::linked(), std::make_shared<quillory::text::WordNetTagger>()) {}

TextNormalizer::TextNormalizer(NormalizerLibrary library, std::shared_ptr<const quillory::text::LexicalTagger> tagger)
    : library_(std::move(library)), tagger_(std::move(tagger)) {}

TextNormalizer& TextNormalizer::shared() {
  // Built on the first call; the language makes that initialisation happen once even when threads
  // race to it.
  static TextNormalizer normalizer;
  return normalizer;
}

// Compares exactly, so the caller must lower-case the word first; "Dash" is not found.
bool TextNormalizer::isProtectedSpokenWord(std::string_view lowerCased) {
  for (const std::string_view word : {"period", "dash", "colon", "pipe", "slash", "dot", "plus", "hash", "percent"}) {
    if (lowerCased == word) return true;
  }
  return false;
}

TextNormalizer::Shielded TextNormalizer::protectSpokenWords(std::string_view text) const {
  const auto pieces = spacePieces(text);
  bool listed = false;
  for (const auto piece : pieces) listed = listed || isProtectedSpokenWord(quillory::text::toLower(piece));
  // Returning early keeps the spacing byte for byte. Past this point the text is rebuilt from its
  // pieces with single spaces.
  if (!listed) return {std::string(text), {}};
  Shielded out;
  char32_t next = kFirstPlaceholder;
  // A placeholder is a code point the text does not hold, so putting the words back never
  // touches a character of the user's own.
  const auto skipPresent = [&] {
    while (next <= kLastScalar && text.find(utf8(next)) != std::string_view::npos) ++next;
  };
  skipPresent();
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const auto piece = pieces[k];
    bool shield = false;
    if (pieces.size() >= 2 && next <= kLastScalar && isProtectedSpokenWord(quillory::text::toLower(piece))) {
      // The class is asked for at the first place these characters occur in the text, so equal
      // pieces share one verdict. Without a tagger nothing is shielded.
      const std::size_t first = text.find(piece);
      shield = first != std::string_view::npos && tagger_ && isOrdinaryWord(tagger_->classAt(text, first));
    }
    if (k > 0) out.text += ' ';
    if (!shield) {
      out.text += piece;
      continue;
    }
    const std::string placeholder = utf8(next);
    out.text += placeholder;
    out.placeholders.emplace_back(placeholder, std::string(piece));
    ++next;
    // The next placeholder must again be absent from the text. If the code points run out, the
    // remaining words stay unshielded.
    skipPresent();
  }
  return out;
}

std::string TextNormalizer::shieldedCall(std::string_view text, const std::function<char*(const char*)>& call) const {
  return piecewise(text, [&](std::string_view piece) {
    const Shielded shielded = protectSpokenWords(piece);
    auto written = taken(library_, call(shielded.text.c_str()));
    // Gives back the piece itself, not the shielded text, so no placeholder leaks out and the
    // original spacing stays.
    if (!written) return std::string(piece);
    for (const auto& [placeholder, word] : shielded.placeholders) {
      // Replaces every copy of the placeholder in the answer and does nothing if the library
      // dropped it. The search resumes after the inserted word, so that word is not scanned again.
      for (std::size_t at = written->find(placeholder); at != std::string::npos; at = written->find(placeholder, at + word.size())) {
        written->replace(at, placeholder.size(), word);
      }
    }
    return std::move(*written);
  });
}

std::string TextNormalizer::normalize(std::string_view text) const { return plainCall(library_, text, library_.normalize); }

std::string TextNormalizer::normalizeSentence(std::string_view text) const {
  return shieldedCall(text, library_.normalizeSentence);
}

std::string TextNormalizer::normalizeSentence(std::string_view text, std::uint32_t maxSpanTokens) const {
  return shieldedCall(text, [&](const char* shielded) { return library_.normalizeSentenceWithOptions(shielded, 0, maxSpanTokens, 0); });
}

std::string TextNormalizer::normalizeSentence(std::string_view text, std::uint32_t maxSpanTokens, bool smallNumbersAsWords) const {
  return shieldedCall(text, [&](const char* shielded) {
    return library_.normalizeSentenceLangWithOptions(shielded, "en", 0, maxSpanTokens, 0, smallNumbersAsWords ? 1 : 0);
  });
}

ASRResult TextNormalizer::normalize(const ASRResult& result) const {
  std::string text = normalizeSentence(result.text);
  // Spacing counts too: if shielding turns "x  dash" into "x dash", the text has changed and the
  // metrics go.
  if (text == result.text) return result;
  ASRResult changed = result;
  changed.text = std::move(text);
  changed.performanceMetrics.reset();
  return changed;
}

std::string TextNormalizer::tnNormalize(std::string_view text) const { return plainCall(library_, text, library_.tnNormalize); }

std::string TextNormalizer::tnNormalizeSentence(std::string_view text) const {
  return plainCall(library_, text, library_.tnNormalizeSentence);
}

void TextNormalizer::addRule(std::string_view spoken, std::string_view written) const {
  if (spoken.find('\0') != std::string_view::npos || written.find('\0') != std::string_view::npos) return;
  library_.addRule(std::string(spoken).c_str(), std::string(written).c_str());
}

bool TextNormalizer::removeRule(std::string_view spoken) const {
  // c_str would cut "dash\0" down to "dash" and remove a rule the caller did not name.
  if (spoken.find('\0') != std::string_view::npos) return false;
  return library_.removeRule(std::string(spoken).c_str()) != 0;
}

void TextNormalizer::clearRules() const { library_.clearRules(); }

std::uint32_t TextNormalizer::ruleCount() const { return library_.ruleCount(); }

std::optional<std::string> TextNormalizer::version() const {
  // The version string is copied but not passed to freeString, unlike the text answers.
  const char* version = library_.version();
  if (!version) return std::nullopt;
  return std::string(version);
}

}  // namespace sonwick
