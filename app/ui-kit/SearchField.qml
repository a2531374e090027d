// The kit's capsule search box: a magnifying glass, a borderless field and a clear button while
// there is text. Ctrl+F focuses it from anywhere in its window; Escape first clears the text and
// then gives up the focus. Return does nothing by itself.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: search
    property alias text: field.text
    property string prompt
    property alias fieldFocus: field.activeFocus
    implicitHeight: field.implicitHeight + 24
    radius: height / 2
    color: Tokens.primaryAt(0.06)

    function focusField() { field.forceActiveFocus() }

    Shortcut {
        sequence: "Ctrl+F"
        onActivated: field.forceActiveFocus()
    }
    Symbol {
        id: glass
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: 13
        color: Tokens.inkSecondary
    }
    TextField {
        id: field
        objectName: "searchField"
        anchors.left: glass.right
        anchors.leftMargin: 8
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: clear.visible ? 8 : 12
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: search.prompt
        background: null
        padding: 0
        font: Tokens.appFont(13, Font.Normal)
        color: Tokens.ink
        placeholderTextColor: Tokens.inkTertiary
        Accessible.name: search.prompt
        Keys.onEscapePressed: (event) => {
            if (text.length > 0) text = ""
            else field.focus = false
            event.accepted = true
        }
    }
    IconButton {
        id: clear
        objectName: "clearButton"
        visible: field.text.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        size: 18
        systemName: "xmark.circle.fill"
        help: qsTranslate("Quillory", "Clear search")
        ToolTip.text: qsTranslate("Quillory", "Clear search (Esc)")
        focusPolicy: Qt.NoFocus
        onClicked: field.text = ""
    }
}
