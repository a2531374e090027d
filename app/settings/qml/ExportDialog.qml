// The Markdown file the notes are exported to, chosen in Qt's save dialog.
import QtQuick
import QtQuick.Dialogs

FileDialog {
    required property QtObject model
    fileMode: FileDialog.SaveFile
    nameFilters: [qsTranslate("Quillory", "Markdown (*.md)")]
    defaultSuffix: "md"
    onAccepted: model.exportTo(selectedFile)
}
