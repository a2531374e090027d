#include "textnorm/api/Entries.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/core/WrittenToSpoken.h"
#include "textnorm/api/Nemo.h"
#include "textnorm/fst/Pipelines.h"
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace textnorm::api {

char* string_entry(std::initializer_list<const char*> arguments,
                   const std::function<std::optional<std::string>(const std::vector<std::string_view>&)>& operation) {
  for (const char* argument : arguments) {
    if (!argument) return nullptr;
  }
  std::vector<std::string_view> views;
  for (const char* argument : arguments) {
    views.emplace_back(argument);
    if (!quillory::text::isValidUtf8(views.back())) return nullptr;
  }
  std::optional<std::string> result;
  try {
    result = operation(views);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return nullptr;
  }
  if (!result || result->find('\0') != std::string::npos) return nullptr;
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

void nemo_free_string(char* text) noexcept { std::free(text); }

const char* nemo_version(void) noexcept { return "0.3.4"; }

}
