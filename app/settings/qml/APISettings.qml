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
    // The user came to see the keys: a locked keyring is asked to unlock.
    Component.onCompleted: page.model.unlock()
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

    BaseURLSection { model: page.model }
}
