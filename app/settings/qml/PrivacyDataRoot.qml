// The Privacy & Data section: links to the privacy, sync, notes and recordings pages, each with
// its state at a glance.
import QtQuick
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    title: qsTranslate("Quillory", "Privacy & Data")

    CardSection {
        SettingsLinkRow {
            objectName: "privacyRow"
            navigation: root.navigation
            destination: "privacy"
            title: qsTranslate("Quillory", "Privacy")
            subtitle: qsTranslate("Quillory", "What leaves this device, and where it goes")
            icon: "hand.raised.fill"
            tileColor: Tokens.accentGreen
        }
        SettingsLinkRow {
            objectName: "syncRow"
            shown: root.model.hasSync
            navigation: root.navigation
            destination: "sync"
            title: qsTranslate("Quillory", "Sync")
            subtitle: root.model.syncDetail
            icon: root.model.syncSymbol
            tileColor: Tokens.accent
            value: root.model.syncTitle
        }
        SettingsLinkRow {
            objectName: "storedNotesRow"
            navigation: root.navigation
            destination: "notes"
            title: qsTranslate("Quillory", "Stored notes")
            subtitle: root.model.storedNotesDetail
            icon: "tray.full.fill"
            tileColor: Tokens.violet
            value: root.model.storedNotesCount
        }
        SettingsLinkRow {
            objectName: "recordingsRow"
            navigation: root.navigation
            destination: "audio"
            title: qsTranslate("Quillory", "Recordings")
            subtitle: qsTranslate("Quillory", "Keep the audio behind each note")
            icon: "waveform.circle.fill"
            tileColor: Tokens.accentGreen
            value: root.model.recordingsSummary
        }
    }
}
