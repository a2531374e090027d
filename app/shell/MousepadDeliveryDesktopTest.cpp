// Dictated text meeting the words around the caret in an application from Debian on the X server
// of the harness: Mousepad (GTK 3), whose text is read through accessibility. A few rows of the
// spacing rule the unit tests hold as a whole: the take gets one space from a word before the caret
// and one to a word after it, none in an empty document or at the start of a line, none before
// punctuation, and the read-back confirms the text as it was meant.
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include "app/shell/DesktopDeliveryRig.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

class MousepadDeliveryDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::desktopProblem(), "");
    ASSERT_TRUE(keys.isOpen());
    ASSERT_EQ(open(), "");
  }
  void TearDown() override {
    if (application.state() == QProcess::NotRunning) return;
    application.kill();
    application.waitForFinished(3000);
  }

  // Starts Mousepad on an empty document and waits until its text has the focus.
  std::string open() {
    if (QStandardPaths::findExecutable(QStringLiteral("mousepad")).isEmpty()) {
      return "mousepad is missing (scripts/setup installs it)";
    }
    const auto path = folder.path() / "document.txt";
    std::ofstream(path).flush();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder.path().string()));
    application.setProcessEnvironment(environment);
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start(QStringLiteral("mousepad"), {QString::fromStdString(path.string())});
    if (!application.waitForStarted(5000)) return "mousepad did not start";
    const bool shown = testing::waitUntil(
        [&] {
          // Without a window manager its window does not take the keyboard when it maps.
          auto front = frontmost.frontmost();
          if (!front || front->pid != application.processId()) {
            frontmost.bringToFront("org.xfce.mousepad");
            return false;
          }
          auto field = access.fieldSnapshot();
          return field && field->value;
        },
        20);
    return shown ? "" : "mousepad's text never showed up with the focus";
  }

  // Puts the text in the document through accessibility, with the caret at `caret`.
  bool setText(const std::string& text, std::int64_t caret) {
    auto element = access.focusedElement(std::nullopt);
    auto field = access.fieldSnapshot();
    if (!element || !field || !field->value) return false;
    const auto length = static_cast<std::int64_t>(text::utf16Length(*field->value));
    if (length > 0 && (!element->setSelectedRange({0, length}) || !element->setSelectedText(""))) return false;
    if (!text.empty() && !element->setSelectedText(text)) return false;
    const bool shown = testing::waitUntil([&] {
      auto now = access.fieldSnapshot();
      return now && now->value == text;
    });
    return shown && element->setSelectedRange({caret, 0});
  }

  files::PrivateTempDir folder{"quillory-mousepad"};
  QProcess application;
};

TEST_F(MousepadDeliveryDesktopTest, ATakeIsSpacedByTheTextAroundTheCaretAndConfirmedAsMeant) {
  struct Row {
    const char* what;
    std::string field;
    std::int64_t caret;
    std::string expected;
    std::string take = "Hello from the mock.";
  };
  const Row rows[] = {
      {"an empty document", "", 0, "Hello from the mock."},
      {"after a word", "hello there", 11, "hello there Hello from the mock."},
      {"mid-line, after a space", "friday afternoon", 7, "friday Hello from the mock. afternoon"},
      {"mid-line, after a word", "friday afternoon", 6, "friday Hello from the mock. afternoon"},
      {"before punctuation", "friday, then", 6, "friday Hello from the mock., then"},
      {"at the start of a line", "one\ntwo", 4, "one\nHello from the mock. two"},
      {"after an opening bracket", "say (", 5, "say (omega", " omega"},
      {"after a vowel sign", "\u0928\u092e\u0938\u094d\u0924\u0947 da", 6,
       "\u0928\u092e\u0938\u094d\u0924\u0947 Hello from the mock. da"},
      {"a full-width comma after Chinese", "\u4f60\u597d", 2, "\u4f60\u597d\uff0c\u6211", "\uff0c\u6211"},
      {"after an emoji outside the first plane", "I \U0001F44D ", 5, "I \U0001F44D Hello from the mock."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(setText(row.field, row.caret));
    std::optional<FieldChange> change;
    writer.pasteInFocus(row.take, false, [&](FieldChange c) { change = c; });
    ASSERT_TRUE(testing::waitUntil([&] { return change.has_value(); }, 10));
    EXPECT_EQ(change, FieldChange::Landed);
    const auto field = access.fieldSnapshot();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->value, row.expected);
  }
}

}  // namespace
}  // namespace quillory
