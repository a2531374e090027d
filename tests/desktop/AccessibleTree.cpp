#include "tests/desktop/AccessibleTree.h"

namespace quillory::testing {
namespace {

std::string text(gchar* value) {
  std::string out = value != nullptr ? value : "";
  g_free(value);
  return out;
}

}  // namespace

std::optional<Node> findUnder(AtspiAccessible* root, const std::function<bool(const Node&)>& visit) {
  std::optional<Node> found;
  std::function<void(AtspiAccessible*, int)> walk = [&](AtspiAccessible* node, int depth) {
    if (found || depth > 40) return;
    atspi_accessible_clear_cache(node);
    Node n{text(atspi_accessible_get_role_name(node, nullptr)), text(atspi_accessible_get_name(node, nullptr)), node};
    if (visit(n)) {
      g_object_ref(node);
      found = n;
      return;
    }
    const int count = atspi_accessible_get_child_count(node, nullptr);
    for (int i = 0; i < count && !found; ++i) {
      AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
      if (child == nullptr) continue;
      walk(child, depth + 1);
      g_object_unref(child);
    }
  };
  walk(root, 0);
  return found;
}

std::optional<Node> findInApp(long long pid, const std::function<bool(const Node&)>& visit) {
  atspi_init();
  AtspiAccessible* desktop = atspi_get_desktop(0);
  std::optional<Node> found;
  if (desktop == nullptr) return found;
  const int apps = atspi_accessible_get_child_count(desktop, nullptr);
  for (int i = 0; i < apps && !found; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (app == nullptr) continue;
    if (static_cast<long long>(atspi_accessible_get_process_id(app, nullptr)) == pid) {
      // Names change after the elements are first seen: ask the application each time.
      atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE);
      atspi_accessible_clear_cache(app);
      found = findUnder(app, visit);
    }
    g_object_unref(app);
  }
  g_object_unref(desktop);
  return found;
}

std::optional<Node> find(long long pid, const std::string& role, const std::string& name) {
  return findInApp(pid, [&](const Node& n) { return n.role == role && n.name == name; });
}

bool press(const Node& node) {
  AtspiAction* action = atspi_accessible_get_action_iface(node.object);
  if (action == nullptr) return false;
  const bool done = atspi_action_do_action(action, 0, nullptr);
  g_object_unref(action);
  return done;
}

}  // namespace quillory::testing
