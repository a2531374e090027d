// A round status dot: an angular gradient of the AI colours and the recording red that closes on
// itself, under a white highlight towards the upper left. A live orb breathes between scale 1 and
// 1.1 (0.8 s each way) for as long as it is shown; with Reduce Motion it grows once to 1.1 and
// stays there. An orb that is not live never scales.
import QtQuick
import Quillory.UiKit

Item {
    id: orb
    property real size: 18
    property bool live: false
    // Set once when the orb is first shown; nothing sets it back.
    property bool breathing: false
    readonly property bool pulsing: live && breathing && !Tokens.reduceMotion
    readonly property real restingScale: live && breathing ? 1.1 : 1
    property real pulse: 1
    width: size
    height: size
    Accessible.ignored: true
    Component.onCompleted: breathing = true

    scale: pulsing ? pulse : restingScale
    Behavior on scale {
        enabled: !orb.pulsing
        NumberAnimation { objectName: "settle"; duration: 350; easing.type: Easing.InOutQuad }
    }
    SequentialAnimation on pulse {
        objectName: "breath"
        running: orb.pulsing
        loops: Animation.Infinite
        NumberAnimation { to: 1.1; duration: 800; easing.type: Easing.InOutQuad }
        NumberAnimation { to: 1; duration: 800; easing.type: Easing.InOutQuad }
    }

    Canvas {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        // Around the centre from 200° (clockwise from the right, as on screen): the AI colours,
        // the recording red, and the first colour again. The canvas turns the other way, so
        // the stops run backwards from the same start.
        readonly property var colors: [Tokens.accentGradient[0], Tokens.accentGradient[1], Tokens.accentGradient[2],
                                       Tokens.recording, Tokens.accentGradient[0]]
        onColorsChanged: requestPaint()
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = width / 2
            const ring = ctx.createConicalGradient(r, r, -200 * Math.PI / 180)
            for (let i = 0; i < colors.length; ++i)
                ring.addColorStop(1 - i / (colors.length - 1), colors[i])
            ctx.fillStyle = ring
            ctx.beginPath()
            ctx.arc(r, r, r, 0, 2 * Math.PI)
            ctx.fill()
            const light = ctx.createRadialGradient(0.34 * width, 0.28 * height, 0,
                                                   0.34 * width, 0.28 * height, 0.55 * width)
            light.addColorStop(0, Qt.rgba(1, 1, 1, 0.7))
            light.addColorStop(1, Qt.rgba(1, 1, 1, 0))
            ctx.fillStyle = light
            ctx.beginPath()
            ctx.arc(r, r, r, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
}
