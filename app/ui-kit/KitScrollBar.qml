// The kit's scroll bar of a view (a Flickable, ListView or the flickable of a `KitScrollView`),
// held in a property of the view or of a neighbour, and laid along the view's right edge (bottom
// with `orientation: Qt.Horizontal`) over its content: a thin rounded thumb that shows while the
// view moves or the pointer is on the bar, and always with `ScrollBar.AlwaysOn`; hidden while the
// content fits. The thumb is dragged, a press beside it moves a page. `scrolls` names what it
// scrolls, its name for a screen reader; a horizontal bar's name says so, since nothing else on the
// bus tells a view's two bars apart.
//
// A screen reader reaches it as a scroll bar with its position as the value (0 to 1 - size) and
// one Increase and one Decrease, answered through the functions Qt calls when no handler takes an
// action. It is no Qt Quick Controls scroll bar: that one adds handlers of its own to the Increase
// and Decrease its role lists once accessibility is on, so the bus would list both twice.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: bar
    required property string scrolls
    required property Flickable view  // null until the view is made
    property int orientation: Qt.Vertical
    property int policy: ScrollBar.AsNeeded
    readonly property bool vertical: orientation === Qt.Vertical
    // The part of the content in view, and where it starts, both as shares of the content.
    readonly property real size: !view ? 1 : Math.min(1, vertical ? view.visibleArea.heightRatio : view.visibleArea.widthRatio)
    readonly property real position: !view ? 0 : vertical ? view.visibleArea.yPosition : view.visibleArea.xPosition
    readonly property real stepSize: 0.1
    readonly property bool active: track.pressed || track.containsMouse
                                   || (!!view && (vertical ? view.movingVertically : view.movingHorizontally))

    // Moves the view so that its visible part starts at this share of the content.
    function scrollTo(share) {
        if (!view) return
        const start = Math.max(0, Math.min(1 - size, share))
        if (vertical) view.contentY = view.originY + start * view.contentHeight
        else view.contentX = view.originX + start * view.contentWidth
    }

    // A child of the view itself, beside its content item, so that it keeps still as the content
    // moves.
    parent: view
    z: 1
    x: vertical && view ? view.width - width : 0
    y: !vertical && view ? view.height - height : 0
    width: vertical || !view ? implicitWidth : view.width
    height: !vertical || !view ? implicitHeight : view.height
    implicitWidth: 10
    implicitHeight: 10
    visible: !!view && (policy === ScrollBar.AlwaysOn || (policy === ScrollBar.AsNeeded && size < 1))

    Rectangle {
        id: thumb
        readonly property real length: bar.vertical ? bar.height - 4 : bar.width - 4
        readonly property real extent: Math.max(bar.vertical ? bar.width - 4 : bar.height - 4, bar.size * length)
        readonly property real start: Math.max(0, Math.min(length - extent, bar.position * length))
        x: bar.vertical ? 2 : 2 + start
        y: bar.vertical ? 2 + start : 2
        width: bar.vertical ? bar.width - 4 : extent
        height: bar.vertical ? extent : bar.height - 4
        radius: Math.min(width, height) / 2
        color: (Tokens.dark, Tokens.primaryAt(track.pressed ? 0.5 : 0.32))
        opacity: 0
        states: State {
            name: "shown"
            when: bar.policy === ScrollBar.AlwaysOn || (bar.active && bar.size < 1)
            PropertyChanges { thumb.opacity: 1 }
        }
        transitions: Transition {
            from: "shown"
            enabled: !Tokens.reduceMotion
            SequentialAnimation {
                PauseAnimation { duration: 450 }
                NumberAnimation { target: thumb; property: "opacity"; duration: 200; to: 0 }
            }
        }
    }

    MouseArea {
        id: track
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        // Where on the thumb it was taken, as a share of the track; below zero when the press
        // fell beside the thumb.
        property real grip: -1
        function along(mouse) { return (bar.vertical ? mouse.y - 2 : mouse.x - 2) / thumb.length }
        onPressed: (mouse) => {
            const at = along(mouse)
            const start = thumb.start / thumb.length
            if (at >= start && at <= start + thumb.extent / thumb.length) {
                grip = at - bar.position
            } else {
                grip = -1
                bar.scrollTo(bar.position + (at < start ? -bar.size : bar.size))
            }
        }
        onPositionChanged: (mouse) => { if (pressed && grip >= 0) bar.scrollTo(along(mouse) - grip) }
        onReleased: grip = -1
    }

    // Read and set through the accessible value, kept in step with the view both ways so that
    // neither direction breaks a binding of the other.
    property real value: 0
    readonly property real minimumValue: 0
    readonly property real maximumValue: Math.max(0, 1 - size)
    function accessibleIncreaseAction() { scrollTo(position + stepSize) }
    function accessibleDecreaseAction() { scrollTo(position - stepSize) }
    Component.onCompleted: value = position
    onPositionChanged: value = position
    onValueChanged: if (Math.abs(value - position) > 1e-9) scrollTo(value)
    Accessible.role: Accessible.ScrollBar
    Accessible.name: vertical ? scrolls : qsTranslate("Quillory", "%1, horizontal").arg(scrolls)
}
