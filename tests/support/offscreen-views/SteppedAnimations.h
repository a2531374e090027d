#pragma once
// Test support: Qt Quick animations in virtual time. While one lives, every animation of the
// thread advances only when the test calls `advance`, in frames of 16 ms, so that a test can read
// an animated value at a known moment.
#include <QAnimationDriver>
#include <QCoreApplication>

namespace quillory::testing {

class SteppedAnimations : public QAnimationDriver {
 public:
  SteppedAnimations() { install(); }
  ~SteppedAnimations() override { uninstall(); }
  SteppedAnimations(const SteppedAnimations&) = delete;
  SteppedAnimations& operator=(const SteppedAnimations&) = delete;

  static constexpr int kFrame = 16;

  // Moves the clock on by whole frames (at least one), running the animations at each. Events
  // are handled before each frame: animations that were just started join the clock there.
  void advance(int milliseconds) {
    for (int passed = 0; passed < milliseconds || passed == 0; passed += kFrame) {
      QCoreApplication::processEvents();
      now_ += kFrame;
      QAnimationDriver::advance();
    }
  }
  // Time since the clock last started: Qt starts it when animations begin after none ran.
  qint64 elapsed() const override { return now_; }
  void start() override {
    now_ = 0;
    QAnimationDriver::start();
  }

 private:
  qint64 now_ = 0;
};

}  // namespace quillory::testing
