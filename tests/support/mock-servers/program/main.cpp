// Starts the mock servers on 127.0.0.1 and keeps them running until interrupted. Prints their
// addresses and writes the test certificate authority to the file given with --ca-file, so that
// a client can be told to trust it.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "tests/support/mock-servers/MockServers.h"
#include "tests/support/mock-servers/TestCertificates.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  quillory::testing::MockServers servers;
  const int at = arguments.indexOf(QStringLiteral("--ca-file"));
  if (at >= 0 && at + 1 < arguments.size()) {
    QFile file(arguments[at + 1]);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(quillory::testing::TestCertificates::shared().authority.toPem()) < 0) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[at + 1]));
      return 1;
    }
  }
  std::printf("OpenAI-compatible API: %s\n", servers.openAIBase().constData());
  std::printf("Own cloud base address: %s\n", servers.http.origin().constData());
  std::printf("Host setting (OpenAI, OpenRouter): %s\n", servers.hostAndPort().constData());
  std::printf("Realtime websocket: %s/v1/realtime\n", servers.realtime.origin().constData());
  std::fflush(stdout);
  return app.exec();
}
