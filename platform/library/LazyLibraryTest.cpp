/*
 * Checks lazy opening against a small fixture library whose functions are declared here but
 * reached only through `LazyFunction`. The tests share one `fixture()` object and the process's
 * loader state, so their order matters: the first expects that nothing has been opened yet.
 */
#include "platform/library/LazyLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

extern "C" {
int quillory_fixture_twice(int value);
int quillory_fixture_sum(int count, ...);
}

namespace quillory {
namespace {

const LazyLibrary& fixture() {
  // The first name cannot be opened, so each use of the fixture also exercises the fallback to the
  // second.
  static const LazyLibrary library({"libquillory-not-there.so.7", QUILLORY_LAZY_FIXTURE});
  return library;
}
const LazyFunction<decltype(::quillory_fixture_twice)> twice{fixture, "quillory_fixture_twice"};
const LazyFunction<decltype(::quillory_fixture_sum)> sum{fixture, "quillory_fixture_sum"};

TEST(LazyLibraryTest, OpensTheFirstLibraryThatExistsAtTheFirstCallOnly) {
  // Holds only while no earlier test in this process has called `twice` or `sum`.
  EXPECT_FALSE(LazyLibrary::isLoaded(QUILLORY_LAZY_FIXTURE));
  EXPECT_FALSE(fixture().isOpen());

  EXPECT_EQ(twice(21), 42);
  EXPECT_EQ(sum(3, 1, 2, 39), 42);  // a variable argument list goes through as given
  EXPECT_TRUE(fixture().isOpen());
  EXPECT_TRUE(LazyLibrary::isLoaded(QUILLORY_LAZY_FIXTURE));
  EXPECT_EQ(twice.address(), twice.address());
}

TEST(LazyLibraryTest, AMissingLibraryOrFunctionThrowsWithTheLoadersWords) {
  const LazyLibrary missing({"libquillory-not-there.so.7", "libquillory-nor-this.so.2"});
  try {
    missing.symbol("anything");
    FAIL() << "opened a library that does not exist";
  } catch (const LibraryUnavailable& error) {
    EXPECT_NE(std::string(error.what()).find("libquillory-not-there.so.7"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("libquillory-nor-this.so.2"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(missing.isOpen());

  // Here the library opens and only the function is missing, so the error comes from dlsym rather
  // than dlopen.
  const LazyFunction<int(int)> absent{fixture, "quillory_fixture_thrice"};
  EXPECT_THROW(absent(1), LibraryUnavailable);
}

// Global: what is opened later (or looked up in the process's scope) finds its symbols; local
// keeps them to lookups through the library.
TEST(LazyLibraryTest, OnlyAGloballyOpenedLibraryLendsItsSymbolsToTheProcess) {
  EXPECT_EQ(twice(1), 2);
  EXPECT_EQ(::dlsym(RTLD_DEFAULT, "quillory_fixture_twice"), nullptr);

  // The library is already open locally. Opening it again with RTLD_GLOBAL yields the same object,
  // hence equal addresses, and promotes its symbols for the rest of the process, so the null check
  // above has to come first.
  const LazyLibrary global({QUILLORY_LAZY_FIXTURE}, LazyLibrary::Scope::global);
  EXPECT_EQ(global.symbol("quillory_fixture_twice"), reinterpret_cast<void*>(twice.address()));
  EXPECT_EQ(::dlsym(RTLD_DEFAULT, "quillory_fixture_twice"), reinterpret_cast<void*>(twice.address()));
}

}  // namespace
}  // namespace quillory
