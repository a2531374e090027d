/*
 * Looks texts up in the installed translators under the single context "Quillory", with count
 * texts getting their English plural here when no translation exists.
 */
#include "app/i18n/Localized.h"

#include <QCoreApplication>

namespace quillory {

QString localizedQ(const char* english) { return QCoreApplication::translate("Quillory", english); }

std::string localized(const char* english) { return localizedQ(english).toStdString(); }

QString localizedN(const char* singular, const char* plural, int n) {
  // Without a translation the lookup gives the key back unchanged.
  if (QCoreApplication::translate("Quillory", plural) != QString::fromUtf8(plural)) {
    return QCoreApplication::translate("Quillory", plural, nullptr, n);
  }
  // For "%n words", 1 picks the singular and gives "1 word", 0 gives "0 words".
  return QString::fromUtf8(n == 1 ? singular : plural).replace(QLatin1String("%n"), QString::number(n));
}

}  // namespace quillory
