// The kit's scroll view: content that may be taller or wider than its room, with the kit's scroll
// bars along its right and bottom edges over the content. `scrolls` names what it scrolls, the
// bars' name for a screen reader; each bar's policy is a `ScrollBar` policy.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quillory.UiKit

T.ScrollView {
    id: control
    required property string scrolls
    property int verticalPolicy: ScrollBar.AsNeeded
    property int horizontalPolicy: ScrollBar.AsNeeded

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    // Held as properties, not children: a child would be taken for the content.
    readonly property KitScrollBar verticalBar: KitScrollBar {
        view: control.contentItem
        scrolls: control.scrolls
        policy: control.verticalPolicy
    }
    readonly property KitScrollBar horizontalBar: KitScrollBar {
        view: control.contentItem
        scrolls: control.scrolls
        orientation: Qt.Horizontal
        policy: control.horizontalPolicy
    }
}
