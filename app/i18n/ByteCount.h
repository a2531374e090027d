#pragma once
// Byte counts as the user reads them: a file-size caption in decimal units, zero spelled out.
#include <cstdint>
#include <string>

namespace quillory {

// With `megabytesAndUp` only megabytes and gigabytes are used ("0 MB", "76.6 MB", "1.64 GB");
// otherwise every unit from bytes up ("0 KB", "1 byte", "840 KB").
std::string byteCountText(std::int64_t bytes, bool megabytesAndUp);

}  // namespace quillory
