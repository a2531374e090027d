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

// A member that is present and not null.
const Json* present(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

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

// Tolerant: a delivery that cannot be read is left out instead of failing the note.
std::optional<Transcript::Delivery> deliveryFromJson(const Json& value, DateForm form) {
  try {
    Transcript::Delivery delivery;
    delivery.appName = json::requireString(value, "appName");
    if (const Json* bundle = present(value, "bundleID")) {
      if (!bundle->is_string()) return std::nullopt;
      delivery.bundleID = bundle->get<std::string>();
    }
    auto result = deliveryResultFromName(json::requireString(value, "result"));
    if (!result) return std::nullopt;
    delivery.result = *result;
    delivery.date = requireDate(value, "date", form);
    return delivery;
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

std::optional<Transcript::Latency> latencyFromJson(const Json& value) {
  try {
    return Transcript::Latency{json::requireNumber(value, "total"), json::requireNumber(value, "transcription"),
                               json::requireNumber(value, "cleanup")};
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::string_view deliveryResultName(Transcript::Delivery::Result result) {
  switch (result) {
    case Transcript::Delivery::Result::checked: return "checked";
    case Transcript::Delivery::Result::pasted: return "pasted";
    case Transcript::Delivery::Result::copied: return "copied";
    case Transcript::Delivery::Result::dropped: return "dropped";
  }
  return "pasted";
}

std::optional<Transcript::Delivery::Result> deliveryResultFromName(std::string_view name) {
  using Result = Transcript::Delivery::Result;
  for (Result r : {Result::checked, Result::pasted, Result::copied, Result::dropped}) {
    if (deliveryResultName(r) == name) return r;
  }
  return std::nullopt;
}

std::string minutesAndSeconds(double seconds) {
  // Beyond this no whole number of seconds fits; a damaged file must still show something.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e15) return "--:--";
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
  if (rawText) note.versions.push_back(Revision{std::move(*rawText), std::string(kDictatedLabel), createdAt});
  return note;
}

Transcript Transcript::dictated(std::string_view newText, const std::optional<std::string>& rawText, Date at,
                                double seconds) const {
  const std::string addition = text::trimmed(newText);
  if (addition.empty()) return *this;
  Transcript next = *this;
  const std::string oldText = text::trimmed(text);
  next.text = joinedParagraphs(oldText, addition);
  const std::string rawAddition = text::trimmed(rawText ? std::string_view(*rawText) : newText);
  if (!next.versions.empty()) {
    next.versions.front().text = joinedParagraphs(text::trimmed(next.versions.front().text), rawAddition);
  } else if (rawText) {
    next.versions.push_back(Revision{joinedParagraphs(oldText, rawAddition), std::string(kDictatedLabel), at});
  }
  next.duration += seconds;
  next.updatedAt = at;
  return next;
}

std::string Transcript::title() const {
  if (customTitle && !text::isBlank(*customTitle)) return *customTitle;
  return autoTitle();
}

std::string Transcript::autoTitle() const {
  std::string flat = text;
  for (char& c : flat) {
    if (c == '\n') c = ' ';
  }
  const std::string trimmedText = text::trimmed(flat);
  if (trimmedText.empty()) return localized("Voice note");
  const std::size_t stop = trimmedText.find_first_of(".?!");
  const std::string sentence = trimmedText.substr(0, stop);
  const std::string& candidate = text::graphemeCount(sentence) > 7 ? sentence : trimmedText;
  constexpr std::size_t kLimit = 72;
  if (text::graphemeCount(candidate) <= kLimit) return candidate;
  std::string cut = text::graphemePrefix(candidate, kLimit);
  if (const std::size_t space = cut.rfind(' '); space != std::string::npos) cut.resize(space);
  return cut + "\u2026";
}

std::string Transcript::durationText() const { return minutesAndSeconds(duration); }

std::optional<std::string> Transcript::actionLabel() const {
  if (versions.size() == 1 && versions.front().label != kDictatedLabel) return versions.front().label;
  return std::nullopt;
}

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

Transcript Transcript::fromJson(const json::Json& value, DateForm form) {
  if (!value.is_object()) throw json::DecodeError("a note must be an object");
  Transcript note;
  note.id = json::requireUuid(value, "id");
  note.text = json::requireString(value, "text");
  note.createdAt = requireDate(value, "createdAt", form);
  const Json* updated = present(value, "updatedAt");
  note.updatedAt = updated ? decodeDate(*updated, form) : note.createdAt;
  note.duration = json::requireNumber(value, "duration");
  note.model = json::requireString(value, "model");
  if (const Json* title = present(value, "customTitle")) {
    if (!title->is_string()) throw json::DecodeError("member \"customTitle\" has the wrong type");
    note.customTitle = title->get<std::string>();
  }
  if (const Json* files = present(value, "audioFiles")) {
    if (!files->is_array()) throw json::DecodeError("member \"audioFiles\" has the wrong type");
    for (const auto& name : *files) {
      if (!name.is_string()) throw json::DecodeError("a recording name must be a text");
      const auto& fileName = name.get_ref<const std::string&>();
      if (files::isPlainFileName(fileName)) note.audioFiles.push_back(fileName);
    }
  }
  if (const Json* planValue = present(value, "plan")) note.plan = TodoPlan::fromJson(*planValue, form);
  if (const Json* deliveryValue = present(value, "delivery")) note.delivery = deliveryFromJson(*deliveryValue, form);
  if (const Json* latencyValue = present(value, "latency")) note.latency = latencyFromJson(*latencyValue);
  if (const Json* starred = present(value, "isStarred")) {
    if (!starred->is_boolean()) throw json::DecodeError("member \"isStarred\" has the wrong type");
    note.isStarred = starred->get<bool>();
  }
  if (const Json* starredAt = present(value, "starredAt")) note.starredAt = decodeDate(*starredAt, form);
  if (const Json* revisions = present(value, "versions")) {
    if (!revisions->is_array()) throw json::DecodeError("member \"versions\" has the wrong type");
    for (const auto& revision : *revisions) {
      note.versions.push_back(Revision{json::requireString(revision, "text"), json::requireString(revision, "label"),
                                       requireDate(revision, "date", form)});
    }
  } else if (const Json* raw = present(value, "rawText")) {
    // The older form kept the raw dictation in its own member.
    if (!raw->is_string()) throw json::DecodeError("member \"rawText\" has the wrong type");
    note.versions.push_back(Revision{raw->get<std::string>(), std::string(kDictatedLabel), note.createdAt});
  }
  return note;
}

}  // namespace quillory
