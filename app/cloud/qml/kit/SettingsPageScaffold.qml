// A settings sub-page: a title with a back control above scrolling content.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: page
    property string title
    default property alias content: column.data
    signal back()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            ToolButton {
                text: "\u2039"
                Accessible.name: qsTranslate("Quillory", "Back")
                onClicked: page.back()
            }
            Label {
                text: page.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ColumnLayout {
                id: column
                width: parent.width
                spacing: 16
            }
        }
    }
}
