// One toast: its symbol, its message (two lines at most) and, when it can be undone, an Undo
// button with its key cap. Read as one element.
import QtQuick
import Quillory.UiKit

FloatingChrome {
    id: row
    property var toast
    signal undo()
    height: 50
    radius: 13
    Accessible.role: Accessible.Notification
    Accessible.name: toast ? toast.message : ""

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        width: parent.width - 14 - 8
        spacing: 10
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            name: row.toast ? row.toast.symbol : ""
            size: 13
            color: row.toast ? row.toast.tint : Tokens.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 18 - 10 - (undoButton.visible ? undoButton.width + 10 : 0)
            text: row.toast ? row.toast.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Tokens.appFont(13, Font.Medium)
            color: Tokens.ink
        }
        BarButton {
            id: undoButton
            objectName: "undoButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.toast ? row.toast.hasUndo : false
            kind: "outlined"
            barHeight: 26
            text: qsTranslate("Quillory", "Undo")
            keys: "Ctrl+Z"
            onClicked: row.undo()
        }
    }
}
