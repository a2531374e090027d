#pragma once
// The menu-bar panel's state for one showing of its window: the search text, the row chosen
// with the arrow keys and the row under the pointer, the eight newest notes (or the eight newest
// that match), the empty-state line, the notices and the footer's route. The list is rebuilt from
// the store's current notes whenever the query or the notes change; only the folded form of each
// note's text is kept between keystrokes, and only while the note's text and title stay the same.
// Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <unordered_map>
#include <vector>

#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/DeleteConfirmation.h"
#include "app/ui-kit/DictationStatus.h"
#include "app/ui-kit/PanelHost.h"
#include "platform/clock/Clock.h"

namespace quillory {

class MenuBarPanelModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  Q_PROPERTY(int highlighted READ highlighted NOTIFY selectionChanged)
  Q_PROPERTY(QString hovered READ hovered NOTIFY selectionChanged)
  // Each entry: id, title, time, bundleID, appName.
  Q_PROPERTY(QVariantList results READ resultsForView NOTIFY resultsChanged)
  Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY resultsChanged)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY resultsChanged)
  Q_PROPERTY(QString placeholder READ placeholder NOTIFY resultsChanged)
  Q_PROPERTY(bool accessibilityNotice READ accessibilityNotice NOTIFY noticesChanged)
  Q_PROPERTY(QString learnedText READ learnedText NOTIFY noticesChanged)
  Q_PROPERTY(QString routeTitle READ routeTitle NOTIFY noticesChanged)
  Q_PROPERTY(QObject* confirmation READ confirmation CONSTANT)

 public:
  static constexpr std::size_t kLimit = 8;

  MenuBarPanelModel(HistoryStore& notes, DictationStatus& status, PanelHost& host, const Clock& clock,
                    QObject* parent = nullptr);

  QString query() const { return query_; }
  void setQuery(const QString& query);
  int highlighted() const { return highlighted_; }
  QString hovered() const { return hovered_; }
  // The notes listed now, newest first.
  std::vector<const Transcript*> results() const;
  QVariantList resultsForView() const;
  QString sectionTitle() const;
  QString emptyText() const;
  QString placeholder() const;
  bool accessibilityNotice() const;
  QString learnedText() const;
  QString routeTitle() const;
  QObject* confirmation() { return &confirmation_; }
  DeleteConfirmation& deleteConfirmation() { return confirmation_; }

  // Arrow keys: false (not handled) when the list is empty.
  Q_INVOKABLE bool moveHighlight(int step);
  // Return: sends the highlighted note; false when no valid row is highlighted.
  Q_INVOKABLE bool sendHighlighted();
  Q_INVOKABLE void hoverEntered(const QString& id);
  // The window left the screen: no search, no highlight or hover, no open question; the list is
  // read again when it differs from what the view last read (its times of day may have become
  // dates), so that an unchanged list keeps the view's rows as they are.
  Q_INVOKABLE void startAfresh();
  Q_INVOKABLE void hoverLeft(const QString& id);

  Q_INVOKABLE void openNote(const QString& id);
  Q_INVOKABLE void sendNote(const QString& id);
  Q_INVOKABLE void copyNote(const QString& id);
  // Asks first, in place; the note goes only when the user confirms.
  Q_INVOKABLE void deleteNote(const QString& id);
  Q_INVOKABLE void openNotes();
  Q_INVOKABLE void openSettings();
  Q_INVOKABLE void allowAccessibility();
  Q_INVOKABLE void undoLearned();
  Q_INVOKABLE void dismissLearned();

  // The time shown on a row: the time of day for a note of today, else the month and day.
  QString timeLabel(const Transcript& note) const;

 signals:
  void queryChanged();
  void selectionChanged();
  void resultsChanged();
  void noticesChanged();

 private:
  const Transcript* find(const QString& id) const;
  QVariantList listedResults() const;
  HistoryStore& notes_;
  QPointer<DictationStatus> status_;
  QPointer<PanelHost> host_;
  const Clock& clock_;
  DeleteConfirmation confirmation_;
  QString query_;
  int highlighted_ = -1;
  QString hovered_;
  // The list as the view last read it.
  mutable QVariantList viewResults_;
};

}  // namespace quillory
