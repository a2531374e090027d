// The Advanced section: the API keys, and the delivery and usage pages.
import QtQuick
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    title: qsTranslate("Quillory", "Advanced")

    CardSection {
        objectName: "apiKeysCard"
        visible: apiKeys.listed
        footer: root.model.apiKeysFooter
        SettingsLinkRow {
            id: apiKeys
            objectName: "apiKeysRow"
            navigation: root.navigation
            destination: "api"
            title: qsTranslate("Quillory", "API keys")
            subtitle: root.model.apiKeyStatus
            icon: "key.fill"
            tileColor: Tokens.accent
            value: root.model.apiKeyBadge
        }
    }
    CardSection {
        objectName: "advancedLinks"
        visible: delivery.listed || usage.listed
        SettingsLinkRow {
            id: delivery
            objectName: "deliveryRow"
            navigation: root.navigation
            destination: "delivery"
            title: qsTranslate("Quillory", "Delivery by app")
            subtitle: qsTranslate("Quillory", "How text has been getting into each app")
            icon: "checkmark.seal.fill"
            tileColor: Tokens.accentGreen
        }
        SettingsLinkRow {
            id: usage
            objectName: "usageRow"
            navigation: root.navigation
            destination: "usage"
            title: qsTranslate("Quillory", "Usage and pricing")
            subtitle: qsTranslate("Quillory", "Recordings, requests, and estimated cost")
            icon: "chart.bar.fill"
            tileColor: Tokens.accentAmber
        }
    }
}
