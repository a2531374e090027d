/*
 * Derives new notes from dictation and rewriting, makes their titles and labels, and converts them
 * to and from JSON. Reading works on a stream of tokens: read walks the note's members and hands
 * nested values to helpers, each of which must consume exactly one value so that the walk stays in
 * step. A broken delivery or latency is dropped, while a broken version or plan fails the whole
 * note. The order of versions carries meaning: the first collects the raw dictation and the label
 * of the last names the latest action.
 */
#include "app/notes-model/Transcript.h"

#include "platform/json/Json.h"

#include <cmath>
#include <cstdio>

#include "app/i18n/Localized.h"
#include "platform/files/SafePath.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using json::Json;

// An empty first text yields the second alone, so no blank lines appear at the top.
std::string joinedParagraphs(const std::string& first, const std::string& second) {
  return first.empty() ? second : first + "\n\n" + second;
}

Json deliveryToJson(const Transcript::Delivery& delivery, DateForm form) {
  Json out = Json::object();
  out["appName"] = delivery.appName;
  if (delivery.bundleID) out["bundleID"] = *delivery.bundleID;
  out["result"] = deliveryResultName(delivery.result);
  out["date"] = encodeDate(delivery.date, form);
  return out;
}

using Token = json::JsonReader::Token;

[[noreturn]] void wrongType(std::string_view key) {
  throw json::DecodeError("member \"" + std::string(key) + "\" has the wrong type");
}

// The kind is checked before the text is taken, so null or a number fails with the member's name.
std::string readText(json::JsonReader& reader, Token token, std::string_view key) {
  if (token != Token::string) wrongType(key);
  return reader.takeText();
}

double readNumber(Token token, const json::JsonReader& reader, std::string_view key) {
  if (token != Token::number) wrongType(key);
  return reader.number();
}

// The depth outside a value whose first token was just read: where to skip to when it fails.
int depthOutside(const json::JsonReader& reader, Token first) {
  // Once an opening brace or bracket has been read, depth() already counts that container, so one
  // is taken off: a depth of 3 after the brace gives 2. A plain value opens nothing and needs no
  // correction.
  return reader.depth() - (first == Token::beginObject || first == Token::beginArray ? 1 : 0);
}

// Calls `member` with each key (and the first token of its value) of the object whose first
// token was `token`; `member` reads the whole value. A value of another kind fails.
template <typename Member>
void readObject(json::JsonReader& reader, Token token, const Member& member) {
  // A repeated key calls member again, so callers that simply assign end up with the last value.
  if (token != Token::beginObject) throw json::DecodeError("expected an object");
  for (Token next = reader.next(); next != Token::endObject; next = reader.next()) {
    // The key is copied before next() moves the reader on to the value.
    const std::string key(reader.text());
    // If member left part of the value unread, the loop would take the rest of it for further
    // keys.
    member(key, reader.next());
  }
}

// Tolerant: a delivery that cannot be read is left out instead of failing the note.
std::optional<Transcript::Delivery> readDelivery(json::JsonReader& reader, Token token, DateForm form) {
  // Must be worked out before anything more is read, while the reader still stands at the value's
  // first token.
  const int depth = depthOutside(reader, token);
  try {
    Transcript::Delivery delivery;
    std::optional<std::string> appName, result;
    std::optional<Date> date;
    bool usable = true;
    readObject(reader, token, [&](const std::string& key, Token value) {
      if (key == "appName") {
        appName = readText(reader, value, key);
      } else if (key == "bundleID") {
        // Clears what an earlier bundleID left behind, so that with a repeated key the last one
        // alone decides.
        delivery.bundleID.reset();
        usable = true;
        if (value == Token::string) {
          delivery.bundleID = reader.takeText();
        } else if (value != Token::null) {
          // Noted rather than thrown: the rest of the object is still read, and a later
          // well-formed bundleID can make the delivery usable again.
          usable = false;
          reader.skipValue(value);
        }
      } else if (key == "result") {
        result = readText(reader, value, key);
      } else if (key == "date") {
        date = readDate(reader, value, form);
      } else {
        reader.skipValue(value);
      }
    });
    // The object has been read to its end here, so returning nothing leaves the reader in the
    // right place without skipping.
    if (!usable || !appName || !result || !date) return std::nullopt;
    auto kind = deliveryResultFromName(*result);
    // A result name outside the known four drops the delivery too.
    if (!kind) return std::nullopt;
    delivery.appName = std::move(*appName);
    delivery.result = *kind;
    delivery.date = *date;
    return delivery;
  } catch (const json::DecodeError&) {
    // The failure may have come deep inside the object. Skipping out to the outer depth lets the
    // note's own loop go on with its next member.
    reader.skipTo(depth);
    return std::nullopt;
  }
}

// Tolerant in the same way as readDelivery: without all three numbers there is no latency, and the
// note is still read.
std::optional<Transcript::Latency> readLatency(json::JsonReader& reader, Token token) {
  const int depth = depthOutside(reader, token);
  try {
    std::optional<double> total, transcription, cleanup;
    readObject(reader, token, [&](const std::string& key, Token value) {
      if (key == "total") {
        total = readNumber(value, reader, key);
      } else if (key == "transcription") {
        transcription = readNumber(value, reader, key);
      } else if (key == "cleanup") {
        cleanup = readNumber(value, reader, key);
      } else {
        reader.skipValue(value);
      }
    });
    if (!total || !transcription || !cleanup) return std::nullopt;
    return Transcript::Latency{*total, *transcription, *cleanup};
  } catch (const json::DecodeError&) {
    reader.skipTo(depth);
    return std::nullopt;
  }
}

// Unlike a delivery, a bad version is not dropped: the exception passes through read and fails the
// note.
Revision readRevision(json::JsonReader& reader, Token token, DateForm form) {
  std::optional<std::string> text, label;
  std::optional<Date> date;
  readObject(reader, token, [&](const std::string& key, Token value) {
    if (key == "text") {
      text = readText(reader, value, key);
    } else if (key == "label") {
      label = readText(reader, value, key);
    } else if (key == "date") {
      date = readDate(reader, value, form);
    } else {
      reader.skipValue(value);
    }
  });
  if (!text || !label || !date) throw json::DecodeError("a version lacks its text, label or date");
  return Revision{std::move(*text), std::move(*label), *date};
}

}  // namespace

std::string_view deliveryResultName(Transcript::Delivery::Result result) {
  switch (result) {
    case Transcript::Delivery::Result::checked: return "checked";
    case Transcript::Delivery::Result::pasted: return "pasted";
    case Transcript::Delivery::Result::copied: return "copied";
    case Transcript::Delivery::Result::dropped: return "dropped";
  }
  // Reached only by a value that is none of the four enumerators.
  return "pasted";
}

std::optional<Transcript::Delivery::Result> deliveryResultFromName(std::string_view name) {
  using Result = Transcript::Delivery::Result;
  // Searching through deliveryResultName keeps the spellings in one place. A new result must be
  // added to this list as well, or its written name would not be read back.
  for (Result r : {Result::checked, Result::pasted, Result::copied, Result::dropped}) {
    if (deliveryResultName(r) == name) return r;
  }
  return std::nullopt;
}

std::string minutesAndSeconds(double seconds) {
  // Beyond this no whole number of seconds fits; a damaged file must still show something.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e15) return "--:--";
  // Rounding to whole seconds before splitting keeps the seconds below 60: 59.5 becomes 60 and
  // prints "1:00". Minutes are not split into hours, so 3600 prints "60:00".
  const long long whole = std::llround(seconds);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
  return buffer;
}

Transcript Transcript::make(std::string text, Date createdAt, double duration, std::string model,
                            std::optional<Latency> latency, std::optional<std::string> rawText, Uuid id) {
  Transcript note;
  note.id = id;
  note.text = std::move(text);
  note.createdAt = createdAt;
  note.updatedAt = createdAt;
  note.duration = duration;
  note.model = std::move(model);
  note.latency = latency;
  // The raw text becomes the first version, where dictated later adds further raw text. Without it
  // the note starts with no versions.
  if (rawText) note.versions.push_back(Revision{std::move(*rawText), std::string(kDictatedLabel), createdAt});
  return note;
}

Transcript Transcript::dictated(std::string_view newText, const std::optional<std::string>& rawText, Date at,
                                double seconds) const {
  const std::string addition = text::trimmed(newText);
  // A blank addition changes nothing, not even the duration or the update time.
  if (addition.empty()) return *this;
  Transcript next = *this;
  const std::string oldText = text::trimmed(text);
  next.text = joinedParagraphs(oldText, addition);
  // Without a raw text the new text stands in for it, so an existing first version does not miss
  // this part of the dictation.
  const std::string rawAddition = text::trimmed(rawText ? std::string_view(*rawText) : newText);
  if (!next.versions.empty()) {
    // The front entry is the one that grows, whatever rewrites were added after it.
    next.versions.front().text = joinedParagraphs(text::trimmed(next.versions.front().text), rawAddition);
  } else if (rawText) {
    // The first version starts with the note's text so far. With text "A", new text "B." and raw
    // text "b", the note becomes "A" and "B." as two paragraphs and the version "A" and "b". With
    // neither versions nor a raw text, none is made.
    next.versions.push_back(Revision{joinedParagraphs(oldText, rawAddition), std::string(kDictatedLabel), at});
  }
  next.duration += seconds;
  next.updatedAt = at;
  return next;
}

Transcript Transcript::rewritten(std::string newText, std::string label, Date now) const {
  Transcript next = *this;
  // Stores the text being replaced under the label of the action that replaces it, dated with the
  // last update before this one. It must come before the next line, which gives the moved-from
  // text its new value.
  next.versions.push_back(Revision{std::move(next.text), std::move(label), updatedAt});
  next.text = std::move(newText);
  next.updatedAt = now;
  return next;
}

std::string Transcript::title() const {
  // A custom title of nothing but white space counts as none.
  if (customTitle && !text::isBlank(*customTitle)) return *customTitle;
  return autoTitle();
}

std::string Transcript::autoTitle() const {
  std::string flat = text;
  for (char& c : flat) {
    // Line breaks become spaces so that the title stays on one line.
    if (c == '\n') c = ' ';
  }
  const std::string trimmedText = text::trimmed(flat);
  if (trimmedText.empty()) return localized("Voice note");
  const std::size_t stop = trimmedText.find_first_of(".?!");
  // The sentence excludes its closing mark, and without a mark it is the whole text. It serves as
  // the title only when longer than 7 graphemes: for "Hi. Call Ann" the sentence "Hi" has 2, so
  // the whole text is used.
  const std::string sentence = trimmedText.substr(0, stop);
  // Counted only as far as each decision needs: a long note costs no more than a short one.
  const std::string& candidate = text::graphemeCount(sentence, 8) > 7 ? sentence : trimmedText;
  constexpr std::size_t kLimit = 72;
  // Counting up to 73 is enough to tell whether the limit is passed. Graphemes rather than bytes
  // are counted, so a cut does not split a character.
  if (text::graphemeCount(candidate, kLimit + 1) <= kLimit) return candidate;
  std::string cut = text::graphemePrefix(candidate, kLimit);
  // Steps back to the last space so that no word is cut in half. Text without a space is cut at 72
  // graphemes, and the ellipsis comes on top of that.
  if (const std::size_t space = cut.rfind(' '); space != std::string::npos) cut.resize(space);
  return cut + "\u2026";
}

std::string Transcript::durationText() const { return minutesAndSeconds(duration); }

std::optional<std::string> Transcript::actionLabel() const {
  // A last version with the dictation label means that no rewrite has followed, so there is no
  // action to name.
  if (!versions.empty() && versions.back().label != kDictatedLabel) return versions.back().label;
  return std::nullopt;
}

// Optional members are written only when set, and the star only when true, matching what read
// assumes for missing ones. Versions and recordings are written even when empty.
json::Json Transcript::toJson(DateForm form) const {
  Json out = Json::object();
  out["id"] = id.string();
  out["text"] = text;
  out["createdAt"] = encodeDate(createdAt, form);
  out["updatedAt"] = encodeDate(updatedAt, form);
  out["duration"] = duration;
  out["model"] = model;
  if (customTitle) out["customTitle"] = *customTitle;
  Json revisions = Json::array();
  for (const auto& revision : versions) {
    revisions.push_back(Json{{"text", revision.text}, {"label", revision.label}, {"date", encodeDate(revision.date, form)}});
  }
  out["versions"] = std::move(revisions);
  out["audioFiles"] = audioFiles;
  if (plan) out["plan"] = plan->toJson(form);
  if (delivery) out["delivery"] = deliveryToJson(*delivery, form);
  if (latency) {
    out["latency"] = Json{{"total", latency->total}, {"transcription", latency->transcription}, {"cleanup", latency->cleanup}};
  }
  if (isStarred) out["isStarred"] = true;
  if (starredAt) out["starredAt"] = encodeDate(*starredAt, form);
  return out;
}

// Writes the tree out as text and reads that, so both entry points follow the same decoding rules.
Transcript Transcript::fromJson(const json::Json& value, DateForm form) {
  const std::string text = value.dump();
  json::JsonReader reader(text);
  return read(reader, reader.next(), form);
}

// The caller has already read the first token of the note and passes it in. Members may come in
// any order, so required ones are gathered in optionals and checked after the loop.
Transcript Transcript::read(json::JsonReader& reader, json::JsonReader::Token token, DateForm form) {
  if (token != Token::beginObject) throw json::DecodeError("a note must be an object");
  Transcript note;
  std::optional<Uuid> id;
  std::optional<std::string> text, model;
  std::optional<Date> createdAt, updatedAt;
  std::optional<double> duration;
  // Missing or null leaves this unset, which differs from an empty array: only when it is unset
  // does the older raw text count.
  std::optional<std::vector<Revision>> versions;
  // The older form kept the raw dictation in a member of its own, read only without "versions".
  std::optional<std::string> rawText;
  // The error is held back because "versions" may still follow and make the older member
  // irrelevant.
  bool rawTextWrong = false;
  readObject(reader, token, [&](const std::string& key, Token value) {
    // A member that is null counts as absent, except where the note cannot do without it.
    if (key == "id") {
      id = Uuid::parse(readText(reader, value, key));
      if (!id) throw json::DecodeError("member \"id\" is not a UUID");
    } else if (key == "text") {
      text = readText(reader, value, key);
    } else if (key == "createdAt") {
      createdAt = readDate(reader, value, form);
    } else if (key == "updatedAt") {
      updatedAt.reset();
      if (value != Token::null) updatedAt = readDate(reader, value, form);
    } else if (key == "duration") {
      duration = readNumber(value, reader, key);
    } else if (key == "model") {
      model = readText(reader, value, key);
    } else if (key == "customTitle") {
      note.customTitle.reset();
      if (value != Token::null) note.customTitle = readText(reader, value, key);
    } else if (key == "audioFiles") {
      note.audioFiles.clear();
      // Leaves only the callback. The null was the whole value, so reading goes on with the next
      // key.
      if (value == Token::null) return;
      if (value != Token::beginArray) wrongType(key);
      for (Token name = reader.next(); name != Token::endArray; name = reader.next()) {
        if (name != Token::string) throw json::DecodeError("a recording name must be a text");
        // A name that is not a plain file name is left out and the note is still read, while an
        // entry that is not a text fails it.
        if (files::isPlainFileName(reader.text())) note.audioFiles.push_back(reader.takeText());
      }
    } else if (key == "plan") {
      note.plan.reset();
      // The plan is decoded from a tree, so this one value is built in full first. An error in it
      // is not caught here and fails the note.
      if (value != Token::null) note.plan = TodoPlan::fromJson(json::readValue(reader, value), form);
    } else if (key == "delivery") {
      note.delivery.reset();
      if (value != Token::null) note.delivery = readDelivery(reader, value, form);
    } else if (key == "latency") {
      note.latency.reset();
      if (value != Token::null) note.latency = readLatency(reader, value);
    } else if (key == "isStarred") {
      note.isStarred = false;
      if (value == Token::null) return;
      if (value != Token::boolean) wrongType(key);
      note.isStarred = reader.boolean();
    } else if (key == "starredAt") {
      note.starredAt.reset();
      if (value != Token::null) note.starredAt = readDate(reader, value, form);
    } else if (key == "versions") {
      versions.reset();
      if (value == Token::null) return;
      if (value != Token::beginArray) wrongType(key);
      // Makes the list present before its elements are read, so that an empty array still takes
      // precedence over the raw text.
      versions.emplace();
      for (Token revision = reader.next(); revision != Token::endArray; revision = reader.next()) {
        versions->push_back(readRevision(reader, revision, form));
      }
    } else if (key == "rawText") {
      rawText.reset();
      // Cleared along with the text, so with a repeated key an earlier wrong value no longer
      // counts.
      rawTextWrong = false;
      if (value == Token::string) {
        rawText = reader.takeText();
      } else if (value != Token::null) {
        rawTextWrong = true;
        reader.skipValue(value);
      }
    } else {
      reader.skipValue(value);
    }
  });
  // The first member found missing is the one named in the error.
  if (!id) throw json::DecodeError("missing member \"id\"");
  if (!text) throw json::DecodeError("missing member \"text\"");
  if (!createdAt) throw json::DecodeError("missing member \"createdAt\"");
  if (!duration) throw json::DecodeError("missing member \"duration\"");
  if (!model) throw json::DecodeError("missing member \"model\"");
  note.id = *id;
  note.text = std::move(*text);
  note.createdAt = *createdAt;
  // A note without an update time counts as last changed when it was created.
  note.updatedAt = updatedAt.value_or(*createdAt);
  note.duration = *duration;
  note.model = std::move(*model);
  if (versions) {
    note.versions = std::move(*versions);
  } else if (rawTextWrong) {
    // A raw text of the wrong kind matters only here, where no versions replace it.
    wrongType("rawText");
  } else if (rawText) {
    // Builds the same single version that make would, with the creation time as its date.
    note.versions.push_back(Revision{std::move(*rawText), std::string(kDictatedLabel), note.createdAt});
  }
  return note;
}

}  // namespace quillory
