#pragma once
// The combined edit: length, tone, format and language set at once and run as one instruction.
#include <string>
#include <string_view>

namespace quillory {

struct CommandCombo {
  // Choices in the order the panel offers them and the arrow keys step through them.
  enum class Length : unsigned char { shorter, keep, longer };
  enum class Tone : unsigned char { casual, keep, formal };
  enum class Format : unsigned char { keep, bullets, actionItems, email };
  enum class Language : unsigned char { keep, english, german };

  Length length = Length::keep;
  Tone tone = Tone::keep;
  Format format = Format::keep;
  Language language = Language::keep;

  bool operator==(const CommandCombo&) const = default;
  bool isNeutral() const { return *this == CommandCombo{}; }

  // The instruction sent for the combination and the words typed into the command field.
  static std::string instruction(const CommandCombo& combo, std::string_view extra);
  // The combination as the panel describes it, with the typed words ("Also: …"); localised.
  static std::string summary(const CommandCombo& combo, std::string_view typed);

  // Steps one row (0 length, 1 tone, 2 format, any other language) by `step`, wrapping around.
  void cycle(int row, int step);
};

}  // namespace quillory
