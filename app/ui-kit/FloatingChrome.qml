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

    CardShadow {
        objectName: "shadow"
        readonly property real reach: chrome.shadowRadius + chrome.shadowOffsetY
        x: -reach
        y: -reach
        width: chrome.width + 2 * reach
        height: chrome.height + 2 * reach
        margin: reach
        radius: chrome.radius
        blur: chrome.shadowRadius
        offsetY: chrome.shadowOffsetY
        strength: chrome.shadowOpacity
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
