/*
 * Moves the transcription options between three forms: the record in memory, one JSON value in the
 * settings store, and the form fields of an upload. Loading is all or nothing: fromJson yields a
 * whole record, or load falls back to the defaults and the older switch. Numbers stay as stored,
 * and their limits are applied when formFields and chunkingFields build the upload. The key
 * functions give the fixed words written to JSON, which the FromKey helpers search; the title
 * functions give localized text for display.
 */
#include "app/cloud/TranscriptionSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/cloud/SpokenLanguages.h"
#include "app/i18n/Localized.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using json::Json;

// Searches the enumerators through deliveryKey, so the words exist in one place. A new enumerator
// has to join this list too, or fromJson rejects records that hold it and load falls back to the
// defaults.
std::optional<TranscriptDelivery> deliveryFromKey(std::string_view key) {
  for (auto d : {TranscriptDelivery::finished, TranscriptDelivery::afterRecording,
                 TranscriptDelivery::live}) {
    if (deliveryKey(d) == key) return d;
  }
  return std::nullopt;
}

std::optional<AudioChunking> chunkingFromKey(std::string_view key) {
  for (auto c : {AudioChunking::automatic, AudioChunking::singleBlock, AudioChunking::custom}) {
    if (chunkingKey(c) == key) return c;
  }
  return std::nullopt;
}

double clampUnit(double value) {
  // NaN needs its own test because each ordered comparison with it is false, so it would pass both
  // bounds and come out as NaN. 1.7 gives 1 and -0.2 gives 0.
  if (std::isnan(value) || value < 0) return 0;
  return value > 1 ? 1 : value;
}

// Integers stored by other writers may come as whole floats; anything else is not an integer.
std::optional<std::int64_t> integerMember(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // The bound lies just under 2^63, about 9.22e18, from where the cast to int64 is undefined.
    // 900.0 gives 900; 1.5 fails the trunc test and counts as missing.
    if (std::trunc(v) == v && std::abs(v) < 9.2e18) return static_cast<std::int64_t>(v);
  }
  return std::nullopt;
}

}  // namespace

// These words are the stored format: changing one makes records already saved with it unreadable
// as a whole.
std::string_view deliveryKey(TranscriptDelivery delivery) {
  switch (delivery) {
    case TranscriptDelivery::finished: return "finished";
    case TranscriptDelivery::afterRecording: return "afterRecording";
    case TranscriptDelivery::live: return "live";
  }
  return {};
}

std::string deliveryTitle(TranscriptDelivery delivery) {
  switch (delivery) {
    case TranscriptDelivery::finished: return localized("Finished transcript");
    case TranscriptDelivery::afterRecording: return localized("Stream after recording");
    case TranscriptDelivery::live: return localized("Live while speaking");
  }
  return {};
}

std::string_view chunkingKey(AudioChunking chunking) {
  switch (chunking) {
    case AudioChunking::automatic: return "automatic";
    case AudioChunking::singleBlock: return "singleBlock";
    case AudioChunking::custom: return "custom";
  }
  return {};
}

std::string chunkingTitle(AudioChunking chunking) {
  switch (chunking) {
    case AudioChunking::automatic: return localized("Automatic");
    case AudioChunking::singleBlock: return localized("One continuous recording");
    case AudioChunking::custom: return localized("Custom speech detection");
  }
  return {};
}

std::string decimalText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // to_chars writes 1 as "1" and 0 as "0", which become "1.0" and "0.0" here. 0.45 already has its
  // point, and an exponent form such as 1e+22 stays as it is.
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

TranscriptionSettings TranscriptionSettings::load(const std::optional<std::string>& stored,
                                                  std::optional<bool> streamResults) {
  // A readable record wins outright: streamResults counts only when the stored text is absent or
  // rejected.
  if (stored) {
    if (auto settings = fromJson(*stored)) return *settings;
  }
  TranscriptionSettings settings;
  if (streamResults) {
    settings.delivery =
        *streamResults ? TranscriptDelivery::afterRecording : TranscriptDelivery::finished;
  }
  return settings;
}

TranscriptionSettings TranscriptionSettings::load(const SettingsStore& settings) {
  return load(settings.dataValue(kSettingsKey), settings.boolValue("streamResults"));
}

void TranscriptionSettings::save(SettingsStore& settings) const {
  if (auto json = toJson()) settings.set(kSettingsKey, SettingsData{*json});
}

std::optional<TranscriptionSettings> TranscriptionSettings::fromJson(std::string_view text) {
  const auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& o = *parsed;
  auto string = [&](const char* key) -> std::optional<std::string> {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  auto number = [&](const char* key) -> std::optional<double> {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
  };
  auto boolean = [&](const char* key) -> std::optional<bool> {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
  };
  const auto deliveryText = string("delivery");
  const auto chunkingText = string("chunking");
  const auto delivery = deliveryText ? deliveryFromKey(*deliveryText) : std::nullopt;
  const auto chunking = chunkingText ? chunkingFromKey(*chunkingText) : std::nullopt;
  const auto threshold = number("threshold");
  const auto prefix = integerMember(o, "prefixPaddingMS");
  const auto silence = integerMember(o, "silenceDurationMS");
  const auto temperature = number("temperature");
  const auto confidence = boolean("confidenceScores");
  const auto context = string("context");
  const auto continuation = boolean("continuationContext");
  const auto commands = boolean("voiceCommands");
  const auto snippets = boolean("expandSnippets");
  const auto liveModel = string("liveModel");
  const auto liveDelay = string("liveDelay");
  // An absent key, a wrong type and an unknown word all arrive here as nullopt. Extra keys are
  // ignored, and ranges are not checked.
  if (!delivery || !chunking || !threshold || !prefix || !silence || !temperature || !confidence ||
      !context || !continuation || !commands || !snippets || !liveModel || !liveDelay) {
    return std::nullopt;
  }
  // Aggregate initialization goes by position, so this order has to match the members of
  // TranscriptionSettings. Neighbouring bools or strings could be swapped without a compile error.
  return TranscriptionSettings{*delivery, *chunking, *threshold,    *prefix,   *silence,
                               *temperature, *confidence, *context, *continuation, *commands,
                               *snippets, *liveModel, *liveDelay};
}

std::optional<std::string> TranscriptionSettings::toJson() const {
  // JSON has no form for NaN or infinity; the library would write null, which fromJson then
  // rejects as not a number.
  if (!std::isfinite(threshold) || !std::isfinite(temperature)) return std::nullopt;
  Json o = {
      {"delivery", deliveryKey(delivery)},
      {"chunking", chunkingKey(chunking)},
      {"threshold", threshold},
      {"prefixPaddingMS", prefixPaddingMS},
      {"silenceDurationMS", silenceDurationMS},
      {"temperature", temperature},
      {"confidenceScores", confidenceScores},
      {"context", context},
      {"continuationContext", continuationContext},
      {"voiceCommands", voiceCommands},
      {"expandSnippets", expandSnippets},
      {"liveModel", liveModel},
      {"liveDelay", liveDelay},
  };
  // The replace handler swaps invalid UTF-8, for example in the context, for U+FFFD, where the
  // default handler would throw.
  return o.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Outcome<std::vector<std::string>> vocabularyTerms(std::string_view vocabulary) {
  std::vector<std::string> terms;
  std::string piece;
  auto flush = [&] {
    // Blank pieces are dropped, so repeated separators, and the empty piece between \r and \n, add
    // no term.
    auto term = text::trimmed(piece);
    if (!term.empty()) terms.push_back(std::move(term));
    piece.clear();
  };
  for (std::size_t i = 0; i < vocabulary.size();) {
    const char c = vocabulary[i];
    if (c == ',' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
      flush();
      ++i;
    } else if (vocabulary.substr(i, 2) == "\xC2\x85") {
      // U+0085 takes two bytes in UTF-8, so both are skipped. Its first byte can only begin a
      // character, so the byte-wise scan does not cut another one apart.
      flush();
      i += 2;
    } else if (vocabulary.substr(i, 3) == "\xE2\x80\xA8" || vocabulary.substr(i, 3) == "\xE2\x80\xA9") {
      flush();
      i += 3;
    } else {
      piece += c;
      ++i;
    }
  }
  flush();
  for (const auto& term : terms) {
    if (term.find_first_of("<>") != std::string::npos) {
      return ServiceError::server(localized("Vocabulary entries cannot contain < or >."));
    }
  }
  return terms;
}

Outcome<FormFields> TranscriptionSettings::formFields(TranscriptionModel model,
                                                      const std::optional<std::string>& language,
                                                      const std::optional<std::string>& prompt,
                                                      std::string_view vocabulary) const {
  FormFields fields;
  fields.emplace_back("model", std::string(rawValue(model)));
  fields.emplace_back("response_format", "json");
  const auto codes = languageCodes(language);
  // This model takes a list, so each code is sent; the others get a language only when exactly one
  // is set. "de,en" gives two fields here and none for the rest.
  if (model == TranscriptionModel::transcribe) {
    for (const auto& code : codes) fields.emplace_back("languages[]", code);
  } else if (codes.size() == 1) {
    fields.emplace_back("language", codes.front());
  }
  if (prompt && !prompt->empty() && model != TranscriptionModel::diarize) {
    fields.emplace_back("prompt", *prompt);
  }
  if (model == TranscriptionModel::transcribe) {
    auto terms = vocabularyTerms(vocabulary);
    // An error discards the fields gathered so far. For other models the vocabulary is not
    // examined, so a "<" in it does not fail the call.
    if (!terms) return terms.error();
    for (auto& term : terms.value()) fields.emplace_back("keywords[]", std::move(term));
  }
  if (supportsTemperature(model)) {
    fields.emplace_back("temperature", decimalText(clampUnit(temperature)));
  }
  if (confidenceScores && supportsConfidenceScores(model)) fields.emplace_back("include[]", "logprobs");
  return fields;
}

FormFields TranscriptionSettings::chunkingFields(TranscriptionModel model) const {
  if (model == TranscriptionModel::whisper) return {};
  // Diarize does not go out without a strategy: singleBlock becomes auto for it. This test has to
  // precede the singleBlock return below.
  if ((model == TranscriptionModel::diarize && chunking == AudioChunking::singleBlock) ||
      chunking == AudioChunking::automatic) {
    return {{"chunking_strategy", "auto"}};
  }
  if (chunking == AudioChunking::singleBlock) return {};
  // Custom mode sends limited numbers, not the stored ones: prefix 2500 becomes 2000, silence 9000
  // becomes 3000 and silence 50 becomes 100.
  return {
      {"chunking_strategy[type]", "server_vad"},
      {"chunking_strategy[threshold]", decimalText(clampUnit(threshold))},
      {"chunking_strategy[prefix_padding_ms]",
       std::to_string(std::clamp<std::int64_t>(prefixPaddingMS, 0, 2000))},
      {"chunking_strategy[silence_duration_ms]",
       std::to_string(std::clamp<std::int64_t>(silenceDurationMS, 100, 3000))},
  };
}

}  // namespace quillory
