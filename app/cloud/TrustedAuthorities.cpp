/*
 * Copies the default TLS configuration, adds the PEM certificates it lacks, and installs the copy
 * once at the end, so connections that take the default afterwards use them.
 */
#include "app/cloud/TrustedAuthorities.h"

#include <QSslCertificate>
#include <QSslConfiguration>

namespace quillory {

int trustAuthoritiesFromFile(std::optional<std::filesystem::path> file) {
  if (!file) {
    const QByteArray named = qgetenv("SSL_CERT_FILE");
    if (named.isEmpty()) return 0;
    file = std::filesystem::path(named.toStdString());
  }
  // FixedString takes the path literally, so a star or bracket in a folder name is not read as a
  // wildcard.
  const auto authorities = QSslCertificate::fromPath(QString::fromStdString(file->string()), QSsl::Pem,
                                                     QSslCertificate::PatternSyntax::FixedString);
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  const auto known = configuration.caCertificates();
  int added = 0;
  for (const auto& authority : authorities) {
    if (authority.isNull() || known.contains(authority)) continue;
    configuration.addCaCertificate(authority);
    ++added;
  }
  if (added > 0) QSslConfiguration::setDefaultConfiguration(configuration);
  return added;
}

}  // namespace quillory
