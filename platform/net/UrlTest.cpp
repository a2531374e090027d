#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace quillory::net {
namespace {

TEST(UrlTest, RedactionAndEncoding) {
  EXPECT_EQ(redactedUrl("http://u:p@host:1/x@y"), "http://***@host:1/x@y");
  EXPECT_EQ(redactedUrl("http://host/x"), "http://host/x");
  EXPECT_EQ(percentEncodePath("a b/c%.json"), "a%20b/c%25.json");
}

}  // namespace
}  // namespace quillory::net
