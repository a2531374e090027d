// Notices of the program as a whole: told once as a notification, also across starts when they
// have a memory; notices that only explain go to the tooltip alone.
#include "app/shell/ProgramNotices.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

TEST(ProgramNoticesTest, ANoticeGivenAtEveryStartIsNotifiedAtTheFirstOnly) {
  files::PrivateTempDir folder{"quillory-notices"};
  const auto memory = folder.path() / "notices-said";
  std::vector<QString> notified;
  const auto notify = [&](const QString&, const QString& body) { notified.push_back(body); };
  {
    ProgramNotices first(notify, memory);
    first.post("desktop-shortcuts", "No global shortcuts here.");
    first.post("desktop-shortcuts", "No global shortcuts here.");
    EXPECT_EQ(notified.size(), 1u);
  }
  ProgramNotices second(notify, memory);
  second.post("desktop-shortcuts", "No global shortcuts here.");
  EXPECT_EQ(second.texts(), QStringList{"No global shortcuts here."});  // still in the tooltip
  EXPECT_EQ(notified.size(), 1u);
  // Something else under the same key is news.
  second.post("desktop-shortcuts", "The desktop refused the shortcuts.");
  EXPECT_EQ(notified.size(), 2u);
  second.post("file-kept", "A file was kept aside.");
  EXPECT_EQ(notified.size(), 3u);

  // An explanation shows in the tooltip and is never notified.
  second.inform("desktop-shortcuts", "Your desktop's key starts dictation.");
  EXPECT_EQ(second.text("desktop-shortcuts"), "Your desktop's key starts dictation.");
  EXPECT_EQ(notified.size(), 3u);

  // Without a memory, each run tells its own.
  ProgramNotices forgetful(notify);
  forgetful.post("file-kept", "A file was kept aside.");
  EXPECT_EQ(notified.size(), 4u);
}

// The tooltip wraps each notice at word boundaries; a line may be exactly as wide as allowed,
// and a word wider than that stands alone.
TEST(ProgramNoticesTest, TheTooltipWrapsEachNoticeAtWords) {
  ProgramNotices notices([](const QString&, const QString&) {});
  notices.post("shortcuts", "one two three four");
  EXPECT_EQ(notices.tooltipText(10), "one two\nthree four");
  EXPECT_EQ(notices.tooltipText(9), "one two\nthree\nfour");
  notices.post("file", "a  unbreakable b");
  EXPECT_EQ(notices.tooltipText(5), "one\ntwo\nthree\nfour\na\nunbreakable\nb");
  EXPECT_EQ(notices.tooltipText(60), "one two three four\na unbreakable b");
}

}  // namespace
}  // namespace quillory
