#pragma once
// The Mandarin front end of the Kokoro voices: Chinese text to syllables in the voice's
// Zhuyin-based alphabet with tone digits, "/" between reading units, punctuation and spaces kept
// and text it cannot read copied through. Stages: numbers spelled out, punctuation normalised,
// segmentation (custom lexicon, dictionary phrases, HMM words, single characters), unit
// boundaries, the polyphone model for characters of several readings, then assembly with erhua
// and tone sandhi. Immutable apart from the custom lexicon, which changes only between calls;
// calls on one instance from several threads need no lock.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tts/frontend/mandarin/MandarinCustomLexicon.h"
#include "speech/tts/frontend/mandarin/MandarinG2pwModel.h"
#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinDict.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

namespace sonwick {

class AppLogger;

class MandarinG2P {
 public:
  using Syllable = MandarinPinyinNormalizer::Syllable;

  struct Segment {
    enum class Kind { pinyin, syllables, punctuation, literal, disambiguated };
    Kind kind = Kind::literal;
    std::vector<std::string> readings;  // pinyin: one tone-marked reading per character
    std::vector<Syllable> syllables;    // syllables; disambiguated: its one syllable
    // pinyin and syllables: the word; punctuation and literal: the text; disambiguated: the character
    std::string text;
    std::optional<std::string> source;  // punctuation: the input character it replaced

    static Segment pinyin(std::vector<std::string> readings, std::string word);
    static Segment ofSyllables(std::vector<Syllable> syllables, std::string word);
    static Segment punctuation(std::string mark, std::optional<std::string> source);
    static Segment literal(std::string text);
    static Segment disambiguated(Syllable syllable, std::string hanzi);
    bool operator==(const Segment&) const = default;
  };

  struct PolyphoneTarget {
    std::size_t segmentIdx = 0;
    std::size_t charPos = 0;
    bool operator==(const PolyphoneTarget&) const = default;
  };

  struct Segmentation {
    std::vector<Segment> segments;
    std::vector<PolyphoneTarget> targets;
    std::vector<bool> wordStarts;
  };

  struct Result {
    std::string phonemes;
    // Offset in Unicode scalars of each punctuation mark in `phonemes` -> the input character
    // that stood there.
    std::map<std::size_t, std::string> punctuationSources;
  };

  using Pair = std::pair<std::string, std::optional<std::string>>;  // character, source

  MandarinG2P(MandarinPinyinDict dict, std::optional<MandarinJiebaHmm> jiebaHmm,
              std::shared_ptr<const MandarinG2pwModel> g2pw);
  MandarinG2P(MandarinPinyinDict dict, MandarinCustomLexicon customLexicon);

  // Throws KokoroAneError::inputProcessingFailed for blank input or when nothing is written.
  Result phonemizeWithPunctuation(std::string_view text) const;
  std::string phonemize(std::string_view text) const { return phonemizeWithPunctuation(text).phonemes; }
  // Whether any scalar is a CJK ideograph (or 〇).
  static bool looksLikeHanzi(std::string_view text);

  const MandarinCustomLexicon& customLexicon() const { return customLexicon_; }
  void setCustomLexicon(MandarinCustomLexicon lexicon) { customLexicon_ = std::move(lexicon); }
  const MandarinPinyinDict& dict() const { return dict_; }

  // The stages, in the order the pipeline runs them.
  static std::vector<Pair> normalizePunctuation(std::string_view text);
  Segmentation buildSegments(const std::vector<std::string>& chars, const std::vector<std::optional<std::string>>& sources) const;
  static std::vector<bool> boundaryFlags(const std::vector<Segment>& segments, const std::vector<bool>& wordStarts);
  MandarinG2pwModel::DictReadings collectDictReadings(const std::vector<int>& positions,
                                                      const std::vector<std::string>& chars) const;
  static Result assemble(const std::vector<Segment>& segments, const std::vector<bool>& boundaries);

 private:
  // Category "MandarinG2P"; the pipeline logs only warnings.
  static const AppLogger& logger();

  MandarinPinyinDict dict_;
  std::optional<MandarinJiebaHmm> jiebaHmm_;
  std::shared_ptr<const MandarinG2pwModel> g2pw_;
  MandarinCustomLexicon customLexicon_;
};

}  // namespace sonwick
