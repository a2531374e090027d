// A row of `PopupMenu`, named by its text, in the kit's colours (a destructive row, such as a
// delete, in the danger colour) and the kit's metrics: as tall as its text and padding, a box
// before the text of a checkable row (ticked while it is checked), its icon beside the text, and
// the accent behind the highlighted row. The colours are set on the row itself: a
// menu's palette does not reach the rows it lists. A screen reader's press acts as a click does:
// a checkable row flips, then the row is triggered and the menu closes. A disabled row ignores it.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillory.UiKit

MenuItem {
    id: item
    property bool destructive: false
    readonly property color foreground: destructive ? Tokens.danger : Tokens.ink
    readonly property color shownInk: highlighted ? "#ffffff" : foreground
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 6
    icon.width: 16
    icon.height: 16
    icon.color: shownInk
    palette.text: foreground
    palette.windowText: foreground
    palette.buttonText: foreground
    palette.brightText: foreground
    palette.base: Tokens.surfaceRaised
    palette.window: Tokens.surfaceRaised
    palette.button: Tokens.controlFill
    palette.light: Tokens.controlFill
    palette.midlight: Tokens.controlFill
    palette.mid: Tokens.hairline
    palette.dark: Tokens.hairline
    palette.highlight: Tokens.accent
    palette.highlightedText: "#ffffff"

    indicator: Rectangle {
        x: item.mirrored ? item.width - width - item.rightPadding : item.leftPadding
        y: item.topPadding + (item.availableHeight - height) / 2
        implicitWidth: 14
        implicitHeight: 14
        visible: item.checkable
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: item.highlighted ? "#ffffff" : Tokens.inkSecondary
        Symbol {
            anchors.centerIn: parent
            visible: item.checked
            name: "checkmark"
            size: 10
            color: item.shownInk
        }
    }
    contentItem: IconLabel {
        readonly property real indicatorPadding: item.checkable && item.indicator ? item.indicator.width + item.spacing : 0
        leftPadding: !item.mirrored ? indicatorPadding : 0
        rightPadding: item.mirrored ? indicatorPadding : 0
        spacing: item.spacing
        mirrored: item.mirrored
        display: item.display
        alignment: Qt.AlignLeft
        icon: item.icon
        text: item.text
        font: item.font
        color: item.shownInk
    }
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 20
        radius: 4
        color: item.highlighted ? Tokens.accent : "transparent"
    }

    // Read out by its text, also when no screen reader started the accessibility layer first.
    Accessible.name: item.text
    Accessible.onPressAction: {
        if (!item.enabled) return
        if (item.checkable) item.toggle()
        item.clicked()
    }
}
