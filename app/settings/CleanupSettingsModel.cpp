/*
 * Builds the rewrite page's lists and texts from the settings at each read and writes each choice
 * straight back to them. A row's id makes the round trip: the page shows it, hands it back to a
 * select method, and the settings' change signal, passed on as changed, makes the page read the
 * lists again. The model keeps no copy of a setting; its own state is the fixed paletteMovable_
 * flag and the pointers to its optional parts. Those parts are made in the constructor or stay
 * null, so QML has to allow for null.
 */
#include "app/settings/CleanupSettingsModel.h"

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/TextAction.h"
#include "app/settings/ChoiceRows.h"
#include "app/settings/CommandModelSettingsModel.h"
#include "app/settings/OpenRouterModelRowModel.h"
#include "app/settings/ProviderPicker.h"
#include "app/settings/ShortcutCaptureButtonModel.h"
#include "app/shell/ProgramNotices.h"

namespace quillory {
namespace {

std::string icon(CleanupStrength strength) {
  switch (strength) {
    case CleanupStrength::light: return "pencil.line";
    case CleanupStrength::polished: return "wand.and.stars";
  }
  // Reached only by a value outside the enumeration. With no default case, a compiler can warn
  // when a new enumerator has no icon here.
  return {};
}

std::string icon(PaletteTiming timing) {
  switch (timing) {
    case PaletteTiming::insertThenRefine: return "text.insert";
    case PaletteTiming::askFirst: return "hand.raised";
    case PaletteTiming::off: return "eye.slash";
  }
  return {};
}

std::string icon(PalettePlacement placement) {
  switch (placement) {
    case PalettePlacement::caret: return "text.cursor";
    case PalettePlacement::bottomCenter: return "arrow.down.to.line";
    case PalettePlacement::topCenter: return "arrow.up.to.line";
    case PalettePlacement::lastMoved: return "hand.draw";
  }
  return {};
}

// One choice row per case of a settings enumeration, the current one selected.
template <typename E>
QVariantList enumRows(E current) {
  // E needs allCases, rawValue, title, detail and an icon overload. The icon overloads must stand
  // above this template: they live in the unnamed namespace, where argument-dependent lookup at
  // instantiation would not find later ones. The raw value becomes the row's id, which the select
  // methods turn back with fromRawValue, so CleanupStrength::light travels as "light". Rows come
  // in the order of allCases.
  QVariantList rows;
  for (E value : allCases<E>()) {
    rows.push_back(choiceRow(std::string(rawValue(value)), title(value), detail(value), icon(value), value == current));
  }
  return rows;
}

}  // namespace

CleanupSettingsModel::CleanupSettingsModel(SettingsModel& settings, OpenRouterCatalog* catalog,
                                           ShortcutKeyboard* keyboard, ProgramNotices* notices, bool paletteMovable,
                                           QObject* parent)
    : QObject(parent), settings_(settings), notices_(notices), paletteMovable_(paletteMovable) {
  // The optional parts are decided here once and for all, because their properties are CONSTANT
  // and QML is never told of a later change. Without a catalogue both model parts stay null.
  if (catalog != nullptr) {
    openRouterRow_ = new OpenRouterModelRowModel(settings_, *catalog, OpenRouterModelJob::cleanup, this);
    commandModels_ = new CommandModelSettingsModel(settings_, *catalog, this);
  }
  if (keyboard != nullptr) paletteCapture_ = ShortcutCaptureButtonModel::forPaletteShortcut(settings_, *keyboard, this);
  connect(&settings_, &SettingsModel::settingsChanged, this, &CleanupSettingsModel::changed);
  // The command notice depends on the program's notices and not on the settings, so it needs this
  // second source of changed.
  if (notices_) connect(notices_, &ProgramNotices::changed, this, &CleanupSettingsModel::changed);
}

QString CleanupSettingsModel::activeModeTitle() const {
  for (const TextAction& mode : settings_.defaultActionChoices()) {
    // The id is looked up among the choices at each read, so a mode that has been removed simply
    // gives the empty title.
    if (mode.id == settings_.values().activeModeID) return QString::fromStdString(mode.localizedTitle());
  }
  return {};
}

bool CleanupSettingsModel::autoCleanup() const { return settings_.autoCleanup(); }

void CleanupSettingsModel::setAutoCleanup(bool on) { settings_.setAutoCleanup(on); }

QVariantList CleanupSettingsModel::strengthRows() const { return enumRows(settings_.values().cleanupStrength); }

QVariantList CleanupSettingsModel::defaultActionRows() const {
  QVariantList rows;
  for (const TextAction& action : TextAction::cleanupStyles()) {
    // These rows have one line, hence the empty subtitle. The settings are not limited to these
    // ids: with a saved mode as the default, no comparison holds and no row is selected.
    rows.push_back(choiceRow(action.id, action.localizedTitle(), {}, action.symbol,
                             action.id == settings_.values().defaultActionID));
  }
  return rows;
}

QVariantList CleanupSettingsModel::paletteActionRows() const {
  QVariantList rows;
  // The settings store what is hidden, not what is shown, so a rewrite that was just added starts
  // switched on.
  const auto& hidden = settings_.values().hiddenPaletteActionIDs;
  for (const TextAction& action : settings_.paletteActions()) {
    QVariantMap row = choiceRow(action.id, action.localizedTitle(), action.localizedDetail(), action.symbol, false);
    // These rows carry a switch instead of a selection, so the key that choiceRow always adds is
    // exchanged for "on".
    row.remove("selected");
    row["on"] = hidden.count(action.id) == 0;
    rows.push_back(row);
  }
  return rows;
}

QVariantList CleanupSettingsModel::timingRows() const { return enumRows(settings_.values().paletteTiming); }

QVariantList CleanupSettingsModel::placementRows() const {
  QVariantList rows = enumRows(settings_.values().palettePlacement);
  // Only the offer is dropped, the setting stays as it is. If it already holds lastMoved, the list
  // comes out with no row selected until the user picks one of the others.
  if (!paletteMovable_) {
    rows.removeIf([](const QVariant& row) {
      return row.toMap().value("id").toString().toStdString() == rawValue(PalettePlacement::lastMoved);
    });
  }
  return rows;
}

QString CleanupSettingsModel::paletteFooter() const {
  // Both texts depend only on paletteMovable_, which never changes after construction, so the
  // property can be CONSTANT.
  if (!paletteMovable_) {
    return localizedQ("After dictation, a floating menu offers ranked rewrites without stealing focus. On this "
                      "desktop it stays where it is placed.");
  }
  return localizedQ("After dictation, a floating menu offers ranked rewrites without stealing focus. Drag it "
                    "anywhere \u2014 choose \u201cLast place I put it\u201d to keep that spot.");
}

bool CleanupSettingsModel::paletteShortcutEnabled() const { return settings_.values().paletteShortcutEnabled; }

void CleanupSettingsModel::setPaletteShortcutEnabled(bool on) { settings_.setPaletteShortcutEnabled(on); }

QString CleanupSettingsModel::summonSubtitle() const {
  if (!settings_.values().paletteShortcutEnabled) return localizedQ("Off");
  return QString::fromStdString(settings_.values().paletteShortcut.keyNames());
}

QString CleanupSettingsModel::paletteCommandNotice() const {
  // The notice serves as a flag: its text is only tested for being empty, and the page shows its
  // own wording. Without a notices object the answer is the same as without a notice.
  if (!notices_ || notices_->text(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey)).isEmpty()) return {};
  return localizedQ("This desktop gives Quillory no shortcuts of its own. To open the command bar from any "
                    "application, have the desktop run \u201cquillory command-bar\u201d, as it runs "
                    "\u201cquillory start-dictation\u201d for dictation (see Shortcut).");
}

bool CleanupSettingsModel::shortcutClash() const {
  // Compares the stored choices whether or not the palette shortcut is switched on.
  return settings_.values().paletteShortcut == settings_.values().shortcut;
}

QString CleanupSettingsModel::menuKeyNote() const {
  const ShortcutChoice& shortcut = settings_.values().paletteShortcut;
  // Both conditions are needed: a shortcut that is off takes no key from anyone, and one that is
  // no menu key has nothing to warn about.
  if (!settings_.values().paletteShortcutEnabled || !shortcut.isMenuKey()) return {};
  return localizedQ("Alt and a letter opens a menu in many applications (Alt+S is Mousepad's Search): while "
                    "%1 opens the palette, it no longer opens their menu. A shortcut with Ctrl or Super leaves "
                    "their menus alone.")
      .arg(QString::fromStdString(shortcut.keyNames()));
}

QVariantList CleanupSettingsModel::providerRows() const {
  return providerPickerRows(settings_.values().cleanupProvider, false);
}

QObject* CleanupSettingsModel::openRouterRow() const { return openRouterRow_; }

QObject* CleanupSettingsModel::commandModels() const { return commandModels_; }

QObject* CleanupSettingsModel::paletteCapture() const { return paletteCapture_; }

bool CleanupSettingsModel::usesOpenRouter() const {
  return settings_.values().cleanupProvider == AIProvider::openRouter;
}

QString CleanupSettingsModel::cleanupModel() const { return QString::fromStdString(settings_.values().cleanupModel); }

void CleanupSettingsModel::setCleanupModel(const QString& model) {
  // The field reports its text again after it was set from here; that is no edit.
  if (model == cleanupModel()) return;
  settings_.setCleanupModel(model.toStdString());
}

// The stored model is a std::string, so this compares the characters and not the pointers. "
// gpt-4o-mini" with its leading space differs and can be reset.
bool CleanupSettingsModel::canResetModel() const { return settings_.values().cleanupModel != kDefaultCleanupModel; }

QString CleanupSettingsModel::resetModelLabel() const {
  return localizedQ("Reset to %1").arg(QString::fromLatin1(kDefaultCleanupModel));
}

void CleanupSettingsModel::selectStrength(const QString& id) {
  // An id that names no case gives no value, and the setting stays as it was. The timing,
  // placement and provider choices work the same way.
  if (auto strength = fromRawValue<CleanupStrength>(id.toStdString())) settings_.setCleanupStrength(*strength);
}

// Unlike the enumerations, the id is passed on without a check here, since ids of saved modes are
// open-ended.
void CleanupSettingsModel::selectDefaultAction(const QString& id) { settings_.setDefaultActionID(id.toStdString()); }

void CleanupSettingsModel::setPaletteActionShown(const QString& id, bool shown) {
  settings_.setPaletteActionHidden(id.toStdString(), shown);
}

void CleanupSettingsModel::selectTiming(const QString& id) {
  if (auto timing = fromRawValue<PaletteTiming>(id.toStdString())) settings_.setPaletteTiming(*timing);
}

void CleanupSettingsModel::selectPlacement(const QString& id) {
  if (auto placement = fromRawValue<PalettePlacement>(id.toStdString())) settings_.setPalettePlacement(*placement);
}

void CleanupSettingsModel::chooseProvider(const QString& provider) {
  // Only the provider is written. The clean-up model's text stays in the settings, so going to
  // OpenRouter and back brings it up again.
  if (auto value = fromRawValue<AIProvider>(provider.toStdString())) settings_.setCleanupProvider(*value);
}

void CleanupSettingsModel::resetModel() { settings_.setCleanupModel(kDefaultCleanupModel); }

}  // namespace quillory
