#pragma once
// The QML views of the cloud settings pages, compiled into the program's resources. Each page
// takes its view model as the required property "model".
#include <QUrl>

namespace quillory {

enum class CloudPage { cloudSettings, transcriptionOptions, usageStatistics };

// Makes the pages' resources available (once) and returns the page's address.
QUrl cloudPageUrl(CloudPage page);

}  // namespace quillory
