// The sync page: the sync switch, "Sync now" with its feedback, the shared folder the notes and
// settings travel through, and what travels. Everything is read from SyncSettingsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Sync")
    readonly property string folderTitle: qsTranslate("Quillory", "Choose the sync folder")

    CardSection {
        objectName: "statusCard"
        footer: page.model.footer

        SettingsSwitchRow {
            objectName: "syncRow"
            target: page.model
            key: "enabled"
            title: qsTranslate("Quillory", "Sync between computers")
            subtitle: qsTranslate("Quillory", "Notes and preferences on all your computers")
            icon: page.model.statusIcon
        }
        RowDivider {}
        SettingsButtonRow {
            objectName: "syncNowButton"
            title: qsTranslate("Quillory", "Sync now")
            subtitle: page.model.syncNowSubtitle
            symbol: "arrow.triangle.2.circlepath"
            tileColor: Tokens.accentGreen
            enabled: page.model.canSyncNow
            // Dimmed whenever it cannot be pressed for good (sync off, or no folder yet); not while
            // a sync runs, which only holds it for a moment.
            opacity: page.model.canSyncNow || page.model.syncing ? 1 : 0.5
            onClicked: page.model.syncNow()
            Item {
                implicitWidth: 16
                implicitHeight: 16
                KitBusyIndicator {
                    anchors.fill: parent
                    running: page.model.syncing
                    opacity: page.model.syncing ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180 } }
                }
                Symbol {
                    objectName: "outcomeSymbol"
                    anchors.centerIn: parent
                    size: 12
                    name: page.model.outcome === "unavailable" ? "exclamationmark.triangle.fill"
                        : page.model.outcome === "upToDate" ? "checkmark" : ""
                    color: page.model.outcome === "unavailable" ? Tokens.accentAmber : Tokens.accentGreen
                    opacity: page.model.outcome.length > 0 ? 1 : 0
                    scale: page.model.outcome.length > 0 || Tokens.reduceMotion ? 1 : 0.6
                    Behavior on opacity { SettingsAnimation {} }
                    Behavior on scale { SettingsAnimation {} }
                }
            }
        }
        RowDivider {}
        SettingsRow {
            objectName: "folderRow"
            title: qsTranslate("Quillory", "Sync folder")
            subtitle: page.model.folderText
            icon: "folder"
            tileStyle: "solid"
            tileColor: Tokens.violet
            trailingIsControl: true
            BarButton {
                objectName: "chooseFolderButton"
                kind: "outlined"
                text: qsTranslate("Quillory", "Choose\u2026")
                onClicked: folderChooser.chooseFolder(page.folderTitle, page.model.folderUrl)
            }
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "What syncs")
        footer: qsTranslate("Quillory", "Everything travels as files in the sync folder; a file-sync tool such as Syncthing or Nextcloud carries them to your other computers. Turn sync off to keep it all local.")

        Repeater {
            model: [
                { title: qsTranslate("Quillory", "Notes"), subtitle: qsTranslate("Quillory", "Transcripts and deletions"), icon: "text.alignleft", tint: Tokens.accent },
                { title: qsTranslate("Quillory", "Preferences"), subtitle: qsTranslate("Quillory", "Model, language, behavior, shortcut"), icon: "slider.horizontal.3", tint: Tokens.violet },
                { title: qsTranslate("Quillory", "API keys"), subtitle: qsTranslate("Quillory", "Stay in this computer's keyring; they never sync"), icon: "key.fill", tint: Tokens.accentGreen }
            ]
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                RowDivider { visible: index > 0 }
                SettingsRow {
                    title: modelData.title
                    subtitle: modelData.subtitle
                    icon: modelData.icon
                    tileStyle: "soft"
                    tileColor: modelData.tint
                }
            }
        }
    }

    // The desktop portal's folder dialog, Qt's when there is no portal.
    PortalFileChooser {
        id: folderChooser
        onChosen: (url) => page.model.chooseFolder(url)
        onUnavailable: folderDialog.made().open()
        onFailed: folderDialog.made().open()
    }

    DeferredDialog {
        id: folderDialog
        objectName: "folderDialog"
        file: Qt.resolvedUrl("SyncFolderDialog.qml")
        properties: ({ model: page.model, title: page.folderTitle })
    }
}
