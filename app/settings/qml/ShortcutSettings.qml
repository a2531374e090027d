// The shortcut page (over ShortcutSettingsModel): the record shortcut and its capture button, the
// push-to-talk mode, the hands-free and quiet-speech cards, and, while a hold mode cannot work, a
// card that leads to the desktop's accessibility. Where the desktop gives the program no global
// shortcuts, a card on top says what to bind in the desktop's own shortcut settings instead.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Shortcut")

    Component.onCompleted: page.model.refreshTrust()

    CardSection {
        objectName: "desktopShortcutCard"
        visible: page.model.desktopShortcutNotice !== ""
        SettingsRow {
            objectName: "desktopShortcutNotice"
            title: qsTranslate("Quillory", "Bind the shortcut in your desktop")
            subtitle: page.model.desktopShortcutNotice
            icon: "exclamationmark.triangle.fill"
            tileStyle: "solid"
            tileColor: Tokens.accentAmber
        }
    }

    CardSection {
        objectName: "recordCard"
        visible: page.model.ownShortcut
        footer: page.model.recordFooter
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12
            IconTile { systemName: "keyboard.fill"; tileStyle: "solid"; tint: Tokens.inkTertiary; size: 32 }
            Text {
                text: qsTranslate("Quillory", "Record / stop")
                textFormat: Text.PlainText
                font: Tokens.appFont(13, Font.Medium)
                color: Tokens.primary
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            ShortcutCaptureButton { model: page.model.capture }
        }
    }

    CardSection {
        objectName: "modeCard"
        title: qsTranslate("Quillory", "Push to talk")
        footer: page.model.ownShortcut
            ? qsTranslate("Quillory", "Press only is the default. The two hold modes watch the key's release, which Quillory does only while the desktop's accessibility is on; until then the shortcut just toggles.")
            : qsTranslate("Quillory", "Each press of your desktop's key starts or stops a dictation: a command the desktop runs cannot tell a hold from a tap.")
        Repeater {
            model: page.model.modeRows
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                ChoiceRow {
                    objectName: "mode" + index
                    title: modelData.title
                    subtitle: modelData.subtitle
                    symbol: modelData.icon
                    tint: Tokens.accent
                    isSelected: modelData.selected
                    onClicked: page.model.selectMode(index)
                }
                RowDivider { visible: index < page.model.modeRows.length - 1 }
            }
        }
    }

    StopOnSilenceSection { settings: page.model.settings; choices: [0, 2, 3, 5] }
    QuietSpeechSection { settings: page.model.settings }

    CardSection {
        objectName: "accessibilityCard"
        visible: page.model.needsAccessibility
        SettingsLinkRow {
            objectName: "allowAccessibility"
            leavesWindow: true
            title: qsTranslate("Quillory", "Turn on accessibility")
            subtitle: qsTranslate("Quillory", "Needed so holding the shortcut can be told apart from tapping it")
            icon: "exclamationmark.triangle.fill"
            tileColor: Tokens.accentAmber
            onClicked: page.model.refreshTrust()
        }
        SettingsLinkRow {
            objectName: "openAccessibilitySettings"
            shown: page.model.canOpenAccessibilitySettings
            leavesWindow: true
            title: qsTranslate("Quillory", "Open accessibility settings")
            subtitle: qsTranslate("Quillory", "Turn on assistive technologies for this desktop")
            icon: "gearshape.fill"
            tileStyle: "soft"
            tileColor: Tokens.accentAmber
            onClicked: page.model.openAccessibilitySettings()
        }
    }
}
