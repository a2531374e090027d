// The frontmost application as AT-SPI reports it, against real editors on the X server: the one
// whose window became active last, whichever way its toolkit says so (Qt sends "window:activate",
// GTK 4 only turns its window's "active" state on).
#include "platform/accessibility/atspi/AtspiFrontmost.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/desktop/DesktopSession.h"

namespace quillory {
namespace {

TEST(AtspiFrontmostDesktopTest, TheLastWindowActivatedIsFrontmostWhateverItsToolkit) {
  ASSERT_EQ(testing::desktopProblem(), "");
  AtspiFrontmost frontmost;  // first, as in the program: it hears what the editors report
  auto frontmostIs = [&](qint64 pid) {
    return testing::waitUntil([&] {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      auto app = frontmost.frontmost();
      return app && app->pid == pid;
    });
  };
  std::vector<std::unique_ptr<testing::TestEditor>> editors;
  for (const auto& program : {testing::EditorProgram::gtk4(), testing::EditorProgram::gtk4(),
                              testing::EditorProgram::qt(), testing::EditorProgram::gtk4()}) {
    editors.push_back(std::make_unique<testing::TestEditor>(program));
    std::string problem;
    ASSERT_TRUE(editors.back()->start(problem)) << problem;
    EXPECT_TRUE(frontmostIs(editors.back()->pid()))
        << "editor " << editors.size() << " of " << program.program.toStdString();
  }
}

}  // namespace
}  // namespace quillory
