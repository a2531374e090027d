// A ring in the AI gradient (with a fading tail) that turns once every 0.8 s while something
// works. Still under Reduce Motion.
import QtQuick
import Quillory.UiKit

Item {
    id: spinner
    property real size: 16
    property real lineWidth: 2.5
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const c = Tokens.accentGradient
            const g = ctx.createConicalGradient(width / 2, height / 2, 0)
            // Evenly spaced stops: the first colour transparent, then the three colours.
            g.addColorStop(0, Qt.rgba(c[0].r, c[0].g, c[0].b, 0))
            g.addColorStop(1 / 3, c[0])
            g.addColorStop(2 / 3, c[1])
            g.addColorStop(1, c[2])
            ctx.lineWidth = spinner.lineWidth
            ctx.lineCap = "butt"
            ctx.strokeStyle = g
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, (Math.min(width, height) - spinner.lineWidth) / 2, 0, 2 * Math.PI)
            ctx.stroke()
        }
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 800
            loops: Animation.Infinite
            running: !Tokens.reduceMotion && spinner.visible
        }
    }
}
