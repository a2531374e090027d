// The Paradee converter's data file "paradee_g2p.json", read from memory; what it accepts is used
// once: each language's number table speaks a fixed number, so that the tables are reached.
#include <cstdint>
#include <exception>
#include <string>

#include "speech/tts/paradee/ParadeeG2PData.h"
#include "speech/tts/paradee/ParadeeNumbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    const auto loaded = sonwick::ParadeeG2PData::fromJson(input);
    for (const auto& [language, table] : loaded.numbers) {
      (void)sonwick::ParadeeNumbers::hindiNumberWords(1234567, table);
      (void)sonwick::ParadeeNumbers::frenchNumberWords(1234567, table);
      (void)sonwick::ParadeeNumbers::spanishNumberWords(1234567, table);
    }
  } catch (const std::exception&) {
    // A refused file ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
