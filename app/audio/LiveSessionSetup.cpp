/*
 * Copies what a live session needs out of the call's target and builds the socket address, so that
 * LiveTranscriber needs no cloud client types.
 */
#include "app/audio/LiveSessionSetup.h"

#include "app/cloud/OpenAIClient.h"
#include "app/cloud/ServiceHosts.h"
#include "app/cloud/SpokenLanguages.h"
#include "app/cloud/TranscriptionSettings.h"

namespace quillory {

LiveSessionOptions liveSessionOptions(const OpenAIClient& client, const APITarget& target,
                                      const std::optional<std::string>& language, const std::string& prompt) {
  LiveSessionOptions options;
  options.targetIsOpenAI = client.isOpenAIEndpoint(target);
  options.apiKey = target.apiKey;
  options.liveDelay = target.options.liveDelay;
  options.languages = languageCodes(language);
  options.prompt = prompt;
  auto terms = vocabularyTerms(target.vocabulary);
  if (terms) {
    options.keywords = terms.value();
  } else {
    // Carried along, not returned: sessionUpdate() fails on it only for the model that sends
    // keywords, and others start without the vocabulary.
    options.keywords = AudioError::server(terms.error().description());
  }
  return options;
}

QUrl realtimeEndpoint(const ServiceHosts& hosts) {
  return QUrl(QString::fromStdString("wss://" + hosts.openAIHost + "/v1/realtime?intent=transcription"));
}

}  // namespace quillory
