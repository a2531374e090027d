/*
 * Turns the stored transcription route, provider and model names into the texts, symbols and row
 * visibility of a settings page. Each getter works its answer out from the current settings, the
 * app model and, where present, the model store and the catalogue. Changes in the settings, the
 * store, the catalogue or the account all end in one changed signal. The one write is chooseRoute,
 * which takes the same raw route strings that routeMenuItems hands out.
 */
#include "app/settings/TranscriptionRootModel.h"

#include <QVariantMap>

#include "app/audio/LocalModelStore.h"
#include "app/cloud/CloudAccount.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/cloud/TranscriptionSettings.h"
#include "app/dictation/AppModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/TranscriptionRoute.h"

namespace quillory {

namespace {

const char* routeSymbolOf(TranscriptionRoute route) {
  switch (route) {
    case TranscriptionRoute::cloud: return "cloud.fill";
    case TranscriptionRoute::local: return "lock.shield.fill";
    case TranscriptionRoute::hybrid: return "arrow.triangle.branch";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a route is added without a symbol.
  return "";
}

// The size is passed along because a string_view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TranscriptionRootModel::TranscriptionRootModel(AppModel& app, SettingsModel& settings, LocalModelStore* models,
                                               OpenRouterCatalog* catalog, CloudAccount* account, QObject* parent)
    : QObject(parent), app_(app), settings_(settings), models_(models), catalog_(catalog) {
  // The account is used for its signal only and is not kept; whether the cloud is active is asked
  // of the app model. The three pointers may be null, so each is tested before it is connected.
  connect(&settings_, &SettingsModel::settingsChanged, this, &TranscriptionRootModel::changed);
  if (models_ != nullptr) connect(models_, &LocalModelStore::changed, this, &TranscriptionRootModel::changed);
  if (catalog_ != nullptr) connect(catalog_, &OpenRouterCatalog::changed, this, &TranscriptionRootModel::changed);
  // Whether the own cloud service is active follows its account.
  if (account != nullptr) connect(account, &CloudAccount::changed, this, &TranscriptionRootModel::changed);
}

QString TranscriptionRootModel::route() const { return q(rawValue(settings_.values().transcriptionRoute)); }

QString TranscriptionRootModel::routeTitle() const {
  return QString::fromStdString(title(settings_.values().transcriptionRoute));
}

QString TranscriptionRootModel::routeSymbol() const {
  return QString::fromUtf8(routeSymbolOf(settings_.values().transcriptionRoute));
}

QString TranscriptionRootModel::routeSummary() const {
  const TranscriptionRoute route = settings_.values().transcriptionRoute;
  // The local route involves no cloud service, so it is settled before the questions about who
  // provides one.
  if (route == TranscriptionRoute::local) return QString::fromStdString(detail(route));
  const bool cloud = route == TranscriptionRoute::cloud;
  // An active Quillory Cloud wins over the provider setting: with OpenRouter selected and the
  // cloud active, the text still names Quillory Cloud.
  if (app_.isCloudActive()) {
    return cloud ? localizedQ("Online, through Quillory Cloud") : localizedQ("On-device first, then Quillory Cloud");
  }
  // With the cloud inactive, hybrid and OpenRouter give "On-device first, then your own OpenRouter
  // key". Any provider other than OpenRouter falls through to the OpenAI wording below.
  if (settings_.values().transcriptionProvider == AIProvider::openRouter) {
    return cloud ? localizedQ("Online, with your own OpenRouter key")
                 : localizedQ("On-device first, then your own OpenRouter key");
  }
  return cloud ? localizedQ("Online, with your own OpenAI key") : localizedQ("On-device first, then your own OpenAI key");
}

QVariantList TranscriptionRootModel::routeMenuItems() const {
  QVariantList items;
  const TranscriptionRoute chosen = settings_.values().transcriptionRoute;
  for (TranscriptionRoute route : allCases<TranscriptionRoute>()) {
    // The raw value is the key that chooseRoute compares with, so both have to use the same
    // strings. The check mark replaces the route's own symbol, which means the chosen entry does
    // not show it.
    items.append(QVariantMap{{"route", q(rawValue(route))},
                             {"title", QString::fromStdString(title(route))},
                             {"symbol", route == chosen ? QStringLiteral("checkmark") : QString(routeSymbolOf(route))}});
  }
  return items;
}

bool TranscriptionRootModel::showPrivateProcessing() const {
  return settings_.values().transcriptionRoute == TranscriptionRoute::local;
}

bool TranscriptionRootModel::showOnDeviceModel() const {
  // Hybrid passes both this test and the one for the cloud model, so it shows both rows; cloud and
  // local show one each.
  return settings_.values().transcriptionRoute != TranscriptionRoute::cloud;
}

bool TranscriptionRootModel::showCloudModel() const {
  return settings_.values().transcriptionRoute != TranscriptionRoute::local;
}

QString TranscriptionRootModel::onDeviceModelSubtitle() const {
  // No store and a store without models read alike, as an invitation to download. The total size
  // is asked for only when something is installed.
  if (models_ == nullptr || models_->installed().empty()) {
    return localizedQ("Download a Whisper model for better accuracy");
  }
  return localizedQ("Downloaded models take %1").arg(QString::fromStdString(models_->totalSizeText()));
}

QString TranscriptionRootModel::onDeviceModelValue() const { return QString::fromStdString(app_.providerDisplayName()); }

QString TranscriptionRootModel::modelSubtitle() const {
  return QString::fromStdString(transcriptionDetail(settings_.values().transcriptionProvider));
}

QString TranscriptionRootModel::transcriptionModelName() const {
  const AppSettings& s = settings_.values();
  if (s.transcriptionProvider == AIProvider::openRouter) {
    // No model has been picked yet, so the row asks for one instead of showing a blank.
    if (s.openRouterTranscriptionModel.empty()) return localizedQ("Choose");
    // Without a catalogue there is no display name to look up, and the stored identifier is shown
    // as it is.
    if (catalog_ == nullptr) return QString::fromStdString(s.openRouterTranscriptionModel);
    return QString::fromStdString(catalog_->displayName(s.openRouterTranscriptionModel));
  }
  return q(rawValue(s.model));
}

QString TranscriptionRootModel::deliveryTitle() const {
  // The namespace has to be spelled out: inside the class, the member of the same name hides the
  // free function.
  return QString::fromStdString(quillory::deliveryTitle(settings_.values().transcriptionSettings.delivery));
}

void TranscriptionRootModel::chooseRoute(const QString& route) {
  for (TranscriptionRoute candidate : allCases<TranscriptionRoute>()) {
    // A string that matches no route writes nothing, so an unknown value leaves the setting as it
    // was.
    if (route == q(rawValue(candidate))) settings_.setTranscriptionRoute(candidate);
  }
}

}  // namespace quillory
