// The route step: cloud with the user's own key (OpenAI or OpenRouter) or on this computer. Every
// choice and every key edit goes straight into the settings.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit
import "qrc:/settings"

ColumnLayout {
    id: step
    required property QtObject model
    Layout.fillWidth: true
    spacing: 16

    StepHeading {
        icon: "sparkles"
        tint: Tokens.violet
        title: qsTranslate("Quillory", "How should it transcribe?")
        subtitle: qsTranslate("Quillory", "Cloud with OpenAI is the recommended path for accuracy. You can switch later in Settings.")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        RouteChoiceCard {
            objectName: "cloudCard"
            title: qsTranslate("Quillory", "Cloud")
            subtitle: qsTranslate("Quillory", "Your own OpenAI or OpenRouter key. The most accurate, and fast.")
            bullets: [qsTranslate("Quillory", "Best accuracy"), qsTranslate("Quillory", "Streams as you speak")]
            symbol: "cloud.fill"
            tint: Tokens.accent
            isSelected: step.model.route === "cloud"
            onClicked: step.model.chooseCloud()
        }
        RouteChoiceCard {
            objectName: "localCard"
            title: qsTranslate("Quillory", "On device")
            subtitle: qsTranslate("Quillory", "Speech stays on this computer. Nothing to set up.")
            bullets: [qsTranslate("Quillory", "Private"), qsTranslate("Quillory", "Works without internet")]
            symbol: "lock.shield.fill"
            tint: Tokens.accentGreen
            isSelected: step.model.route === "local"
            onClicked: step.model.chooseOnDevice()
        }
    }
    CardSection {
        objectName: "onDeviceSection"
        visible: step.model.route === "local"
        footer: qsTranslate("Quillory", "The built-in recogniser is ready right now — nothing else to do. Whisper models with noticeably better accuracy can be downloaded later in Settings › On-device model.")
        StepRow {
            title: qsTranslate("Quillory", "Built-in recogniser selected")
            icon: "checkmark"
            tileStyle: "soft"
            tileColor: Tokens.accentGreen
        }
    }
    // The key comes first, where it shows without scrolling; which provider it is for, the address
    // of another host and how to get a key follow.
    CardSection {
        visible: step.model.route === "cloud" && step.model.provider === "openRouter"
        footer: qsTranslate("Quillory", "Stored in your keyring. After this tour, open Settings › Model and pick a model that accepts audio.")
        APIKeyField {
            objectName: "openRouterKeyField"
            label: qsTranslate("Quillory", "OpenRouter API key")
            service: "OpenRouter"
            placeholder: "sk-or-…"
            key: step.model.openRouterKey
            onEdited: (key) => step.model.editOpenRouterKey(key)
        }
    }
    ColumnLayout {
        visible: step.model.route === "cloud" && step.model.provider !== "openRouter"
        Layout.fillWidth: true
        spacing: 12
        CardSection {
            footer: qsTranslate("Quillory", "Billing is on your OpenAI account. Short notes usually cost a fraction of a cent.")
            APIKeyField {
                objectName: "openAIKeyField"
                label: qsTranslate("Quillory", "OpenAI API key")
                service: "OpenAI"
                placeholder: "sk-…"
                key: step.model.apiKey
                onEdited: (key) => step.model.editApiKey(key)
            }
        }
        CardSection {
            objectName: "keyEntered"
            visible: step.model.apiKeyEntered
            StepRow {
                title: qsTranslate("Quillory", "Key entered")
                subtitle: qsTranslate("Quillory", "Ready for cloud dictation")
                icon: "checkmark"
                tileStyle: "soft"
                tileColor: Tokens.accentGreen
            }
        }
    }
    ProviderPicker {
        objectName: "providerPicker"
        visible: step.model.route === "cloud"
        rows: step.model.providerRows
        onChosen: (provider) => step.model.chooseProvider(provider)
    }
    ColumnLayout {
        visible: step.model.route === "cloud" && step.model.provider !== "openRouter"
        Layout.fillWidth: true
        spacing: 12
        // A user of another OpenAI-compatible host sets it here, so that the practice take reaches it.
        BaseURLSection {
            objectName: "endpointSection"
            model: step.model.endpoint
        }
        CardSection {
            title: qsTranslate("Quillory", "Get an OpenAI key")
            footer: qsTranslate("Quillory", "Your key stays in your keyring. Quillory never sees your OpenAI password — only this key.")
            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 12
                NumberedInstruction { number: 1; text: qsTranslate("Quillory", "Open OpenAI’s API keys page and sign in.") }
                NumberedInstruction { number: 2; text: qsTranslate("Quillory", "Create a new secret key, then copy it.") }
                NumberedInstruction { number: 3; text: qsTranslate("Quillory", "Paste it into the key field above. It should start with %1.").arg("sk-") }
            }
            LinkRow {
                title: qsTranslate("Quillory", "Open %1").arg("platform.openai.com/api-keys")
                subtitle: qsTranslate("Quillory", "Create and copy a secret key")
                symbol: "globe"
                tileColor: Tokens.accent
                onClicked: step.model.openOpenAIKeys()
            }
        }
    }
    CardSection {
        visible: step.model.route === "cloud" && step.model.provider === "openRouter"
        LinkRow {
            title: qsTranslate("Quillory", "Get an OpenRouter key")
            subtitle: qsTranslate("Quillory", "Opens %1").arg("openrouter.ai/keys")
            symbol: "link"
            tileColor: Tokens.violet
            onClicked: step.model.openOpenRouterKeys()
        }
    }
}
