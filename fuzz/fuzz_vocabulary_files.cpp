// The vocabulary package's files as its readers take them from a model folder or the user: the
// first byte picks the reader (an ARPA language model, whose header declares the sizes of its
// tables; a "tokenizer.json"; a user vocabulary, JSON or plain text), the rest is the file, written anew into a
// private folder. The model read is used once, so that what it holds is reached.
#include <cstdint>
#include <exception>
#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/vocabulary/ARPALanguageModel.h"
#include "speech/vocabulary/BpeTokenizer.h"
#include "speech/vocabulary/CustomVocabulary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const quillory::files::PrivateTempDir folder("fuzz-vocabulary-files");
  const auto write = [&](const char* name) {
    const auto file = folder.path() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    return file;
  };
  try {
    switch (data[0] % 3) {
      case 0: (void)sonwick::ARPALanguageModel::load(write("model.arpa")).score("a", "b"); break;
      case 1: (void)sonwick::BpeTokenizer::load((write("tokenizer.json"), folder.path())).encode("a b"); break;
      default: (void)sonwick::CustomVocabularyContext::loadVocabularyFile(write("vocabulary.txt")); break;
    }
  } catch (const std::exception&) {
    // A refused file ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
