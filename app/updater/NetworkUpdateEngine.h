#pragma once
// The program's update engine: the feed over the network (`UpdateFeed`), verification of the
// downloaded archive on a thread of its own (`UpdateStaging`), and the swap of the installed copy
// the program runs from. Main thread; verification runs on its worker.
#include <QObject>
#include <QNetworkAccessManager>
#include <memory>

#include "app/updater/InstalledCopy.h"
#include "app/updater/UpdateEngine.h"
#include "app/updater/UpdateFeed.h"
#include "app/updater/UpdateStaging.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"

namespace quillory {

class NetworkUpdateEngine final : public QObject, public UpdateEngine {
  Q_OBJECT
 public:
  // `installed`: the copy this process runs from; `workRoot`: the updater's private folder.
  NetworkUpdateEngine(Updater updater, InstalledCopy installed, std::filesystem::path workRoot);
  ~NetworkUpdateEngine() override;

  void check(std::function<void(CheckResult)> done) override;
  void prepare(const Release& release, Progress progress, std::function<void(PrepareResult)> done) override;
  void cancel() override;
  void install(const InstalledCopy& staged, bool relaunch) override;

 private:
  QNetworkAccessManager network_;
  UpdateFeed feed_;
  UpdateStaging staging_;
  InstalledCopy installed_;
  std::stop_source verifying_;
  LifetimeGuard guard_;
  WorkerPool pool_{"update-verify"};
};

}  // namespace quillory
