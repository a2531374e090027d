// The ring a hashed download writes and hashes through, fed from memory far faster than it can
// hash, so that it is full most of the time and each block is filled again as soon as both
// threads are done with it.
#include "speech/models/WriteHashRing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

namespace sonwick {
namespace {

using Kind = RemoteFile::ContentID::Kind;

TEST(WriteHashRingTest, TheFileAndTheHashGetEveryByteOnceInOrder) {
  // Five times round the ring, in pieces that do not divide a block, ending in a part-block.
  std::string bytes(5 * WriteHashRing::kBlocks * WriteHashRing::kBlockSize + 12345, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + i / 4099) % 251);
  const RemoteFile::ContentID id{Kind::lfsSHA256, std::string(64, '0')};
  auto expected = ContentDigest::forFile(id, -1);
  expected->update(bytes);
  auto digest = ContentDigest::forFile(id, -1);

  quillory::files::PrivateTempDir dir{"write-hash-ring-test"};
  const auto path = dir.path() / "out.bin";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  {
    WriteHashRing ring(fd, *digest);
    for (std::string_view rest = bytes; !rest.empty();) {
      auto& block = ring.filling();
      const auto take = std::min({rest.size(), std::size_t{16411}, WriteHashRing::kBlockSize - block.size()});
      block.append(rest.substr(0, take));
      rest.remove_prefix(take);
      if (block.size() == WriteHashRing::kBlockSize) {
        ASSERT_TRUE(ring.handOn());
      }
    }
    ASSERT_TRUE(ring.handOn());  // the last part-block
    ASSERT_TRUE(ring.drain());
  }
  ::close(fd);
  std::error_code error;
  const auto written = quillory::files::readFile(path, error);
  EXPECT_TRUE(written == bytes) << "the file holds " << (written ? written->size() : 0) << " bytes of " << bytes.size();
  EXPECT_EQ(digest->finish(), expected->finish());
}

}  // namespace
}  // namespace sonwick
