/*
 * Keeps the list of OpenRouter models in memory and in a cache file, so that names and choices are
 * there at start without a request. The constructor reads the cache; refresh() then decides by age
 * whether to queue load(), which fetches a new list. Each way out of a load passes through
 * finishLoad(), which stores the error, frees the way for the next load and emits changed(). A
 * failed load leaves the old list and its date in place.
 */
#include "app/cloud/OpenRouterCatalog.h"

#include <QUrl>
#include <system_error>

#include "app/i18n/Localized.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"

namespace quillory {

// Any trouble with the cache, from a missing file to a bad date, just returns: the list stays
// empty and updatedAt_ unset, which isStale() reports as stale. No request is started here.
OpenRouterCatalog::OpenRouterCatalog(NetworkSession& session, ServiceHosts hosts,
                                     std::optional<std::filesystem::path> folder, QObject* parent)
    : QObject(parent), session_(session), hosts_(std::move(hosts)) {
  const auto directory = folder.value_or(paths::appDataDir());
  std::error_code ignored;
  files::createPrivateFolders(directory, ignored);
  url_ = directory / kCacheFileName;
  std::error_code readError;
  const auto bytes = files::readFile(url_, readError);
  if (!bytes) return;
  const auto parsed = json::parse(*bytes);
  if (!parsed || !parsed->is_object()) return;
  const auto models = parsed->find("models");
  const auto date = parsed->find("updatedAt");
  if (models == parsed->end() || !models->is_array() || date == parsed->end() || !date->is_string()) return;
  const auto updatedAt = fromIso8601(date->get<std::string>());
  if (!updatedAt) return;
  // Read into a local list first, so that models_ and updatedAt_ are set together or not at all.
  std::vector<OpenRouterModel> cached;
  for (const auto& entry : *models) {
    auto model = OpenRouterModel::fromJson(entry);
    if (!model) return;  // a cache that reads only in part is not used
    cached.push_back(std::move(*model));
  }
  models_ = std::move(cached);
  updatedAt_ = *updatedAt;
}

OpenRouterCatalog::~OpenRouterCatalog() = default;

bool OpenRouterCatalog::isStale() const {
  if (!updatedAt_) return true;
  // A list exactly maxAge old still counts as fresh.
  return secondsBetween(*updatedAt_, session_.scheduler().wallNow()) > maxAge;
}

// Force skips the age check but not the running check, so there is never more than one load at a
// time.
void OpenRouterCatalog::refresh(bool force) {
  if (!force && !isStale()) return;
  if (loadRunning_) return;
  // Set here and not in load(): a second refresh() in the same turn would otherwise queue a second
  // load.
  loadRunning_ = true;
  // The load starts on the next turn of the loop, as a task of its own would.
  QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

void OpenRouterCatalog::load() {
  isLoading_ = true;
  error_.reset();
  emit changed();
  const QUrl url(QStringLiteral("https://") + QString::fromStdString(hosts_.openRouterHost) +
                 QStringLiteral("/api/v1/models"));
  if (!url.isValid() || url.host().isEmpty()) {
    return finishLoad(localized("Could not reach the OpenRouter model list."));
  }
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = kTimeoutSeconds;
  request.followRedirects = true;  // no credentials travel with this request
  inFlight_ = session_.fetch(std::move(request), [this](Outcome<HttpResponse> response) {
    if (!response) return finishLoad(response.error().description());
    const auto& r = response.value();
    if (r.status < 200 || r.status > 299) {
      return finishLoad(localized("OpenRouter did not return its model list."));
    }
    std::string reason;
    auto models = decodeOpenRouterModels(std::string_view(r.body.constData(), r.body.size()), &reason);
    if (!models) {
      return finishLoad(localized("OpenRouter's model list could not be read.") + " (" + reason + ")");
    }
    // An empty list counts as a failure, so that it cannot replace a useful one in memory or in
    // the cache.
    if (models->empty()) return finishLoad(localized("OpenRouter returned an empty model list."));
    models_ = std::move(*models);
    // The date must be set before saveCache(), which writes it and does nothing without it.
    // finishLoad() comes last, so listeners of changed() see the new list.
    updatedAt_ = session_.scheduler().wallNow();
    saveCache();
    finishLoad(std::nullopt);
  });
}

// Both flags are cleared and the call is let go before changed() goes out, so a listener may call
// refresh() again from its slot.
void OpenRouterCatalog::finishLoad(std::optional<std::string> error) {
  error_ = std::move(error);
  isLoading_ = false;
  loadRunning_ = false;
  // The finished call is released on the next turn: this runs inside its callback.
  if (inFlight_) inFlight_.release()->deleteLater();
  emit changed();
}

void OpenRouterCatalog::saveCache() const {
  if (!updatedAt_) return;
  json::Json list = json::Json::array();
  for (const auto& model : models_) list.push_back(model.toJson());
  const json::Json cache{{"models", std::move(list)}, {"updatedAt", toIso8601(*updatedAt_)}};
  try {
    // Writes compact JSON. The replace handler swaps invalid UTF-8 in a model name for a
    // substitute character; by default dump() would throw an exception that the catch below does
    // not take.
    files::writeAtomically(url_, cache.dump(-1, ' ', false, json::Json::error_handler_t::replace));
  } catch (const std::system_error&) {
    // The next start then reads an older cache or none; nothing the user has to act on.
  }
}

// An unknown id comes back as it is, so there is a label even before the first list has loaded.
std::string OpenRouterCatalog::displayName(std::string_view id) const {
  for (const auto& model : models_) {
    if (model.id == id) return model.name;
  }
  return std::string(id);
}

// Returns copies in list order. With audio set, a model that takes only "text" is left out
// whatever the query says.
std::vector<OpenRouterModel> OpenRouterCatalog::choices(bool audio, std::string_view query) const {
  std::vector<OpenRouterModel> result;
  for (const auto& model : models_) {
    if (audio && std::find(model.inputModalities.begin(), model.inputModalities.end(), "audio") ==
                     model.inputModalities.end()) {
      continue;
    }
    if (model.matches(query)) result.push_back(model);
  }
  return result;
}

}  // namespace quillory
