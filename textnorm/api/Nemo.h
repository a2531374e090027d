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

/* Releases a string returned by this library; NULL is ignored. */
void nemo_free_string(char* text) NEMO_NOEXCEPT;

/* The library's version, "0.3.4": a static string, never released. */
const char* nemo_version(void) NEMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif
#endif
