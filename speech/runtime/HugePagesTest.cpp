#include "speech/runtime/HugePages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace sonwick {
namespace {

TEST(HugePagesTest, PopulatingFaultsInTheWholePagesOfARangeAsZeros) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t pages = 64;
  auto* memory = static_cast<unsigned char*>(
      ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(memory, MAP_FAILED);
  const auto resident = [&] {
    std::vector<unsigned char> in(pages);
    EXPECT_EQ(::mincore(memory, pages * page, in.data()), 0);
    std::vector<bool> flags;
    for (const unsigned char flag : in) flags.push_back((flag & 1) != 0);
    return flags;
  };
  EXPECT_EQ(resident(), std::vector<bool>(pages, false));
  // From the middle of page 1 to the middle of page 10: pages 2 to 9 are whole.
  EXPECT_TRUE(populateForWriting(memory + page + page / 2, 9 * page));
  std::vector<bool> expected(pages, false);
  for (std::size_t p = 2; p < 10; ++p) expected[p] = true;
  EXPECT_EQ(resident(), expected);
  for (std::size_t at = 2 * page; at < 10 * page; at += 97) ASSERT_EQ(memory[at], 0) << at;
  // A range without a whole page asks nothing of the kernel.
  EXPECT_TRUE(populateForWriting(memory + 20 * page + 1, page - 1));
  EXPECT_FALSE(resident()[20]);
  ::munmap(memory, pages * page);
}

}  // namespace
}  // namespace sonwick
