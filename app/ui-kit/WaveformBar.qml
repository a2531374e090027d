// A note's recordings as a row of bars (one per slice of the audio) whose colour shows how far
// playback has come. Hidden from assistive technologies.
import QtQuick
import Quillory.UiKit

Row {
    id: bar
    property var peaks: []
    property real progress: 0
    property int count: 84
    height: 34
    spacing: 2
    Accessible.ignored: true

    Repeater {
        model: Math.max(bar.count, 0)
        Rectangle {
            required property int index
            anchors.verticalCenter: parent.verticalCenter
            width: bar.count > 0 ? (bar.width - bar.spacing * (bar.count - 1)) / bar.count : 0
            // A bar without a value yet stands at the default peak of 0.12 (single precision).
            height: (index < bar.peaks.length ? bar.peaks[index] : Math.fround(0.12)) * 28 + 3
            radius: width / 2
            color: bar.progress > index / bar.count ? Tokens.primary : Tokens.inkTertiary
            opacity: bar.progress > index / bar.count ? 1 : 0.45
            Behavior on height {
                NumberAnimation { duration: Tokens.reduceMotion ? 150 : 200; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutExpo }
            }
        }
    }
}
