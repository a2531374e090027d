// The kit's pieces without a view: fonts by weight, level meters, waveform peaks, paste-only
// applications, formatted times, desktop preferences, toasts and delete confirmations.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QFontDatabase>
#include <cmath>
#include <fstream>
#include <functional>

#include "app/ui-kit/AppFonts.h"
#include "app/ui-kit/CapsuleMask.h"
#include "app/ui-kit/CardShadow.h"
#include "app/ui-kit/DockMetrics.h"
#include "app/ui-kit/DeleteConfirmation.h"
#include "app/ui-kit/KitFormat.h"
#include "app/ui-kit/PasteOnlyApps.h"
#include "app/ui-kit/RollingBars.h"
#include "app/ui-kit/ToastCenter.h"
#include "app/ui-kit/Tokens.h"
#include "app/ui-kit/UiKitModule.h"
#include "app/ui-kit/TestWav.h"
#include "app/ui-kit/WaveformPeaks.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

TEST(AppFontsTest, FacesByWeight) {
  struct Case {
    int weight;
    const char* face;
    const char* mono;
  };
  const Case cases[] = {{QFont::Thin, "Geist-Regular", "GeistMono-Regular"},
                        {QFont::ExtraLight, "Geist-Regular", "GeistMono-Regular"},
                        {QFont::Light, "Geist-Regular", "GeistMono-Regular"},
                        {QFont::Normal, "Geist-Regular", "GeistMono-Regular"},
                        {QFont::Medium, "Geist-Medium", "GeistMono-Medium"},
                        {QFont::DemiBold, "Geist-SemiBold", "GeistMono-Medium"},
                        {QFont::Bold, "Geist-Bold", "GeistMono-Medium"},
                        {QFont::ExtraBold, "Geist-Bold", "GeistMono-Medium"},
                        {QFont::Black, "Geist-Bold", "GeistMono-Medium"}};
  for (const Case& c : cases) {
    EXPECT_EQ(appFontName(c.weight), c.face) << c.weight;
    EXPECT_EQ(appMonoFontName(c.weight), c.mono) << c.weight;
  }
}

// An offscreen application with the kit's resources (the faces are among them).
void withFaceResources() {
  if (QCoreApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kit-test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  registerUiKit();
}

TEST(AppFontsTest, SemiboldAloneDecidesAndTheFallbackKeepsItsSize) {
  withFaceResources();
  files::PrivateTempDir dir;
  const QString folder = QString::fromStdString(dir.path().string());
  // No faces at all: not available.
  EXPECT_FALSE(registerAppFonts(folder));
  // The semibold face in the "Fonts" folder, the bold face missing: available.
  QDir(folder).mkdir("Fonts");
  ASSERT_TRUE(QFile::copy(":/qt-project.org/imports/Quillory/UiKit/Fonts/Geist-SemiBold.ttf",
                          folder + "/Fonts/Geist-SemiBold.ttf"));
  EXPECT_TRUE(registerAppFonts(folder));

  const QFont fallback = appFont(13, QFont::Medium, false, 1.5, false);
  EXPECT_DOUBLE_EQ(fallback.pointSizeF(), 13 * 0.75);
  EXPECT_EQ(fallback.weight(), QFont::Medium);
  const QFont own = appFont(13, QFont::Medium, false, 1.5, true);
  EXPECT_EQ(own.family(), "Geist");
  EXPECT_DOUBLE_EQ(own.pointSizeF(), 13 * 0.75 * 1.5);
  EXPECT_EQ(appFont(11, QFont::DemiBold, true, 1, true).family(), "Geist Mono");
}

// The faces are registered while a lease is held, removed when the last one ends, and registered
// again by the next ("Geist Mono" comes only from the leases in this process). The faces' data,
// whose pages the end of the last lease hands back, reads the same afterwards.
TEST(AppFontsTest, TheFacesLastAsLongAsTheirLeases) {
  withFaceResources();
  const auto faces = [] {
    QByteArrayList data;
    for (const QString& face : kAppFontFaces) {
      QFile file(":/qt-project.org/imports/Quillory/UiKit/Fonts/" + face + ".ttf");
      data.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return data;
  };
  const QByteArrayList before = faces();
  auto mono = [] { return QFontDatabase::families().contains(QStringLiteral("Geist Mono")); };
  EXPECT_FALSE(mono());
  {
    AppFontsLease first;
    EXPECT_TRUE(first.available());
    {
      AppFontsLease second;
      EXPECT_TRUE(mono());
    }
    EXPECT_TRUE(mono()) << "removed while a lease was held";
  }
  EXPECT_FALSE(mono());
  EXPECT_EQ(faces(), before);
  const AppFontsLease again;
  EXPECT_TRUE(again.available());
  EXPECT_TRUE(mono());
}

TEST(RollingBarsTest, MenuBarMeterScrollsCurvedLevelsAndEmptiesOnPause) {
  EXPECT_DOUBLE_EQ(levelBarValue(0.02), 0);
  EXPECT_DOUBLE_EQ(levelBarValue(0.035), 0);
  EXPECT_DOUBLE_EQ(levelBarValue(0.335), 1);
  EXPECT_NEAR(levelBarValue(0.185), 0.66, 0.01);

  RollingBars bars;
  ASSERT_EQ(bars.samples().size(), 11u);  // before it is on screen
  bars.setCount(16);
  bars.appear();
  ASSERT_EQ(bars.samples().size(), 16u);
  bars.push(0.5);
  bars.push(0.02);
  EXPECT_DOUBLE_EQ(bars.samples()[14], 1);  // newest at the right
  EXPECT_DOUBLE_EQ(bars.samples()[15], 0);
  bars.rest();
  EXPECT_EQ(bars.samples(), std::vector<double>(16, 0.0));
}

TEST(RollingBarsTest, WaveformIsLinearWithAFloorAndRestsAtATenth) {
  RollingBars wave;
  wave.setWave(true);
  wave.setCount(30);
  EXPECT_TRUE(wave.samples().empty());
  wave.appear();
  EXPECT_EQ(wave.samples(), std::vector<double>(30, 0.1));
  wave.push(0.02);
  wave.push(0.5);
  wave.push(1.4);
  EXPECT_DOUBLE_EQ(wave.samples()[27], 0.08);
  EXPECT_DOUBLE_EQ(wave.samples()[28], 0.5);
  EXPECT_DOUBLE_EQ(wave.samples()[29], 1);
  wave.rest();
  EXPECT_EQ(wave.samples(), std::vector<double>(30, 0.1));
}

TEST(WaveformPeaksTest, BarsFromChunkPeaks) {
  EXPECT_TRUE(barPeaks({}, 84).empty());
  EXPECT_TRUE(barPeaks({0.5f}, 0).empty());

  // One loud chunk in silence.
  std::vector<float> raw(84, 0.0f);
  raw[10] = 0.9f;
  std::vector<float> bars = barPeaks(raw, 84);
  ASSERT_EQ(bars.size(), 84u);
  EXPECT_FLOAT_EQ(bars[10], 1);
  EXPECT_FLOAT_EQ(bars[0], 0.08f);
  // Pure silence: every bar at the floor.
  EXPECT_EQ(barPeaks(std::vector<float>(20, 0.0f), 84), std::vector<float>(84, 0.08f));

  // Fewer chunks than bars: each chunk fills four or five neighbours.
  std::vector<float> ramp;
  for (int i = 0; i < 20; ++i) ramp.push_back(float(i + 1) / 20);
  bars = barPeaks(ramp, 84);
  int run = 1;
  for (std::size_t i = 1; i < bars.size(); ++i) {
    if (bars[i] == bars[i - 1]) {
      ++run;
    } else {
      EXPECT_TRUE(run == 4 || run == 5) << i;
      run = 1;
    }
  }
  EXPECT_FLOAT_EQ(bars.back(), 1);
  EXPECT_FLOAT_EQ(bars.front(), std::sqrt(0.05f));

  EXPECT_DOUBLE_EQ(waveformBarHeight({}, 3), 6.359999924898148);
  EXPECT_DOUBLE_EQ(waveformBarHeight({1.0f}, 0), 31);
}

// Writes 16-bit PCM: `frames` frames of `channels`, each sample given by `value(frame, channel)`.
TEST(WaveformPeaksTest, LoadsFilesInOrderOnTheirFirstChannel) {
  files::PrivateTempDir dir;
  const auto quiet = dir.path() / "quiet.wav";
  const auto stereo = dir.path() / "stereo.wav";
  const auto broken = dir.path() / "broken.wav";
  // Ten chunks of near silence.
  testing::writeWav(quiet, 1, 4096 * 10, [](int, int) { return 0.01; });
  // Ten chunks whose right channel is loud throughout and whose left is loud in chunk 5 only.
  testing::writeWav(stereo, 2, 4096 * 10, [](int f, int c) { return c == 1 ? 0.9 : (f / 4096 == 5 ? 0.64 : 0.0); });
  std::ofstream(broken) << "not audio";

  EXPECT_TRUE(loadPeaks({}, 84).empty());
  EXPECT_TRUE(loadPeaks({broken, dir.path() / "missing.wav"}, 84).empty());
  EXPECT_TRUE(loadPeaks({stereo}, 0).empty());

  const std::vector<float> bars = loadPeaks({quiet, broken, stereo}, 20);
  ASSERT_EQ(bars.size(), 20u);
  // The first file's ten chunks come first, quiet against the second file's loud chunk.
  EXPECT_NEAR(bars[0], std::sqrt(0.01f / 0.64f), 0.01);
  EXPECT_FLOAT_EQ(bars[15], 1);
  EXPECT_FLOAT_EQ(bars[16], 0.08f);  // the loud right channel is not measured
}

TEST(DockMetricsTest, FollowTheTextSizeUpToTheirCaps) {
  using kit::DockSize;
  struct Case {
    DockSize size;
    double textScale, height, icon, label;
  };
  // Default size; past every cap (the secondary label is the uncapped subheadline); below the
  // default, with no lower bound.
  const Case cases[] = {{DockSize::primary, 1, 52, 15, 16},       {DockSize::secondary, 1, 48, 14, 11},
                        {DockSize::primary, 2, 67.6, 19.5, 20.8}, {DockSize::secondary, 2, 62.4, 18.2, 22},
                        {DockSize::primary, 0.5, 26, 7.5, 8},     {DockSize::secondary, 0.5, 24, 7, 5.5}};
  for (const Case& c : cases) {
    const kit::ScaledDockSize scaled(c.size, c.textScale);
    EXPECT_DOUBLE_EQ(scaled.height(), c.height) << c.textScale;
    EXPECT_DOUBLE_EQ(scaled.iconSize(), c.icon) << c.textScale;
    EXPECT_DOUBLE_EQ(scaled.labelFontSize(), c.label) << c.textScale;
  }
  EXPECT_DOUBLE_EQ(kit::ScaledControlSize(34, 1).value(), 34);
  EXPECT_DOUBLE_EQ(kit::ScaledControlSize(34, 3).value(), 34 * 1.3);
  EXPECT_DOUBLE_EQ(kit::ScaledControlSize(34, 0.8).value(), 34 * 0.8);
}

TEST(CapsuleMaskTest, TheRoundedEndsBelongToTheControlAndTheCornersDoNot) {
  struct Case {
    double w, h, x, y;
    bool hit;
  };
  const Case cases[] = {
      {200, 52, 100, 26, true},   // the middle
      {200, 52, 30, 5, true},     // beside a short label, inside the capsule
      {200, 52, 2, 2, false},     // the corner outside the rounded end
      {200, 52, 198, 50, false},  // the other corner
      {200, 52, 1, 26, true},     // the tip of the rounded end
      {200, 52, 201, 26, false},  // outside the frame
      {34, 34, 3, 3, false},      // a square frame is a circle
      {34, 34, 17, 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(capsuleContains(c.w, c.h, c.x, c.y), c.hit) << c.x << "," << c.y;
}

// A card of 200 x 100 points 40 in from each side, its shadow 10 down: below the moved edge the
// shadow falls off as a Gaussian of deviation blur / 2 (half at the edge, 16 % one deviation out,
// 2 % two out), the card's own shape lies over it, and twice the scale draws the same at twice
// the pixels.
TEST(CardShadowTest, FallsOffAsTheCanvasBlurAndLiesUnderTheCardsShape) {
  const auto alphaAt = [](const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) / 255.0; };
  const CardShadowLook look{.radius = 12, .blur = 16, .offsetY = 10, .strength = 1, .margin = 40};
  const QImage image = cardShadowImage({280, 180}, 1, look);
  ASSERT_EQ(image.size(), QSize(280, 180));
  struct Case {
    int y;
    double alpha;
  };
  // The card ends at 140, its shadow at 150; the deviation is 8.
  for (const Case& c : {Case{90, 1}, Case{150, 0.5}, Case{158, 0.159}, Case{166, 0.023}, Case{179, 0}}) {
    EXPECT_NEAR(alphaAt(image, 140, c.y), c.alpha, 0.03) << c.y;
  }
  EXPECT_NEAR(alphaAt(image, 25, 90), alphaAt(image, 254, 90), 0.01) << "the same to the left and right";
  EXPECT_LT(alphaAt(image, 140, 36), alphaAt(image, 140, 144) / 4) << "more below than above";

  // At half strength the shape (0.5) lies over the shadow (0.5 of what it leaves).
  CardShadowLook half = look;
  half.strength = 0.5;
  EXPECT_NEAR(alphaAt(cardShadowImage({280, 180}, 1, half), 140, 90), 0.75, 0.01);

  const QImage doubled = cardShadowImage({560, 360}, 2, look);
  EXPECT_DOUBLE_EQ(doubled.devicePixelRatio(), 2);
  for (const int y : {130, 146, 150, 154, 160, 170}) EXPECT_NEAR(alphaAt(doubled, 280, 2 * y), alphaAt(image, 140, y), 0.02) << y;

  // No blur: the moved shape's edge is sharp.
  CardShadowLook sharp = look;
  sharp.blur = 0;
  const QImage edge = cardShadowImage({280, 180}, 1, sharp);
  EXPECT_DOUBLE_EQ(alphaAt(edge, 140, 149), 1);
  EXPECT_DOUBLE_EQ(alphaAt(edge, 140, 150), 0);
  EXPECT_TRUE(cardShadowImage({0, 180}, 1, look).isNull());
}

TEST(PasteOnlyAppsTest, BuiltInListAndTheUsersOwn) {
  EXPECT_TRUE(isPasteOnly("com.google.Chrome", {}));
  EXPECT_FALSE(isPasteOnly("com.google.chrome", {}));
  EXPECT_TRUE(isPasteOnly("google-chrome", {}));  // its Linux desktop file
  EXPECT_TRUE(isPasteOnly("org.example.Editor", {"org.example.Editor"}));
  EXPECT_FALSE(isPasteOnly("org.gnome.TextEditor", {"org.example.Editor"}));
  EXPECT_TRUE(builtInPasteOnlyApps().contains("com.anthropic.claudefordesktop"));
}

TEST(KitFormatTest, RunningTimes) {
  EXPECT_EQ(elapsedText(0), "0:00");
  EXPECT_EQ(elapsedText(75.9), "1:15");
  EXPECT_EQ(elapsedText(599), "9:59");
  EXPECT_EQ(elapsedText(3600), "60:00");
  EXPECT_EQ(elapsedText(4500), "75:00");
  EXPECT_EQ(meterTimeText(0), "00:00");
  EXPECT_EQ(meterTimeText(65), "01:05");
  EXPECT_EQ(meterTimeText(600), "10:00");
  EXPECT_EQ(meterTimeText(3725), "62:05");
  EXPECT_EQ(spokenTime(65), "1 minute, 5 seconds");
  EXPECT_EQ(spokenTime(5), "5 seconds");
  EXPECT_EQ(spokenTime(120), "2 minutes, 0 seconds");
}

TEST(KitFormatTest, AHeadingIsReadAsASentenceBeforeItsText) {
  EXPECT_EQ(spokenSentences("Microphone access", "Dictation needs it."), "Microphone access. Dictation needs it.");
  EXPECT_EQ(spokenSentences("How should it transcribe?", "Cloud is best."), "How should it transcribe? Cloud is best.");
  EXPECT_EQ(spokenSentences("Wait!", "Then go."), "Wait! Then go.");
  EXPECT_EQ(spokenSentences("Done.", "Then go."), "Done. Then go.");
  EXPECT_EQ(spokenSentences(QString::fromUtf8("\u4f60\u597d\uff1f"), "Go."), QString::fromUtf8("\u4f60\u597d\uff1f Go."));
  EXPECT_EQ(spokenSentences("Try it (beta)", "Then go."), "Try it (beta). Then go.");
  EXPECT_EQ(spokenSentences("Heading", ""), "Heading");
  EXPECT_EQ(spokenSentences("", "Text."), "Text.");
}

TEST(ToastCenterTest, KeepsFourNewestAndExpiresByKind) {
  VirtualScheduler clock;
  ToastCenter toasts(clock);
  int undone = 0;
  toasts.show("Copied", "doc.on.doc", Qt::black);
  toasts.show("Note deleted", "trash", Qt::red, [&] { ++undone; });
  toasts.show("Copied", "doc.on.doc", Qt::black);  // the same message twice: two toasts
  toasts.show("Four", "x", Qt::black);
  toasts.show("Five", "x", Qt::black);
  ASSERT_EQ(toasts.items().size(), 4u);
  EXPECT_EQ(toasts.items().front().message, "Five");
  EXPECT_EQ(toasts.items().back().message, "Note deleted");  // the oldest went

  clock.advance(Seconds(3.01));
  ASSERT_EQ(toasts.items().size(), 1u);  // the undoable one lives 6 s
  clock.advance(Seconds(3));
  EXPECT_TRUE(toasts.items().empty());
  EXPECT_FALSE(toasts.undoNewest());
  EXPECT_EQ(undone, 0);
}

// Each toast lives exactly its lifetime from the moment it is shown: 3 s, or 6 s with an undo.
TEST(ToastCenterTest, LifetimesEndAtTheirExactBoundary) {
  for (const bool undoable : {false, true}) {
    VirtualScheduler clock;
    ToastCenter toasts(clock);
    toasts.show("Toast", "x", Qt::black, undoable ? std::function<void()>([] {}) : std::function<void()>());
    const double lifetime = undoable ? 6.0 : 3.0;
    constexpr double kTick = 1.0 / 128;  // a whole number of nanoseconds, exact in binary: no rounding
    clock.advance(Seconds(lifetime - kTick));
    EXPECT_EQ(toasts.items().size(), 1u) << lifetime;
    clock.advance(Seconds(kTick));
    EXPECT_TRUE(toasts.items().empty()) << lifetime;
  }
}

TEST(ToastCenterTest, UndoRunsOnceAndOnlyTheNewest) {
  VirtualScheduler clock;
  ToastCenter toasts(clock);
  std::vector<std::string> undone;
  toasts.show("A", "x", Qt::black, [&] { undone.push_back("A"); });
  toasts.show("B", "x", Qt::black, [&] { undone.push_back("B"); });
  toasts.show("plain", "x", Qt::black);
  EXPECT_TRUE(toasts.undoNewest());
  EXPECT_EQ(undone, std::vector<std::string>{"B"});
  ASSERT_EQ(toasts.items().size(), 2u);
  const QUuid a = toasts.items().back().id;
  toasts.undo(a);  // its card's button
  toasts.undo(a);
  EXPECT_EQ(undone, (std::vector<std::string>{"B", "A"}));
  toasts.dismiss(a);  // gone already: nothing
  clock.advance(Seconds(10));
  EXPECT_TRUE(toasts.items().empty());
}

TEST(DeleteConfirmationTest, ConfirmRunsOnceCancelNeverAndReplacingDropsTheOld) {
  DeleteConfirmation slot;
  int first = 0;
  int second = 0;
  int emptyWhenRun = -1;
  slot.ask(DeleteRequest{QUuid::createUuid(), "Delete?", "Gone for good.", "Delete", [&] { ++first; }});
  EXPECT_TRUE(slot.presented());
  slot.cancel();
  EXPECT_FALSE(slot.presented());
  EXPECT_EQ(first, 0);

  slot.ask(DeleteRequest{QUuid::createUuid(), "Delete?", "", "Delete", [&] { ++first; }});
  slot.ask(DeleteRequest{QUuid::createUuid(), "Delete all?", "", "Delete all", [&] {
                           ++second;
                           emptyWhenRun = slot.presented() ? 0 : 1;
                         }});
  EXPECT_EQ(slot.title(), "Delete all?");
  slot.confirm();
  slot.confirm();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(emptyWhenRun, 1);

  const DeleteRequest model = modelDeleteRequest("Parakeet", "480 MB", [] {});
  EXPECT_EQ(model.title, "Delete the Parakeet model?");
  EXPECT_EQ(model.message, "It frees 480 MB. Using it again means downloading it again.");
  EXPECT_EQ(model.confirmLabel, "Delete model");
}

}  // namespace
}  // namespace quillory
