#pragma once
// The view model of the Quillory Cloud settings page: the "Use Quillory Cloud" switch, the usage
// card of this month, the last error of the account and "Check again". Holds no state of its
// own; it reads the account and the controller's switch and tells the view when they change.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/cloud/CloudAccount.h"

namespace quillory {

struct UsageRow {
  std::string text;
  double fraction = 0;  // capped at 1, for the bar
  bool amber = false;   // the uncapped fraction is above 0.9
  bool operator==(const UsageRow&) const = default;
};

// The rows of the usage card: dictation, import (only with both import figures), rewrites.
std::vector<UsageRow> cloudUsageRows(const CloudClient::Usage& usage);
// "They start again on Jan 1, 2027. The accurate model's minutes count twice."
std::string cloudUsageFooter(const CloudClient::Usage& usage);

class CloudSettingsModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool useCloud READ useCloud WRITE setUseCloud NOTIFY changed)
  Q_PROPERTY(bool showUsage READ showUsage NOTIFY changed)
  Q_PROPERTY(QVariantList usageRows READ usageRows NOTIFY changed)
  Q_PROPERTY(QString usageFooter READ usageFooter NOTIFY changed)
  Q_PROPERTY(bool showError READ showError NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

 public:
  // `useCloud` and `setUseCloud` read and write the controller's setting (key "useCloud").
  CloudSettingsModel(CloudAccount& account, std::function<bool()> useCloud,
                     std::function<void(bool)> setUseCloud, QObject* parent = nullptr);

  bool useCloud() const { return useCloud_(); }
  void setUseCloud(bool on);
  bool showUsage() const { return account_.account().has_value(); }
  QVariantList usageRows() const;
  QString usageFooter() const;
  bool showError() const { return account_.lastError().has_value(); }
  QString errorText() const;

  // The page was shown: one refresh of the account.
  Q_INVOKABLE void pageShown();
  // "Check again".
  Q_INVOKABLE void checkAgain();

 signals:
  void changed();

 private:
  CloudAccount& account_;
  std::function<bool()> useCloud_;
  std::function<void(bool)> setUseCloud_;
};

}  // namespace quillory
