/*
 * Implements the C functions that turn written text into spoken text and back, as thin shells over
 * the C++ normalisers. A call that gives a string hands its raw pointers to `string_entry`, which
 * has `checked_arguments` turn them into views, runs the lambda on those and copies the outcome
 * into memory for `nemo_free_string` to release. The calls on custom rules give no string and go
 * through `contained` instead. Those rules outlive the call that adds them and change what later
 * spoken-to-written calls answer.
 */
#include "textnorm/api/Entries.h"

#include "platform/text/Unicode.h"
#include "textnorm/api/Nemo.h"
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/core/WrittenToSpoken.h"
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"
#include "textnorm/pipelines/Pipelines.h"
#include "textnorm/rules/CustomRules.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace textnorm::api {

// The views borrow the caller's memory, so they hold no longer than the caller's strings do. An
// empty string passes.
std::optional<std::vector<std::string_view>> checked_arguments(std::initializer_list<const char*> arguments) {
  // NULL is looked for in every argument before any view is made, since building a string_view
  // from a null pointer is undefined.
  for (const char* argument : arguments) {
    if (!argument) return std::nullopt;
  }
  std::vector<std::string_view> views;
  for (const char* argument : arguments) {
    views.emplace_back(argument);
    if (!quillory::text::isValidUtf8(views.back())) return std::nullopt;
  }
  return views;
}

// The operation runs before this returns, so the entries' lambdas may capture their parameters by
// reference.
char* string_entry(std::initializer_list<const char*> arguments,
                   const std::function<std::optional<std::string>(const std::vector<std::string_view>&)>& operation) {
  const auto views = checked_arguments(arguments);
  if (!views) return nullptr;
  std::optional<std::string> result;
  try {
    result = operation(*views);
  } catch (const std::bad_alloc&) {
    // Without this handler the catch-all below would turn exhausted memory into NULL, which a
    // caller could not tell from refused input.
    throw;
  } catch (...) {
    return nullptr;
  }
  // A C caller reads up to the first NUL, so "a\0b" would silently arrive as "a".
  if (!result || result->find('\0') != std::string::npos) return nullptr;
  // Must come from malloc, as `nemo_free_string` releases it with free. The extra byte holds the
  // terminator, so an empty result is a block of one byte and not NULL.
  auto* copy = static_cast<char*>(std::malloc(result->size() + 1));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, result->c_str(), result->size() + 1);
  return copy;
}

char* tn_fst(fst::GrammarSlots& grammars, const char* text, const char* language) {
  return string_entry({text, language}, [&](const std::vector<std::string_view>& views) {
    return fst::normalize_lang(grammars, views[0], views[1]);
  });
}

namespace {

// Runs a call that gives no string, containing every failure but exhausted memory.
template <typename Result, typename Call>
Result contained(Result failed, Call call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return failed;
  }
}

// Wraps a result that is there even when empty, so blank input reaches the caller as "" and not as
// NULL.
std::optional<std::string> present(std::string text) { return text; }

}  // namespace

}  // namespace textnorm::api

extern "C" {

char* nemo_tn_fst(const char* text, const char* language) noexcept {
  return textnorm::api::tn_fst(textnorm::grammars::embedded_grammars(), text, language);
}

char* nemo_tn_normalize(const char* text) noexcept {
  return textnorm::api::string_entry({text}, [](const std::vector<std::string_view>& views) {
    return std::optional<std::string>(textnorm::tn_normalize(views[0]));
  });
}

char* nemo_tn_normalize_sentence(const char* text) noexcept {
  return textnorm::api::string_entry({text}, [](const std::vector<std::string_view>& views) {
    return std::optional<std::string>(textnorm::tn_normalize_sentence_with_max_span(views[0], textnorm::kDefaultMaxSpan));
  });
}

char* nemo_normalize(const char* text) noexcept {
  return textnorm::api::string_entry({text}, [](const std::vector<std::string_view>& views) {
    return textnorm::api::present(textnorm::normalize(views[0]));
  });
}

char* nemo_normalize_sentence(const char* text) noexcept {
  return textnorm::api::string_entry({text}, [](const std::vector<std::string_view>& views) {
    return textnorm::api::present(textnorm::normalize_sentence_with_options(views[0], textnorm::kDefaultMaxSpan, false, false, false));
  });
}

char* nemo_normalize_sentence_with_options(const char* text, int aviation, unsigned int max_span, int keep_second) noexcept {
  return textnorm::api::string_entry({text}, [&](const std::vector<std::string_view>& views) {
    // 0 asks for the default span, while 1 is passed on as it is and offers single tokens.
    const std::size_t span = max_span == 0 ? textnorm::kDefaultMaxSpan : max_span;
    return textnorm::api::present(textnorm::normalize_sentence_with_options(views[0], span, aviation != 0, keep_second != 0, false));
  });
}

char* nemo_normalize_sentence_lang_with_options(const char* text, const char* language, int aviation, unsigned int max_span,
                                                int keep_second, int small_numbers) noexcept {
  return textnorm::api::string_entry({text, language}, [&](const std::vector<std::string_view>& views) {
    textnorm::NormalizeOptions options;
    // With 0 the span that NormalizeOptions starts with stays in place.
    if (max_span != 0) options.max_span_tokens = max_span;
    options.aviation_cardinals = aviation != 0;
    options.keep_second_as_word = keep_second != 0;
    options.small_numbers_as_words = small_numbers != 0;
    return textnorm::api::present(textnorm::normalize_sentence_lang_with_options(views[0], views[1], options));
  });
}

// Gives no sign of refusal: after a NULL or malformed argument the rules are as before, which
// `nemo_rule_count` can show.
void nemo_add_rule(const char* spoken, const char* written) noexcept {
  const auto views = textnorm::api::checked_arguments({spoken, written});
  if (!views) return;
  textnorm::api::contained(false, [&] {
    textnorm::custom_rules::add_rule((*views)[0], (*views)[1]);
    // The value only satisfies `contained`, which needs a result type; it is dropped.
    return true;
  });
}

// 1 when a rule was removed; 0 covers an unknown phrase, a refused argument and an internal
// failure alike.
int nemo_remove_rule(const char* spoken) noexcept {
  const auto views = textnorm::api::checked_arguments({spoken});
  if (!views) return 0;
  return textnorm::api::contained(0, [&] { return textnorm::custom_rules::remove_rule((*views)[0]) ? 1 : 0; });
}

void nemo_clear_rules(void) noexcept {
  textnorm::api::contained(false, [] {
    textnorm::custom_rules::clear_rules();
    return true;
  });
}

unsigned int nemo_rule_count(void) noexcept {
  return textnorm::api::contained(0u, [] { return static_cast<unsigned int>(textnorm::custom_rules::rule_count()); });
}

// Freeing NULL does nothing, so a caller may pass on any entry's result unchecked.
void nemo_free_string(char* text) noexcept { std::free(text); }

// A literal with static storage: it must not be given to `nemo_free_string`.
const char* nemo_version(void) noexcept { return "0.3.4"; }

}
