#pragma once
// The page table of the settings window: which QML file shows a section's root page or a pushed
// page, and which view model it is given as its "model" (its own view model when it has logic,
// else the settings model). A page not in the table has no row that leads to it.
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsNavigation.h"

namespace quillory {

class SettingsWindowModel;

// One built page: its QML file and its view model; `owned` holds the view model when the page
// has one of its own (else `model` is an object of the context).
struct SettingsPageView {
  QUrl url;
  QObject* model = nullptr;
  std::unique_ptr<QObject> owned;
};

class SettingsPageTable {
 public:
  // Makes the pages' resources available (once).
  explicit SettingsPageTable(SettingsContext& context);

  bool has(const SettingsPage& page) const;
  bool hasRoot(SettingsSection section) const;
  // None when the table has no row for it, or the program lacks what the page needs. The
  // window's navigation model is handed to view models whose actions move between pages.
  std::optional<SettingsPageView> build(const SettingsPage& page, SettingsWindowModel& window) const;
  std::optional<SettingsPageView> buildRoot(SettingsSection section, SettingsWindowModel& window) const;

  SettingsContext& context() const { return context_; }

 private:
  SettingsContext& context_;
};

}  // namespace quillory
