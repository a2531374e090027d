// A thin progress bar: `value` from 0 to 1 on a faint track, or, when `indeterminate`, a short
// segment that runs across the track (still at the middle when motion is reduced).
import QtQuick
import Quillory.UiKit

Rectangle {
    id: bar
    property real value: 0
    property bool indeterminate: false
    property real sweep: 0.35
    implicitHeight: 4
    radius: height / 2
    color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.1)
    clip: true
    Accessible.role: Accessible.ProgressBar

    Rectangle {
        objectName: "fill"
        height: parent.height
        radius: parent.radius
        color: Tokens.accent
        width: bar.indeterminate ? parent.width * 0.3 : parent.width * Math.max(0, Math.min(1, bar.value))
        x: bar.indeterminate ? (parent.width * 1.3) * bar.sweep - parent.width * 0.3 : 0
    }
    NumberAnimation on sweep {
        running: bar.indeterminate && !Tokens.reduceMotion && bar.visible
        from: 0
        to: 1
        duration: 1300
        loops: Animation.Infinite
        easing.type: Easing.InOutQuad
    }
}
