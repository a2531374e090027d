// A small capsule label: an optional symbol and a text, in `tint` when prominent, else in the
// secondary colour over a fainter capsule of the same tint. One line, two at the accessibility
// text sizes.
import QtQuick
import Quillory.UiKit

Rectangle {
    id: chip
    property string text
    property string systemImage
    property color tint: Tokens.accent
    property bool prominent: false
    readonly property color foreground: prominent ? tint : Tokens.inkSecondary

    implicitWidth: (glyph.visible ? glyph.width + row.spacing : 0) + label.implicitWidth + 16
    implicitHeight: Math.max(glyph.height, label.height) + 8
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, prominent ? 0.14 : 0.09)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        x: 8
        y: 4
        spacing: 4
        Symbol {
            id: glyph
            visible: chip.systemImage.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: chip.systemImage
            size: Tokens.textScale, Tokens.textStyleSize("caption2")
            color: chip.foreground
        }
        Text {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, chip.width - 16 - (glyph.visible ? glyph.width + parent.spacing : 0))
            text: chip.text
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.textStyle("caption", Font.Medium)
            color: chip.foreground
            wrapMode: Text.Wrap
            maximumLineCount: Tokens.accessibilityTextSize ? 2 : 1
            elide: Text.ElideRight
        }
    }
}
