#pragma once
// What the command bar shows for a session, worked out without a screen: the source label and
// quoted line of the header, the footer's key hints by phase, the menu's sections and rows, the
// notices after an unchanged result and after a delivery. Texts are localised here; keys are
// named as this desktop names them (Ctrl for the command key).
#include <optional>
#include <string>
#include <vector>

#include "app/command-bar/CommandBarSession.h"

namespace quillory::commandbar {

struct KeyHint {
  std::string keys;  // empty: no key cap
  std::string label;
  bool operator==(const KeyHint&) const = default;
};

struct Notice {
  std::string symbol;
  std::string tint;  // "green", "amber", "red"
  std::string title;
  std::string message;
};

struct MenuSection {
  std::string title;  // localised, upper case
  std::vector<CommandMenu::Item> items;
};

// "Selection · 12 words · Editor"; for typed text without text only "Text · Editor".
std::string sourceLabel(const CommandBarSession& session);
// The first non-empty line of the source; none for typed text.
std::optional<std::string> quotedLine(const CommandBarSession& session);
// The footer: the highlighted entry's row (first hint "↵" with its title) or the phase's hints.
std::vector<KeyHint> keyHints(const CommandBarSession& session);
// A row's title ("Run “…” as an instruction" for the free entry) and key text ("Ctrl+1").
std::string rowTitle(const CommandMenu::Item& item);
std::string rowKeys(const CommandMenu::Item& item);
// The two columns and the recent requests of the sectioned menu: left, right, bottom.
std::vector<std::vector<MenuSection>> menuColumns(const CommandMenu& menu);
// The unchanged notice; `retryOffered` tells whether the stronger model can retry.
Notice unchangedNotice(const CommandBarSession& session, bool& retryOffered);
Notice deliveredNotice(const DeliveryOutcome& outcome, const std::string& appName);
// "12 → 9 words".
std::string wordCounts(const CommandBarSession& session);
// The texts together are too long to show without scrolling.
bool resultScrolls(const CommandBarSession& session);

}  // namespace quillory::commandbar
