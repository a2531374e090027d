// The stored-notes page: how many notes there are, the Markdown export (the desktop portal's save
// dialog, Qt's when there is no portal; then the file shown in the file manager) and deleting all notes. Everything comes from
// NotesSettingsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Stored notes")
    readonly property string exportTitle: qsTranslate("Quillory", "Export notes")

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
                exportChooser.saveFile(page.exportTitle, page.model.suggestedFileName)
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

    PortalFileChooser {
        id: exportChooser
        onChosen: (url) => page.model.exportTo(url)
        onUnavailable: openQtDialog()
        onFailed: openQtDialog()
        function openQtDialog() {
            const dialog = exportDialog.made()
            dialog.selectedFile = dialog.currentFolder + "/" + page.model.suggestedFileName
            dialog.open()
        }
    }

    DeferredDialog {
        id: exportDialog
        objectName: "exportDialog"
        file: Qt.resolvedUrl("ExportDialog.qml")
        properties: ({ model: page.model, title: page.exportTitle })
    }

    ConfirmDelete { parent: page; slot: page.model.confirmation }
}
