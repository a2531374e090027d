// The header line of one version in the notes: its version text, a tag ("LATEST", "INSTALLED")
// on the first, and its date; opaque, so text scrolling under a pinned header is hidden.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    id: header
    property var note: ({})
    property color line
    implicitHeight: row.implicitHeight + 16
    color: Tokens.controlFill

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Text {
            objectName: "versionText"
            text: header.note.version || ""
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(12.5, Font.DemiBold, true)
            color: Tokens.primary
        }
        Rectangle {
            objectName: "versionTag"
            visible: (header.note.tag || "").length > 0
            implicitWidth: tag.implicitWidth + 12
            implicitHeight: tag.implicitHeight + 2
            radius: 4
            color: Qt.alpha(Tokens.accent, 0.1)
            Text {
                id: tag
                anchors.centerIn: parent
                text: header.note.tag || ""
                textFormat: Text.PlainText
                font.family: tagFont.family
                font.pointSize: tagFont.pointSize
                font.weight: tagFont.weight
                font.letterSpacing: 0.6
                color: Tokens.accent
                readonly property font tagFont: Tokens.textScale, Tokens.appFont(9.5, Font.Medium, true)
            }
        }
        Item { Layout.fillWidth: true }
        Text {
            text: header.note.date || ""
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
            color: Tokens.inkTertiary
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: header.line }
}
