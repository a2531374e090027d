#include "tests/support/mock-servers/TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "platform/files/PrivateTempDir.h"

namespace quillory::testing {
namespace {

void run(const QString& folder, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral("openssl"), arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    std::fprintf(stderr, "openssl %s failed: %s\n", qPrintable(arguments.join(' ')),
                 process.readAll().constData());
    std::abort();
  }
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    std::abort();
  }
  return file.readAll();
}

TestCertificates make() {
  files::PrivateTempDir folder("quillory-test-ca");
  const QString dir = QString::fromStdString(folder.path().string());
  const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  run(dir, QStringList{"req", "-x509"} + ec +
               QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "3650", "-subj",
                           "/CN=Quillory Test Authority", "-addext",
                           "basicConstraints=critical,CA:TRUE", "-addext",
                           "keyUsage=critical,keyCertSign,cRLSign"});
  run(dir, QStringList{"req"} + ec +
               QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
  QFile ext(dir + "/server.ext");
  ext.open(QIODevice::WriteOnly);
  ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
            "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
  ext.close();
  run(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.crt", "-days", "365", "-extfile", "server.ext"});
  TestCertificates certificates;
  certificates.authority = QSslCertificate(readAll(dir + "/ca.crt"), QSsl::Pem);
  certificates.server = QSslCertificate(readAll(dir + "/server.crt"), QSsl::Pem);
  certificates.serverKey = QSslKey(readAll(dir + "/server.key"), QSsl::Ec, QSsl::Pem);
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
  configuration.setLocalCertificateChain({server, authority});
  configuration.setPrivateKey(serverKey);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  return configuration;
}

void trustTestAuthority() {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  const auto& authority = TestCertificates::shared().authority;
  if (configuration.caCertificates().contains(authority)) return;
  configuration.addCaCertificate(authority);
  QSslConfiguration::setDefaultConfiguration(configuration);
}

}  // namespace quillory::testing
