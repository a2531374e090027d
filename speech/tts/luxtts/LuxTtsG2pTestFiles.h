#pragma once
// Test support: LuxTTS pronunciation resources written into a folder, the lexicon as raw DEFLATE.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace sonwick::luxttstest {

inline std::string deflateRaw(const std::string& text) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes both resource files into `folder`: the lexicon's text compressed, the aux file as is.
inline void writeResources(const std::filesystem::path& folder, const std::string& lexicon, const std::string& aux) {
  std::filesystem::create_directories(folder);
  writeFile(folder / "luxtts_en_us_lexicon.tsv.zz", deflateRaw(lexicon));
  writeFile(folder / "luxtts_en_us_g2p_aux.json", aux);
}

}  // namespace sonwick::luxttstest
