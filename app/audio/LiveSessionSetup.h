#pragma once
// What a live session takes from the cloud client: whether the call goes to OpenAI's own API,
// the key, the live options, the language codes and the vocabulary terms, and the address of
// the realtime socket on OpenAI's host.
#include <QUrl>
#include <optional>
#include <string>

#include "app/audio/LiveTranscriber.h"

namespace quillory {

class OpenAIClient;
struct APITarget;
struct ServiceHosts;

LiveSessionOptions liveSessionOptions(const OpenAIClient& client, const APITarget& target,
                                      const std::optional<std::string>& language, const std::string& prompt);
// "wss://<OpenAI host>/v1/realtime?intent=transcription".
QUrl realtimeEndpoint(const ServiceHosts& hosts);

}  // namespace quillory
