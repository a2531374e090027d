#pragma once
// The action palette's content as a view model: the text just dictated (a one-line preview, or
// an editor when editing is allowed), the actions offered for it, a field for an instruction of
// one's own and the "More…" row. It reports picks, instructions, hover and typing through the
// callbacks its controller sets; it never closes itself. Main thread.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/notes-model/TextAction.h"

namespace quillory {

class ActionPaletteModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
  Q_PROPERTY(bool hasText READ hasText NOTIFY changed)
  Q_PROPERTY(QVariantList actions READ actionRows NOTIFY changed)
  Q_PROPERTY(bool isWorking READ isWorking NOTIFY changed)
  Q_PROPERTY(bool allowsEditing READ allowsEditing CONSTANT)
  Q_PROPERTY(QString moreShortcut READ moreShortcut CONSTANT)
  Q_PROPERTY(QString customPrompt READ customPrompt WRITE setCustomPrompt NOTIFY changed)
  Q_PROPERTY(bool canSubmitPrompt READ canSubmitPrompt NOTIFY changed)

 public:
  struct Callbacks {
    std::function<void(const TextAction&, const std::string& text)> pick;
    std::function<void(const std::optional<std::string>& instruction)> more;
    std::function<void()> dismiss;
    std::function<void(bool)> hover;
    std::function<void(bool)> prompting;
    std::function<void()> requestKeyFocus;
    std::function<std::optional<std::string>()> clipboardText;
  };

  ActionPaletteModel(std::string text, std::vector<TextAction> actions, bool allowsEditing,
                     std::optional<std::string> moreShortcut, Callbacks callbacks, QObject* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  // One line: line feeds as spaces, trimmed, at most 120 characters ("…" after 117); "Transcript"
  // when empty.
  QString previewText() const;
  bool hasText() const { return !text_.trimmed().isEmpty(); }
  QVariantList actionRows() const;
  bool isWorking() const { return working_; }
  void setWorking(bool working);
  bool allowsEditing() const { return allowsEditing_; }
  QString moreShortcut() const { return moreShortcut_; }
  QString customPrompt() const { return customPrompt_; }
  void setCustomPrompt(const QString& prompt);
  bool canSubmitPrompt() const { return hasText() && !customPrompt_.trimmed().isEmpty(); }

  Q_INVOKABLE void pick(int index);
  Q_INVOKABLE void more();
  Q_INVOKABLE void submitPrompt(const QString& prompt);
  Q_INVOKABLE void dismiss();
  Q_INVOKABLE void setHovered(bool hovered);
  Q_INVOKABLE void promptFocused();
  Q_INVOKABLE void promptEnded();
  Q_INVOKABLE void requestKeyFocus();
  Q_INVOKABLE void paste();

 signals:
  void changed();

 private:
  QString text_;
  std::vector<TextAction> actions_;
  bool allowsEditing_;
  QString moreShortcut_;
  QString customPrompt_;
  bool working_ = false;
  Callbacks callbacks_;
};

}  // namespace quillory
