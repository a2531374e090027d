#ifndef TEXTNORM_API_NEMO_H
#define TEXTNORM_API_NEMO_H
/* The text normaliser's C interface. Strings in and out are NUL-terminated UTF-8. A returned
 * string belongs to the caller and is released with nemo_free_string, exactly once. NULL comes
 * back for a NULL or malformed argument, for a result that would hold a NUL byte, and for an
 * internal failure (a grammar that does not load), which never leaves the call. Every function
 * may be called from any thread at any time. */
#ifdef __cplusplus
#define NEMO_NOEXCEPT noexcept
extern "C" {
#else
#define NEMO_NOEXCEPT
#endif

/* The written-to-spoken normalisation of `text` by the embedded finite-state grammars of the
 * language `language` ("en", "de", "es", "fr", "hi", "it", "ja" or "zh"); NULL for any other
 * code. */
char* nemo_tn_fst(const char* text, const char* language) NEMO_NOEXCEPT;

/* The hand-written English written-to-spoken normalisation of one whole expression ("$5" gives
 * "five dollars"); a text no class reads comes back trimmed. */
char* nemo_tn_normalize(const char* text) NEMO_NOEXCEPT;

/* The same for every expression inside running text, with spans of up to 16 tokens. */
char* nemo_tn_normalize_sentence(const char* text) NEMO_NOEXCEPT;

/* The English spoken-to-written normalisation of one whole expression ("twenty five" gives
 * "25"); the custom rules are tried first, and a text nothing reads comes back trimmed. */
char* nemo_normalize(const char* text) NEMO_NOEXCEPT;

/* The same for every expression inside running text, with spans of up to 16 tokens and every
 * option off. */
char* nemo_normalize_sentence(const char* text) NEMO_NOEXCEPT;

/* As nemo_normalize_sentence with the aviation reading of cardinals and the word "second" kept
 * as a word switched by non-zero flags, and spans of up to `max_span` tokens (0: 16). */
char* nemo_normalize_sentence_with_options(const char* text, int aviation, unsigned int max_span,
                                           int keep_second) NEMO_NOEXCEPT;

/* The same in the language `language` ("de", "es", "fr", "hi", "ja", "zh"; any other code is
 * English), with small numbers ("zero" to "twelve") kept as words when `small_numbers` is
 * non-zero. The flags only act on English. */
char* nemo_normalize_sentence_lang_with_options(const char* text, const char* language, int aviation,
                                                unsigned int max_span, int keep_second,
                                                int small_numbers) NEMO_NOEXCEPT;

/* Adds a custom rule: the spoken form (compared in lower case) is written as `written` by the
 * spoken-to-written calls, before every grammar. A rule of the same spoken form is replaced.
 * Nothing happens for a NULL or malformed argument. */
void nemo_add_rule(const char* spoken, const char* written) NEMO_NOEXCEPT;

/* Removes the rule of a spoken form: 1 when there was one, else 0 (also for NULL). */
int nemo_remove_rule(const char* spoken) NEMO_NOEXCEPT;

void nemo_clear_rules(void) NEMO_NOEXCEPT;

unsigned int nemo_rule_count(void) NEMO_NOEXCEPT;

/* Releases a string returned by this library; NULL is ignored. */
void nemo_free_string(char* text) NEMO_NOEXCEPT;

/* The library's version, "0.3.4": a static string, never released. */
const char* nemo_version(void) NEMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif
#endif
