// The stored-notes page: how many notes there are, the Markdown export (the desktop's save
// dialog, then the file shown in the file manager) and deleting all notes. Everything comes from
// NotesSettingsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Stored notes")

    CardSection {
        objectName: "notesCard"
        footer: page.model.footer
        SettingsRow {
            title: qsTranslate("Quillory", "Notes")
            subtitle: qsTranslate("Quillory", "On this computer")
            icon: "tray.full.fill"
            tileStyle: "soft"
            tileColor: Tokens.violet
            Text {
                objectName: "countText"
                text: page.model.count
                font: Tokens.appFont(12.5, Font.Normal)
                color: Tokens.inkSecondary
            }
        }
        RowDivider {}
        AbstractButton {
            id: exportButton
            objectName: "exportButton"
            Layout.fillWidth: true
            implicitHeight: exportRow.implicitHeight
            enabled: page.model.hasNotes
            opacity: enabled ? 1 : 0.5
            Accessible.role: Accessible.Button
            Accessible.name: qsTranslate("Quillory", "Export as Markdown\u2026")
            onClicked: {
                page.model.beginExport()
                exportDialog.selectedFile = exportDialog.currentFolder + "/" + page.model.suggestedFileName
                exportDialog.open()
            }
            contentItem: PressableStyle {
                pressed: exportButton.down
                SettingsRow {
                    id: exportRow
                    width: exportButton.width
                    title: qsTranslate("Quillory", "Export as Markdown\u2026")
                    subtitle: qsTranslate("Quillory", "Every note in one file")
                    icon: "square.and.arrow.up.fill"
                    tileStyle: "solid"
                    tileColor: Tokens.accent
                    RowChevron {}
                }
            }
        }
        RowDivider {}
        AbstractButton {
            id: deleteAll
            objectName: "deleteAllButton"
            Layout.fillWidth: true
            implicitHeight: deleteRow.implicitHeight
            enabled: page.model.hasNotes
            opacity: enabled ? 1 : 0.5
            Accessible.role: Accessible.Button
            Accessible.name: qsTranslate("Quillory", "Delete all notes")
            onClicked: page.model.requestDeleteAll()
            contentItem: PressableStyle {
                pressed: deleteAll.down
                SettingsRow {
                    id: deleteRow
                    width: deleteAll.width
                    title: qsTranslate("Quillory", "Delete all notes")
                    icon: "trash.fill"
                    tileStyle: "solid"
                    tileColor: Tokens.danger
                    tint: Tokens.danger
                }
            }
        }
    }

    FileDialog {
        id: exportDialog
        title: qsTranslate("Quillory", "Export notes")
        fileMode: FileDialog.SaveFile
        nameFilters: [qsTranslate("Quillory", "Markdown (*.md)")]
        defaultSuffix: "md"
        onAccepted: page.model.exportTo(selectedFile)
    }

    ConfirmDelete { parent: page; slot: page.model.confirmation }
}
