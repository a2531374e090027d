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
        SettingsButtonRow {
            objectName: "exportButton"
            title: qsTranslate("Quillory", "Export as Markdown\u2026")
            subtitle: qsTranslate("Quillory", "Every note in one file")
            symbol: "square.and.arrow.up.fill"
            enabled: page.model.hasNotes
            onClicked: {
                page.model.beginExport()
                exportDialog.selectedFile = exportDialog.currentFolder + "/" + page.model.suggestedFileName
                exportDialog.open()
            }
            RowChevron {}
        }
        RowDivider {}
        SettingsButtonRow {
            objectName: "deleteAllButton"
            title: qsTranslate("Quillory", "Delete all notes")
            symbol: "trash.fill"
            tileColor: Tokens.danger
            tint: Tokens.danger
            enabled: page.model.hasNotes
            onClicked: page.model.requestDeleteAll()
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
