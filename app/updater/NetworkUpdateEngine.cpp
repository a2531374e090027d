/*
 * Carries an update from the feed to the installed copy: check() asks the feed, prepare()
 * downloads an archive and has staging_ verify it on a worker, and install() passes the staged
 * copy on. The ArchiveSignature filled during the download travels with the result into the
 * worker's job. verifying_ links cancel() to that job.
 */
#include "app/updater/NetworkUpdateEngine.h"

#include <unistd.h>

#include <QMetaObject>
#include <system_error>

#include "app/i18n/Localized.h"
#include "app/updater/UpdateError.h"

namespace quillory {

NetworkUpdateEngine::NetworkUpdateEngine(Updater updater, InstalledCopy installed, std::filesystem::path workRoot)
    : feed_(updater, network_), staging_(updater, std::move(workRoot)), installed_(std::move(installed)) {}

// Jobs on the pool use staging_ and this, so the pool is shut down before any member is destroyed.
NetworkUpdateEngine::~NetworkUpdateEngine() { pool_.shutdown(); }

void NetworkUpdateEngine::check(std::function<void(CheckResult)> done) {
  feed_.check(std::move(done));
}

void NetworkUpdateEngine::prepare(const Release& release, Progress progress, std::function<void(PrepareResult)> done) {
  // A stop source stays stopped once asked, so each prepare() takes a new one; otherwise one
  // cancel() would cancel every later update too.
  verifying_ = std::stop_source();
  std::filesystem::path archive;
  try {
    archive = staging_.newArchiveFile();
  } catch (const std::exception& error) {
    done(Failure{QString::fromLocal8Bit(error.what()), false});
    return;
  }
  feed_.download(release, archive, std::move(progress), [this, release, archive, done](UpdateFeed::DownloadResult result) {
    if (auto* failed = std::get_if<Failure>(&result)) {
      done(*failed);
      return;
    }
    // Unpacking a release takes seconds: it runs on the worker, and the answer comes back here.
    pool_.submit(
        [this, release, archive, done, signature = std::get<ArchiveSignature>(std::move(result)),
         token = guard_.token()](std::stop_token stop) {
          PrepareResult answer = Failure{localizedQ("The update was cancelled."), true};
          if (!stop.stop_requested()) {
            try {
              answer = staging_.verify(archive, signature, release);
            } catch (const UpdateError& error) {
              answer = Failure{QString::fromStdString(error.what()), false};
            } catch (const std::exception& error) {
              answer = Failure{QString::fromLocal8Bit(error.what()), false};
            }
            // A stop that came while verify() ran overrides its answer, even a success.
            if (stop.stop_requested()) answer = Failure{localizedQ("The update was cancelled."), true};
          } else {
            // verify() never ran for this archive, so the file is removed here. A failed removal
            // doesn't change the answer, which is already "cancelled".
            std::error_code ignored;
            std::filesystem::remove(archive, ignored);
          }
          // Queued to the thread this object lives in; the token is tested there, just before done
          // is called.
          QMetaObject::invokeMethod(
              this,
              [token, done, answer = std::move(answer)] {
                if (token) done(answer);
              },
              Qt::QueuedConnection);
        },
        verifying_);
  });
}

// An update may be at any of these stages, so all three are told to stop.
void NetworkUpdateEngine::cancel() {
  feed_.cancelCheck();
  feed_.cancelDownload();
  verifying_.request_stop();
}

void NetworkUpdateEngine::install(const InstalledCopy& staged, bool relaunch) {
  staging_.install(staged, installed_, static_cast<long long>(::getpid()), relaunch);
}

}  // namespace quillory
