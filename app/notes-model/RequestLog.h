#pragma once
// The 50 most recent cloud requests, newest first, kept on this device only (settings key
// "requestLog", never synced). Main thread only.
#include <QObject>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notes-model/APIRequestReport.h"
#include "platform/json/Dates.h"
#include "platform/json/Uuid.h"

namespace quillory {

class SettingsStore;

class RequestLog final : public QObject {
  Q_OBJECT
 public:
  static constexpr std::string_view kKey = "requestLog";
  static constexpr std::size_t kLimit = 50;

  struct Entry {
    Uuid id;
    Date date;
    std::string provider;
    std::string model;
    std::optional<double> audioSeconds;  // transcriptions only
    bool succeeded = false;
    bool operator==(const Entry&) const = default;
  };

  // The stored JSON array; decoding gives nullopt when any entry lacks a member or has one of
  // the wrong type.
  static std::string encode(const std::vector<Entry>& entries);
  static std::optional<std::vector<Entry>> decode(std::string_view data);

  // Reads the stored list. A stored list that cannot be decoded leaves the log empty; the stored
  // value stays until the next save, which first keeps it aside (SettingsStore::keepAside).
  explicit RequestLog(SettingsStore& defaults, QObject* parent = nullptr);

  const std::vector<Entry>& entries() const { return entries_; }
  const std::optional<std::string>& keptAsideKey() const { return keptAside_; }

  void record(const APIRequestReport& report, Date date);
  // "Clear this list": stores an empty list.
  void clear();
  void save();

 signals:
  void entriesChanged();

 private:
  SettingsStore& defaults_;
  std::vector<Entry> entries_;
  bool unreadable_ = false;
  std::optional<std::string> keptAside_;
};

}  // namespace quillory
