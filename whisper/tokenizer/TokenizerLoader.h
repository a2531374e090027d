#pragma once
// Finding the tokenizer of a model variant: local folders first (the hub layout under the
// tokenizer folder, the tokenizer folder itself, then the caller's extra folders), then the
// variant's tokenizer repository on the model hub.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "whisper/core/ModelSupport.h"
#include "whisper/tokenizer/WhisperTokenizer.h"

namespace murmel {

// The first folder holding "tokenizer.json" among the hub folder, the tokenizer folder (when
// given) and the extra folders, in that order; logs every check.
std::optional<std::filesystem::path> findLocalTokenizerFolder(const std::filesystem::path& hubFolder,
                                                              const std::optional<std::filesystem::path>& tokenizerFolder,
                                                              const std::vector<std::filesystem::path>& additionalSearchPaths);

// Loads the variant's tokenizer from the first local folder that has one; when there is none,
// or it cannot be read, downloads the tokenizer repository into the hub folder under
// `tokenizerFolder` and loads it from there. Download and reading errors pass through.
std::shared_ptr<WhisperTokenizer> loadTokenizer(ModelVariant variant,
                                                const std::optional<std::filesystem::path>& tokenizerFolder,
                                                const std::vector<std::filesystem::path>& additionalSearchPaths,
                                                bool useBackgroundSession);

}  // namespace murmel
