// A small key-cap label ("⌘O", "⌥ Space"); decoration, hidden from assistive technologies.
import QtQuick
import Quillory.UiKit

Rectangle {
    id: cap
    property string text
    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 5
    radius: 4
    color: Tokens.primaryAt(Tokens.increaseContrast ? 0.14 : 0.075)
    Accessible.ignored: true
    Text {
        id: label
        anchors.centerIn: parent
        text: cap.text
        textFormat: Text.PlainText
        font: Tokens.textScale, Tokens.appFont(10.5, Font.Medium, true)
        color: Tokens.inkTertiary
    }
}
