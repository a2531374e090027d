// The recording dot: while the microphone is live a ring keeps spreading out of it (every 1.4 s,
// growing to 2.4 times the dot while it fades); paused, the dot dims to 0.45 and has no ring.
import QtQuick
import Quillory.UiKit

Item {
    id: dot
    property real size: 8
    property bool active: true
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        id: ripple
        objectName: "ripple"
        anchors.fill: parent
        visible: dot.active && !Tokens.reduceMotion
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: Tokens.recording
        opacity: 0.6
    }
    ParallelAnimation {
        loops: Animation.Infinite
        running: ripple.visible && dot.visible
        NumberAnimation { target: ripple; property: "scale"; from: 1; to: 2.4; duration: 1400; easing.type: Easing.OutQuad }
        NumberAnimation { target: ripple; property: "opacity"; from: 0.6; to: 0; duration: 1400; easing.type: Easing.OutQuad }
    }
    Rectangle {
        objectName: "dot"
        anchors.fill: parent
        radius: width / 2
        color: Tokens.recording
        opacity: dot.active ? 1 : 0.45
    }
}
