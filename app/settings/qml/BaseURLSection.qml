// The base address of the OpenAI-compatible service, as typed, with the reset to OpenAI's: on the
// API keys page, and on the first-run window's route step for a user of another host.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

CardSection {
    id: section
    // The API keys page's model (APISettingsModel): the address as stored, its default and reset.
    required property QtObject model
    title: qsTranslate("Quillory", "OpenAI base URL")
    footer: qsTranslate("Quillory", "Any OpenAI-compatible HTTPS endpoint works. The transcription path is appended automatically. OpenRouter has its own fixed host and ignores this.")
    ColumnLayout {
        Layout.fillWidth: true
        Layout.margins: 16
        spacing: 8
        RowLayout {
            spacing: 6
            Symbol { name: "link"; size: 12; color: Tokens.primary }
            Text {
                text: qsTranslate("Quillory", "Base URL")
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(Tokens.textStyleSize("subheadline"), Font.DemiBold)
                color: Tokens.primary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: baseField.implicitHeight + 24
            radius: 10
            color: (Tokens.dark, Tokens.primaryAt(0.06))
            TextField {
                id: baseField
                objectName: "baseURLField"
                anchors.fill: parent
                anchors.margins: 12
                text: section.model.baseURL
                placeholderText: section.model.defaultBaseURL
                placeholderTextColor: Tokens.inkTertiary
                color: Tokens.ink
                font: Tokens.textScale, Tokens.textStyle("callout")
                background: null
                padding: 0
                leftPadding: 0
                selectByMouse: true
                Accessible.name: qsTranslate("Quillory", "Base URL")
                onTextEdited: section.model.baseURL = text
            }
        }
        AbstractButton {
            function accessiblePressAction() { if (reset.enabled) reset.clicked() }  // a screen reader's press
            id: reset
            objectName: "resetButton"
            visible: section.model.showsReset
            padding: 0
            leftPadding: 8
            rightPadding: 8
            topPadding: 4
            bottomPadding: 4
            Accessible.role: Accessible.Button
            Accessible.name: qsTranslate("Quillory", "Reset to OpenAI")
            onClicked: section.model.resetBaseURL()
            contentItem: Text {
                text: qsTranslate("Quillory", "Reset to OpenAI")
                font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
                color: Tokens.accent
            }
        }
    }
}
