// The heading of a step: a solid symbol tile with the title beside it and the explanation under
// both, read as one.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: heading
    property string icon
    property color tint: Tokens.accent
    property string title
    property string subtitle
    Layout.fillWidth: true
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: KitFormat.sentences(title, subtitle)

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        IconTile { systemName: heading.icon; tileStyle: "solid"; tint: heading.tint; size: 40 }
        Text {
            Layout.fillWidth: true
            text: heading.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Tokens.textScale, Tokens.appFont(20, Font.Bold)
            color: Tokens.primary
            Accessible.ignored: true
        }
    }
    Text {
        Layout.fillWidth: true
        text: heading.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Tokens.textScale, Tokens.textStyle("subheadline")
        color: Tokens.inkSecondary
        Accessible.ignored: true
    }
}
