// The first step: the orb, the greeting and what the setup is for, read as one.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    Layout.fillWidth: true
    spacing: 16
    Accessible.role: Accessible.StaticText
    Accessible.name: KitFormat.sentences(title.text, body.text)

    Item { implicitHeight: 4 }
    Orb { Layout.alignment: Qt.AlignHCenter; size: 64; live: true }
    Text {
        id: title
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("Quillory", "Welcome to Quillory")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Tokens.textScale, Tokens.appFont(22, Font.Bold)
        color: Tokens.primary
        Accessible.ignored: true
    }
    Text {
        id: body
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("Quillory", "Speak, and it becomes text — in whatever app you're using. A short setup makes sure dictation works the first time.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Tokens.textScale, Tokens.textStyle("subheadline")
        color: Tokens.inkSecondary
        Accessible.ignored: true
    }
}
