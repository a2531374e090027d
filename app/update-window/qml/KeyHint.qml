// The key cap beside a button's label ("↵", "esc"): a thin rounded outline in the label's colour,
// drawn at 60 % opacity.
import QtQuick
import Quillory.UiKit

Item {
    id: hint
    property string key
    property color color: Tokens.primary
    implicitWidth: label.implicitWidth + 8
    implicitHeight: Math.max(15, label.implicitHeight)
    opacity: 0.6
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: hint.color
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: hint.key
        textFormat: Text.PlainText
        font: Tokens.textScale, Tokens.appFont(10, Font.Medium, true)
        color: hint.color
    }
}
