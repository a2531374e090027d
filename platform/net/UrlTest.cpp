#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace quillory::net {
namespace {

TEST(UrlTest, RedactionAndEncoding) {
  EXPECT_EQ(redactedUrl("http://u:p@host:1/x@y"), "http://***@host:1/x@y");
  EXPECT_EQ(redactedUrl("http://host/x"), "http://host/x");
  EXPECT_EQ(percentEncodeSegment("refs/pr/1 x#y%+~"), "refs%2Fpr%2F1%20x%23y%25%2B~");
}

// libcurl takes user information however many slashes follow the scheme, and values it cannot
// parse give no sure end of the authority: no password may reach a log line in either case.
TEST(UrlTest, RedactionHidesCredentialsInOddForms) {
  const struct {
    const char* text;
    const char* redacted;
  } cases[] = {
      {"http:/user:pass@host", "http:/***@host"},
      {"http:///user:pass@host", "http:///***@host"},
      {"http:/user:pass@host:8080/x", "http:/***@host:8080/x"},
      {"http://user:pa/ss@proxy.example", "http://***@proxy.example"},
      {"user:pass@proxy.example", "***@proxy.example"},
      {"http:user:pass@proxy.example", "***@proxy.example"},
      {"https://host/a@b", "https://host/a@b"},
      {"1://user:secret@proxyhost", "1://***@proxyhost"},
      {"-://user:secret@proxyhost:3128", "-://***@proxyhost:3128"},
      {"9a+.-:/user:secret@proxyhost", "9a+.-:/***@proxyhost"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redactedUrl(c.text), c.redacted) << c.text;
  }
}

}  // namespace
}  // namespace quillory::net
