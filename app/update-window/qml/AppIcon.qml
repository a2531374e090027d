// The program's icon at a given size, with a soft shadow 5 px below it (a few faint rounded
// layers, as the kit draws its shadows without effects).
import QtQuick

Item {
    id: icon
    property real size: 64
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Repeater {
        model: 4
        Rectangle {
            required property int index
            // The icon's tile is inset by 1/16 of its size on every side.
            x: icon.size / 16 - index * 1.5
            y: icon.size / 16 + 5 - index * 1.5
            width: icon.size * 7 / 8 + index * 3
            height: icon.size * 7 / 8 + index * 3
            radius: icon.size * 0.2 + index * 1.5
            color: "black"
            opacity: 0.045
        }
    }
    Image {
        objectName: "appIconImage"
        anchors.fill: parent
        source: "AppIcon.svg"
        sourceSize: Qt.size(icon.size * 2, icon.size * 2)
        fillMode: Image.Stretch
        smooth: true
    }
}
