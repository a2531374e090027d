#include "app/i18n/Localized.h"

#include <QCoreApplication>

namespace quillory {

QString localizedQ(const char* english) { return QCoreApplication::translate("Quillory", english); }

std::string localized(const char* english) { return localizedQ(english).toStdString(); }

}  // namespace quillory
