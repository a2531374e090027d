// The heading of a step: a solid symbol tile, the title and the explanation under it, read as one.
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
    Accessible.name: title + ". " + subtitle

    IconTile { systemName: heading.icon; tileStyle: "solid"; tint: heading.tint; size: 44 }
    Text {
        Layout.fillWidth: true
        text: heading.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Tokens.textScale, Tokens.appFont(20, Font.Bold)
        color: Tokens.primary
        Accessible.ignored: true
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
