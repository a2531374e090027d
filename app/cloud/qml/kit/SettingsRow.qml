// One settings row: a tinted icon tile, a title with an optional subtitle, and a trailing part.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

RowLayout {
    id: row
    property string title
    property string subtitle
    property string icon
    property color tileColor: "#3ecf8e"
    property bool solidTile: true
    default property alias trailing: trailingArea.data
    Layout.fillWidth: true
    Layout.margins: 12
    spacing: 12

    Rectangle {
        width: 28; height: 28; radius: 7
        color: row.solidTile ? row.tileColor : Qt.rgba(row.tileColor.r, row.tileColor.g, row.tileColor.b, 0.18)
        Label {
            anchors.centerIn: parent
            text: row.icon.length > 0 ? row.icon.charAt(0).toUpperCase() : ""
            color: row.solidTile ? "white" : row.tileColor
            font.weight: Font.Bold
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label { text: row.title; textFormat: Text.PlainText; Layout.fillWidth: true; wrapMode: Text.Wrap }
        Label {
            visible: row.subtitle.length > 0
            text: row.subtitle
            textFormat: Text.PlainText
            opacity: 0.63
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    RowLayout { id: trailingArea }
}
