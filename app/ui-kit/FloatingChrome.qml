// The card of floating surfaces: a translucent rounded surface, the content on it, a 1-point
// outline in `stroke` drawn over the content, and a black shadow straight below (deep in dark
// mode: 0.5, blur 22, 10 down; soft in light mode: 0.07, blur 16, 6 down). Content clips to the
// card with `clipsContent`; the shadow lies outside the card and is never clipped by it.
import QtQuick
import Quillory.UiKit

Item {
    id: chrome
    property real radius: 13
    property color stroke: Tokens.primaryAt(Tokens.strokeOpacity)
    property color color: Tokens.glass
    property alias clipsContent: holder.clip
    default property alias content: holder.data
    readonly property real shadowOpacity: Tokens.dark ? 0.5 : 0.07
    readonly property real shadowRadius: Tokens.dark ? 22 : 16
    readonly property real shadowOffsetY: Tokens.dark ? 10 : 6

    Canvas {
        id: shadow
        objectName: "shadow"
        readonly property real margin: chrome.shadowRadius + chrome.shadowOffsetY
        x: -margin
        y: -margin
        width: chrome.width + 2 * margin
        height: chrome.height + 2 * margin
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: chrome
            function onShadowOpacityChanged() { shadow.requestPaint() }
            function onRadiusChanged() { shadow.requestPaint() }
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (chrome.width <= 0 || chrome.height <= 0) return
            ctx.shadowColor = "black"
            ctx.shadowBlur = chrome.shadowRadius
            ctx.shadowOffsetX = 0
            ctx.shadowOffsetY = chrome.shadowOffsetY
            ctx.fillStyle = Qt.rgba(0, 0, 0, chrome.shadowOpacity)
            ctx.beginPath()
            ctx.roundedRect(margin, margin, chrome.width, chrome.height, chrome.radius, chrome.radius)
            ctx.fill()
        }
    }
    Rectangle {
        objectName: "surface"
        anchors.fill: parent
        radius: chrome.radius
        color: chrome.color
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        radius: chrome.radius
        color: "transparent"
        border.width: 1
        border.color: chrome.stroke
    }
}
