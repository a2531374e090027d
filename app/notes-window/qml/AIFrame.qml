// The frame laid around a note's text while AI works on it (`active`, with a soft glow) or while
// its result waits for review (`settled`): a rounded outline in the AI colours whose gradient
// turns once every 2.4 s (still under Reduce Motion). It reaches 14 beyond what it frames, takes
// no clicks and is only faded out when neither holds, so a later `active` shows it turning. It
// turns only while it shows: the outline is painted anew at each step, and a turning frame at
// opacity 0 would keep the whole window drawing.
import QtQuick
import Quillory.UiKit

Item {
    id: frame
    property bool active: false
    property bool settled: false
    property real angle: 0
    anchors.margins: -14
    opacity: active || settled ? 1 : 0
    enabled: false
    Accessible.ignored: true
    Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 150 : 200 } }

    NumberAnimation on angle {
        objectName: "aiFrameTurning"
        running: !Tokens.reduceMotion && frame.visible && frame.opacity > 0
        from: 0
        to: 360
        duration: 2400
        loops: Animation.Infinite
    }

    // The glow: the same shape filled, faint and soft.
    Rectangle {
        visible: frame.active
        anchors.fill: parent
        anchors.margins: -6
        radius: 20
        opacity: 0.12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Tokens.accentGradient[0] }
            GradientStop { position: 0.5; color: Tokens.accentGradient[1] }
            GradientStop { position: 1; color: Tokens.accentGradient[2] }
        }
    }
    Canvas {
        id: outline
        anchors.fill: parent
        visible: frame.opacity > 0
        property real angle: frame.angle
        onAngleChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const c = Tokens.accentGradient
            const g = ctx.createConicalGradient(width / 2, height / 2, -frame.angle * Math.PI / 180)
            g.addColorStop(0, c[0]); g.addColorStop(0.33, c[1]); g.addColorStop(0.66, c[2]); g.addColorStop(1, c[0])
            ctx.strokeStyle = g
            ctx.lineWidth = 1.2
            const r = 14, w = width - 1.2, h = height - 1.2, x = 0.6, y = 0.6
            ctx.beginPath()
            ctx.moveTo(x + r, y)
            ctx.arcTo(x + w, y, x + w, y + h, r)
            ctx.arcTo(x + w, y + h, x, y + h, r)
            ctx.arcTo(x, y + h, x, y, r)
            ctx.arcTo(x, y, x + w, y, r)
            ctx.closePath()
            ctx.stroke()
        }
    }
}
