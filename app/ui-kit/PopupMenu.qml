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
