#include "app/ui-kit/PasteOnlyApps.h"

namespace quillory {

const std::set<std::string>& builtInPasteOnlyApps() {
  static const std::set<std::string> apps = {
      "com.google.Chrome", "com.google.Chrome.beta", "com.google.Chrome.canary", "company.thebrowser.Browser",
      "company.thebrowser.dia", "com.brave.Browser", "com.microsoft.edgemac", "com.vivaldi.Vivaldi",
      "com.operasoftware.Opera", "org.chromium.Chromium", "org.mozilla.firefox", "app.zen-browser.zen", "notion.id",
      "com.tinyspeck.slackmacgap", "com.hnc.Discord", "com.microsoft.VSCode", "com.todesktop.230313mzl4w4u92",
      "md.obsidian", "com.linear", "com.figma.Desktop", "com.microsoft.teams2", "net.whatsapp.WhatsApp",
      "com.electron.logseq", "com.anthropic.claudefordesktop",
      // The same applications on Linux: desktop-file ids of distribution packages and Flatpaks
      // (several Flatpaks carry the identifiers above), and the window classes used when a window
      // names no desktop file.
      "google-chrome", "google-chrome-beta", "google-chrome-unstable", "Google-chrome", "brave-browser",
      "Brave-browser", "microsoft-edge", "Microsoft-edge", "com.microsoft.Edge", "vivaldi-stable", "Vivaldi-stable",
      "opera", "com.opera.Opera", "chromium", "chromium-browser", "Chromium", "firefox", "firefox-esr",
      "app.zen_browser.zen", "slack", "Slack", "com.slack.Slack", "discord", "com.discordapp.Discord", "code",
      "Code", "com.visualstudio.code", "cursor", "Cursor", "obsidian", "md.obsidian.Obsidian", "teams-for-linux",
      "logseq", "Logseq", "com.logseq.Logseq"};
  return apps;
}

bool isPasteOnly(const std::string& identifier, const std::set<std::string>& userList) {
  return userList.contains(identifier) || builtInPasteOnlyApps().contains(identifier);
}

}  // namespace quillory
