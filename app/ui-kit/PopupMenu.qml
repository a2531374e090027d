// A pop-up menu in the kit's colours, light or dark with the desktop; its rows are
// `PopupMenuItem`s, which carry the colours themselves. An item whose choice rebuilds the menu's
// items (a Repeater over a model the choice changes) closes the menu itself before it acts: the
// menu's own close would never come.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Menu {
    id: menu
    padding: 4
    // As wide as its widest shown row needs (a checkable row's box stands in the padding of its
    // text, which the row's width leaves out), so that no row is cut short.
    contentWidth: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const row = itemAt(i)
            if (!row || !row.visible) continue
            const box = row.checkable && row.indicator ? row.indicator.width + row.spacing : 0
            widest = Math.max(widest, row.implicitWidth + box)
        }
        return widest
    }
    palette.window: Tokens.surfaceRaised
    palette.base: Tokens.surfaceRaised
    palette.windowText: Tokens.ink
    palette.text: Tokens.ink
    palette.buttonText: Tokens.ink
    palette.brightText: Tokens.ink
    palette.light: Tokens.controlFill
    palette.midlight: Tokens.controlFill
    palette.button: Tokens.controlFill
    palette.mid: Tokens.hairline
    palette.dark: Tokens.hairline
    palette.highlight: Tokens.accent
    palette.highlightedText: "#ffffff"
    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: Tokens.surfaceRaised
        border.width: 1
        border.color: Tokens.hairline
    }
}
