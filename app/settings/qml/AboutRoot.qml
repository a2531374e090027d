// The About section: the software-update card (its two switches and the check by hand), the card
// about using Quillory on other computers, and the version line.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    title: qsTranslate("Quillory", "About")
    readonly property QtObject updates: root.model ? root.model.updates : null
    // A copy that cannot update itself shows both switches off and fixed; the stored choices stay.
    readonly property QtObject switchTarget: root.updates !== null && root.updates.canUpdate ? root.updates : null

    CardSection {
        objectName: "softwareUpdateCard"
        visible: root.updates !== null
        footer: qsTranslate("Quillory", "Each update is signed, and checked before it is installed. The check sends only the version you have.")
        SettingsSwitchRow {
            target: root.switchTarget
            key: "checksAutomatically"
            switchEnabled: root.switchTarget !== null
            title: qsTranslate("Quillory", "Check for updates automatically")
            subtitle: root.model.checkSubtitle
            // While the copy cannot update itself, this says why.
            wholeSubtitle: true
            icon: "arrow.triangle.2.circlepath"
            tileStyle: "soft"
            tileColor: Tokens.primary
        }
        SettingsSwitchRow {
            objectName: "autoInstallRow"
            target: root.switchTarget
            key: "installsAutomatically"
            title: qsTranslate("Quillory", "Download and install automatically")
            subtitle: qsTranslate("Quillory", "Installs when Quillory quits, then shows what's new")
            icon: "arrow.down.circle"
            tileStyle: "soft"
            tileColor: Tokens.primary
            // Off while automatic checks are off; the stored choice is kept for when they come back.
            switchEnabled: root.switchTarget !== null && root.switchTarget.checksAutomatically
        }
        SettingsLinkRow {
            objectName: "checkForUpdates"
            title: qsTranslate("Quillory", "Check for Updates…")
            subtitle: root.model.versionSubtitle
            icon: "sparkles"
            tileStyle: "soft"
            tileColor: Tokens.primary
            onClicked: root.model.checkNow()
        }
    }

    Rectangle {
        objectName: "crossPlatformCard"
        Layout.fillWidth: true
        implicitHeight: cardRow.implicitHeight + 40
        radius: 13
        color: Tokens.controlFill
        border.width: 1
        border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)

        RowLayout {
            id: cardRow
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 11
                color: "transparent"
                border.width: 1
                border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
                Symbol { anchors.centerIn: parent; name: "laptopcomputer"; size: 17; color: Tokens.primary }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTranslate("Quillory", "Quillory on your other computers")
                    textFormat: Text.PlainText
                    font: Tokens.appFont(13, Font.DemiBold)
                    color: Tokens.primary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTranslate("Quillory", "Your notes and settings follow you through your sync folder.")
                    textFormat: Text.PlainText
                    font: Tokens.appFont(12, Font.Normal)
                    color: Tokens.inkTertiary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    Text {
        objectName: "versionLine"
        text: qsTranslate("Quillory", "Quillory %1 (%2)").arg(root.navigation ? root.navigation.appVersion : "")
                                                        .arg(root.navigation ? root.navigation.appBuild : "")
        textFormat: Text.PlainText
        font: Tokens.appFont(11.5, Font.Normal)
        color: Tokens.inkTertiary
    }
}
