#pragma once
// What the Software Update window shows, from the update controller's phase and screen: either
// the status card (a check running, up to date, a failure) or the release split (an offer, its
// download, a staged update, what is new after an update) with the sidebar's badge, steps and
// buttons and the notes pane's headline, eyebrow and sections. The keys of the window (Return,
// Escape) run the action of the screen shown. The model follows every change of the controller
// and calls it for every button. Main thread.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

#include "app/updater/Release.h"
#include "app/updater/UpdateController.h"

namespace quillory {

// Where a release shown in the split stands.
struct ReleaseStage {
  enum class Kind { downloading, available, ready, installed };
  Kind kind = Kind::available;
  qint64 received = 0;  // downloading
  qint64 total = 0;
  bool operator==(const ReleaseStage&) const = default;

  // The stage a phase gives; none for the phases without a release. `installed` comes only from
  // the what's-new screen.
  static std::optional<ReleaseStage> of(const UpdateController::Phase& phase);
  // received / max(total, 1).
  double fraction() const;
};

// The notes pane's headline: the first bullet's lead-in with the count of further changes (shown
// dimmer), else a sentence naming the version.
struct ReleaseHeadline {
  QString lead;
  QString more;
  bool operator==(const ReleaseHeadline&) const = default;
  static ReleaseHeadline of(const QString& version, const std::vector<ReleaseNote>& notes, bool installed);
};

// "WHAT'S NEW", with the count of versions and the version they follow when there are several.
QString releaseEyebrow(int versions, bool installed, const QString& currentVersion);

class UpdateWindowModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool showsRelease READ showsRelease NOTIFY changed)
  // The status card: "checking", "failed", "unavailable" (this copy cannot update itself) or
  // "upToDate".
  Q_PROPERTY(QString statusKind READ statusKind NOTIFY changed)
  Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
  Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY changed)
  Q_PROPERTY(bool hasStatusDetail READ hasStatusDetail NOTIFY changed)
  // The release split: "available", "downloading", "ready" or "installed".
  Q_PROPERTY(QString stage READ stageName NOTIFY changed)
  Q_PROPERTY(QString version READ version NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY changed)
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  Q_PROPERTY(QString downloadingLabel READ downloadingLabel NOTIFY changed)
  Q_PROPERTY(QString downloadDetail READ downloadDetail NOTIFY changed)
  Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
  // The headline in two parts, plain text; the second is shown dimmer.
  Q_PROPERTY(QString headlineLead READ headlineLead NOTIFY changed)
  Q_PROPERTY(QString headlineMore READ headlineMore NOTIFY changed)
  Q_PROPERTY(QString readyBanner READ readyBanner NOTIFY changed)
  // One map per version, newest first: "version", "tag" (upper-cased, may be empty), "date" (may be
  // empty) and "blocks", each a map of "kind" ("heading", "bullet", "paragraph"), "lead" and
  // "body" (rich text of the note's inline marks; a heading is plain, upper-cased).
  Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)

 public:
  explicit UpdateWindowModel(UpdateController& updates, QObject* parent = nullptr);

  bool showsRelease() const { return release_.has_value(); }
  QString statusKind() const;
  QString statusTitle() const;
  QString statusDetail() const;
  bool hasStatusDetail() const;
  QString stageName() const;
  QString version() const;
  QString subtitle() const;
  QString badgeLabel() const;
  double fraction() const;
  QString downloadingLabel() const;
  QString downloadDetail() const;
  QString eyebrow() const;
  QString headlineLead() const { return headline_.lead; }
  QString headlineMore() const { return headline_.more; }
  QString readyBanner() const;
  QVariantList sections() const { return sections_; }

  // The buttons.
  Q_INVOKABLE void updateNow() { updates_.download(); }
  Q_INVOKABLE void notNow() { updates_.remindLater(); }
  Q_INVOKABLE void skipThisVersion() { updates_.skipThisVersion(); }
  Q_INVOKABLE void cancel() { updates_.cancel(); }
  Q_INVOKABLE void restart() { updates_.restartNow(); }
  Q_INVOKABLE void tryAgain() { updates_.check(true); }
  Q_INVOKABLE void close() { updates_.closeWindow(); }
  // Return and Escape: the screen's default and cancel buttons; nothing where it has none.
  Q_INVOKABLE void defaultAction();
  Q_INVOKABLE void cancelAction();
  // A plain text escaped for a rich-text view.
  Q_INVOKABLE QString richText(const QString& text) const;
  // A link in the notes; only web and mail addresses are ever offered.
  Q_INVOKABLE void openLink(const QString& address);

 signals:
  void changed();
  void sectionsChanged();

 private:
  struct Shown {
    QString version;
    std::vector<ReleaseNote> notes;
    ReleaseStage stage;
    std::optional<qint64> size;
  };
  void refresh();
  bool installed() const { return release_ && release_->stage.kind == ReleaseStage::Kind::installed; }

  UpdateController& updates_;
  std::optional<Shown> release_;
  ReleaseHeadline headline_;
  QVariantList sections_;
};

}  // namespace quillory
