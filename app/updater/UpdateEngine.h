#pragma once
// What the update controller asks of the update engine: fetch the feed's release, download and
// verify a release into a staged copy, end the running request, and hand a staged copy to the
// swap script. Answers arrive on the main thread. `NetworkUpdateEngine` is the program's; tests
// hand the controller a double. Main thread.
#include <QString>
#include <functional>
#include <variant>

#include "app/updater/InstalledCopy.h"
#include "app/updater/Release.h"

namespace quillory {

class UpdateEngine {
 public:
  // A failure's message as the user sees it; `cancelled` when `cancel` ended the request.
  struct Failure {
    QString message;
    bool cancelled = false;
  };
  using CheckResult = std::variant<Release, Failure>;
  using PrepareResult = std::variant<InstalledCopy, Failure>;
  using Progress = std::function<void(qint64 received, qint64 total)>;

  virtual ~UpdateEngine() = default;
  virtual void check(std::function<void(CheckResult)> done) = 0;
  // Downloads the release's archive and verifies it into a staged copy.
  virtual void prepare(const Release& release, Progress progress, std::function<void(PrepareResult)> done) = 0;
  // Ends the running check and download; each answers with a cancelled failure.
  virtual void cancel() = 0;
  // Starts the swap of the running copy for `staged` once this process ends. Throws UpdateError,
  // or std::system_error when the script cannot be started.
  virtual void install(const InstalledCopy& staged, bool relaunch) = 0;
};

}  // namespace quillory
