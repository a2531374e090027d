// A settings card: an optional title, the content on a rounded card and an optional footer.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: section
    property string title
    property string footer
    default property alias content: card.data
    Layout.fillWidth: true
    Layout.leftMargin: 16
    Layout.rightMargin: 16
    spacing: 6

    Label {
        visible: section.title.length > 0
        text: section.title
        textFormat: Text.PlainText
        font.weight: Font.DemiBold
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: card.implicitHeight
        radius: 10
        color: palette.base
        border.color: Qt.rgba(0, 0, 0, 0.08)
        ColumnLayout {
            id: card
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 1
            spacing: 0
        }
    }
    Label {
        visible: section.footer.length > 0
        text: section.footer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        opacity: 0.63
        font.pixelSize: 12
        Layout.fillWidth: true
    }
}
