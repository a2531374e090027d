// The trailing part of a navigation row: an optional value, then a chevron.
import QtQuick
import Quillory.UiKit

Row {
    id: chevron
    property string value
    spacing: 6

    Text {
        objectName: "value"
        visible: chevron.value.length > 0
        anchors.verticalCenter: parent.verticalCenter
        text: chevron.value
        textFormat: Text.PlainText
        font: Tokens.appFont(12.5, Font.Normal)
        color: Tokens.inkSecondary
        maximumLineCount: 1
    }
    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        size: 9.5
        color: Tokens.inkTertiary
    }
}
