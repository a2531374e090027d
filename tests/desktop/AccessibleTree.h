#pragma once
// Reading another program's windows as a screen reader does: its AT-SPI tree, searched depth
// first for an element by role and name, and an element's first action pressed.
#include <atspi/atspi.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillory::testing {

// One element of an application's accessibility tree.
struct Node {
  std::string role;
  std::string name;
  AtspiAccessible* object = nullptr;  // held until the test program ends
};

// Visits the tree under `root`, depth first and at most `depth` levels down; stops when `visit`
// answers true and returns that node.
std::optional<Node> findUnder(AtspiAccessible* root, const std::function<bool(const Node&)>& visit, int depth = 40);
// The same search in the tree of the application with the process id (depth 1: its windows).
std::optional<Node> findInApp(long long pid, const std::function<bool(const Node&)>& visit, int depth = 40);
std::optional<Node> find(long long pid, const std::string& role, const std::string& name);
// The names of the element's actions, in the order it lists them.
std::vector<std::string> actionNames(const Node& node);
// The element's whole text through its Text interface (empty without one).
std::string textOf(const Node& node);
// The element's first action (a button's press); true when it ran.
bool press(const Node& node);
// Gives the element the keyboard focus; true when it took it.
bool focus(const Node& node);
// Whether the element has the state (checked, selected...) now.
bool hasState(const Node& node, AtspiStateType state);
// The middle of the element on the screen.
std::optional<std::pair<int, int>> centre(const Node& node);

}  // namespace quillory::testing
