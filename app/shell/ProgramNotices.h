#pragma once
// Problems of the program as a whole that the user must hear about once: a shortcut another
// program holds, a file kept aside because it could not be read, text delivery that cannot be
// checked. Each notice has a key; posting it again with the same text changes nothing. The tray
// icon's tooltip lists the current notices, and each new one is also sent to the desktop's
// notification area, once: with a memory file, a notice the desktop gives at every start (no
// global shortcuts there) is sent at the first start only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace quillory {

class ProgramNotices final : public QObject {
  Q_OBJECT
 public:
  using Notify = std::function<void(const QString& summary, const QString& body)>;
  // The notice that the desktop gives the program no global shortcuts (none offered, or refused)
  // and what to bind instead; the settings window's shortcut page shows it too.
  static constexpr const char* kDesktopShortcutsKey = "desktop-shortcuts";
  // The notices that another program holds the record or the palette shortcut.
  static constexpr const char* kRecordShortcutKey = "record-shortcut";
  static constexpr const char* kPaletteShortcutKey = "palette-shortcut";

  // `memory`: the file that keeps the text last sent under each key (none: each run sends its own).
  explicit ProgramNotices(Notify notify, std::filesystem::path memory = {}, QObject* parent = nullptr);

  void post(const QString& key, const QString& text);
  // A notice that tells how things work rather than what is wrong: in the tooltip only.
  void inform(const QString& key, const QString& text);
  void clear(const QString& key);
  // The text of the notice under `key`; empty when there is none.
  QString text(const QString& key) const;
  // The current notices, oldest first.
  QStringList texts() const;
  // The tray tooltip's text under its title (the status): each notice as a paragraph broken into
  // lines of at most `columns` characters (a word longer than that stands on a line of its own),
  // since a tooltip shows each line unbroken; empty without notices.
  QString tooltipText(int columns = 60) const;

 signals:
  void changed();

 private:
  struct Notice {
    QString key;
    QString text;
  };
  bool place(const QString& key, const QString& text);
  void remember(const QString& key, const QString& text);

  Notify notify_;
  std::filesystem::path memory_;
  std::map<QString, QString> said_;  // by key, the text last sent
  std::vector<Notice> notices_;
};

}  // namespace quillory
