#include "textnorm/fst/Driver.h"

#include "platform/text/Unicode.h"
#include "textnorm/fst/Engine.h"

#include <algorithm>

namespace textnorm::fst::driver {
namespace {

// The 32 ASCII marks whose spacing is repaired, in the order they are repaired.
constexpr std::u32string_view kRepairedMarks = U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

std::size_t fieldCount(const FieldList& fields) {
  std::size_t count = fields.size();
  for (const auto& field : fields) {
    if (field.second.kind == Val::Kind::nested) count += fieldCount(field.second.fields);
  }
  return count;
}

std::string collapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(text, at, found - at);
    out.append(to);
  }
  out.append(text, at, std::string::npos);
  return out;
}

std::string character(char32_t c) {
  std::string out;
  quillory::text::appendUtf8(out, c);
  return out;
}

// Gives each mark of `text` the spaces its counterpart in `reference` has.
std::string repairSpacing(std::string_view text, std::string_view reference) {
  const std::u32string in = quillory::text::scalars(reference);
  std::vector<std::string> out;
  for (const char32_t c : quillory::text::scalars(text)) out.push_back(character(c));
  for (const char32_t mark : kRepairedMarks) {
    const std::size_t cin = static_cast<std::size_t>(std::count(in.begin(), in.end(), mark));
    if (cin == 0) continue;
    const std::string markText = character(mark);
    const std::size_t cout = static_cast<std::size_t>(std::count(out.begin(), out.end(), markText));
    std::size_t s = 0;
    for (std::size_t k = 0; k < out.size(); ++k) {
      if (out[k] != markText) continue;
      const auto found = std::find(in.begin() + static_cast<std::ptrdiff_t>(std::min(s, in.size())), in.end(), mark);
      if (found == in.end()) break;
      const auto j = static_cast<std::size_t>(found - in.begin());
      s = j + 1;
      const bool hasLeft = k > 0 && j > 0;
      const bool hasRight = k + 1 < out.size() && j + 1 < in.size();
      const bool accepted = (hasLeft && out[k - 1] == character(in[j - 1])) ||
                            (hasRight && out[k + 1] == character(in[j + 1])) || cin == cout;
      if (!accepted) continue;
      if (hasLeft) {
        if (out[k - 1] == " " && in[j - 1] != U' ') {
          out[k - 1].clear();
        } else if (out[k - 1] != " " && in[j - 1] == U' ') {
          out[k - 1] += ' ';
        }
      }
      if (hasRight) {
        if (out[k + 1] == " " && in[j + 1] != U' ') {
          out[k + 1].clear();
        } else if (out[k + 1] != " " && in[j + 1] == U' ') {
          out[k] += ' ';
        }
      }
    }
  }
  std::string joined;
  for (const auto& entry : out) joined += entry;
  return collapseSpaces(joined);
}

}  // namespace

std::optional<std::string> verbalize_token(const Grammar& verbalize, const std::string& key, const Val& value) {
  const FieldList token{{key, value}};
  if (fieldCount(token) > kLargestToken) return std::nullopt;
  std::optional<std::string> spoken;
  std::size_t tries = 0;
  serialize_candidates(token, [&](const std::string& candidate) {
    spoken = engine::apply(verbalize, candidate);
    return spoken.has_value() || ++tries >= kMostTries;
  });
  return spoken;
}

std::string finish(const std::vector<std::string>& pieces, const Grammar* postprocess, std::string_view input,
                   std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += separator;
    joined += pieces[i];
  }
  std::string text = quillory::text::trimmed(collapseSpaces(joined));
  if (postprocess) {
    if (auto polished = engine::apply(*postprocess, text)) text = std::move(*polished);
  }
  for (const std::string_view mark : {".", ",", "!", "?", ";", ":"}) {
    text = replaceAll(std::move(text), std::string(" ") + std::string(mark), mark);
  }
  std::string reference(input);
  if (reference.find("``") != std::string::npos && text.find("``") == std::string::npos) {
    reference = replaceAll(std::move(reference), "``", "\"");
  }
  return repairSpacing(text, reference);
}

std::string normalize(const Grammar& classify, const Grammar& verbalize, const Grammar* postprocess,
                      std::string_view input, std::string_view separator) {
  const auto tagged = engine::apply(classify, input);
  if (!tagged) return std::string(input);
  std::vector<std::string> pieces;
  for (const auto& [key, value] : parse_tagged_tokens(*tagged)) {
    auto spoken = verbalize_token(verbalize, key, value);
    if (!spoken) {
      FieldList token{{key, value}};
      spoken = spoken_values(token);
    }
    pieces.push_back(std::move(*spoken));
  }
  return finish(pieces, postprocess, input, separator);
}

}  // namespace textnorm::fst::driver
