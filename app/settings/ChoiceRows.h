#pragma once
// The rows of a settings list as the pages' QML reads them: one map per row with "id", "title",
// "subtitle" (empty for a one-line row), "icon" and "selected" (or "on" for a row with a switch).
#include <QString>
#include <QVariantMap>
#include <string>

namespace quillory {

inline QVariantMap choiceRow(const std::string& id, const std::string& title, const std::string& subtitle,
                             const std::string& icon, bool selected) {
  return {{"id", QString::fromStdString(id)},
          {"title", QString::fromStdString(title)},
          {"subtitle", QString::fromStdString(subtitle)},
          {"icon", QString::fromStdString(icon)},
          {"selected", selected}};
}

}  // namespace quillory
