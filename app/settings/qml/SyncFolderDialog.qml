// The sync folder, chosen in Qt's folder dialog.
import QtQuick
import QtQuick.Dialogs

FolderDialog {
    required property QtObject model
    currentFolder: model.folderUrl
    onAccepted: model.chooseFolder(selectedFolder)
}
