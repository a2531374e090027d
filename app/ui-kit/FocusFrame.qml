// A ring around the item that has the keyboard focus in its window, so that moving through the
// controls with Tab always shows where the focus is, whatever control holds it. Put one above the
// window's content, filling it; it follows the item as it moves or scrolls.
import QtQuick
import Quillory.UiKit

Item {
    id: frame
    anchors.fill: parent
    z: 1000
    readonly property Item target: Window.activeFocusItem
    // The window's content itself, and an item that fills it, hold no control to point at; nor
    // does an item that Tab never reaches (a page or a stack handed the focus when it is shown).
    readonly property bool shows: target !== null && target.visible && target.activeFocusOnTab
                                  && target.width > 0 && target.height > 0
                                  && target.width < frame.width && target.height < frame.height

    function place() {
        // The handlers below may run before `shows` has followed a target that has just gone
        // (the window losing the focus leaves none): the target is asked itself.
        if (!shows || target === null) return
        const at = target.mapToItem(frame, 0, 0)
        ring.x = at.x - 3
        ring.y = at.y - 3
        ring.width = target.width + 6
        ring.height = target.height + 6
    }
    onTargetChanged: place()
    onShowsChanged: place()
    // Scrolling and layout move the item without telling: follow it while the ring shows.
    Timer {
        interval: 50
        repeat: true
        running: frame.shows
        onTriggered: frame.place()
    }

    Rectangle {
        id: ring
        objectName: "focusFrame"
        visible: frame.shows
        color: "transparent"
        radius: 8
        border.width: 2
        border.color: Tokens.accent
    }
}
