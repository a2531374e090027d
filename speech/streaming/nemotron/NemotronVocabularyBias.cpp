/*
 * Builds lookup tables from user terms and the model's vocabulary, then proposes token ids that
 * begin or continue a term. Construction turns terms into piece forms, indexes the vocabulary by
 * normalised piece, threads the forms into a prefix tree and precomputes the tokens that can start
 * a term. While decoding, each emitted token extends a short tail of text, and the next request
 * for candidates matches the tail's endings against the tree. The result is cached until the tail
 * changes. The tables are shared and constant; the tail and cache belong to one object.
 */
#include "speech/streaming/nemotron/NemotronVocabularyBias.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text/Unicode.h"

namespace sonwick {
namespace {

namespace text = quillory::text;

constexpr char32_t kWordMark = U'\u2581';

bool isCJK(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Terms and vocabulary pieces both pass through here; if they were normalised differently, the
// exact string lookups would miss.
std::string normalisedPiece(std::string_view piece) { return text::nfc(text::toLower(piece)); }

// Characters (grapheme clusters) that are not white space.
std::size_t visibleCharacters(std::string_view value) {
  const auto bounds = text::graphemeBoundaries(value);
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    const auto scalars = text::scalars(value.substr(bounds[i], bounds[i + 1] - bounds[i]));
    if (!scalars.empty() && !text::isWhiteSpace(scalars.front())) ++count;
  }
  return count;
}

}  // namespace

float termBoost(const CustomVocabularyTerm& term, float defaultBoost) {
  // A weight of 8 is replaced by the default, but zero or a negative weight is kept and so
  // switches the term off.
  return term.weight && *term.weight <= 6.0f ? *term.weight : defaultBoost;  // NaN fails the test too
}

std::vector<std::string> termSurfaceForms(const CustomVocabularyTerm& term, float defaultBoost) {
  // Written as a negation so that a NaN default boost also yields no forms.
  if (!(termBoost(term, defaultBoost) > 0)) return {};
  std::vector<std::string> forms;
  auto consider = [&](const std::string& candidate) {
    const std::size_t needed = containsCJKCharacter(candidate) ? 2 : 3;
    if (visibleCharacters(candidate) >= needed) forms.push_back(candidate);
  };
  consider(term.text);
  if (term.aliases) {
    for (const auto& alias : *term.aliases) consider(alias);
  }
  return forms;
}

std::u32string pieceScalars(std::string_view value) {
  const std::string normalised = normalisedPiece(value);
  const auto all = text::scalars(normalised);
  // Decided once from the first character and applied to the whole text, including later words
  // after a space.
  const bool marks = all.empty() || !isCJK(all.front());
  std::u32string out;
  const auto bounds = text::graphemeBoundaries(normalised);
  bool inWord = false;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    const auto scalars = text::scalars(std::string_view(normalised).substr(bounds[i], bounds[i + 1] - bounds[i]));
    // White space is dropped and only ends the word, so a run of spaces yields one mark: "New
    // York" becomes "▁new▁york".
    if (scalars.empty() || text::isWhiteSpace(scalars.front())) {
      inWord = false;
      continue;
    }
    if (!inWord && marks) out += kWordMark;
    inWord = true;
    out += scalars;
  }
  return out;
}

void addPieceCandidates(const std::u32string& pieceForm, std::size_t start,
                        const std::unordered_map<std::string, std::vector<std::int64_t>>& idsByPiece,
                        std::map<std::int64_t, float>& boosts, float boost) {
  // A form the tail already spells in full has nothing left to offer.
  if (start >= pieceForm.size()) return;
  const bool wordStart = start == 0 && pieceForm.front() == kWordMark;
  std::string grown;
  std::size_t besidesMark = 0;
  for (std::size_t at = start; at < pieceForm.size(); ++at) {
    text::appendUtf8(grown, pieceForm[at]);
    if (pieceForm[at] != kWordMark) ++besidesMark;
    if (grown == "\xE2\x96\x81") continue;
    // At the start of "▁new" the piece "▁n" is passed over and "▁ne" is the first that can be
    // offered, so a single letter does not pull the decoder into a term.
    if (wordStart && besidesMark < 2) continue;
    const auto hit = idsByPiece.find(grown);
    if (hit == idsByPiece.end()) continue;
    for (auto id : hit->second) {
      // Several terms can offer the same token; the strongest boost wins and boosts are not added
      // up.
      auto [it, inserted] = boosts.try_emplace(id, boost);
      if (!inserted && it->second < boost) it->second = boost;
    }
  }
}

bool containsCJKCharacter(std::string_view value) {
  for (char32_t c : text::scalars(value)) {
    if (isCJK(c)) return true;
  }
  return false;
}

bool parseBiasLogSwitch(const char* value) {
  if (value == nullptr) return false;
  const std::string_view v(value);
  return !v.empty() && v != "0" && text::toLower(v) != "false";
}

bool NemotronVocabularyBias::biasLogEnabled() {
  // Evaluated on the first call, so later changes to the environment have no effect.
  static const bool enabled = parseBiasLogSwitch(std::getenv("SONWICK_BIAS_LOG"));
  return enabled;
}

std::unique_ptr<NemotronVocabularyBias> NemotronVocabularyBias::make(
    const std::vector<CustomVocabularyTerm>& terms, const std::unordered_map<std::int64_t, std::string>& vocabulary,
    float defaultBoost) {
  auto tables = std::make_shared<Tables>();
  for (const auto& term : terms) {
    const float boost = termBoost(term, defaultBoost);
    for (const auto& form : termSurfaceForms(term, defaultBoost)) {
      auto pieceForm = pieceScalars(form);
      // The longest form bounds how much emitted text can matter. Its size is read before the form
      // is moved into the entry.
      tables->tailCap = std::max(tables->tailCap, pieceForm.size());
      tables->entries.push_back({std::move(pieceForm), boost});
    }
  }
  if (tables->entries.empty()) return nullptr;

  for (const auto& [id, piece] : vocabulary) {
    // Skipped pieces get no entry in either table, so they are not offered and do not disturb the
    // tail when emitted. The size test also keeps front and back off an empty piece.
    if (piece.size() >= 2 && piece.front() == '<' && piece.back() == '>') continue;
    const std::string normalised = normalisedPiece(piece);
    tables->idsByPiece[normalised].push_back(id);
    tables->pieceById[id] = text::scalars(normalised);
  }
  // Hash order must not decide anything: ids of one piece in ascending order.
  for (auto& [piece, ids] : tables->idsByPiece) std::sort(ids.begin(), ids.end());

  // Each node lists the entries that share its prefix: with "▁new" and "▁net", the node for "▁ne"
  // holds both. One walk therefore finds all the terms a tail has begun.
  for (std::size_t j = 0; j < tables->entries.size(); ++j) {
    TrieNode* node = &tables->trieRoot;
    for (char32_t c : tables->entries[j].pieceForm) {
      auto& child = node->children[c];
      if (!child) child = std::make_unique<TrieNode>();
      node = child.get();
      node->entryIndices.push_back(j);
    }
  }
  for (const auto& entry : tables->entries) {
    addPieceCandidates(entry.pieceForm, 0, tables->idsByPiece, tables->freshStartCandidates, entry.boost);
  }
  // The constructor is private, which rules out std::make_unique.
  return std::unique_ptr<NemotronVocabularyBias>(new NemotronVocabularyBias(std::move(tables)));
}

const std::vector<NemotronVocabularyBias::Candidate>& NemotronVocabularyBias::candidates() {
  if (cached_) return *cached_;
  const Tables& t = *tables_;
  // Works on a copy, as the shared start candidates must stay unchanged for other holders of the
  // tables.
  auto boosts = t.freshStartCandidates;
  const std::size_t n = tail_.size();
  const std::size_t w = std::min(t.tailCap, n);
  // Tries each non-empty ending of the tail, longest first. With the tail "▁ne" and the term
  // "▁new", the full tail reaches a node after three scalars, and candidates are sought from
  // position 3, where "w" fits.
  for (std::size_t s = n - w; s < n; ++s) {
    const TrieNode* node = &t.trieRoot;
    for (std::size_t at = s; at < n && node; ++at) {
      const auto child = node->children.find(tail_[at]);
      node = child == node->children.end() ? nullptr : child->second.get();
    }
    if (!node) continue;
    for (auto index : node->entryIndices) {
      addPieceCandidates(t.entries[index].pieceForm, n - s, t.idsByPiece, boosts, t.entries[index].boost);
    }
  }
  std::vector<Candidate> list;
  list.reserve(boosts.size());
  // The map is ordered by id, which makes the list's order repeatable.
  for (const auto& [id, boost] : boosts) list.push_back({id, boost});
  cached_ = std::move(list);
  // The reference is good only until the cache is cleared by advance, reset or setTail.
  return *cached_;
}

void NemotronVocabularyBias::advance(std::int64_t tokenId) {
  const auto piece = tables_->pieceById.find(tokenId);
  // The tail is unchanged here, so the cached candidates stay valid.
  if (piece == tables_->pieceById.end()) return;
  tail_ += piece->second;
  // Drops the oldest scalars, since no term is long enough to match beyond the cap.
  if (tail_.size() > tables_->tailCap) tail_.erase(0, tail_.size() - tables_->tailCap);
  cached_.reset();
}

void NemotronVocabularyBias::reset() {
  tail_.clear();
  cached_.reset();
}

void NemotronVocabularyBias::setTail(std::u32string tail) {
  // Applies the same cap as advance, so a restored tail obeys the same limit.
  if (tail.size() > tables_->tailCap) tail.erase(0, tail.size() - tables_->tailCap);
  tail_ = std::move(tail);
  cached_.reset();
}

}  // namespace sonwick
