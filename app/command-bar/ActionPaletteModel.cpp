/*
 * Keeps the palette's text, working flag and custom prompt, and passes what the view does on to
 * the callbacks. The setters return early when the value is the same, so writing a value back
 * through a two-way binding sends no further changed signal. Submitting a prompt and pasting go
 * through those setters too, so the view is told in the same way. Each callback may be unset and
 * is tested before it is called.
 */
#include "app/command-bar/ActionPaletteModel.h"

#include <QVariantMap>

#include "app/i18n/Localized.h"
#include "platform/text/Unicode.h"

namespace quillory {

ActionPaletteModel::ActionPaletteModel(std::string text, std::vector<TextAction> actions, bool allowsEditing,
                                       std::optional<std::string> moreShortcut, Callbacks callbacks, QObject* parent)
    : QObject(parent),
      text_(QString::fromStdString(text)),
      actions_(std::move(actions)),
      allowsEditing_(allowsEditing),
      moreShortcut_(QString::fromStdString(moreShortcut.value_or(""))),
      callbacks_(std::move(callbacks)) {}

void ActionPaletteModel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  emit changed();
}

QString ActionPaletteModel::previewText() const {
  const std::string line = text::trimmed(QString(text_).replace('\n', ' ').toStdString());
  if (line.empty()) return localizedQ("Transcript");
  // Counts graphemes, so an accent or a joined emoji is never cut in two. 120 stay whole; 121
  // become 117 and the ellipsis, 118 in all.
  if (text::graphemeCount(line) > 120) return QString::fromStdString(text::graphemePrefix(line, 117) + "…");
  return QString::fromStdString(line);
}

QVariantList ActionPaletteModel::actionRows() const {
  QVariantList rows;
  for (const auto& action : actions_) {
    rows.append(QVariantMap{{"title", QString::fromStdString(action.localizedTitle())},
                            {"symbol", QString::fromStdString(action.symbol)}});
  }
  return rows;
}

void ActionPaletteModel::setWorking(bool working) {
  if (working == working_) return;
  working_ = working;
  emit changed();
}

void ActionPaletteModel::setCustomPrompt(const QString& prompt) {
  if (prompt == customPrompt_) return;
  customPrompt_ = prompt;
  emit changed();
  // Also true when the change empties the field, because typing still goes on; promptEnded gives
  // the final answer.
  if (callbacks_.prompting) callbacks_.prompting(true);
}

void ActionPaletteModel::pick(int index) {
  if (index < 0 || index >= static_cast<int>(actions_.size()) || !callbacks_.pick) return;
  callbacks_.pick(actions_[static_cast<std::size_t>(index)], text_.toStdString());
}

void ActionPaletteModel::more() {
  if (callbacks_.more) callbacks_.more(std::nullopt);
}

void ActionPaletteModel::submitPrompt(const QString& prompt) {
  const QString trimmed = prompt.trimmed();
  if (!hasText() || trimmed.isEmpty()) return;
  // Stores the trimmed words first, so the field shows what is sent; if they differ,
  // prompting(true) comes before more.
  setCustomPrompt(trimmed);
  if (callbacks_.more) callbacks_.more(trimmed.toStdString());
}

void ActionPaletteModel::dismiss() {
  if (!working_ && callbacks_.dismiss) callbacks_.dismiss();
}

void ActionPaletteModel::setHovered(bool hovered) {
  if (callbacks_.hover) callbacks_.hover(hovered);
}

void ActionPaletteModel::promptFocused() {
  requestKeyFocus();
  if (callbacks_.prompting) callbacks_.prompting(true);
}

void ActionPaletteModel::promptEnded() {
  // Words left in the field keep prompting on after the focus has gone.
  if (callbacks_.prompting) callbacks_.prompting(!customPrompt_.trimmed().isEmpty());
}

void ActionPaletteModel::requestKeyFocus() {
  if (callbacks_.requestKeyFocus) callbacks_.requestKeyFocus();
}

void ActionPaletteModel::paste() {
  if (!callbacks_.clipboardText) return;
  const auto pasted = callbacks_.clipboardText();
  if (!pasted) return;
  const std::string trimmed = text::trimmed(*pasted);
  // The clipboard replaces the whole text; a blank one leaves it as it was.
  if (!trimmed.empty()) setText(QString::fromStdString(trimmed));
}

}  // namespace quillory
