// The card of the status screens: 420 px wide, the program's icon 40 px from the top and the
// content 16 px below it, centred, on the raised surface.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    id: card
    default property alias content: body.data
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 40 + 24
    color: Tokens.surfaceRaised

    ColumnLayout {
        id: column
        x: 32
        y: 40
        width: parent.width - 64
        spacing: 16
        AppIcon { Layout.alignment: Qt.AlignHCenter; size: 64 }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 0
        }
    }
}
