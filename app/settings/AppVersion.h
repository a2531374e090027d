#pragma once
// The program's version and build number, as the build gave them ("1.0" and "1" when it gave
// none).
#include <QString>

namespace quillory {

QString appVersionString();
QString appBuildString();

}  // namespace quillory
