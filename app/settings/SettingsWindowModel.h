#pragma once
// The navigation of the settings window: the selected section of the sidebar, the stack of pages
// pushed above the section's root page, and the sections the sidebar lists. Selecting a section,
// also the selected one, empties the stack; the "Plan & Usage" section is listed only while the
// own cloud service is configured and offers its cloud. A section's root page is made by the page
// table the first time the section is selected and kept, with its view model, while the window
// lives, so that coming back to a section builds nothing; a pushed page's view model is made when
// the page is pushed and released when it leaves.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <map>
#include <vector>

#include "app/settings/SettingsNavigation.h"
#include "app/settings/SettingsPageTable.h"

namespace quillory {

class SettingsWindowModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString section READ sectionName NOTIFY sectionChanged)
  Q_PROPERTY(QVariantList sections READ sectionsQ NOTIFY sectionsChanged)
  Q_PROPERTY(QUrl rootUrl READ rootUrl NOTIFY sectionChanged)
  Q_PROPERTY(QObject* rootModel READ rootModel NOTIFY sectionChanged)
  Q_PROPERTY(int depth READ depth NOTIFY pathChanged)
  Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
  Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
  Q_PROPERTY(QString appBuild READ appBuild CONSTANT)

 public:
  explicit SettingsWindowModel(const SettingsPageTable& table, QObject* parent = nullptr);
  ~SettingsWindowModel() override;

  SettingsSection section() const { return section_; }
  const std::vector<SettingsPage>& path() const { return path_; }
  // All sections in order that have a root page; "cloud" only while the own cloud service is
  // configured and its last status offers the cloud.
  std::vector<SettingsSection> visibleSections() const;

  // Every selected section shows its root page: another one starts there, the selected one goes
  // back to it from a pushed page. A section whose root page the table cannot build now is not
  // selected.
  void select(SettingsSection section);
  // Pushes a page the table knows; false (nothing pushed) for one it does not.
  bool push(const SettingsPage& page);
  void pop();

  // For QML: raw names of sections and pages ("openRouterModels" with the raw name of its job).
  Q_INVOKABLE void select(const QString& section);
  Q_INVOKABLE bool push(const QString& page, const QString& job = {});
  Q_INVOKABLE void back() { pop(); }
  // Whether a row leading to the page should be shown: the table has the page.
  Q_INVOKABLE bool hasPage(const QString& page, const QString& job = {}) const;
  Q_INVOKABLE QUrl pageUrl(int index) const;
  Q_INVOKABLE QObject* pageModel(int index) const;
  // Builds a section's root page without selecting it, so that the window can make it ahead:
  // {"url", "model"}, empty when the table cannot build it now.
  Q_INVOKABLE QVariantMap prepareRoot(const QString& section);

  QString sectionName() const;
  QVariantList sectionsQ() const;
  QUrl rootUrl() const { return root_ ? root_->url : QUrl(); }
  QObject* rootModel() const { return root_ ? root_->model : nullptr; }
  int depth() const { return static_cast<int>(path_.size()); }
  // "Quillory " with the version and the build, shown without localisation.
  QString versionLine() const;
  QString appVersion() const;
  QString appBuild() const;

 signals:
  void sectionChanged();
  void sectionsChanged();
  void pathChanged();

 private:
  // Releases a page's view model after the view has let go of it.
  static void release(SettingsPageView& view);
  // The section's root page, built the first time; null when the table cannot build it.
  const SettingsPageView* rootOf(SettingsSection section);

  const SettingsPageTable& table_;
  SettingsSection section_ = SettingsSection::general;
  std::map<SettingsSection, SettingsPageView> roots_;  // the root pages built so far
  const SettingsPageView* root_ = nullptr;             // the selected section's, in roots_
  std::vector<SettingsPage> path_;
  std::vector<SettingsPageView> views_;
};

}  // namespace quillory
