// The recording screens' rolling waveform: the level used linearly, floor 0.08 of the height but
// never under 3 points; inactive it rests at 0.1 in grey. Under Reduce Motion it stands still.
import QtQuick
import Quillory.UiKit

Row {
    id: wave
    property real level
    property bool active
    property int barCount: 30
    property real barHeight: 26
    readonly property var samples: history.samples
    height: barHeight
    spacing: 3
    Accessible.ignored: true

    RollingBars { id: history; wave: true; count: wave.barCount }
    Component.onCompleted: history.appear()
    onLevelChanged: if (active && !Tokens.reduceMotion) history.push(level)
    onActiveChanged: if (!active) history.rest()

    Repeater {
        model: history.samples
        Rectangle {
            required property real modelData
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: Math.max(modelData * wave.barHeight, 3)
            radius: width / 2
            color: wave.active ? Tokens.recording : Tokens.inkTertiary
            opacity: wave.active ? 1 : 0.35
            Behavior on height { enabled: !Tokens.reduceMotion; SpringAnimation { spring: 5; damping: 0.72 } }
        }
    }
}
