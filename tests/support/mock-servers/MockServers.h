#pragma once
// The mock servers of the cloud clients in one object: an HTTP server that speaks the
// OpenAI-compatible API (under /v1), the own cloud (under /api/...) with its AI relay, and
// OpenRouter's model list (/api/v1/models), plus the realtime transcription websocket. Each
// endpoint has a sensible default answer; tests replace or queue replies per path.
//
// Like the real services, the default handlers refuse requests with fields or values the
// published descriptions do not allow (400 with an OpenAI error body naming the field).
#include <QByteArray>
#include <QJsonArray>
#include <QSet>
#include <QString>

#include "tests/support/mock-servers/MockHttpServer.h"
#include "tests/support/mock-servers/MockRealtimeServer.h"

namespace quillory::testing {

// Creates the process's QCoreApplication when there is none and trusts the test authority.
void ensureQtApplication();
// Runs the event loop until `done` holds or `limitMs` of real time have passed; returns `done()`.
// The limit only keeps a broken test from hanging; it is never what a test checks.
bool runUntil(const std::function<bool()>& done, int limitMs = 10000);

// Makes the Qt application before the servers that need it.
struct QtApplicationGuard {
  QtApplicationGuard() { ensureQtApplication(); }
};

class MockServers : private QtApplicationGuard {
 public:
  MockServers();

  MockHttpServer http;
  MockRealtimeServer realtime;

  // "https://127.0.0.1:<port>/v1": the OpenAI-compatible base address.
  QByteArray openAIBase() const { return http.origin() + "/v1"; }
  // "127.0.0.1:<port>": the host setting for OpenAI, OpenRouter and the realtime socket's peer.
  QByteArray hostAndPort() const { return "127.0.0.1:" + QByteArray::number(http.port()); }

  // Default answers.
  QString transcript = QStringLiteral("Hello from the mock.");
  QString chatReply = QStringLiteral("A tidy reply.");
  bool rejectJsonMode = false;  // answer 400 to chat requests that ask for JSON mode
  QSet<QString> modelsWithoutTemperature;  // chat models that refuse "temperature", as reasoning models do
  QJsonArray openRouterModels;  // the "data" list of the model list
  bool cloudAvailable = true;   // the "cloud" flag of the own cloud's status
  QSet<QByteArray> cloudTokens; // tokens the own cloud accepts; sign-in adds one
  QByteArray cloudUsage = R"({"usage":{"audioSeconds":90,"audioLimitSeconds":600,"rewrites":3,)"
                          R"("rewriteLimit":100,"resetsAt":"2027-01-01T00:00:00Z"}})";

 private:
  // `relay`: the own cloud's AI relay, which also takes the field "purpose".
  MockReply transcription(const MockRequest& request, bool relay = false) const;
  MockReply chatCompletion(const MockRequest& request) const;
  bool authorizedForCloud(const MockRequest& request) const;
  int signIns_ = 0;
};

}  // namespace quillory::testing
