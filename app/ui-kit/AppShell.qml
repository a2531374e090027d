// A screen's shell: its content from the top, taking all the room, and below it, when `hasDock`,
// a hairline and the dock of actions; all on the raised surface.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    id: shell
    property bool hasDock: true
    default property alias content: contentArea.data
    property alias dock: dockArea.data
    color: Tokens.surfaceRaised

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Item {
            id: contentArea
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Hairline {
            objectName: "dockHairline"
            visible: shell.hasDock
        }
        Item {
            id: dockArea
            objectName: "dock"
            visible: shell.hasDock
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
        }
    }
}
