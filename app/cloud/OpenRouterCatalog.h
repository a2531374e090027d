#pragma once
// The list of models OpenRouter offers: loaded from its public model list (without credentials),
// kept on disk in "openrouter-models.json" for the next start, refreshed when older than six
// hours, and served to the model pickers. Main thread only.
#include <QObject>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterModel.h"
#include "app/cloud/ServiceHosts.h"
#include "platform/json/Dates.h"

namespace quillory {

class OpenRouterCatalog : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kCacheFileName = "openrouter-models.json";
  static constexpr double kTimeoutSeconds = 30;

  // Reads the cache file in `folder` (the application's folder by default).
  OpenRouterCatalog(NetworkSession& session, ServiceHosts hosts,
                    std::optional<std::filesystem::path> folder = std::nullopt,
                    QObject* parent = nullptr);
  ~OpenRouterCatalog() override;

  const std::vector<OpenRouterModel>& models() const { return models_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<Date>& updatedAt() const { return updatedAt_; }
  const std::filesystem::path& cacheFile() const { return url_; }
  double maxAge = 21600;

  bool isStale() const;
  // The next load asks these hosts (the settings changed).
  void setHosts(ServiceHosts hosts) { hosts_ = std::move(hosts); }
  // Starts a load when the list is stale or `force` is set, unless one is running.
  void refresh(bool force);
  std::string displayName(std::string_view id) const;
  std::vector<OpenRouterModel> choices(bool audio, std::string_view query) const;

 signals:
  void changed();

 private:
  void load();
  void finishLoad(std::optional<std::string> error);
  void saveCache() const;

  NetworkSession& session_;
  ServiceHosts hosts_;
  std::filesystem::path url_;
  std::vector<OpenRouterModel> models_;
  bool isLoading_ = false;
  std::optional<std::string> error_;
  std::optional<Date> updatedAt_;
  std::unique_ptr<HttpCall> inFlight_;
  bool loadRunning_ = false;
};

}  // namespace quillory
