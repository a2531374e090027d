// The first-run window drawn offscreen at every step, in every look and at a large text size;
// the grabs go to test-output/onboarding for a person to look at.
#include <QAccessible>
#include <QQmlError>
#include <QQuickItem>
#include <QSet>
#include <gtest/gtest.h>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/notes-model/HistoryStore.h"
#include "app/onboarding/OnboardingTestRig.h"
#include "app/onboarding/OnboardingWindowController.h"
#include "app/shell/ProgramNotices.h"
#include "app/ui-kit/Tokens.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using testing::OffscreenViews;

class OnboardingViewTest : public ::testing::Test {
 protected:
  OnboardingViewTest() { registerOnboardingViews(); }
  QQuickItem* show(OnboardingStep step, QSizeF size = QSizeF(420, 640)) {
    rig.goTo(step);
    QQuickItem* root = views.load(QUrl(QStringLiteral("qrc:/onboarding/OnboardingView.qml")),
                                  {{"model", QVariant::fromValue<QObject*>(&rig.model())}}, size);
    OffscreenViews::settle(450);
    return root;
  }
  QQuickItem* find(const char* name) { return OffscreenViews::findItem(views.item(), QString::fromUtf8(name)); }
  // Grabs in every look and at the large text size.
  void grabAll(const QString& name) {
    EXPECT_EQ(OffscreenViews::controlFaults(views.item()).join(", ").toStdString(), "") << name.toStdString();
    views.grabLooks(name);
    views.tokens().setTextScale(2);
    OffscreenViews::settle(100);
    EXPECT_TRUE(OffscreenViews::drawn(views.grab(name + "-large-text")));
    views.tokens().setTextScale(1);
  }

  testing::OnboardingTestRig rig;
  OffscreenViews& views = rig.views;
};

TEST_F(OnboardingViewTest, WelcomeAndMicrophoneSteps) {
  ASSERT_NE(show(OnboardingStep::welcome), nullptr);
  EXPECT_FALSE(find("backButton")->isVisible());
  EXPECT_TRUE(find("skipButton")->isVisible());
  grabAll("welcome");

  show(OnboardingStep::microphone);
  EXPECT_EQ(find("primaryButton")->property("text").toString(), "Test Microphone");
  EXPECT_TRUE(find("skipThisStep")->isVisible());
  grabAll("microphone-untested");
  rig.model().permissionAction();
  rig.input.push(std::vector<float>(4800, 0.2f));
  rig.controller.scheduler.advance(Seconds(0.06));
  OffscreenViews::settle(50);
  EXPECT_TRUE(find("micLevel")->isVisible());
  EXPECT_FALSE(find("skipThisStep")->isVisible());
  grabAll("microphone-working");
}

TEST_F(OnboardingViewTest, RouteStepInEachForm) {
  show(OnboardingStep::transcription);
  // The heading's question mark ends its sentence.
  EXPECT_NE(OffscreenViews::findNamed(views.item(), "How should it transcribe? Cloud with OpenAI is the recommended path "
                                                    "for accuracy. You can switch later in Settings."),
            nullptr);
  EXPECT_TRUE(find("transcriptionHint")->isVisible());
  EXPECT_FALSE(find("primaryButton")->isEnabled());
  grabAll("route-cloud-no-key");

  rig.model().editApiKey("sk-test");
  OffscreenViews::settle(50);
  EXPECT_TRUE(find("keyEntered")->isVisible());
  EXPECT_FALSE(find("transcriptionHint")->isVisible());
  rig.model().chooseProvider("openRouter");
  OffscreenViews::settle(50);
  EXPECT_TRUE(find("openRouterKeyField")->isVisible());
  grabAll("route-openrouter");

  rig.model().chooseOnDevice();
  OffscreenViews::settle(50);
  EXPECT_TRUE(find("primaryButton")->isEnabled());
  grabAll("route-on-device");
}

// At the window's size the chosen provider's key field shows whole without scrolling, and the
// hint that asks for the key sits below it.
TEST_F(OnboardingViewTest, TheKeyFieldShowsWithoutScrolling) {
  show(OnboardingStep::transcription);
  for (const char* provider : {"openAI", "openRouter"}) {
    rig.model().chooseProvider(provider);
    OffscreenViews::settle(50);
    QQuickItem* scroller = find("stepScroller");
    QQuickItem* field = OffscreenViews::findItem(
        find(provider == std::string("openAI") ? "openAIKeyField" : "openRouterKeyField"), QStringLiteral("keyEntry"));
    ASSERT_NE(field, nullptr) << provider;
    // Named once for whose key it is, as its eye button is.
    const QString name = provider == std::string("openAI") ? "OpenAI API key" : "OpenRouter API key";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), name);
    QQuickItem* reveal = OffscreenViews::findItem(field->parentItem()->parentItem(), QStringLiteral("revealButton"));
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(reveal)->text(QAccessible::Name), "Show " + name);
    const QRectF shown = field->mapRectToItem(scroller, field->boundingRect());
    EXPECT_GE(shown.top(), 0) << provider;
    EXPECT_LE(shown.bottom(), scroller->height()) << provider;
    QQuickItem* hint = find("transcriptionHint");
    ASSERT_TRUE(hint->isVisible()) << provider;
    EXPECT_GT(hint->mapToItem(scroller, QPointF(0, 0)).y(), shown.bottom()) << provider;
  }
}

// The visible item below `root` whose accessible name begins with `name`.
QQuickItem* findNamed(QQuickItem* root, const QString& name) {
  for (QQuickItem* child : root->childItems()) {
    if (!child->isVisible()) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
    if (face != nullptr && face->text(QAccessible::Name).startsWith(name)) return child;
    if (QQuickItem* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

void press(QQuickItem* item) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
  ASSERT_TRUE(face != nullptr && face->actionInterface() != nullptr);
  face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  OffscreenViews::settle(50);
}

// Each route card and provider row, pressed as a screen reader presses it: the route or provider
// it names is chosen, its card reads as checked, and what belongs to the other route is hidden.
TEST_F(OnboardingViewTest, RouteCardsAndProviderRowsPressed) {
  show(OnboardingStep::transcription);
  const struct {
    const char* card;
    const char* name;
    const char* route;
    bool cloudShown;
  } cards[] = {{"localCard", "On device", "local", false}, {"cloudCard", "Cloud", "cloud", true}};
  for (const auto& c : cards) {
    QQuickItem* card = find(c.card);
    ASSERT_NE(card, nullptr) << c.card;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::RadioButton);
    EXPECT_EQ(face->text(QAccessible::Name), c.name);
    press(card);
    EXPECT_EQ(rig.model().route(), c.route) << c.card;
    EXPECT_TRUE(face->state().checked) << c.card;
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(find(c.cloudShown ? "localCard" : "cloudCard"))->state().checked);
    EXPECT_EQ(find("providerPicker")->isVisible(), c.cloudShown) << c.card;
    EXPECT_EQ(find("onDeviceSection")->isVisible(), !c.cloudShown) << c.card;
  }
  const struct {
    const char* row;
    const char* provider;
    const char* keyField;
    const char* hiddenField;
  } rows[] = {{"OpenRouter", "openRouter", "openRouterKeyField", "openAIKeyField"},
              {"OpenAI", "openAI", "openAIKeyField", "openRouterKeyField"}};
  for (const auto& r : rows) {
    QQuickItem* row = findNamed(find("providerPicker"), QString::fromUtf8(r.row));
    ASSERT_NE(row, nullptr) << r.row;
    press(row);
    EXPECT_EQ(rig.model().provider(), r.provider) << r.row;
    EXPECT_TRUE(find(r.keyField)->isVisible()) << r.row;
    EXPECT_FALSE(find(r.hiddenField)->isVisible()) << r.row;
    // OpenRouter's host is fixed; OpenAI's may be any compatible one.
    EXPECT_EQ(find("endpointSection")->isVisible(), r.keyField == std::string("openAIKeyField")) << r.row;
  }
}

// A screen reader may toggle a route card or press it: either chooses the card, and doing it again
// to the chosen card keeps it chosen. Each action is offered once.
TEST_F(OnboardingViewTest, RouteCardsToggledOrPressed) {
  show(OnboardingStep::transcription);
  for (const QString& action : {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
    for (const auto& [card, route] : {std::pair{"localCard", "local"}, std::pair{"cloudCard", "cloud"},
                                      std::pair{"cloudCard", "cloud"}}) {
      SCOPED_TRACE(action.toStdString() + " " + card);
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(find(card));
      ASSERT_TRUE(face != nullptr && face->actionInterface() != nullptr);
      const QStringList names = face->actionInterface()->actionNames();
      EXPECT_EQ(names.count(QAccessibleActionInterface::toggleAction()), 1) << names.join(", ").toStdString();
      EXPECT_EQ(names.count(QAccessibleActionInterface::pressAction()), 1) << names.join(", ").toStdString();
      EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(", ").toStdString();
      face->actionInterface()->doAction(action);
      OffscreenViews::settle(50);
      EXPECT_EQ(rig.model().route(), route);
      EXPECT_TRUE(face->state().checked);
    }
  }
  rig.settings().setApiKey("");
  QAccessible::queryAccessibleInterface(find("localCard"))->actionInterface()->doAction(
      QAccessibleActionInterface::toggleAction());
  OffscreenViews::settle(50);
  EXPECT_TRUE(find("primaryButton")->isEnabled());
}

// A user of another OpenAI-compatible host types its address on the route step, as on the API
// keys page: it is the one the practice take goes to, and the reset gives OpenAI's back.
TEST_F(OnboardingViewTest, TheRouteStepTakesAnotherHostsAddress) {
  show(OnboardingStep::transcription);
  QQuickItem* field = find("baseURLField");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->isVisible());
  EXPECT_FALSE(find("resetButton")->isVisible());
  field->forceActiveFocus();
  QMetaObject::invokeMethod(field, "selectAll");
  const QString address = QStringLiteral("https://llm.example.com/v1");
  for (const QChar c : address) {
    QKeyEvent down(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&views.window(), &down);
  }
  OffscreenViews::settle(50);
  EXPECT_EQ(rig.settings().values().baseURL, address.toStdString());
  ASSERT_TRUE(find("resetButton")->isVisible());
  // Scrolled to the end, where the address is.
  QObject* flickable = find("stepScroller")->property("contentItem").value<QObject*>();
  ASSERT_NE(flickable, nullptr);
  flickable->setProperty("contentY", flickable->property("contentHeight").toDouble() -
                                         flickable->property("height").toDouble());
  OffscreenViews::settle(50);
  grabAll("route-cloud-another-host");
  press(find("resetButton"));
  EXPECT_EQ(rig.settings().values().baseURL, kDefaultBaseURL);
}

// The buttons that move through the steps and the link rows, each found by its spoken name and
// pressed as a screen reader presses it, on the step where it shows: where the window goes, or
// what it opens.
TEST_F(OnboardingViewTest, NavigationButtonsAndLinksPressed) {
  using S = OnboardingStep;
  const struct {
    S step;
    const char* control;
    int stepAfter;  // -1: the tour is over
    const char* opened;
  } cases[] = {{S::welcome, "Skip setup", -1, nullptr},
               {S::welcome, "Get started", int(S::microphone), nullptr},
               {S::transcription, "Continue", int(S::transcription), nullptr},  // cloud without a key
               {S::microphone, "Back", int(S::welcome), nullptr},
               {S::microphone, "Skip this permission step", int(S::transcription), nullptr},
               {S::transcription, "Skip setup", -1, nullptr},
               {S::transcription, "Open platform.openai.com/api-keys", int(S::transcription), "https://platform.openai.com/api-keys"},
               {S::tryIt, "Back", int(S::accessibility), nullptr}};
  for (const auto& c : cases) {
    rig.permissions().showOnboarding();
    rig.opened.clear();
    show(c.step);
    QQuickItem* control = OffscreenViews::findNamed(views.item(), QString::fromUtf8(c.control));
    ASSERT_NE(control, nullptr) << c.control;
    ASSERT_TRUE(OffscreenViews::press(control)) << c.control;
    if (c.stepAfter < 0) {
      EXPECT_FALSE(rig.permissions().isOnboardingPresented()) << c.control;
    } else {
      EXPECT_TRUE(rig.permissions().isOnboardingPresented()) << c.control;
      EXPECT_EQ(rig.permissions().onboardingStepIndex(), c.stepAfter) << c.control;
    }
    EXPECT_EQ(rig.opened.empty() ? std::string() : rig.opened.back().toStdString(), c.opened ? c.opened : "") << c.control;
  }
}

// A failed try opens its way back to the route step; the OpenRouter key link is offered only on
// the OpenRouter route, and the first-step controls only where they belong.
TEST_F(OnboardingViewTest, ConditionalControlsOnBothSidesOfTheirConditions) {
  show(OnboardingStep::welcome);
  EXPECT_EQ(OffscreenViews::findNamed(views.item(), "Back"), nullptr);
  show(OnboardingStep::tryIt);
  EXPECT_EQ(OffscreenViews::findNamed(views.item(), "Skip setup"), nullptr);
  EXPECT_FALSE(find("fixSetup")->isVisible());
  rig.dictation.setPhase("failure", "The OpenAI key was refused. Check it in Settings › API Keys.");
  OffscreenViews::settle(100);
  ASSERT_TRUE(find("fixSetup")->isVisible());
  ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(find("fixSetup"), "Fix your setup")));
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), int(OnboardingStep::transcription));

  show(OnboardingStep::transcription);
  rig.model().chooseCloud();
  rig.model().chooseProvider("openAI");
  OffscreenViews::settle(50);
  EXPECT_EQ(OffscreenViews::findNamed(views.item(), "Get an OpenRouter key"), nullptr);
  rig.model().chooseProvider("openRouter");
  OffscreenViews::settle(50);
  QQuickItem* link = OffscreenViews::findNamed(views.item(), "Get an OpenRouter key");
  ASSERT_TRUE(OffscreenViews::press(link));
  ASSERT_FALSE(rig.opened.empty());
  EXPECT_EQ(rig.opened.back().toStdString(), "https://openrouter.ai/keys");
  EXPECT_EQ(OffscreenViews::findNamed(views.item(), "Open platform.openai.com/api-keys"), nullptr);
}

TEST_F(OnboardingViewTest, AccessibilityStepOffAndOn) {
  rig.accessibility.toolkitsOn = false;
  show(OnboardingStep::accessibility);
  EXPECT_EQ(find("primaryButton")->property("text").toString(), "Turn On Accessibility");
  grabAll("accessibility-off");
  rig.model().permissionAction();
  OffscreenViews::settle(50);
  EXPECT_EQ(find("primaryButton")->property("text").toString(), "Continue");
  grabAll("accessibility-on");
  // Where the desktop gives no shortcuts, the command to bind instead, whole at every text size.
  rig.notices.post(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey),
                   QStringLiteral("This desktop offers Quillory no global shortcuts. To dictate with a key, bind the "
                                  "command “quillory start-dictation” to it in your desktop's keyboard shortcut "
                                  "settings."));
  OffscreenViews::settle(50);
  QQuickItem* cap = find("shortcutCap");
  EXPECT_EQ(OffscreenViews::findItem(cap, "shortcutCapText")->property("text").toString(), "quillory start-dictation");
  grabAll("accessibility-no-shortcuts");
  views.tokens().setTextScale(2);
  OffscreenViews::settle(100);
  EXPECT_LE(cap->width(), find("stepLoader")->width());
  EXPECT_FALSE(OffscreenViews::findItem(cap, "shortcutCapText")->property("truncated").toBool());
  views.tokens().setTextScale(1);
}

TEST_F(OnboardingViewTest, TryItStepThroughATake) {
  rig.settings().setPaletteShortcutEnabled(true);
  show(OnboardingStep::tryIt);
  EXPECT_EQ(find("recordButton")->property("text").toString(), "Try dictating");
  EXPECT_FALSE(find("youSaid")->isVisible());
  grabAll("try-it-idle");

  rig.dictation.setPhase("recording");
  rig.dictation.setRecorder(0.6, 3, false);
  OffscreenViews::settle(50);
  grabAll("try-it-recording");

  rig.dictation.setPhase("transcribing");
  rig.controller.scheduler.advance(Seconds(1.2));
  Transcript note = Transcript::make("Meet me at the station at nine.", rig.controller.scheduler.wallNow(), 3,
                                     "whisper-1");
  note.delivery = Transcript::Delivery{.appName = "Text Editor", .result = Transcript::Delivery::Result::checked};
  rig.controller.history->add(note);
  rig.dictation.setPhase("success");
  OffscreenViews::settle(450);
  EXPECT_TRUE(find("youSaid")->isVisible());
  grabAll("try-it-success");

  rig.dictation.setPhase("failure", "The OpenAI key was refused. Check it in Settings › API Keys.");
  OffscreenViews::settle(450);
  EXPECT_TRUE(find("fixSetup")->isVisible());
  EXPECT_TRUE(find("youSaid")->isVisible());
  grabAll("try-it-failure");

  // A long failure wraps in full, and the status grows to hold it above the record button.
  rig.dictation.setPhase("failure", "The keyring is locked, so your API key can't be read. Unlock it, then "
                                    "transcribe the recording again: it is kept.");
  OffscreenViews::settle(450);
  QQuickItem* failure = find("failureStatus");
  QQuickItem* message = OffscreenViews::findItem(failure, "dockLabelText");
  EXPECT_FALSE(message->property("truncated").toBool());
  EXPECT_GE(failure->parentItem()->height(), failure->height());
  grabAll("try-it-failure-long");
}

// What was heard comes into view once the take succeeds, at the window's height on each screen
// size it is shown on (the work area of 800x600 and 1024x600 gives it 538), and a screen reader
// reads it by its text; a second take's text comes into view again after the user scrolled up.
TEST_F(OnboardingViewTest, TheTranscriptComesIntoViewAndIsNamed) {
  for (const double height : {538.0, 640.0}) {
    rig.settings().setPaletteShortcutEnabled(true);
    show(OnboardingStep::tryIt, QSizeF(420, height));
    QQuickItem* scroller = find("stepScroller");
    const auto takeSays = [&](const std::string& text) {
      rig.dictation.setPhase("recording");
      rig.dictation.setPhase("transcribing");
      Transcript note = Transcript::make(text, rig.controller.scheduler.wallNow(), 3, "whisper-1");
      note.delivery = Transcript::Delivery{.appName = "Text Editor", .result = Transcript::Delivery::Result::checked};
      rig.controller.history->add(note);
      rig.dictation.setPhase("success");
      rig.dictation.setPhase("idle");
      OffscreenViews::settle(450);
    };
    for (const std::string text : {"Meet me at the station at nine.", "And bring the tickets, please."}) {
      takeSays(text);
      QQuickItem* card = find("youSaid");
      ASSERT_TRUE(card->isVisible()) << height;
      const QRectF shown = card->mapRectToItem(scroller, card->boundingRect());
      EXPECT_GE(shown.top(), 0) << height << " " << text;
      EXPECT_LE(shown.bottom(), scroller->height() + 0.5) << height << " " << text;
      QQuickItem* named = OffscreenViews::findNamed(views.item(), QString::fromStdString(text));
      ASSERT_NE(named, nullptr) << text;
      EXPECT_EQ(QAccessible::queryAccessibleInterface(named)->role(), QAccessible::StaticText);
      views.grab(QStringLiteral("try-it-heard-%1").arg(height));
      // The user scrolls back up to the button.
      scroller->property("contentItem").value<QObject*>()->setProperty("contentY", 0);
      OffscreenViews::settle(50);
    }
  }
}

TEST_F(OnboardingViewTest, PracticeChecklistLosesItsModelQuietly) {
  show(OnboardingStep::tryIt);
  QStringList warnings;
  QObject::connect(&views.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& errors) {
    for (const QQmlError& error : errors) warnings << error.toString();
  });
  // What the window's teardown does: the try-it model goes before the card showing its checks.
  find("practiceChecklist")->setProperty("checklist", QVariant::fromValue<QObject*>(nullptr));
  OffscreenViews::settle(50);
  EXPECT_EQ(warnings.join("\n").toStdString(), "");
  EXPECT_EQ(find("check0"), nullptr);
}

}  // namespace
}  // namespace quillory
