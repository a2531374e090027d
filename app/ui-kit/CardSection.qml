// A settings card: an optional heading, the rows on a raised rounded surface, and an optional
// footer note on the control fill below a hairline, all inside one rounded border.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: section
    property string title
    property string footer
    default property alias content: rows.data

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Rectangle { anchors.fill: parent; radius: 13; color: Tokens.surfaceRaised }
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
        Text {
            visible: section.title.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 4
            text: section.title
            textFormat: Text.PlainText
            font.family: heading.family
            font.pointSize: heading.pointSize
            font.weight: heading.weight
            font.letterSpacing: -0.15
            color: Tokens.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
            readonly property font heading: Tokens.appFont(14.5, Font.DemiBold)
        }
        ColumnLayout {
            id: rows
            Layout.fillWidth: true
            spacing: 0
        }
        Item {
            visible: section.footer.length > 0
            Layout.fillWidth: true
            implicitHeight: footerText.implicitHeight + 22
            // Rounded at the bottom only: the card's clip is drawn, not applied.
            Rectangle { anchors.fill: parent; radius: 13; color: Tokens.controlFill }
            Rectangle { width: parent.width; height: Math.min(parent.height, 13); color: Tokens.controlFill }
            RowDivider { width: parent.width }
            Text {
                id: footerText
                x: 20
                y: 11
                width: parent.width - 40
                text: section.footer
                textFormat: Text.PlainText
                font: Tokens.appFont(12.5, Font.Normal)
                color: Tokens.inkTertiary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 13
        color: "transparent"
        border.width: 1
        border.color: Tokens.hairline
    }
}
