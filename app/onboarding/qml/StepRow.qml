// A row of a step's card: a symbol tile ("solid" or "soft" in `tileColor`), the title, an optional
// subtitle that wraps, and an optional trailing view.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: row
    property string title
    property string subtitle
    property string icon
    property string tileStyle: "solid"
    property color tileColor: Tokens.accent
    default property alias trailing: trailingArea.data

    Layout.fillWidth: true
    implicitWidth: 240
    implicitHeight: Math.max(52, texts.implicitHeight + 24)

    IconTile {
        id: tile
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        systemName: row.icon
        tileStyle: row.tileStyle
        tint: row.tileColor
        size: 28
    }
    Column {
        id: texts
        x: tile.x + tile.width + 12
        width: Math.max(0, row.width - x - 16 - (trailingArea.width > 0 ? trailingArea.width + 12 : 0))
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: row.subtitle.length > 0 ? row.title + ", " + row.subtitle : row.title
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Tokens.textScale, Tokens.appFont(13, Font.Medium)
            color: Tokens.primary
        }
        Text {
            visible: row.subtitle.length > 0
            width: parent.width
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Tokens.textScale, Tokens.appFont(12, Font.Normal)
            color: Tokens.inkTertiary
        }
    }
    Row {
        id: trailingArea
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
