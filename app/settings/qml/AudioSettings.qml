// The recordings page: keeping the audio behind each note, the space it takes, deleting it all,
// and the way to the transcription options. Everything comes from AudioSettingsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Recordings")

    CardSection {
        footer: qsTranslate("Quillory", "Recordings stay on this computer \u2014 they never go to the sync folder, and they are deleted with their note. Roughly half a megabyte per minute.")
        // Turning it off while recordings are kept only asks: the switch shows the setting again.
        SettingsSwitchRow {
            objectName: "keepAudioRow"
            target: page.model
            key: "keepAudio"
            title: qsTranslate("Quillory", "Keep the audio")
            subtitle: qsTranslate("Quillory", "Play back what you actually said")
            icon: "waveform.circle.fill"
            tileColor: Tokens.accentGreen
        }
        RowDivider {}
        SettingsRow {
            title: qsTranslate("Quillory", "On this computer")
            icon: "internaldrive.fill"
            tileStyle: "soft"
            tileColor: Tokens.accentGreen
            Text {
                objectName: "sizeText"
                text: page.model.sizeText
                font: Tokens.appFont(12.5, Font.Normal)
                color: Tokens.inkSecondary
            }
        }
        RowDivider {}
        SettingsButtonRow {
            objectName: "deleteAllButton"
            title: qsTranslate("Quillory", "Delete all recordings")
            symbol: "trash.fill"
            tileColor: Tokens.danger
            tint: Tokens.danger
            enabled: page.model.canDeleteAll
            onClicked: page.model.requestDeleteAll()
        }
    }

    CardSection {
        SettingsLinkRow {
            objectName: "transcriptionOptionsRow"
            navigation: page.navigation
            destination: "transcriptionOptions"
            title: qsTranslate("Quillory", "Transcription options")
            subtitle: page.model.deliveryTitle
            icon: "text.append"
        }
    }

    ConfirmDelete { parent: page; slot: page.model.confirmation }
}
