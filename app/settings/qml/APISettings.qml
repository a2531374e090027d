// The API keys page: the OpenAI key, the OpenRouter key and the OpenAI-compatible base address,
// over APISettingsModel. Keys show only in their own masked fields; leaving the page trims them.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "API keys")
    Component.onDestruction: page.model.leave()

    Notice {
        objectName: "keyringMessage"
        visible: page.model.keyringMessage.length > 0
        Layout.fillWidth: true
        symbol: "exclamationmark.triangle.fill"
        text: page.model.keyringMessage
        BarButton {
            objectName: "unlockButton"
            visible: page.model.locked
            kind: "outlined"
            barHeight: 24
            text: qsTranslate("Quillory", "Unlock")
            onClicked: page.model.unlock()
        }
    }

    CardSection {
        title: "OpenAI"
        footer: qsTranslate("Quillory", "Keys are kept in your desktop's keyring on this computer. Sync carries your notes and settings, never your keys, so enter them once on each computer.")
        APIKeyField {
            label: qsTranslate("Quillory", "API key")
            service: "OpenAI"
            placeholder: "sk-\u2026"
            key: page.model.apiKey
            onEdited: (key) => page.model.apiKey = key
        }
    }

    CardSection {
        title: "OpenRouter"
        footer: qsTranslate("Quillory", "One key for hundreds of models. Create one at ") + "openrouter.ai/keys"
                + qsTranslate("Quillory", " — the model list itself is public and loads without a key.")
        APIKeyField {
            label: qsTranslate("Quillory", "API key")
            service: "OpenRouter"
            placeholder: "sk-or-v1-\u2026"
            key: page.model.openRouterKey
            onEdited: (key) => page.model.openRouterKey = key
        }
    }

    CardSection {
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
                color: Tokens.primaryAt(0.06)
                TextField {
                    id: baseField
                    objectName: "baseURLField"
                    anchors.fill: parent
                    anchors.margins: 12
                    text: page.model.baseURL
                    placeholderText: page.model.defaultBaseURL
                    placeholderTextColor: Tokens.inkTertiary
                    color: Tokens.ink
                    font: Tokens.textScale, Tokens.textStyle("callout")
                    background: null
                    padding: 0
                    selectByMouse: true
                    Accessible.name: qsTranslate("Quillory", "Base URL")
                    onTextEdited: page.model.baseURL = text
                }
            }
            AbstractButton {
                Accessible.onPressAction: if (reset.enabled) reset.clicked()  // a screen reader's press
                id: reset
                objectName: "resetButton"
                visible: page.model.showsReset
                padding: 0
                leftPadding: 8
                rightPadding: 8
                topPadding: 4
                bottomPadding: 4
                Accessible.role: Accessible.Button
                Accessible.name: qsTranslate("Quillory", "Reset to OpenAI")
                onClicked: page.model.resetBaseURL()
                contentItem: Text {
                    text: qsTranslate("Quillory", "Reset to OpenAI")
                    font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
                    color: Tokens.accent
                }
            }
        }
    }
}
