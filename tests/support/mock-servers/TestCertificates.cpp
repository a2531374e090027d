/*
 * Loads the shared test certificate files into Qt objects once per process and serves both ends of
 * a TLS connection: serverConfiguration() for the listening side, trustTestAuthority() for the
 * clients. A file that cannot be read or parsed ends the program.
 */
#include "tests/support/mock-servers/TestCertificates.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "tests/support/TestCertificateFiles.h"

namespace quillory::testing {
namespace {

QByteArray readAll(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::abort();
  }
  return file.readAll();
}

TestCertificates make() {
  const auto& files = TestCertificateFiles::shared();
  TestCertificates certificates;
  certificates.authority = QSslCertificate(readAll(files.authority), QSsl::Pem);
  certificates.server = QSslCertificate(readAll(files.server), QSsl::Pem);
  // QSslKey has to be told the algorithm; a key of another kind than EC comes out null.
  certificates.serverKey = QSslKey(readAll(files.serverKey), QSsl::Ec, QSsl::Pem);
  // Qt reports unparsable PEM data only through null objects, so check here.
  if (certificates.authority.isNull() || certificates.server.isNull() ||
      certificates.serverKey.isNull()) {
    std::fprintf(stderr, "the test certificates could not be loaded\n");
    std::abort();
  }
  return certificates;
}

}  // namespace

const TestCertificates& TestCertificates::shared() {
  static const TestCertificates certificates = make();
  return certificates;
}

QSslConfiguration TestCertificates::serverConfiguration() const {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  // The server's own certificate has to come first, followed by its issuer.
  configuration.setLocalCertificateChain({server, authority});
  configuration.setPrivateKey(serverKey);
  // Clients are not asked for a certificate.
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  return configuration;
}

void trustTestAuthority() {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  const auto& authority = TestCertificates::shared().authority;
  if (configuration.caCertificates().contains(authority)) return;
  configuration.addCaCertificate(authority);
  // defaultConfiguration() returned a copy, so the added authority counts only once it is set
  // back.
  QSslConfiguration::setDefaultConfiguration(configuration);
}

}  // namespace quillory::testing
