#pragma once
// The view model of the usage and pricing page: what this device has counted since counting
// began, the totals per provider, model and kind of request, and the published prices. It only
// reads; the counts come from the usage statistics through `UsageCounts`.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/Dates.h"

namespace quillory {

// The counters of one group of requests, as the usage statistics keep them.
struct UsageGroupTotals {
  std::int64_t attempts = 0;
  std::int64_t successes = 0;
  double submittedSeconds = 0;
  double estimatedUSD = 0;
  std::int64_t unpricedRequests = 0;
};

// What the page shows of the usage statistics' snapshot.
struct UsageCounts {
  Date since;
  std::int64_t recordings = 0;
  double recordedSeconds = 0;
  std::int64_t localTranscriptions = 0;
  // By group key: provider, " · ", model id, " · ", "transcription" or "cleanup".
  std::map<std::string, UsageGroupTotals> byModel;

  UsageGroupTotals totals() const;
};

struct ValueRow {
  std::string label;
  std::string value;
  bool operator==(const ValueRow&) const = default;
};

// The eight rows of "On this device".
std::vector<ValueRow> deviceRows(const UsageCounts& counts);
// "By model": per key in ascending order, the key and its summary line.
std::vector<ValueRow> modelRows(const UsageCounts& counts);
// "Published prices": the six transcription models and the two live models.
std::vector<ValueRow> priceRows();
std::string deviceFooter(const UsageCounts& counts);

class UsageStatisticsModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList deviceRows READ deviceRowList NOTIFY changed)
  Q_PROPERTY(QString deviceFooter READ deviceFooterText NOTIFY changed)
  Q_PROPERTY(QVariantList modelRows READ modelRowList NOTIFY changed)
  Q_PROPERTY(QVariantList priceRows READ priceRowList CONSTANT)
  Q_PROPERTY(QString openAIPricingURL READ openAIPricingURL CONSTANT)
  Q_PROPERTY(QString openRouterPricingURL READ openRouterPricingURL CONSTANT)

 public:
  explicit UsageStatisticsModel(std::function<UsageCounts()> counts, QObject* parent = nullptr)
      : QObject(parent), counts_(std::move(counts)) {}

  QVariantList deviceRowList() const;
  QString deviceFooterText() const;
  QVariantList modelRowList() const;
  QVariantList priceRowList() const;
  QString openAIPricingURL() const { return QStringLiteral("https://openai.com/api/pricing/"); }
  QString openRouterPricingURL() const { return QStringLiteral("https://openrouter.ai/models"); }

 public slots:
  // The usage statistics changed: the view redraws.
  void countsChanged() { emit changed(); }

 signals:
  void changed();

 private:
  std::function<UsageCounts()> counts_;
};

}  // namespace quillory
