// A ring that leaves a button's outline and grows 9 px while it fades, every 1.6 s, to draw the
// eye; still and invisible when motion is reduced. Clicks pass through it.
import QtQuick
import Quillory.UiKit

Item {
    id: halo
    property real grow: 0
    anchors.fill: parent
    visible: !Tokens.reduceMotion
    enabled: false

    Rectangle {
        objectName: "ring"
        anchors.fill: parent
        anchors.margins: -9 * halo.grow
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: Tokens.success
        opacity: 0.6 * (1 - halo.grow)
    }
    NumberAnimation on grow {
        running: halo.visible
        from: 0
        to: 1
        duration: 1600
        easing.type: Easing.OutQuad
        loops: Animation.Infinite
    }
}
