/*
 * Turns the update controller's state into the strings, numbers and lists the update window binds
 * to. Each signal of the controller runs refresh(), which takes a fresh snapshot into release_:
 * filled for an offer, its download, a staged update or the what's-new screen, empty for the
 * status card. The release getters read that snapshot, while the status getters ask the controller
 * for its phase at the time of the call. Headline and sections are derived from the snapshot's
 * notes and kept until those change, so progress reports stay cheap. The two key actions branch on
 * the same snapshot and call the controller through the button methods.
 */
#include "app/update-window/UpdateWindowModel.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <chrono>

#include "app/i18n/ByteCount.h"
#include "app/i18n/Localized.h"
#include "app/update-window/NoteMarkup.h"
#include "app/updater/NoteBlock.h"

namespace quillory {

namespace {

using PhaseKind = UpdateController::Phase::Kind;
using StageKind = ReleaseStage::Kind;

QString qs(const std::string& text) { return QString::fromStdString(text); }
QString bytes(qint64 count) { return qs(byteCountText(count, false)); }

QString dateText(const Date& date) {
  // fromSecsSinceEpoch gives local time, so the day shown is the reader's: 1767225600 is midnight
  // UTC on 1 January 2026, and reads 31 Dec 2025 west of Greenwich. The locale supplies the
  // month's name, the pattern fixes the order.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
  return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds).date(), QStringLiteral("d MMM yyyy"));
}

// Each entry carries the same three keys whatever its kind, so the view can read "lead" without
// asking first.
QVariantList blocksOf(const std::string& notes) {
  QVariantList blocks;
  for (const NoteBlock& block : NoteBlock::parse(notes)) {
    QVariantMap entry;
    switch (block.kind) {
      case NoteBlock::Kind::heading:
        // A heading bypasses noteMarkup: its marks and angle brackets stay literal, and the view
        // has to show it as plain text.
        entry = {{"kind", "heading"}, {"lead", QString()}, {"body", qs(block.text).toUpper()}};
        break;
      case NoteBlock::Kind::bullet: {
        // The lead-in is optional. Without one the entry's lead is an empty string and the body
        // holds the bullet's text.
        const auto [lead, body] = NoteBlock::splitLead(block.text);
        entry = {{"kind", "bullet"},
                 {"lead", lead ? noteMarkup(qs(*lead)) : QString()},
                 {"body", noteMarkup(qs(body))}};
        break;
      }
      case NoteBlock::Kind::paragraph:
        entry = {{"kind", "paragraph"}, {"lead", QString()}, {"body", noteMarkup(qs(block.text))}};
        break;
    }
    blocks.push_back(entry);
  }
  return blocks;
}

}  // namespace

// Only a download carries byte counts; the other stages keep them at 0. A phase that falls to the
// default makes refresh() show the status card.
std::optional<ReleaseStage> ReleaseStage::of(const UpdateController::Phase& phase) {
  switch (phase.kind) {
    case PhaseKind::available:
      return ReleaseStage{.kind = StageKind::available};
    case PhaseKind::downloading:
      return ReleaseStage{.kind = StageKind::downloading, .received = phase.received, .total = phase.total};
    case PhaseKind::ready:
      return ReleaseStage{.kind = StageKind::ready};
    default:
      return std::nullopt;
  }
}

// The floor of 1 keeps a total of 0 from dividing by zero: 0 of 0 gives 0.
double ReleaseStage::fraction() const { return double(received) / std::max(double(total), 1.0); }

ReleaseHeadline ReleaseHeadline::of(const QString& version, const std::vector<ReleaseNote>& notes, bool installed) {
  std::vector<std::string> bullets;
  // Bullets are gathered over all versions in the order given, so the count of further changes
  // spans versions too.
  for (const ReleaseNote& note : notes) {
    for (const NoteBlock& block : NoteBlock::parse(note.notes)) {
      if (block.kind == NoteBlock::Kind::bullet) bullets.push_back(block.text);
    }
  }
  // Only the very first bullet may give the lead-in. If it has none, a lead-in further down is
  // ignored and the version sentence is used.
  const auto lead = bullets.empty() ? std::nullopt : NoteBlock::splitLead(bullets.front()).first;
  if (!lead) {
    return {installed ? localizedQ("Quillory was updated to %1.").arg(version)
                      : localizedQ("Quillory %1 is available.").arg(version),
            QString()};
  }
  const QString text = qs(*lead);
  // Decides the joint between the two parts. "New engine" with one more bullet becomes "New
  // engine, " and "and one more change."; "Wow!" keeps its mark and takes just a space. A lone
  // bullet gets a full stop if it ends without a mark.
  const bool ends = text.endsWith('.') || text.endsWith('?') || text.endsWith('!');
  if (bullets.size() == 1) return {ends ? text : text + ".", QString()};
  const QString separator = ends ? QStringLiteral(" ") : QStringLiteral(", ");
  const int more = int(bullets.size()) - 1;
  return {text + separator, more == 1 ? localizedQ("and one more change.")
                                      : localizedQ("and %1 more changes.").arg(more)};
}

QString releaseEyebrow(int versions, bool installed, const QString& currentVersion) {
  if (versions < 2) return localizedQ("WHAT'S NEW");
  QString text = localizedQ("WHAT'S NEW · %1 VERSIONS").arg(versions);
  // The running version is named on an offer only: three versions after 1.0 give "WHAT'S NEW · 3
  // VERSIONS · SINCE 1.0", and after an update the text stops at the count.
  if (!installed) text += QStringLiteral(" · ") + localizedQ("SINCE %1").arg(currentVersion);
  return text;
}

UpdateWindowModel::UpdateWindowModel(UpdateController& updates, QObject* parent)
    : QObject(parent), updates_(updates) {
  // Both signals are needed, since the what's-new screen can come or go while the phase stands
  // still. The direct call afterwards fills the model for its first reader. The controller is held
  // by reference and must outlive the model.
  connect(&updates_, &UpdateController::phaseChanged, this, &UpdateWindowModel::refresh);
  connect(&updates_, &UpdateController::screenChanged, this, &UpdateWindowModel::refresh);
  refresh();
}

void UpdateWindowModel::refresh() {
  std::optional<Shown> shown;
  const auto& screen = updates_.screen();
  // The what's-new screen is asked first and so wins over any phase, even a staged update. It has
  // no download size.
  if (screen && screen->kind == UpdateController::Screen::Kind::whatsNew) {
    shown = Shown{screen->version, screen->notes, ReleaseStage{.kind = StageKind::installed}, std::nullopt};
  } else if (const Release* release = updates_.offeredRelease()) {
    // A release may be on offer during a phase that has no stage; the snapshot then stays empty
    // and the status card shows.
    if (const auto stage = ReleaseStage::of(updates_.phase())) {
      shown = Shown{qs(release->version), release->notesSince(updates_.currentBuild()), *stage, release->size};
    }
  }
  // The sections are rebuilt only when the notes or their tags change, not at each progress report.
  const bool notesChanged = shown.has_value() != release_.has_value() ||
                            (shown && (shown->version != release_->version || shown->notes != release_->notes ||
                                       (shown->stage.kind == StageKind::installed) != installed()));
  // Must follow the comparison above, which needs the old snapshot. From here on installed()
  // answers for the new one.
  release_ = std::move(shown);
  if (notesChanged) {
    sections_.clear();
    headline_ = {};
    if (release_) {
      headline_ = ReleaseHeadline::of(release_->version, release_->notes, installed());
      for (std::size_t i = 0; i < release_->notes.size(); ++i) {
        const ReleaseNote& note = release_->notes[i];
        // Only the first, newest section is tagged; the others get an empty tag.
        const QString tag = i > 0 ? QString() : (installed() ? localizedQ("Installed") : localizedQ("Latest"));
        sections_.push_back(QVariantMap{{"version", qs(note.version)},
                                        {"tag", tag.toUpper()},
                                        {"date", note.publishedAt ? dateText(*note.publishedAt) : QString()},
                                        {"blocks", blocksOf(note.notes)}});
      }
    }
    emit sectionsChanged();
  }
  // Sent on every refresh, progress included. The headline properties notify through this signal
  // as well, so it has to come after headline_ is set.
  emit changed();
}

QString UpdateWindowModel::statusKind() const {
  switch (updates_.phase().kind) {
    case PhaseKind::checking:
      return QStringLiteral("checking");
    // canUpdate() splits a failure in two here, in statusTitle() and in defaultAction(); the three
    // must keep agreeing.
    case PhaseKind::failed:
      // A copy that cannot update itself has nothing to try again: it says why, and closes.
      return updates_.canUpdate() ? QStringLiteral("failed") : QStringLiteral("unavailable");
    default:
      return QStringLiteral("upToDate");
  }
}

QString UpdateWindowModel::statusTitle() const {
  switch (updates_.phase().kind) {
    case PhaseKind::checking:
      return localizedQ("Checking for updates…");
    case PhaseKind::failed:
      return updates_.canUpdate() ? localizedQ("Couldn't update Quillory")
                                  : localizedQ("This copy of Quillory can't update itself");
    default:
      return localizedQ("You're up to date");
  }
}

QString UpdateWindowModel::statusDetail() const {
  switch (updates_.phase().kind) {
    case PhaseKind::checking:
      return QString();
    case PhaseKind::failed:
      return updates_.phase().message;
    default:
      return localizedQ("Quillory %1 is the newest version.").arg(updates_.currentVersion());
  }
}

// Asks the phase, not the text, so a failure with an empty message still keeps its detail line.
bool UpdateWindowModel::hasStatusDetail() const { return updates_.phase().kind != PhaseKind::checking; }

QString UpdateWindowModel::stageName() const {
  if (!release_) return QString();
  switch (release_->stage.kind) {
    case StageKind::downloading:
      return QStringLiteral("downloading");
    case StageKind::available:
      return QStringLiteral("available");
    case StageKind::ready:
      return QStringLiteral("ready");
    case StageKind::installed:
      return QStringLiteral("installed");
  }
  // Each kind returns above; this is left for a value outside the enum.
  return QString();
}

QString UpdateWindowModel::version() const { return release_ ? release_->version : QString(); }

QString UpdateWindowModel::subtitle() const {
  if (!release_) return QString();
  if (installed()) return localizedQ("Installed just now");
  QString text = localizedQ("You have %1").arg(updates_.currentVersion());
  if (release_->size) text += QStringLiteral(" · ") + bytes(*release_->size);
  return text;
}

QString UpdateWindowModel::badgeLabel() const {
  if (!release_) return QString();
  switch (release_->stage.kind) {
    case StageKind::downloading:
      return localizedQ("Downloading");
    case StageKind::available:
      return localizedQ("Available");
    case StageKind::ready:
      return localizedQ("Ready to restart");
    case StageKind::installed:
      return localizedQ("Updated");
  }
  return QString();
}

double UpdateWindowModel::fraction() const { return release_ ? release_->stage.fraction() : 0; }

QString UpdateWindowModel::downloadingLabel() const {
  // The cast cuts the fraction off: 999 of 1000 bytes is 99.9 and reads 99%, so 100% waits for the
  // last byte.
  return localizedQ("Downloading…") + QStringLiteral(" %1%").arg(qint64(100 * fraction()));
}

QString UpdateWindowModel::downloadDetail() const {
  if (!release_) return QString();
  // While downloading, both figures come from the progress report; otherwise the release's own
  // size is shown, if it is known.
  if (release_->stage.kind == StageKind::downloading) {
    return bytes(release_->stage.received) + QStringLiteral(" of ") + bytes(release_->stage.total);
  }
  return release_->size ? bytes(*release_->size) : QString();
}

QString UpdateWindowModel::eyebrow() const {
  return release_ ? releaseEyebrow(int(release_->notes.size()), installed(), updates_.currentVersion()) : QString();
}

QString UpdateWindowModel::readyBanner() const {
  return release_ ? localizedQ("%1 is downloaded. Restart to finish updating.").arg(release_->version) : QString();
}

void UpdateWindowModel::defaultAction() {
  if (!release_) {
    if (updates_.phase().kind == PhaseKind::failed && updates_.canUpdate()) {
      tryAgain();
    } else if (updates_.phase().kind != PhaseKind::checking) {
      close();
    }
    return;
  }
  // The kind is read before the call. The action can come back into refresh() through the
  // controller's signals and replace release_, so nothing after the call may rely on the old
  // snapshot.
  switch (release_->stage.kind) {
    case StageKind::available:
      updateNow();
      break;
    case StageKind::ready:
      restart();
      break;
    case StageKind::installed:
      close();
      break;
    case StageKind::downloading:
      break;
  }
}

void UpdateWindowModel::cancelAction() {
  if (!release_) {
    if (updates_.phase().kind == PhaseKind::checking) {
      // With no release shown, Escape acts only on a running check or a failure; the up-to-date
      // card ignores it.
      cancel();
    } else if (updates_.phase().kind == PhaseKind::failed) {
      close();
    }
    return;
  }
  switch (release_->stage.kind) {
    case StageKind::available:
      notNow();
      break;
    case StageKind::downloading:
      cancel();
      break;
    case StageKind::ready:
      close();
      break;
    case StageKind::installed:
      break;
  }
}

QString UpdateWindowModel::richText(const QString& text) const { return plainMarkup(text); }

void UpdateWindowModel::openLink(const QString& address) {
  // The address is tested at the click as well, whatever the rich text offered; one that fails is
  // dropped silently.
  if (isNoteLinkAddress(address)) QDesktopServices::openUrl(QUrl(address));
}

}  // namespace quillory
