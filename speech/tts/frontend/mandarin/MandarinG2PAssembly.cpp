// Assembly: groups each stretch's syllables into words to find the reading units, then writes
// the segments out, each run of syllables merged for erhua, tone-sandhied and encoded.
#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"
#include "speech/tts/frontend/mandarin/MandarinErhua.h"
#include "speech/tts/frontend/mandarin/MandarinG2P.h"
#include "speech/tts/frontend/mandarin/MandarinToneSandhi.h"
#include "speech/tts/frontend/mandarin/MandarinWordBoundaries.h"

namespace sonwick {

namespace {

using Segment = MandarinG2P::Segment;
using Kind = Segment::Kind;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "ㄣ4" has four bytes, two of
// them continuations, and gives 2.
std::size_t scalarCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool startsWithWhiteSpace(std::string_view text) {
  const auto scalars = quillory::text::scalars(quillory::text::graphemePrefix(text, 1));
  return !scalars.empty() && quillory::text::isWhiteSpace(scalars[0]);
}

// Gathers a run of syllables until punctuation, literal text or the end, then writes it in one go,
// because erhua and sandhi need the neighbouring syllables. syllables_ and flags_ grow together,
// one flag per syllable; preceding_ holds the run's characters so far, for the erhua test.
class Writer {
 public:
  explicit Writer(const AppLogger& logger) : logger_(logger) {}

  MandarinG2P::Result result;

  // Text must be added through here only, or length_ falls behind and the offsets in
  // punctuationSources become wrong.
  void append(std::string_view text) {
    result.phonemes += text;
    length_ += scalarCount(text);
  }
  std::size_t length() const { return length_; }

  void flushSyllables() {
    if (!syllables_.empty()) {
      // Folding comes first, so sandhi sees the list without the folded suffixes, and the flags
      // shrink in step with the syllables.
      MandarinErhua::merge(syllables_, flags_);
      MandarinToneSandhi::apply(syllables_);
      bool emitted = false, carried = false;
      for (std::size_t i = 0; i < syllables_.size() && i < flags_.size(); ++i) {
        // A boundary on a dropped syllable is carried to the next one that can be encoded, so the
        // break is not lost.
        carried = carried || flags_[i];
        const auto& syllable = syllables_[i];
        const auto code = MandarinBopomofoMap::encode(syllable.base, syllable.tone, syllable.erhua);
        if (!code) {
          logger_.warning("Mandarin G2P dropped untranslatable syllable '" + syllable.base + std::to_string(syllable.tone) + "'");
          continue;
        }
        // No "/" is written at the start of a run: three encodable syllables with flags true,
        // false, true come out as the first two joined, "/", then the third.
        if (emitted && carried) append("/");
        append(*code);
        emitted = true;
        carried = false;
      }
    }
    // Clearing preceding_ as well means that a 儿 after punctuation is not judged by characters
    // from before it.
    syllables_.clear();
    flags_.clear();
    preceding_.clear();
  }

  std::vector<MandarinPinyinNormalizer::Syllable> syllables_;
  std::vector<bool> flags_;
  std::vector<std::string> preceding_;

 private:
  const AppLogger& logger_;
  std::size_t length_ = 0;
};

}  // namespace

// Returns one flag per segment. Segments are grouped into words within each stretch between
// punctuation or literals, and MandarinWordBoundaries marks the words that open a new unit; the
// mark is put on the word's first segment.
std::vector<bool> MandarinG2P::boundaryFlags(const std::vector<Segment>& segments, const std::vector<bool>& wordStarts) {
  std::vector<bool> flags(segments.size(), false);
  std::vector<MandarinWordBoundaries::Word> words;
  std::vector<std::size_t> starts;
  MandarinWordBoundaries::Word open;
  const auto close = [&] {
    // Nothing is open at the start of a stretch, and an empty word must not be added there.
    if (open.text.empty() && open.tones.empty()) return;
    words.push_back(std::move(open));
    open = {};
  };
  const auto pass = [&] {
    const auto marks = MandarinWordBoundaries::boundaries(words);
    // Mark i belongs to word i, which began at segment starts[i].
    for (std::size_t i = 0; i < marks.size() && i < starts.size(); ++i) {
      if (marks[i]) flags[starts[i]] = true;
    }
    words.clear();
    starts.clear();
  };
  for (std::size_t j = 0; j < segments.size(); ++j) {
    const auto& segment = segments[j];
    if (segment.kind == Kind::punctuation || segment.kind == Kind::literal) {
      close();
      pass();
      continue;
    }
    // While a word is open, starts is one longer than words. Equal sizes mean none is open, so the
    // first segment of a stretch begins a word even without a wordStarts flag.
    if ((j < wordStarts.size() && wordStarts[j]) || starts.size() == words.size()) {
      close();
      starts.push_back(j);
    }
    const auto characters = quillory::text::graphemes(segment.text);
    open.text.insert(open.text.end(), characters.begin(), characters.end());
    if (segment.kind == Kind::pinyin) {
      for (const auto& reading : segment.readings) open.tones.push_back(MandarinPinyinNormalizer::normalize(reading).tone);
    } else {
      for (const auto& syllable : segment.syllables) open.tones.push_back(syllable.tone);
    }
  }
  // The last stretch has no punctuation after it to close it.
  close();
  pass();
  return flags;
}

MandarinG2P::Result MandarinG2P::assemble(const std::vector<Segment>& segments, const std::vector<bool>& boundaries) {
  Writer writer(logger());
  for (std::size_t j = 0; j < segments.size(); ++j) {
    const auto& segment = segments[j];
    // Missing flags count as no boundary, so a shorter list is accepted.
    const bool boundary = j < boundaries.size() && boundaries[j];
    switch (segment.kind) {
      case Kind::pinyin: {
        std::vector<MandarinPinyinNormalizer::Syllable> syllables;
        for (const auto& reading : segment.readings) syllables.push_back(MandarinPinyinNormalizer::normalize(reading));
        const auto characters = quillory::text::graphemes(segment.text);
        // The sizes must agree so that the last syllable belongs to the last character. The test
        // runs before this segment's characters join preceding_, so a lone 儿 sees only what came
        // before it.
        if (!syllables.empty() && syllables.size() == characters.size() && syllables.back().base == "er" &&
            MandarinErhua::isSuffix(characters, writer.preceding_)) {
          syllables.back().isErhuaSuffix = true;
        }
        // Only the first syllable takes the segment's boundary: three readings with a boundary
        // give true, false, false.
        for (std::size_t k = 0; k < syllables.size(); ++k) writer.flags_.push_back(k == 0 && boundary);
        writer.syllables_.insert(writer.syllables_.end(), syllables.begin(), syllables.end());
        writer.preceding_.insert(writer.preceding_.end(), characters.begin(), characters.end());
        break;
      }
      case Kind::syllables:
        for (std::size_t k = 0; k < segment.syllables.size(); ++k) writer.flags_.push_back(k == 0 && boundary);
        writer.syllables_.insert(writer.syllables_.end(), segment.syllables.begin(), segment.syllables.end());
        // These syllables leave no characters behind as context, so a lone 儿 segment right after
        // them stays a syllable of its own.
        writer.preceding_.clear();
        break;
      case Kind::disambiguated: {
        auto syllable = segment.syllables.front();
        // A mark already set is kept. Otherwise an er is tested here, because the segment replaced
        // by the model never reached the pinyin case.
        syllable.isErhuaSuffix = syllable.isErhuaSuffix ||
                                 (syllable.base == "er" && MandarinErhua::isSuffix({segment.text}, writer.preceding_));
        writer.syllables_.push_back(std::move(syllable));
        writer.flags_.push_back(boundary);
        writer.preceding_.push_back(segment.text);
        break;
      }
      case Kind::punctuation:
        // The flush must come before length() is read, or the offset would miss the pending
        // syllables. After "ㄣ4" a comma is recorded at offset 2.
        writer.flushSyllables();
        if (!segment.text.empty() && !startsWithWhiteSpace(segment.text)) {
          // A mark that was not replaced has no source and stands for itself.
          writer.result.punctuationSources[writer.length()] = segment.source.value_or(quillory::text::graphemePrefix(segment.text, 1));
        }
        writer.append(segment.text);
        break;
      case Kind::literal:
        writer.flushSyllables();
        writer.append(segment.text);
        break;
    }
  }
  // Text that ends without punctuation still has its last run waiting.
  writer.flushSyllables();
  // The move is needed because a member of a local object is otherwise copied on return.
  return std::move(writer.result);
}

}  // namespace sonwick
