#pragma once
// The Chatterbox engines' embedding tables and voices, read from their tensor files, and the
// dimension rules the multilingual model holds them to.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "speech/tts/chatterbox/ChatterboxConstants.h"

namespace sonwick {

struct ChatterboxTables {
  // A row-major float matrix: element (r, c) is values[r * cols + c].
  struct Table {
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    std::vector<float> values;
    std::span<const float> row(std::int64_t r) const {
      return std::span<const float>(values).subspan(static_cast<std::size_t>(r * cols),
                                                    static_cast<std::size_t>(cols));
    }
  };

  // A voice's conditioning: conditioning rows, prompt speech tokens, their mel frames (two per
  // token) and the speaker embedding.
  struct Voice {
    Table condEmb;
    std::vector<std::int32_t> promptTokens;
    Table promptFeat;
    std::vector<float> embedding;

    static Voice load(const std::filesystem::path& file);
  };

  Table textEmb;
  Table speechEmb;
  Table textPos;
  Table speechPos;

  static ChatterboxTables load(const std::filesystem::path& file);
  // The tables against the geometry first, then the voice; malformedAsset with "tables
  // dimensions mismatch" or "voice dimensions mismatch".
  void validate(const Voice& voice, const ChatterboxGeometry& geometry = ChatterboxGeometry::multilingual()) const;
};

}  // namespace sonwick
