// The trailing view of a row that leads to another page: an optional value, then a chevron.
import QtQuick
import Quillory.UiKit

Row {
    property string value
    spacing: 6
    Text {
        objectName: "value"
        visible: parent.value.length > 0
        anchors.verticalCenter: parent.verticalCenter
        text: parent.value
        textFormat: Text.PlainText
        maximumLineCount: 1
        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
        color: Tokens.inkSecondary
    }
    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        size: 9.5
        color: Tokens.inkTertiary
    }
}
