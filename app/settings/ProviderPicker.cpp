/*
 * Makes one row of display values for each provider, OpenAI first, marking the one equal to the
 * selection.
 */
#include "app/settings/ProviderPicker.h"

#include <QString>

namespace quillory {

QVariantList providerPickerRows(AIProvider selection, bool forTranscription) {
  QVariantList rows;
  // A new provider must be added to this list, and the two-way icon and tint choices below then
  // need a third case.
  for (auto provider : {AIProvider::openAI, AIProvider::openRouter}) {
    const bool openAI = provider == AIProvider::openAI;
    rows.append(QVariantMap{
        {"provider", QString::fromUtf8(rawValue(provider).data(), static_cast<int>(rawValue(provider).size()))},
        {"title", QString::fromStdString(title(provider))},
        {"subtitle",
         QString::fromStdString(forTranscription ? transcriptionDetail(provider) : cleanupDetail(provider))},
        {"icon", openAI ? "sparkles" : "arrow.triangle.branch"},
        {"tint", openAI ? "blue" : "violet"},
        {"selected", provider == selection},
    });
  }
  return rows;
}

}  // namespace quillory
