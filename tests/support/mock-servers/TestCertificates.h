#pragma once
// The test certificate authority and server certificate (TestCertificateFiles) as Qt objects, so
// that clients that insist on https can talk to the mock servers.
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace quillory::testing {

struct TestCertificates {
  QSslCertificate authority;
  QSslCertificate server;
  QSslKey serverKey;

  // Made on first use; aborts the test program with a message when openssl is missing.
  static const TestCertificates& shared();
  // The configuration a mock server listens with.
  QSslConfiguration serverConfiguration() const;
};

// Adds the test authority to the process's default TLS configuration, so that every client made
// afterwards (network access managers, websockets) trusts the mock servers. Idempotent.
void trustTestAuthority();

}  // namespace quillory::testing
