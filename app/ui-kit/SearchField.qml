// The kit's capsule search box: a magnifying glass, a borderless field and a clear button while
// there is text. Ctrl+F focuses it from anywhere in its window; Escape first clears the text and
// then gives up the focus. Return does nothing by itself. `focused` is its focus state: the field
// follows it when the caller sets it, and Ctrl+F, Escape and clicks write it.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: search
    property alias text: field.text
    property string prompt
    property bool focused: false
    readonly property bool hasText: field.text.length > 0
    implicitWidth: 240
    implicitHeight: field.implicitHeight + 24
    radius: height / 2
    color: (Tokens.dark, Tokens.primaryAt(0.06))

    onFocusedChanged: {
        if (focused && !field.activeFocus) field.forceActiveFocus()
        else if (!focused && field.activeFocus) field.focus = false
    }

    Shortcut {
        sequence: "Ctrl+F"
        onActivated: search.focused = true
    }
    Symbol {
        id: glass
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: Tokens.textScale, Tokens.textStyleSize("subheadline")
        color: Tokens.inkSecondary
    }
    TextField {
        id: field
        objectName: "searchField"
        anchors.left: glass.right
        anchors.leftMargin: 8
        anchors.right: search.hasText ? clear.left : parent.right
        anchors.rightMargin: search.hasText ? 8 : 12
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: search.prompt
        background: null
        padding: 0
        leftPadding: 0
        font: Tokens.textScale, Tokens.textStyle("subheadline")
        color: Tokens.ink
        placeholderTextColor: Tokens.inkTertiary
        Accessible.name: search.prompt
        onActiveFocusChanged: search.focused = activeFocus
        Keys.onEscapePressed: (event) => {
            if (text.length > 0) text = ""
            else search.focused = false
            event.accepted = true
        }
    }
    IconButton {
        id: clear
        objectName: "clearButton"
        visible: opacity > 0
        enabled: search.hasText
        opacity: search.hasText ? 1 : 0
        scale: search.hasText || Tokens.reduceMotion ? 1 : 0.6
        Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }
        Behavior on scale { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }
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
