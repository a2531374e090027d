/*
 * Sums up, per application, how recent texts were delivered, and shows the list of paste-only
 * applications. The statistics are computed from the history at each read, and a change of the
 * history is passed on as changed. The paste-only list is a copy held in pasteOnly_: it follows
 * the settings only when reloadPasteOnly() or forgetPasteOnly() runs, so a page has to reload it
 * to see a change made elsewhere.
 */
#include "app/settings/DeliverySettingsModel.h"

#include <QStringList>
#include <QVariantMap>

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "platform/clock/Clock.h"

namespace quillory {

DeliverySettingsModel::DeliverySettingsModel(HistoryStore& history, SettingsModel& settings, const Clock& clock,
                                             QObject* parent)
    : QObject(parent), history_(history), settings_(settings), clock_(clock) {
  connect(&history_, &HistoryStore::itemsChanged, this, &DeliverySettingsModel::changed);
  reloadPasteOnly();
}

std::vector<AppDeliveryStats> DeliverySettingsModel::stats() const {
  // The window is a floating-point number of seconds; the cast brings it to the system clock's own
  // tick, cutting off any fraction below it.
  const Date since = clock_.wallNow() - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                            std::chrono::duration<double>(kWindowSeconds));
  // Only the recent deliveries are copied out of the store.
  std::vector<Transcript> delivered;
  for (const Transcript& note : history_.items()) {
    // The delivery's date decides, not the note's, and one exactly at the window's start still
    // counts. Notes without a delivery are left out.
    if (note.delivery && note.delivery->date >= since) delivered.push_back(note);
  }
  return AppDeliveryStats::compute(delivered, since);
}

// With 3 checked and 1 dropped this gives "3 arrived · 1 didn't land"; with all counts at zero the
// text is empty.
QString DeliverySettingsModel::summary(const AppDeliveryStats& stats) {
  // Only the counts that happened: "0 arrived" beside unchecked pastes would read as a failure.
  QStringList pieces;
  if (stats.checked > 0) pieces.push_back(localizedQ("%1 arrived").arg(stats.checked));
  if (stats.pasted > 0) pieces.push_back(localizedQ("%1 unchecked").arg(stats.pasted));
  if (stats.copied > 0) pieces.push_back(localizedQ("%1 copied").arg(stats.copied));
  if (stats.dropped > 0) pieces.push_back(localizedQ("%1 didn't land").arg(stats.dropped));
  return pieces.join(QStringLiteral(" \u00B7 "));
}

QVariantList DeliverySettingsModel::appRows() const {
  QVariantList rows;
  for (const AppDeliveryStats& entry : stats()) {
    QString icon = QStringLiteral("arrow.turn.down.right");
    QString tint = QStringLiteral("blue");
    // A single drop outranks everything else: 9 checked and 1 dropped show amber with 9/10. Green
    // needs every delivery checked, so 2 checked and 1 pasted out of 3 stay blue, although their
    // ratio reads 3/3.
    if (entry.dropped > 0) {
      icon = QStringLiteral("exclamationmark.triangle.fill");
      tint = QStringLiteral("amber");
    } else if (entry.checked == entry.total()) {
      icon = QStringLiteral("checkmark");
      tint = QStringLiteral("green");
    }
    rows.push_back(QVariantMap{{"id", QString::fromStdString(entry.id())},
                               {"title", QString::fromStdString(entry.appName)},
                               {"summary", summary(entry)},
                               {"icon", icon},
                               {"tint", tint},
                               // The text that went into the application, seen there or not.
                               {"ratio", QStringLiteral("%1/%2").arg(entry.checked + entry.pasted).arg(entry.total())}});
  }
  return rows;
}

QString DeliverySettingsModel::pasteOnlyText() const {
  QStringList lines;
  for (const std::string& identifier : pasteOnly_) lines.push_back(QString::fromStdString(identifier));
  return lines.join(QLatin1Char('\n'));
}

void DeliverySettingsModel::reloadPasteOnly() {
  pasteOnly_ = settings_.pasteOnly();
  emit changed();
}

void DeliverySettingsModel::forgetPasteOnly() {
  settings_.setPasteOnly({});
  // The copy has to be emptied along with the stored list, before the signal, because
  // pasteOnlyText() reads the copy.
  pasteOnly_.clear();
  emit changed();
}

}  // namespace quillory
