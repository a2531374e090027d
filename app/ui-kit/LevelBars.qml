// The menu bar's level meter: thin bars that scroll the recent input level from right to left,
// one bar per new level. A pause empties and dims them; under Reduce Motion they stand still.
import QtQuick
import Quillory.UiKit

Row {
    id: meter
    property real level
    property bool paused
    property int count: 11
    property real barHeight: 18
    readonly property var samples: history.samples
    height: barHeight
    spacing: 2
    Accessible.ignored: true

    RollingBars { id: history; count: meter.count }
    Component.onCompleted: history.appear()
    onLevelChanged: if (!paused && !Tokens.reduceMotion) history.push(level)
    onPausedChanged: if (paused) history.rest()

    Repeater {
        model: history.samples
        Rectangle {
            required property real modelData
            anchors.verticalCenter: parent.verticalCenter
            width: 2.5
            height: 3 + modelData * (meter.barHeight - 3)
            radius: width / 2
            color: Tokens.recording
            opacity: meter.paused ? 0.35 : 1
            Behavior on height { enabled: !Tokens.reduceMotion; NumberAnimation { duration: 90; easing.type: Easing.OutQuad } }
        }
    }
}
