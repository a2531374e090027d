// A tinted card (under the menu bar's status row, above the notes window's panes): a symbol, one
// or two lines of text (maximumLines) and its own buttons at the trailing edge.
import QtQuick
import Quillory.UiKit

Rectangle {
    id: notice
    property string symbol
    property color tint: Tokens.warning
    property string text
    property int maximumLines: 2
    default property alias actions: actionRow.data
    implicitHeight: Math.max(label.implicitHeight, actionRow.implicitHeight) + 12
    radius: 10
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.08)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.25)
    Accessible.role: Accessible.Grouping
    Accessible.name: text

    Symbol {
        id: icon
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: notice.symbol
        size: 12
        color: notice.tint
    }
    Text {
        id: label
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: actionRow.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: notice.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: notice.maximumLines
        elide: Text.ElideRight
        font: Tokens.appFont(12.5, Font.Normal)
        color: Tokens.inkSecondary
        Accessible.ignored: true
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
