// The downloaded pronunciation lexicon cache files, written anew into a private folder: the first
// byte picks the reader (the English token lexicon or an exception lexicon), the rest is the file.
// What was read is looked up once, so that the tables are reached.
#include <cstdint>
#include <exception>
#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/frontend/lexicon/KokoroAneLexicon.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const quillory::files::PrivateTempDir folder("fuzz-lexicon-files");
  const auto file = folder.path() / "us_lexicon_cache.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  try {
    if (data[0] % 2 == 0) {
      sonwick::LexiconAssetCache cache;
      cache.ensureLoaded(folder.path(), {"k", "\u00e6", "t"}, "us_lexicon_cache.json");
      (void)cache.lexicons()->word.count("cat");
    } else {
      (void)sonwick::KokoroAneLexicon::load(file).lookup("Paris");
    }
  } catch (const std::exception&) {
    // A refused file ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
