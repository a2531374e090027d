/*
 * Returns the compiled-in version and build macros, which must be string literals; an undefined or
 * empty macro gives the fallback.
 */
#include "app/settings/AppVersion.h"

namespace quillory {

QString appVersionString() {
#ifdef QUILLORY_VERSION
  if (QStringLiteral(QUILLORY_VERSION).size() > 0) return QStringLiteral(QUILLORY_VERSION);
#endif
  return QStringLiteral("1.0");
}

QString appBuildString() {
#ifdef QUILLORY_BUILD
  if (QStringLiteral(QUILLORY_BUILD).size() > 0) return QStringLiteral(QUILLORY_BUILD);
#endif
  return QStringLiteral("1");
}

}  // namespace quillory
