/*
 * Looks up the paste and undo keys of an application by its identifier. The lookup goes from the
 * exact to the general: a table entry first, then any name containing "terminal", then the common
 * keys. A missing undo key is also what marks an application as a terminal, so each result carries
 * that answer with it.
 */
#include "app/shell/ApplicationKeys.h"

#include <array>
#include <string_view>

#include "app/notes-model/ShortcutChoice.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

constexpr EditKey kControlV{keys::kV, keys::Control};
constexpr EditKey kControlShiftV{keys::kV, keys::Control | keys::Shift};
constexpr EditKey kShiftInsert{keys::kInsert, keys::Shift};
constexpr EditKey kControlZ{keys::kZ, keys::Control};
constexpr EditKey kControlSlash{keys::kSlash, keys::Control};

struct Entry {
  // Must be lower case, because the lookup lowers only the identifier it is given; an entry with a
  // capital would not match.
  std::string_view identifier;  // lower case
  EditKey paste;
  // Tells apart entries with the same paste key: xterm and Emacs both use Shift+Insert, but only
  // for xterm must the text be in the primary selection.
  bool pastesPrimary;
  // Leaving this empty makes ApplicationKeys::isTerminal true, so an entry that is no terminal
  // needs a key here, as the Emacs ones have.
  std::optional<EditKey> undo;
};

// The one table of applications that do not paste with Control+V.
constexpr std::array kApplications = {
    // xterm and its relatives: Shift+Insert inserts the primary selection.
    Entry{"xterm", kShiftInsert, true, std::nullopt},
    Entry{"uxterm", kShiftInsert, true, std::nullopt},
    Entry{"rxvt", kShiftInsert, true, std::nullopt},
    Entry{"urxvt", kShiftInsert, true, std::nullopt},
    Entry{"rxvt-unicode", kShiftInsert, true, std::nullopt},
    // Terminals that paste the clipboard with Control+Shift+V.
    Entry{"org.gnome.terminal", kControlShiftV, false, std::nullopt},
    Entry{"gnome-terminal", kControlShiftV, false, std::nullopt},
    Entry{"gnome-terminal-server", kControlShiftV, false, std::nullopt},
    Entry{"org.gnome.console", kControlShiftV, false, std::nullopt},
    Entry{"kgx", kControlShiftV, false, std::nullopt},
    Entry{"org.kde.konsole", kControlShiftV, false, std::nullopt},
    Entry{"konsole", kControlShiftV, false, std::nullopt},
    Entry{"xfce4-terminal", kControlShiftV, false, std::nullopt},
    Entry{"org.xfce.terminal", kControlShiftV, false, std::nullopt},
    Entry{"kitty", kControlShiftV, false, std::nullopt},
    Entry{"alacritty", kControlShiftV, false, std::nullopt},
    Entry{"foot", kControlShiftV, false, std::nullopt},
    Entry{"footclient", kControlShiftV, false, std::nullopt},
    Entry{"com.gexperts.tilix", kControlShiftV, false, std::nullopt},
    Entry{"tilix", kControlShiftV, false, std::nullopt},
    Entry{"terminator", kControlShiftV, false, std::nullopt},
    Entry{"wezterm", kControlShiftV, false, std::nullopt},
    Entry{"org.wezfurlong.wezterm", kControlShiftV, false, std::nullopt},
    Entry{"st-256color", kControlShiftV, false, std::nullopt},
    // Emacs: Control+V scrolls and Control+Z hides the frame.
    Entry{"emacs", kShiftInsert, false, kControlSlash},
    Entry{"org.gnu.emacs", kShiftInsert, false, kControlSlash},
};

}  // namespace

std::string EditKey::name() const {
  return ShortcutChoice{ShortcutChoice::Modifiers{modifiers}, keyCode}.keyNames();
}

// "XTerm" is lowered to "xterm" and found in the table, giving Shift+Insert with the primary
// selection. "lxterminal" has no entry but contains "terminal", so it gets Control+Shift+V and no
// undo.
ApplicationKeys ApplicationKeys::of(const std::optional<std::string>& identifier) {
  if (!identifier) return {kControlV, false, kControlZ};
  const std::string id = text::toLower(*identifier);
  for (const Entry& entry : kApplications) {
    if (entry.identifier == id) return {entry.paste, entry.pastesPrimary, entry.undo};
  }
  // Other terminals are mostly named so ("lxterminal", "mate-terminal", "Xfce4-terminal").
  if (id.find("terminal") != std::string::npos) return {kControlShiftV, false, std::nullopt};
  return {kControlV, false, kControlZ};
}

}  // namespace quillory
