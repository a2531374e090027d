#include "app/cloud/TrustedAuthorities.h"

#include <gtest/gtest.h>

#include <QSslConfiguration>

#include "tests/support/TestCertificateFiles.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

// The file SSL_CERT_FILE names adds its certificates once; an unset variable, a missing file and a
// file of something else add nothing. (The server certificate stands for an authority here: the
// test authority itself may be trusted already by the mock servers of other tests.)
TEST(TrustedAuthoritiesTest, TheFileNamedBySslCertFileIsTrusted) {
  const auto& files = testing::TestCertificateFiles::shared();
  {
    testing::ScopedEnv unset("SSL_CERT_FILE", std::nullopt);
    EXPECT_EQ(trustAuthoritiesFromFile(), 0);
  }
  EXPECT_EQ(trustAuthoritiesFromFile(files.server.parent_path() / "missing.crt"), 0);
  EXPECT_EQ(trustAuthoritiesFromFile(files.serverKey), 0);

  const auto before = QSslConfiguration::defaultConfiguration().caCertificates().size();
  testing::ScopedEnv named("SSL_CERT_FILE", files.server.string());
  EXPECT_EQ(trustAuthoritiesFromFile(), 1);
  EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates().size(), before + 1);
  EXPECT_EQ(trustAuthoritiesFromFile(), 0);  // already trusted
}

}  // namespace
}  // namespace quillory
