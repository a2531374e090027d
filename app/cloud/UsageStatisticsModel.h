#pragma once
// The view model of the usage and pricing page: what this device has counted since counting
// began, the totals per provider, model and kind of request, and the published prices. It only
// reads the usage statistics.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/notes-model/UsageStatistics.h"

namespace quillory {

struct ValueRow {
  std::string label;
  std::string value;
  bool operator==(const ValueRow&) const = default;
};

// The eight rows of "On this device".
std::vector<ValueRow> deviceRows(const UsageSnapshot& counts);
// "By model": per key in ascending order, the key and its summary line.
std::vector<ValueRow> modelRows(const UsageSnapshot& counts);
// "Published prices": the six transcription models and the two live models.
std::vector<ValueRow> priceRows();
std::string deviceFooter(const UsageSnapshot& counts);

class UsageStatisticsModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList deviceRows READ deviceRowList NOTIFY changed)
  Q_PROPERTY(QString deviceFooter READ deviceFooterText NOTIFY changed)
  Q_PROPERTY(QVariantList modelRows READ modelRowList NOTIFY changed)
  Q_PROPERTY(QVariantList priceRows READ priceRowList CONSTANT)
  Q_PROPERTY(QString openAIPricingURL READ openAIPricingURL CONSTANT)
  Q_PROPERTY(QString openRouterPricingURL READ openRouterPricingURL CONSTANT)

 public:
  explicit UsageStatisticsModel(const UsageStatistics& statistics, QObject* parent = nullptr);

  QVariantList deviceRowList() const;
  QString deviceFooterText() const;
  QVariantList modelRowList() const;
  QVariantList priceRowList() const;
  QString openAIPricingURL() const { return QStringLiteral("https://openai.com/api/pricing/"); }
  QString openRouterPricingURL() const { return QStringLiteral("https://openrouter.ai/models"); }

 signals:
  void changed();

 private:
  const UsageStatistics& statistics_;
};

}  // namespace quillory
