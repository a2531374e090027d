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
        SettingsRow {
            title: qsTranslate("Quillory", "Keep the audio")
            subtitle: qsTranslate("Quillory", "Play back what you actually said")
            icon: "waveform.circle.fill"
            tileStyle: "solid"
            tileColor: Tokens.accentGreen
            trailingIsControl: true
            SettingsSwitch {
                objectName: "keepAudioSwitch"
                text: qsTranslate("Quillory", "Keep the audio")
                target: page.model
                key: "keepAudio"
            }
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
        AbstractButton {
            id: deleteAll
            objectName: "deleteAllButton"
            Layout.fillWidth: true
            implicitHeight: deleteRow.implicitHeight
            enabled: page.model.canDeleteAll
            opacity: enabled ? 1 : 0.5
            Accessible.role: Accessible.Button
            Accessible.name: qsTranslate("Quillory", "Delete all recordings")
            onClicked: page.model.requestDeleteAll()
            contentItem: PressableStyle {
                pressed: deleteAll.down
                SettingsRow {
                    id: deleteRow
                    width: deleteAll.width
                    title: qsTranslate("Quillory", "Delete all recordings")
                    icon: "trash.fill"
                    tileStyle: "solid"
                    tileColor: Tokens.danger
                    tint: Tokens.danger
                }
            }
        }
    }

    CardSection {
        AbstractButton {
            id: options
            objectName: "transcriptionOptionsRow"
            Layout.fillWidth: true
            implicitHeight: optionsRow.implicitHeight
            Accessible.role: Accessible.Link
            Accessible.name: qsTranslate("Quillory", "Transcription options")
            onClicked: page.navigation.push("transcriptionOptions")
            contentItem: PressableStyle {
                pressed: options.down
                SettingsRow {
                    id: optionsRow
                    width: options.width
                    title: qsTranslate("Quillory", "Transcription options")
                    subtitle: page.model.deliveryTitle
                    icon: "text.append"
                    tileStyle: "solid"
                    tileColor: Tokens.accent
                    RowChevron {}
                }
            }
        }
    }

    ConfirmDelete { parent: page; slot: page.model.confirmation }
}
