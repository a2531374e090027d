/*
 * Searches an application's accessibility tree over AT-SPI and reads or operates the element
 * found. findInApp picks the application by process id and hands its root to findUnder, which
 * walks the tree and wraps a match in a Node; find is the shorthand for an exact role and name.
 * The remaining functions take that Node and ask its object for the interface they need, answering
 * with an empty or false value when the element lacks it. The Node's object keeps the reference
 * taken in findUnder, so it stays usable after the walk has released its own.
 */
#include "tests/desktop/AccessibleTree.h"

namespace quillory::testing {
namespace {

// Takes ownership of a string that AT-SPI allocated: copies it, then frees it. Null, which a
// failed call gives, becomes an empty string.
std::string text(gchar* value) {
  std::string out = value != nullptr ? value : "";
  g_free(value);
  return out;
}

}  // namespace

// The root is level 0, so depth 1 covers the root and its direct children. Setting found ends the
// walk at each level of the recursion, because both the entry check and the child loop test it.
std::optional<Node> findUnder(AtspiAccessible* root, const std::function<bool(const Node&)>& visit, int depth) {
  std::optional<Node> found;
  std::function<void(AtspiAccessible*, int)> walk = [&](AtspiAccessible* node, int level) {
    if (found || level > depth) return;
    atspi_accessible_clear_cache(node);
    Node n{text(atspi_accessible_get_role_name(node, nullptr)), text(atspi_accessible_get_name(node, nullptr)), node};
    if (visit(n)) {
      // The caller of walk drops its reference to the child on return, so the match needs one of
      // its own.
      g_object_ref(node);
      found = n;
      return;
    }
    const int count = atspi_accessible_get_child_count(node, nullptr);
    for (int i = 0; i < count && !found; ++i) {
      AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
      if (child == nullptr) continue;
      walk(child, level + 1);
      g_object_unref(child);
    }
  };
  walk(root, 0);
  return found;
}

std::optional<Node> findInApp(long long pid, const std::function<bool(const Node&)>& visit, int depth) {
  atspi_init();
  AtspiAccessible* desktop = atspi_get_desktop(0);
  std::optional<Node> found;
  if (desktop == nullptr) return found;
  const int apps = atspi_accessible_get_child_count(desktop, nullptr);
  for (int i = 0; i < apps && !found; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (app == nullptr) continue;
    // Compared as long long, so a pid wider than AT-SPI's type is not cut down to a false match.
    if (static_cast<long long>(atspi_accessible_get_process_id(app, nullptr)) == pid) {
      // Names change after the elements are first seen: ask the application each time.
      atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE);
      atspi_accessible_clear_cache(app);
      found = findUnder(app, visit, depth);
    }
    g_object_unref(app);
  }
  g_object_unref(desktop);
  return found;
}

std::optional<Node> find(long long pid, const std::string& role, const std::string& name) {
  return findInApp(pid, [&](const Node& n) { return n.role == role && n.name == name; });
}

std::vector<std::string> actionNames(const Node& node) {
  std::vector<std::string> names;
  AtspiAction* action = atspi_accessible_get_action_iface(node.object);
  if (action == nullptr) return names;
  const int count = atspi_action_get_n_actions(action, nullptr);
  for (int i = 0; i < count; ++i) names.push_back(text(atspi_action_get_action_name(action, i, nullptr)));
  g_object_unref(action);
  return names;
}

std::string textOf(const Node& node) {
  AtspiText* face = atspi_accessible_get_text_iface(node.object);
  if (face == nullptr) return "";
  const std::string whole = text(atspi_text_get_text(face, 0, -1, nullptr));
  g_object_unref(face);
  return whole;
}

bool press(const Node& node) {
  AtspiAction* action = atspi_accessible_get_action_iface(node.object);
  if (action == nullptr) return false;
  // Index 0 is the first name that actionNames would list.
  const bool done = atspi_action_do_action(action, 0, nullptr);
  g_object_unref(action);
  return done;
}

bool focus(const Node& node) {
  AtspiComponent* component = atspi_accessible_get_component_iface(node.object);
  if (component == nullptr) return false;
  const bool done = atspi_component_grab_focus(component, nullptr);
  g_object_unref(component);
  return done;
}

bool hasState(const Node& node, AtspiStateType state) {
  AtspiStateSet* states = atspi_accessible_get_state_set(node.object);
  const bool has = states != nullptr && atspi_state_set_contains(states, state);
  if (states != nullptr) g_object_unref(states);
  return has;
}

std::optional<std::pair<int, int>> centre(const Node& node) {
  AtspiComponent* component = atspi_accessible_get_component_iface(node.object);
  if (component == nullptr) return std::nullopt;
  AtspiRect* extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
  g_object_unref(component);
  if (extents == nullptr) return std::nullopt;
  // Integer halves round down: x 100 with width 81 gives 140.
  const std::pair<int, int> middle{extents->x + extents->width / 2, extents->y + extents->height / 2};
  g_free(extents);
  return middle;
}

}  // namespace quillory::testing
