// The General section: opening at login, and the welcome tour.
import QtQuick
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    title: qsTranslate("Quillory", "General")

    CardSection {
        objectName: "loginCard"
        footer: root.model.loginItemFooter
        SettingsSwitchRow {
            target: root.model
            key: "launchAtLogin"
            title: qsTranslate("Quillory", "Open at login")
            subtitle: qsTranslate("Quillory", "Start Quillory when you log in")
            icon: "power"
            tileColor: Tokens.violet
        }
    }
    CardSection {
        SettingsLinkRow {
            objectName: "welcomeTour"
            title: qsTranslate("Quillory", "Welcome tour")
            subtitle: qsTranslate("Quillory", "See the microphone, transcription, and quick-test steps again")
            icon: "sparkles"
            tileColor: Tokens.accent
            onClicked: root.model.startWelcomeTour()
        }
    }
}
