/*
 * Keeps the selected section, its root page and the pages pushed above it, and tells the view
 * through signals when they change. Root pages go into a map the first time they are asked for, by
 * selection or by preparation ahead, while pushed pages live in two parallel vectors, the page ids
 * and their views. The overloads taking strings parse raw names and pass on to the typed ones.
 * State is updated before a signal is emitted, and view models are released only afterwards.
 */
#include "app/settings/SettingsWindowModel.h"

#include <QVariantMap>

#include "app/cloud/CloudAccount.h"
#include "app/i18n/Localized.h"
#include "app/settings/AppVersion.h"

namespace quillory {

SettingsWindowModel::SettingsWindowModel(const SettingsPageTable& table, QObject* parent)
    : QObject(parent), table_(table) {
  // No signal is emitted here, so a view reads the first root directly. The pointer into the map
  // stays valid as more roots are added, because std::map does not move its elements on insertion.
  if (auto root = table_.buildRoot(section_, *this)) root_ = &roots_.emplace(section_, std::move(*root)).first->second;
  if (CloudAccount* account = table_.context().cloudAccount) {
    connect(account, &CloudAccount::changed, this, &SettingsWindowModel::sectionsChanged);
  }
}

SettingsWindowModel::~SettingsWindowModel() = default;

std::vector<SettingsSection> SettingsWindowModel::visibleSections() const {
  const CloudAccount* account = table_.context().cloudAccount;
  // The order of the tests matters: the status is dereferenced only once it is known to exist, so
  // before the first status the section is simply not listed.
  const bool cloudOffered =
      account != nullptr && account->client().has_value() && account->status().has_value() && account->status()->cloud;
  std::vector<SettingsSection> sections;
  for (SettingsSection section : kSettingsSections) {
    if (section == SettingsSection::cloud && !cloudOffered) continue;
    if (!table_.hasRoot(section)) continue;  // a section whose page the program lacks
    sections.push_back(section);
  }
  return sections;
}

void SettingsWindowModel::select(SettingsSection section) {
  const bool another = section != section_;
  // A section whose root page cannot be built (the cloud section without a cloud account) is not
  // selected: the window keeps the page it shows rather than an empty one. A root page built
  // before is shown again while the table still offers it.
  const SettingsPageView* root = another ? rootOf(section) : root_;
  if (another && root == nullptr) return;
  if (!another && path_.empty()) return;
  // The old views are held in a local so that their models outlive the signals below, during which
  // the view may still read them. Both signals already find the new section, root and empty path.
  std::vector<SettingsPageView> oldViews = std::move(views_);
  section_ = section;
  root_ = root;
  path_.clear();
  views_.clear();
  emit pathChanged();
  if (another) emit sectionChanged();
  for (SettingsPageView& view : oldViews) release(view);
}

const SettingsPageView* SettingsWindowModel::rootOf(SettingsSection section) {
  if (!table_.hasRoot(section)) return nullptr;
  auto root = roots_.find(section);
  if (root == roots_.end()) {
    auto built = table_.buildRoot(section, *this);
    // A failed build is not stored, so a later call tries again.
    if (!built) return nullptr;
    root = roots_.emplace(section, std::move(*built)).first;
  }
  return &root->second;
}

QVariantMap SettingsWindowModel::prepareRoot(const QString& section) {
  const auto parsed = settingsSection(section.toStdString());
  const SettingsPageView* root = parsed ? rootOf(*parsed) : nullptr;
  if (root == nullptr) return {};
  return {{"url", root->url}, {"model", QVariant::fromValue(root->model)}};
}

bool SettingsWindowModel::push(const SettingsPage& page) {
  // Built before anything changes: on failure both vectors keep their equal length, which pop and
  // the index lookups rely on.
  auto view = table_.build(page, *this);
  if (!view) return false;
  path_.push_back(page);
  views_.push_back(std::move(*view));
  emit pathChanged();
  return true;
}

void SettingsWindowModel::pop() {
  if (path_.empty()) return;
  SettingsPageView top = std::move(views_.back());
  path_.pop_back();
  views_.pop_back();
  emit pathChanged();
  release(top);
}

void SettingsWindowModel::release(SettingsPageView& view) {
  // The view drops its page on the signal; the page's own model goes on the next turn, after it.
  if (view.owned) view.owned.release()->deleteLater();
}

void SettingsWindowModel::select(const QString& section) {
  if (auto parsed = settingsSection(section.toStdString())) select(*parsed);
}

bool SettingsWindowModel::push(const QString& page, const QString& job) {
  auto parsed = settingsPage(page.toStdString(), job.toStdString());
  return parsed && push(*parsed);
}

bool SettingsWindowModel::hasPage(const QString& page, const QString& job) const {
  auto parsed = settingsPage(page.toStdString(), job.toStdString());
  return parsed && table_.has(*parsed);
}

QUrl SettingsWindowModel::pageUrl(int index) const {
  // Indexes count pushed pages only, without the root: at depth 2, 0 and 1 are valid and 2 gives
  // an empty URL.
  if (index < 0 || index >= depth()) return {};
  return views_[static_cast<std::size_t>(index)].url;
}

QObject* SettingsWindowModel::pageModel(int index) const {
  if (index < 0 || index >= depth()) return nullptr;
  return views_[static_cast<std::size_t>(index)].model;
}

QString SettingsWindowModel::sectionName() const { return QString::fromUtf8(rawName(section_).data()); }

QVariantList SettingsWindowModel::sectionsQ() const {
  QVariantList list;
  for (SettingsSection section : visibleSections()) {
    // The id is the raw name that the string overload of select parses back.
    list.append(QVariantMap{{"id", QString::fromUtf8(rawName(section).data())},
                            {"title", localizedQ(title(section))},
                            {"symbol", QString::fromUtf8(symbol(section))}});
  }
  return list;
}

QString SettingsWindowModel::appVersion() const { return appVersionString(); }
QString SettingsWindowModel::appBuild() const { return appBuildString(); }

QString SettingsWindowModel::versionLine() const {
  return QStringLiteral("Quillory ") + appVersionString() + QStringLiteral(" (") + appBuildString() + QStringLiteral(")");
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_SettingsWindowModel.cpp"
