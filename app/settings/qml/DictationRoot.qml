// The Dictation section: links to the shortcut, microphone, language and vocabulary pages, and
// the delivery switches with the accessibility rows that automatic pasting needs.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    readonly property QtObject settings: root.model.settings
    title: qsTranslate("Quillory", "Dictation")

    CardSection {
        footer: root.model.loginItemFooter
        SettingsLinkRow {
            objectName: "shortcutRow"
            navigation: root.navigation
            destination: "shortcut"
            title: qsTranslate("Quillory", "Shortcut")
            subtitle: root.model.shortcutSubtitle
            icon: "keyboard.fill"
            tileColor: Tokens.inkTertiary
            value: root.model.shortcutValue
        }
        SettingsLinkRow {
            objectName: "microphoneRow"
            navigation: root.navigation
            destination: "microphone"
            title: qsTranslate("Quillory", "Microphone")
            subtitle: root.model.microphoneName
            icon: "mic.fill"
            tileColor: Tokens.recording
            value: root.model.microphoneBadge
        }
        SettingsLinkRow {
            objectName: "languageRow"
            navigation: root.navigation
            destination: "language"
            title: qsTranslate("Quillory", "Language")
            subtitle: qsTranslate("Quillory", "Spoken language, and the app's own interface language")
            icon: "globe"
            tileColor: Tokens.accentGreen
            value: root.model.languageValue
        }
        SettingsLinkRow {
            objectName: "vocabularyRow"
            navigation: root.navigation
            destination: "vocabulary"
            title: qsTranslate("Quillory", "Vocabulary")
            subtitle: qsTranslate("Quillory", "Names and jargon to spell correctly")
            icon: "character.book.closed.fill"
            tileColor: Tokens.accentAmber
            value: root.model.vocabularySummary
        }
        SettingsSwitchRow {
            objectName: "autoPasteRow"
            target: root.settings
            key: "autoPaste"
            title: qsTranslate("Quillory", "Paste automatically")
            subtitle: qsTranslate("Quillory", "Insert the transcript into the active app")
            icon: "arrow.down.doc.fill"
            tileColor: Tokens.accentAmber
        }
        SettingsLinkRow {
            objectName: "allowAccessibility"
            shown: root.model.showAccessibilityRows
            leavesWindow: true
            title: qsTranslate("Quillory", "Turn on accessibility")
            subtitle: qsTranslate("Quillory", "Required before Quillory can paste anywhere")
            icon: "exclamationmark.triangle.fill"
            tileColor: Tokens.accentAmber
            onClicked: root.model.allowAccessibility()
        }
        SettingsLinkRow {
            objectName: "openAccessibilitySettings"
            shown: root.model.showAccessibilityRows && root.model.canOpenAccessibilitySettings
            leavesWindow: true
            title: qsTranslate("Quillory", "Open accessibility settings")
            subtitle: qsTranslate("Quillory", "Turn on assistive technologies for this desktop")
            icon: "gearshape.fill"
            tileStyle: "soft"
            tileColor: Tokens.accentAmber
            onClicked: root.model.openAccessibilitySettings()
        }
        SettingsSwitchRow {
            objectName: "restoreClipboardRow"
            target: root.settings
            key: "restoreClipboard"
            switchEnabled: root.settings.autoPaste
            opacity: root.settings.autoPaste ? 1 : 0.5
            title: qsTranslate("Quillory", "Keep my clipboard")
            subtitle: root.model.restoreClipboardSubtitle
            icon: "doc.on.clipboard.fill"
            tileColor: Tokens.accentGreen
        }
        SettingsSwitchRow {
            target: root.settings
            key: "showsStatusPill"
            title: qsTranslate("Quillory", "Status by the cursor")
            subtitle: qsTranslate("Quillory", "Listening, transcribing, and whether the text arrived")
            icon: "capsule.fill"
            tileColor: Tokens.violet
        }
    }
}
