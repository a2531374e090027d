// The About section: the card about using Quillory on other computers, and the version line.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    title: qsTranslate("Quillory", "About")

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
