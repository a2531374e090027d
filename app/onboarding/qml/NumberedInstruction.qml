// One numbered instruction: a blue disc with the number, then the text, read as one.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

RowLayout {
    id: instruction
    property int number
    property string text
    Layout.fillWidth: true
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTranslate("Quillory", "Step %1. %2").arg(number).arg(text)
    Rectangle {
        Layout.alignment: Qt.AlignTop
        width: 22; height: 22; radius: 11
        color: Tokens.accent
        Accessible.ignored: true
        Text {
            anchors.centerIn: parent
            text: instruction.number
            font: Tokens.appFont(11, Font.Bold)
            color: "white"
        }
    }
    Text {
        Layout.fillWidth: true
        text: instruction.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Tokens.textScale, Tokens.textStyle("subheadline")
        color: Tokens.inkSecondary
        Accessible.ignored: true
    }
}
